/*
 * Helpers for the updater tests. A throwaway key uses libsodium to write minisign-format keys and
 * signatures. Other helpers build tar.gz archives in memory with libarchive and seal unnamed
 * archive files. Still others handle scratch directories, file reads and writes, directory
 * snapshots, shell commands, and a local HTTPS server. The server runs a Python script with a
 * fresh self-signed certificate and reports its port on stdout. Setup failures throw
 * std::runtime_error, so a broken environment stops the test instead of passing quietly.
 */
#include "test_support.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Passed to posix_spawnp so the server process inherits this process's environment.
extern char** environ;

namespace tessera::updater::test {

TestKey TestKey::generate() {
  // sodium_init must precede the other libsodium calls; it returns 1 when already done, and only a
  // negative result means failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
  TestKey key;
  // The key id is random and independent of the key, so a test can give another key the same id.
  crypto_sign_keypair(key.public_key.data(), key.secret_key.data());
  randombytes_buf(key.id.data(), key.id.size());
  return key;
}

std::string base64(const void* data, std::size_t size) {
  // The encoded length includes a terminating NUL.
  std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), static_cast<const unsigned char*>(data), size,
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// The bytes are appended and then sealed; tests that tamper with the file do so only after this
// seal.
ArchiveFile archive_file(const std::string& bytes, const fs::path& dir) {
  auto file = ArchiveFile::create(dir);
  if (!file || !file->append({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})) {
    throw std::runtime_error("cannot write an archive file in " + dir.string());
  }
  file->seal();
  // The file is moved out of the result because an ArchiveFile is handed over, not copied here.
  return std::move(file.value());
}

std::string TestKey::public_file() const {
  // The key line is Base64 of the "Ed" tag, the key id, and then the public key.
  std::string raw = "Ed";
  raw.append(reinterpret_cast<const char*>(id.data()), id.size());
  raw.append(reinterpret_cast<const char*>(public_key.data()), public_key.size());
  return "untrusted comment: minisign public key " + minisign::format_key_id(id) + "\n" +
         base64(raw.data(), raw.size()) + "\n";
}

// The setting form is Base64 of the whole two-line file, the form parse_public_key_setting reads.
std::string TestKey::setting() const {
  const auto file = public_file();
  return base64(file.data(), file.size());
}

std::string TestKey::sign(const std::string& message, const std::string& trusted_comment, bool prehashed) const {
  std::array<unsigned char, 64> sig{};
  // Prehashed signatures sign the 64-byte BLAKE2b digest of the message and are tagged "ED";
  // legacy ones sign the message itself and are tagged "Ed".
  if (prehashed) {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), nullptr, 0);
    crypto_sign_detached(sig.data(), nullptr, digest, sizeof digest, secret_key.data());
  } else {
    crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secret_key.data());
  }
  std::string line = prehashed ? "ED" : "Ed";
  line.append(reinterpret_cast<const char*>(id.data()), id.size());
  line.append(reinterpret_cast<const char*>(sig.data()), sig.size());

  // The global signature covers the signature bytes followed by the trusted comment, so changing
  // either breaks it.
  std::string global_message(reinterpret_cast<const char*>(sig.data()), sig.size());
  global_message += trusted_comment;
  std::array<unsigned char, 64> global{};
  crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(global_message.data()),
                       global_message.size(), secret_key.data());
  return "untrusted comment: signature from tessera test key\n" + base64(line.data(), line.size()) +
         "\ntrusted comment: " + trusted_comment + "\n" + base64(global.data(), global.size()) + "\n";
}

std::string read_file(const fs::path& path) {
  // A file that cannot be opened yields an empty string rather than an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const fs::path& path, const std::string& content) {
  // Parent directories are created first, so callers can write nested paths directly.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string make_tar_gz(const std::vector<ArchiveItem>& items) {
  // The whole archive must fit in this fixed 4 MiB buffer; used receives the number of bytes
  // written.
  std::vector<char> buffer(1 << 22);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  if (archive_write_open_memory(a, buffer.data(), buffer.size(), &used) != ARCHIVE_OK) {
    throw std::runtime_error("cannot start a test archive");
  }
  for (const auto& item : items) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, item.path.c_str());
    archive_entry_set_perm(e, item.mode);
    // Every entry gets the same fixed modification time.
    archive_entry_set_mtime(e, 1700000000, 0);
    switch (item.kind) {
      case ArchiveItem::File:
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_size(e, static_cast<la_int64_t>(item.content.size()));
        break;
      case ArchiveItem::Directory:
        archive_entry_set_filetype(e, AE_IFDIR);
        break;
      case ArchiveItem::Symlink:
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_set_symlink(e, item.content.c_str());
        break;
      // A hard link is a regular-file entry with a link target named by content and no data of its
      // own.
      case ArchiveItem::Hardlink:
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_hardlink(e, item.content.c_str());
        break;
    }
    archive_write_header(a, e);
    // Only plain files carry data; links and directories are header-only.
    if (item.kind == ArchiveItem::File) archive_write_data(a, item.content.data(), item.content.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return std::string(buffer.data(), used);
}

// The manifest lists exactly the two files, so this archive passes the install checks as it
// stands.
std::vector<ArchiveItem> program_items(const std::string& version) {
  return {
      {ArchiveItem::File, "tessera", "#!/bin/sh\necho " + version + "\n", 0755},
      {ArchiveItem::Directory, "share", "", 0755},
      {ArchiveItem::File, "share/VERSION", version + "\n", 0644},
      {ArchiveItem::File, "INSTALL-MANIFEST", "tessera install manifest 1\ntessera\nshare/VERSION\n", 0644},
  };
}

// Lists every non-directory path relative to dir, with "/" separators and sorted, leaving out the
// manifest itself.
void write_install_manifest(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const auto rel = entry.path().lexically_relative(dir).generic_string();
    if (!entry.is_directory() && rel != "INSTALL-MANIFEST") files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  std::string text = "tessera install manifest 1\n";
  for (const auto& f : files) text += f + "\n";
  write_file(dir / "INSTALL-MANIFEST", text);
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // Anything that is not a regular file, chiefly a directory, is recorded as "<dir>", so
    // snapshots compare both structure and contents.
    const auto rel = entry.path().lexically_relative(dir).string();
    out[rel] = entry.is_regular_file() ? read_file(entry.path()) : std::string("<dir>");
  }
  return out;
}

ScratchDir::ScratchDir() {
  // mkdtemp replaces the XXXXXX in place, so the buffer then holds the created path.
  std::string pattern = (fs::temp_directory_path() / "tessera-updater-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing.
  fs::remove_all(path_, ec);
}

// Gives the command's stdout only when its exit status is zero; otherwise it gives nullopt, which
// tests use as false.
std::optional<std::string> run(const std::string& command) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  if (status != 0) return std::nullopt;
  return out;
}

HttpsServer::HttpsServer(fs::path root) : root_(std::move(root)) {
  cert_ = root_ / "test-cert.pem";
  key_ = root_ / "test-key.pem";
  const auto made = run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                        key_.string() + "' -out '" + cert_.string() + "' 2>/dev/null");
  if (!made) throw std::runtime_error("openssl could not make the test certificate");

  // The child's stdout goes to the write end, and its first line is read as the port.
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string script = std::string(TESSERA_UPDATER_TEST_DIR) + "/https_server.py";
  std::vector<std::string> args{"python3", script, root_.string(), cert_.string(), key_.string()};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // posix_spawnp searches PATH for python3.
  const int rc = ::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start python3");
  }
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  // atoi gives 0 for text that is not a number, which the next check treats as a failed start.
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) throw std::runtime_error("the test HTTPS server did not start");
}

HttpsServer::~HttpsServer() {
  // The process is stopped with SIGTERM and then reaped with waitpid.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status;
    ::waitpid(pid_, &status, 0);
  }
}

// Requests go to the loopback IP that the certificate names.
std::string HttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// Writes routes.json into the server's root directory.
void HttpsServer::set_routes(const std::string& json) const { write_file(root_ / "routes.json", json); }

// Reads requests.log back from the server's root, or gives an empty string if it is absent.
std::string HttpsServer::request_log() const { return read_file(root_ / "requests.log"); }

}  // namespace tessera::updater::test
