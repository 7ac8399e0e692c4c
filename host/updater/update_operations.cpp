/*
 * Connects the page's four update operations to the Updater. Each granted handler checks its
 * arguments on the calling thread, then posts the real work to one worker thread. That thread runs
 * queued tasks in order and answers the page's Reply from there. Transfer progress reaches the
 * page's channel through ProgressForwarder, which merges byte counts; progress_json and
 * descriptor_json build the JSON the page receives. The destructor calls shut_down on the Updater
 * before it stops the worker, and the worker empties its whole queue before it exits.
 */
#include "update_operations.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <limits>
#include <optional>

namespace tessera::updater {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// rapidjson's String is given a pointer and a length, so a string_view that is not null-terminated
// is written whole; the length is narrowed to SizeType.
void write_string(Writer& w, std::string_view s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

// Accepts "handle" only within 0 … UINT32_MAX, so an out-of-range value is refused rather than
// truncated: without the check, 4294967296 would wrap to 0. A missing or negative value also gives
// nullopt, and the caller rejects the call.
std::optional<std::uint32_t> handle_of(const host::Message& m) {
  const auto handle = m.integer("handle");
  if (!handle || *handle < 0 || *handle > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*handle);
}

// Progress as the page sees it: Started at once, Progress merged so that a large download does
// not flood the page with one message per network read, Finished after the last Progress.
class ProgressForwarder {
 public:
  // With no channel id (the page gave none), every event is dropped.
  ProgressForwarder(EventChannel& channel, std::optional<std::int64_t> id) : channel_(channel), id_(id) {}

  // A Progress event only adds its chunk to pending_, and a merged Progress goes out once 50 ms
  // have passed since the last send. Started and Finished first flush pending bytes, so the page
  // counts every byte before Finished. last_ starts at the clock's zero point, so the first
  // Progress is sent at once.
  void operator()(const ProgressEvent& e) {
    if (!id_) return;
    if (e.kind == ProgressKind::Progress) {
      pending_ += e.chunk_length;
      const auto now = std::chrono::steady_clock::now();
      if (now - last_ < kInterval) return;
      last_ = now;
      flush();
      return;
    }
    flush();
    channel_.send(*id_, progress_json(e));
  }

 private:
  static constexpr std::chrono::milliseconds kInterval{50};
  // Sends nothing when no bytes are pending, so a Started followed by Finished without data sends
  // no empty Progress.
  void flush() {
    if (pending_ == 0) return;
    channel_.send(*id_, progress_json(ProgressEvent{ProgressKind::Progress, std::nullopt, pending_}));
    pending_ = 0;
  }

  EventChannel& channel_;
  std::optional<std::int64_t> id_;
  std::uint64_t pending_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

// Operations without a value resolve with JSON null; a failure rejects with the error's message
// text.
void answer(const std::shared_ptr<host::Reply>& reply, const Status& status) {
  if (status) {
    reply->resolve("null");
  } else {
    reply->reject(status.error().message);
  }
}

}  // namespace

// Started always carries a data object, empty when the length is unknown; Finished carries no data
// key at all.
std::string progress_json(const ProgressEvent& event) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  w.Key("event");
  switch (event.kind) {
    case ProgressKind::Started:
      w.String("Started");
      w.Key("data");
      w.StartObject();
      if (event.content_length) {
        w.Key("contentLength");
        w.Uint64(*event.content_length);
      }
      w.EndObject();
      break;
    case ProgressKind::Progress:
      w.String("Progress");
      w.Key("data");
      w.StartObject();
      w.Key("chunkLength");
      w.Uint64(event.chunk_length);
      w.EndObject();
      break;
    case ProgressKind::Finished:
      w.String("Finished");
      break;
  }
  w.EndObject();
  return {buffer.GetString(), buffer.GetSize()};
}

// The handle goes out as an unsigned number; the descriptor's target field is not written.
std::string descriptor_json(const UpdateDescriptor& d) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  w.Key("handle");
  w.Uint(d.handle);
  w.Key("currentVersion");
  write_string(w, d.current_version);
  w.Key("version");
  write_string(w, d.version);
  w.Key("date");
  write_string(w, d.date);
  w.Key("body");
  write_string(w, d.body);
  w.Key("rawJson");
  // The manifest parsed as JSON when it was checked, so it can go in as it came.
  w.RawValue(d.raw_json.data(), d.raw_json.size(), rapidjson::kObjectType);
  w.EndObject();
  return {buffer.GetString(), buffer.GetSize()};
}

// worker_ is declared last in the class, so the thread starts only after the mutex, condition
// variable, queue and flag are constructed; run() uses all of them.
UpdateOperations::UpdateOperations(Updater& updater, EventChannel& channel)
    : updater_(updater), channel_(channel), worker_([this] { run(); }) {}

// shut_down comes first so that a transfer the worker is running can stop; otherwise join could
// wait out a whole download. stopping_ is set under the mutex so the worker cannot miss the notify
// between its predicate check and its wait.
UpdateOperations::~UpdateOperations() {
  updater_.shut_down();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void UpdateOperations::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void UpdateOperations::run() {
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      // The worker returns only when stopping_ is set and the queue is empty, so tasks posted
      // before the destructor still run.
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();  // after a shut-down the updater refuses at once, so every queued call is answered
  }
}

void UpdateOperations::release(std::uint32_t handle) { updater_.release(handle); }

void UpdateOperations::release_all() { updater_.release_all(); }

// Handlers run on the bridge's thread. They only validate their arguments and post; the Updater is
// called from the worker alone.
void UpdateOperations::install(host::Bridge& bridge, std::string_view window) {
  bridge.grant(window, "updateCheck", [this](const host::Message& m, std::shared_ptr<host::Reply> reply) {
    // The panel always asks for 30 s; anything but a sensible number of milliseconds gets that too.
    auto timeout = kDefaultCheckTimeout;
    // Only 1 to 600000 ms (ten minutes) is taken from the page.
    if (const auto given = m.integer("timeout"); given && *given > 0 && *given <= 600000) {
      timeout = std::chrono::milliseconds(*given);
    }
    // The Reply is held by shared_ptr in the task, so it stays alive until the worker answers it.
    post([this, timeout, reply] {
      auto found = updater_.check(timeout);
      if (!found) {
        reply->reject(found.error().message);
      } else if (!found->has_value()) {
        reply->resolve("null");
      } else {
        reply->resolve(descriptor_json(**found));
      }
    });
  });

  // Builds the handler for both download operations; install_too selects download_and_install over
  // download.
  auto transfer = [this](bool install_too) {
    return [this, install_too](const host::Message& m, std::shared_ptr<host::Reply> reply) {
      const auto handle = handle_of(m);
      if (!handle) {
        reply->reject("The handle is not a handle number.");
        return;
      }
      // The channel is optional; without one the forwarder sends no progress.
      const auto channel = m.integer("channel");
      post([this, install_too, handle = *handle, channel, reply] {
        // The forwarder lives on the worker's stack for this one transfer; the sink captures it by
        // reference and is used only during the call.
        ProgressForwarder forward(channel_, channel);
        const ProgressSink sink = [&forward](const ProgressEvent& e) { forward(e); };
        answer(reply, install_too ? updater_.download_and_install(handle, sink) : updater_.download(handle, sink));
      });
    };
  };
  bridge.grant(window, "updateDownload", transfer(false));
  bridge.grant(window, "updateDownloadAndInstall", transfer(true));
  // Install has no progress and so takes no channel.
  bridge.grant(window, "updateInstall", [this](const host::Message& m, std::shared_ptr<host::Reply> reply) {
    const auto handle = handle_of(m);
    if (!handle) {
      reply->reject("The handle is not a handle number.");
      return;
    }
    post([this, handle = *handle, reply] { answer(reply, updater_.install(handle)); });
  });
}

}  // namespace tessera::updater
