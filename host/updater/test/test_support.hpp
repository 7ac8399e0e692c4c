#pragma once
// Helpers for the updater tests: a signing key made at run time, update archives, scratch
// directories, and a loopback HTTPS server with a certificate that only the tests trust.

#include "archive_file.hpp"
#include "minisign.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessera::updater::test {

namespace fs = std::filesystem;

// An Ed25519 key pair in minisign form. Made fresh for each test run; never written to the tree.
struct TestKey {
  minisign::KeyId id{};
  std::array<std::uint8_t, 32> public_key{};
  std::array<std::uint8_t, 64> secret_key{};

  static TestKey generate();
  std::string public_file() const;  // the two-line key file
  std::string setting() const;      // Base64 of the key file, as the build setting holds it
  // A complete minisign signature file for `message`.
  std::string sign(const std::string& message, const std::string& trusted_comment, bool prehashed = true) const;
};

std::string base64(const void* data, std::size_t size);
std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& content);

struct ArchiveItem {
  enum Kind { File, Directory, Symlink, Hardlink } kind = File;
  std::string path;
  std::string content;  // file body, or link target
  int mode = 0644;
};
// A sealed archive file in `dir` holding `bytes`, as a verified download leaves it.
ArchiveFile archive_file(const std::string& bytes, const fs::path& dir);

// A gzip-compressed tar of the items, in order.
std::string make_tar_gz(const std::vector<ArchiveItem>& items);

// A program directory as an update carries it: an executable script printing its version.
std::vector<ArchiveItem> program_items(const std::string& version);
// Writes the install manifest of `dir`, listing every file now in it (as `make install` does).
void write_install_manifest(const fs::path& dir);

// Every file under `dir` with its content, for before/after comparisons.
std::map<std::string, std::string> snapshot(const fs::path& dir);

// A fresh directory removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs a command line through the shell and returns its standard output; nullopt on failure.
std::optional<std::string> run(const std::string& command);

// A loopback HTTPS server (test/https_server.py). Requests are answered from routes.json in its
// root directory, re-read on every request, and logged to requests.log there:
//   { "/path": { "status": 200, "file": "name in root" | "body": "text",
//                "length": true, "delay": 0.0, "location": "…" } }
// Unlisted paths answer 404. "length": false sends the body without Content-Length.
class HttpsServer {
 public:
  explicit HttpsServer(fs::path root);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  std::string url(const std::string& path) const;
  const fs::path& certificate() const { return cert_; }
  const fs::path& root() const { return root_; }
  void set_routes(const std::string& json) const;
  std::string request_log() const;

 private:
  fs::path root_;
  fs::path cert_;
  fs::path key_;
  int pid_ = -1;
  int port_ = 0;
};

}  // namespace tessera::updater::test
