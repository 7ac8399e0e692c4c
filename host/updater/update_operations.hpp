#pragma once
// The updater's bridge operations. Each runs on the updater's own worker thread, one at a time,
// so the page never waits on the network and the main thread never blocks; replies and channel
// messages are therefore sent from that thread (Reply and EventChannel deliver them to the page).
//
//   updateCheck               {timeout?: ms}          → null | {handle, currentVersion, version,
//                                                        date, body, rawJson}
//   updateDownload            {handle, channel?}      → null   download and verify
//   updateInstall             {handle}                → null   install what was downloaded
//   updateDownloadAndInstall  {handle, channel?}      → null
// Progress goes to the page's channel `channel` as
//   {"event":"Started","data":{"contentLength":N}}   (contentLength absent when unknown)
//   {"event":"Progress","data":{"chunkLength":N}}
//   {"event":"Finished"}
// releaseHandle (a standard operation) reaches the updater through HandleOwner.

#include "bridge.hpp"
#include "updater.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tessera::updater {

// Sends one message to a channel the page opened; callable from any thread.
class EventChannel {
 public:
  virtual ~EventChannel() = default;
  virtual void send(std::int64_t channel, std::string json) = 0;
};

class UpdateOperations : public host::HandleOwner {
 public:
  UpdateOperations(Updater& updater, EventChannel& channel);
  // Stops transfers under way and waits for the worker.
  ~UpdateOperations() override;
  UpdateOperations(const UpdateOperations&) = delete;
  UpdateOperations& operator=(const UpdateOperations&) = delete;

  // Grants the four update operations to `window`.
  void install(host::Bridge& bridge, std::string_view window);
  void release(std::uint32_t handle) override;
  // The shell calls this when the page starts loading again: a reloaded page has lost the
  // handles it held, so nothing else would ever release them.
  void release_all();

  static constexpr std::chrono::milliseconds kDefaultCheckTimeout{30000};

 private:
  void post(std::function<void()> task);
  void run();

  Updater& updater_;
  EventChannel& channel_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

// The JSON of one progress event as the page receives it.
std::string progress_json(const ProgressEvent& event);
// The JSON of a found update.
std::string descriptor_json(const UpdateDescriptor& descriptor);

}  // namespace tessera::updater
