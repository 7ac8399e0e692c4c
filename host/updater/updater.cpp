/*
 * Implements Updater. check() asks each endpoint in turn for the manifest and stores an offered
 * update under a fresh handle. download() streams the archive into a work-directory file while
 * feeding the same bytes to a minisign verifier, then binds the signature to the version and file
 * name. install() hands the verified archive to install_archive. Handles live in pending_ under
 * mutex_, but each Pending has its own busy mutex: different handles can transfer in parallel,
 * while a second call on the same handle gets Busy. stopping_ is HTTP's cancel flag and makes
 * check and install refuse.
 */
#include "updater.hpp"

#include "http.hpp"

#include <stdexcept>
#include <system_error>

namespace tessera::updater {
namespace fs = std::filesystem;

namespace {

// 4 << 20 is 4,194,304 bytes, the largest manifest body accepted.
constexpr std::size_t kMaxManifestBytes = 4 << 20;

bool is_https(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

}  // namespace

// Held by shared_ptr so that a call which got it from find() keeps it alive even if release()
// erases the handle meanwhile.
struct Updater::Pending {
  Offer offer;
  std::mutex busy;                     // one transfer or install at a time per handle
  std::optional<ArchiveFile> archive;  // the verified download, until it is installed
  bool installed = false;

  explicit Pending(Offer o) : offer(std::move(o)) {}
};

// Checks endpoints, then the key, then the program version; the first unusable one throws, and no
// Updater is built.
Updater::Updater(UpdaterSettings settings, UpdaterEnvironment environment)
    : settings_(std::move(settings)), env_(std::move(environment)) {
  if (settings_.endpoints.empty()) throw std::invalid_argument("the updater has no endpoint");
  for (const auto& endpoint : settings_.endpoints) {
    if (!is_https(endpoint)) throw std::invalid_argument("the update endpoint is not an https address: " + endpoint);
  }
  auto key = minisign::parse_public_key_setting(settings_.pubkey);
  if (!key) throw std::invalid_argument("the update public key is unusable: " + key.error().message);
  key_ = key.value();
  const auto current = parse_version(env_.current_version);
  if (!current) throw std::invalid_argument("the program version is not a semantic version: " + env_.current_version);
  current_ = *current;
}

Updater::~Updater() = default;

// The lock covers only the lookup; the caller works on its own shared_ptr copy without holding
// mutex_.
std::shared_ptr<Updater::Pending> Updater::find(std::uint32_t handle) const {
  std::lock_guard lock(mutex_);
  const auto it = pending_.find(handle);
  return it == pending_.end() ? nullptr : it->second;
}

std::size_t Updater::open_handles() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

// stopping_ is atomic, so it is set without the mutex and read by running transfers through
// HttpOptions::cancel.
void Updater::shut_down() { stopping_ = true; }

Result<std::optional<UpdateDescriptor>> Updater::check(std::chrono::milliseconds timeout) {
  if (stopping_) return make_error(ErrorCode::Network, "the program is ending");
  HttpOptions options;
  options.cancel = &stopping_;
  options.ca_file = env_.ca_file;
  options.timeout = timeout;
  // Endpoints are tried in order. If all of them fail, the last endpoint's error is returned; the
  // first usable reply ends the loop.
  Error last = make_error(ErrorCode::Network, "no update endpoint answered");
  for (const auto& endpoint : settings_.endpoints) {
    auto reply = http_get(endpoint, {"Accept: application/json"}, options, kMaxManifestBytes);
    if (!reply) {
      last = reply.error();
      continue;
    }
    auto outcome = evaluate_reply(reply->status, reply->body, current_, env_.targets);
    if (!outcome) {
      last = outcome.error();
      continue;
    }
    // A reply saying there is no update ends the search; later endpoints are not asked.
    if (!outcome->has_value()) return std::optional<UpdateDescriptor>{};

    Offer& offer = **outcome;
    // The descriptor's fields are copied from the offer before it is moved into Pending below.
    UpdateDescriptor d;
    d.current_version = env_.current_version;
    d.version = offer.manifest.version_text;
    d.date = offer.manifest.pub_date;
    d.body = offer.manifest.notes;
    d.raw_json = offer.manifest.raw;
    d.target = offer.target;
    std::lock_guard lock(mutex_);
    // Skips 0 and any handle still open, so once next_handle_ wraps past UINT32_MAX it goes on at
    // 1 and past live handles.
    do {
      d.handle = next_handle_++;
    } while (d.handle == 0 || pending_.count(d.handle));
    pending_.emplace(d.handle, std::make_shared<Pending>(std::move(offer)));
    return std::optional<UpdateDescriptor>{std::move(d)};
  }
  return last;
}

Status Updater::download(std::uint32_t handle, const ProgressSink& progress) {
  const auto pending = find(handle);
  if (!pending) return make_error(ErrorCode::UnknownHandle, "the update handle is not open");
  // try_to_lock makes a second call on the same handle fail at once instead of waiting.
  std::unique_lock busy(pending->busy, std::try_to_lock);
  if (!busy) return make_error(ErrorCode::Busy, "the update is already being downloaded or installed");

  auto signature = minisign::parse_signature(pending->offer.entry.signature);
  if (!signature) return signature.error();

  std::error_code ec;
  // The error is ignored here; a missing directory shows up as ArchiveFile::create's failure.
  fs::create_directories(env_.work_dir, ec);
  auto file = ArchiveFile::create(env_.work_dir);
  if (!file) return file.error();

  // The verifier and the file see the same bytes, and install() unpacks only bytes that still hash
  // to what was written here.
  minisign::Verifier verifier(key_, signature.value());
  bool write_failed = false;
  DownloadSink sink;
  // These callbacks capture locals by reference and are valid only while http_download runs.
  sink.started = [&](std::optional<std::uint64_t> length) {
    if (progress) progress(ProgressEvent{ProgressKind::Started, length, 0});
  };
  // Returning false on a failed append stops the transfer; write_failed records why.
  sink.data = [&](std::span<const std::uint8_t> bytes) {
    if (!file->append(bytes)) {
      write_failed = true;
      return false;
    }
    verifier.update(bytes);
    if (progress) progress(ProgressEvent{ProgressKind::Progress, std::nullopt, bytes.size()});
    return true;
  };
  HttpOptions options;
  options.ca_file = env_.ca_file;
  options.cancel = &stopping_;
  auto fetched = http_download(pending->offer.entry.url, options, sink);
  // Checked before fetched, so a disk failure is reported as such rather than as whatever
  // http_download returns after the sink stopped it.
  if (write_failed) return make_error(ErrorCode::Install, "cannot write the download to " + env_.work_dir.string());
  if (!fetched) return fetched;
  file->seal();
  // Finished is sent before the signature check, so the page can see Finished and then a
  // rejection.
  if (progress) progress(ProgressEvent{ProgressKind::Finished, std::nullopt, 0});
  if (auto verified = verifier.finish(); !verified) return verified;
  const std::string& url = pending->offer.entry.url;
  // Cuts the query and fragment, then takes the text after the last '/': a URL ending in
  // /dl/app.tar.gz?x=1 gives app.tar.gz. With no '/', npos + 1 is 0 and the whole path is kept.
  const std::string path = url.substr(0, url.find_first_of("?#"));
  const std::string file_name = path.substr(path.find_last_of('/') + 1);
  if (auto bound = minisign::check_trusted_comment(signature.value().trusted_comment, pending->offer.manifest.version_text,
                                                   file_name);
      !bound) {
    return bound;
  }
  // The archive is stored only after every check passes; a failed later download leaves an earlier
  // verified archive in place.
  pending->archive = std::move(file.value());
  return Ok{};
}

Status Updater::install(std::uint32_t handle) {
  const auto pending = find(handle);
  if (!pending) return make_error(ErrorCode::UnknownHandle, "the update handle is not open");
  std::unique_lock busy(pending->busy, std::try_to_lock);
  if (!busy) return make_error(ErrorCode::Busy, "the update is already being downloaded or installed");
  // A repeated install of the same handle succeeds without doing anything.
  if (pending->installed) return Ok{};
  if (!pending->archive) return make_error(ErrorCode::Install, "the update has not been downloaded");
  if (stopping_) return make_error(ErrorCode::Install, "the program is ending");
  auto installed = install_archive(*pending->archive, env_.install);
  if (!installed) return installed;
  pending->installed = true;
  // The archive file is dropped once installed; installed alone marks the handle.
  pending->archive.reset();
  return Ok{};
}

Status Updater::download_and_install(std::uint32_t handle, const ProgressSink& progress) {
  // Each step takes the handle's busy lock on its own; install runs only if download succeeded.
  if (auto downloaded = download(handle, progress); !downloaded) return downloaded;
  return install(handle);
}

void Updater::release(std::uint32_t handle) {
  // released outlives the lock scope, so the Pending and its file are destroyed after mutex_ is
  // unlocked.
  std::shared_ptr<Pending> released;  // destroyed outside the lock: it deletes its download
  {
    std::lock_guard lock(mutex_);
    const auto it = pending_.find(handle);
    if (it == pending_.end()) return;
    released = std::move(it->second);
    pending_.erase(it);
  }
}

void Updater::release_all() {
  // The swap leaves pending_ empty under the lock; the old entries are destroyed when released
  // goes out of scope.
  std::map<std::uint32_t, std::shared_ptr<Pending>> released;  // destroyed outside the lock
  {
    std::lock_guard lock(mutex_);
    released.swap(pending_);
  }
}

}  // namespace tessera::updater
