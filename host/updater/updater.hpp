#pragma once
// The updater service behind the host bridge's update operations: check the update endpoint,
// download and verify the offered archive, install it. Every operation blocks; the bridge runs
// them off the main thread, and they may run on several threads at once.
//
// A check that finds an update issues a handle for it. The handle owns the downloaded archive (an
// open file without a name in the work directory, gone with its handle) until it is installed or
// the handle is released; releasing is the caller's duty, and an unknown handle is never an error
// to release.

#include "install.hpp"
#include "manifest.hpp"
#include "minisign.hpp"
#include "result.hpp"
#include "semver.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessera::updater {

// From the built-in configuration.
struct UpdaterSettings {
  std::vector<std::string> endpoints;  // https addresses of the manifest, tried in order
  std::string pubkey;                  // Base64 of the minisign public key file
};

// What the updater needs to know about the running program.
struct UpdaterEnvironment {
  std::string current_version;
  std::vector<std::string> targets = running_target_names();
  InstallLocation install;
  std::filesystem::path work_dir = std::filesystem::temp_directory_path();  // downloads
  std::string ca_file;  // tests only: the certificate the test server uses
};

struct UpdateDescriptor {
  std::uint32_t handle = 0;
  std::string current_version;
  std::string version;
  std::string date;  // the manifest's pub_date, "" when absent
  std::string body;  // the release notes, "" when absent
  std::string raw_json;
  std::string target;
};

enum class ProgressKind { Started, Progress, Finished };

struct ProgressEvent {
  ProgressKind kind;
  std::optional<std::uint64_t> content_length;  // Started only; nullopt when unknown
  std::uint64_t chunk_length = 0;               // Progress only
};

using ProgressSink = std::function<void(const ProgressEvent&)>;

class Updater {
 public:
  // Throws std::invalid_argument when the settings are unusable (no https endpoint, a public
  // key that does not parse): the host cannot start its update service without them.
  Updater(UpdaterSettings settings, UpdaterEnvironment environment);
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // No update (nullopt), an update with a new handle, or a failure.
  Result<std::optional<UpdateDescriptor>> check(std::chrono::milliseconds timeout);
  // Downloads and verifies; the verified archive stays with the handle.
  Status download(std::uint32_t handle, const ProgressSink& progress);
  // Installs the archive that download() verified.
  Status install(std::uint32_t handle);
  Status download_and_install(std::uint32_t handle, const ProgressSink& progress);
  // Forgets the handle and deletes its download. Unknown handles are ignored.
  void release(std::uint32_t handle);
  // Forgets every handle: the page that held them has gone (reloaded or navigated).
  void release_all();

  // Stops transfers under way and refuses new ones; for the end of the program.
  void shut_down();

  std::size_t open_handles() const;
  const InstallLocation& install_location() const { return env_.install; }

 private:
  struct Pending;
  std::shared_ptr<Pending> find(std::uint32_t handle) const;

  UpdaterSettings settings_;
  UpdaterEnvironment env_;
  minisign::PublicKey key_;
  Version current_;
  mutable std::mutex mutex_;
  std::map<std::uint32_t, std::shared_ptr<Pending>> pending_;
  std::uint32_t next_handle_ = 1;
  std::atomic<bool> stopping_{false};
};

}  // namespace tessera::updater
