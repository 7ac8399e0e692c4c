// The updater end to end against a loopback HTTPS server: check, download with progress,
// verification, install, handles.
#include "settings.hpp"
#include "test_support.hpp"
#include "updater.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace tu = tessera::updater;
namespace tt = tessera::updater::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A comparable copy of one progress event's fields; the defaulted operator== compares all three.
struct Event {
  tu::ProgressKind kind;
  std::optional<std::uint64_t> length;
  std::uint64_t chunk;
  bool operator==(const Event&) const = default;
};

// The server and its root are shared by every test in the suite, while the install, the work
// directory and the key are made afresh for each test.
class UpdaterTest : public ::testing::Test {
 protected:
  // The root is made before the server and deleted after it.
  static void SetUpTestSuite() {
    server_root_ = new tt::ScratchDir;
    server_ = new tt::HttpsServer(server_root_->path());
  }
  static void TearDownTestSuite() {
    delete server_;
    delete server_root_;
  }

  // The install manifest is written after the script and share/VERSION exist, so it lists both;
  // routes are reset because the shared server keeps the previous test's routes.
  void SetUp() override {
    fs::create_directories(app_);
    tt::write_file(app_ / "tessera", "#!/bin/sh\necho 4.7.1\n");
    fs::permissions(app_ / "tessera", fs::perms::owner_all);
    tt::write_file(app_ / "share" / "VERSION", "4.7.1\n");
    tt::write_install_manifest(app_);
    fs::create_directories(work_);
    server_->set_routes("{}");
  }

  tu::UpdaterEnvironment environment() const {
    tu::UpdaterEnvironment env;
    env.current_version = "4.7.1";
    env.targets = {"linux-x86_64"};
    env.install = {app_, app_ / "tessera"};
    env.work_dir = work_;
    // The updater trusts only the server's own certificate through ca_file.
    env.ca_file = server_->certificate().string();
    return env;
  }

  std::unique_ptr<tu::Updater> updater(const tt::TestKey& key) const {
    return std::make_unique<tu::Updater>(tu::UpdaterSettings{{server_->url("/desktop-updates/stable/latest.json")},
                                                             key.setting()},
                                         environment());
  }

  // Publishes `archive` as version 4.7.2 with the given signature text, and the manifest for it.
  void publish(const std::string& archive, const std::string& signature, bool with_length = true) const {
    tt::write_file(server_->root() / "update.tar.gz", archive);
    // Newlines, tabs, quotes and backslashes in the signature file are escaped so it can sit
    // inside a JSON string.
    std::string escaped;
    for (char c : signature) {
      if (c == '\n') escaped += "\\n";
      else if (c == '\t') escaped += "\\t";
      else if (c == '"' || c == '\\') escaped += std::string("\\") + c;
      else escaped += c;
    }
    // The archive lives under /files/, not beside the manifest, and the notes hold an escaped
    // newline that comes back as a real one in the descriptor body.
    tt::write_file(server_->root() / "latest.json",
                   R"({"version":"4.7.2","notes":"Faster search.\nNew maps.","pub_date":"2026-11-02T09:00:00Z",)"
                   R"("platforms":{"linux-x86_64":{"url":")" + server_->url("/files/update.tar.gz") +
                       R"(","signature":")" + escaped + R"("}}})");
    // With with_length false the archive is sent without Content-Length, so Started carries no
    // total (see UnknownSizeStartsWithoutATotal).
    server_->set_routes(R"({"/desktop-updates/stable/latest.json":{"file":"latest.json","type":"application/json"},)"
                        R"("/files/update.tar.gz":{"file":"update.tar.gz","length":)" +
                        std::string(with_length ? "true" : "false") + "}}");
  }

  std::vector<std::string> work_files() const {
    std::vector<std::string> names;
    // Names are not sorted; callers only test for emptiness or take the first.
    for (const auto& e : fs::directory_iterator(work_)) names.push_back(e.path().filename().string());
    return names;
  }

  // The descriptor paths of this process's open downloads, as /proc shows them.
  std::vector<std::string> download_fds() const {
    std::vector<std::string> paths;
    // The updater's download files are matched by the tessera-update- prefix in the work
    // directory.
    const std::string prefix = (work_ / "tessera-update-").string();
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
      // The error_code form skips a descriptor that closes during the scan, or is not a link,
      // instead of throwing.
      std::error_code ec;
      const auto link = fs::read_symlink(e.path(), ec);
      if (!ec && link.string().starts_with(prefix)) paths.push_back(e.path().string());
    }
    return paths;
  }
  std::size_t open_downloads() const { return download_fds().size(); }
  // Empty unless exactly one download is open, so an ambiguous state fails the ASSERT that follows
  // in InstallsOnlyTheBytesItVerified.
  std::string download_fd_path() const {
    const auto paths = download_fds();
    return paths.size() == 1 ? paths.front() : std::string();
  }

  // Sorted so tests can compare against exactly app and work; any directory or file left beside
  // the install would show up here.
  std::vector<std::string> beside_app() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(scratch_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static tt::ScratchDir* server_root_;
  static tt::HttpsServer* server_;
  tt::ScratchDir scratch_;
  fs::path app_ = scratch_.path() / "app";
  fs::path work_ = scratch_.path() / "work";
  const tt::TestKey key_ = tt::TestKey::generate();
};

tt::ScratchDir* UpdaterTest::server_root_ = nullptr;
tt::HttpsServer* UpdaterTest::server_ = nullptr;

const std::string kRoute = "/desktop-updates/stable/latest.json";

// Builds a one-route table with an inline body, escaping only quotes and backslashes; status 204
// with an empty body gives {"/desktop-updates/stable/latest.json":{"status":204,"body":""}}.
std::string manifest_route(int status, const std::string& body) {
  std::string escaped;
  for (char c : body) escaped += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return R"({")" + kRoute + R"(":{"status":)" + std::to_string(status) + R"(,"body":")" + escaped + R"("}})";
}

}  // namespace

TEST_F(UpdaterTest, CheckOutcomes) {
  const std::string entry = R"({"linux-x86_64":{"url":"https://127.0.0.1/u.tar.gz","signature":"s"}})";
  const struct {
    const char* name;
    std::string routes;
    int expect;  // 0 no update, 1 update, -1 failure
  } cases[] = {
      {"204", manifest_route(204, ""), 0},
      {"500", manifest_route(500, R"({"version":"4.7.2","platforms":{}})"), -1},
      {"404", "{}", -1},
      {"malformed", manifest_route(200, "{\"version\":"), -1},
      {"same version", manifest_route(200, R"({"version":"4.7.1","platforms":)" + entry + "}"), 0},
      {"older version", manifest_route(200, R"({"version":"4.6.0","platforms":)" + entry + "}"), 0},
      {"missing target", manifest_route(200, R"({"version":"4.7.2","platforms":{"darwin-aarch64":{}}})"), -1},
      {"newer", manifest_route(200, R"({"version":"4.7.2","notes":"n","platforms":)" + entry + "}"), 1},
  };
  // One updater serves every case; each update found is released, so no handle is left open at the
  // end.
  const auto u = updater(key_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_->set_routes(c.routes);
    const auto result = u->check(30s);
    // A 500 fails even with a valid body, and a manifest without an entry for the target fails
    // rather than meaning no update, while a same or older version is simply no update.
    if (c.expect < 0) {
      EXPECT_FALSE(result);
      continue;
    }
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->has_value(), c.expect == 1);
    if (result->has_value()) {
      EXPECT_EQ((*result)->version, "4.7.2");
      EXPECT_EQ((*result)->current_version, "4.7.1");
      EXPECT_EQ((*result)->body, "n");
      u->release((*result)->handle);
    }
  }
  EXPECT_EQ(u->open_handles(), 0u);
  // Every request asked for JSON.
  const auto log = server_->request_log();
  // This finds the header at least once in the log.
  EXPECT_NE(log.find(R"("Accept": "application/json")"), std::string::npos) << log;
}

// No proxy is taken from the environment: the updater talks to its endpoint directly.
TEST_F(UpdaterTest, IgnoresProxiesNamedInTheEnvironment) {
  const char* names[] = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
  // If the updater used any of these proxies, the check would not reach the server; they are unset
  // before any assertion so a failed ASSERT cannot leave them set for later tests.
  for (const char* name : names) ::setenv(name, "http://192.0.2.1:9", 1);
  server_->set_routes(manifest_route(204, ""));
  const auto result = updater(key_)->check(30s);
  for (const char* name : names) ::unsetenv(name);
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_FALSE(result->has_value());
}

TEST_F(UpdaterTest, CheckTimesOutAndTrustsOnlyItsCertificate) {
  // The server waits 3 seconds while the check allows 500 ms; the failure must be a Network error
  // and come well before the server would have answered.
  server_->set_routes(R"({")" + kRoute + R"(":{"status":204,"delay":3}})");
  const auto u = updater(key_);
  const auto started = std::chrono::steady_clock::now();
  const auto slow = u->check(500ms);
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().code, tu::ErrorCode::Network);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2900ms);

  server_->set_routes(manifest_route(204, ""));
  auto env = environment();
  env.ca_file.clear();  // the system store does not know the test certificate
  // A second updater that has no CA file.
  tu::Updater untrusting({{server_->url(kRoute)}, key_.setting()}, env);
  const auto refused = untrusting.check(30s);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, tu::ErrorCode::Network);
}

TEST_F(UpdaterTest, SettingsAreChecked) {
  auto make = [&](std::vector<std::string> endpoints, std::string key, std::string version = "4.7.1") {
    auto env = environment();
    env.current_version = std::move(version);
    return tu::Updater({std::move(endpoints), std::move(key)}, env);
  };
  // Construction throws for an empty endpoint list, a plain http endpoint, a key that does not
  // parse, and a version with only two parts.
  EXPECT_THROW(make({}, key_.setting()), std::invalid_argument);
  EXPECT_THROW(make({"http://127.0.0.1/desktop-updates/stable/latest.json"}, key_.setting()), std::invalid_argument);
  EXPECT_THROW(make({server_->url(kRoute)}, "not a key"), std::invalid_argument);
  EXPECT_THROW(make({server_->url(kRoute)}, key_.setting(), "4.7"), std::invalid_argument);
  // The compiled-in defaults are usable as they stand.
  const auto defaults = tu::build_settings();
  ASSERT_EQ(defaults.endpoints.size(), 1u);
  EXPECT_TRUE(defaults.endpoints[0].ends_with("/desktop-updates/stable/latest.json"));
  // The default key is held as its Base64 setting, 152 characters long.
  EXPECT_EQ(defaults.pubkey.size(), 152u);
  EXPECT_NO_THROW(tu::Updater(defaults, environment()));
}

TEST_F(UpdaterTest, GoodSignatureInstallsAndRelaunchesTheNewVersion) {
  const auto archive = tt::make_tar_gz(tt::program_items("4.7.2"));
  // Both the prehashed and the legacy signature forms must install.
  for (bool prehashed : {true, false}) {
    SCOPED_TRACE(prehashed ? "prehashed" : "legacy");
    // SetUp is called again so the second round starts from the 4.7.1 install.
    SetUp();
    tt::write_file(app_ / "tessera", "#!/bin/sh\necho 4.7.1\n");
    tt::write_install_manifest(app_);
    // The trusted comment names the same version and file as the manifest;
    // TamperingFailsWithNothingInstalled shows that a mismatch in either is refused.
    publish(archive, key_.sign(archive, "timestamp:1700000000\tversion:4.7.2\tfile:update.tar.gz", prehashed));
    const auto u = updater(key_);
    const auto found = u->check(30s);
    ASSERT_TRUE(found && found->has_value()) << (found ? "no update" : found.error().message);
    const auto& d = **found;
    EXPECT_EQ(d.version, "4.7.2");
    EXPECT_EQ(d.date, "2026-11-02T09:00:00Z");
    EXPECT_EQ(d.body, "Faster search.\nNew maps.");
    EXPECT_NE(d.raw_json.find("\"platforms\""), std::string::npos);

    std::vector<Event> events;
    const auto installed = u->download_and_install(d.handle, [&](const tu::ProgressEvent& e) {
      events.push_back({e.kind, e.content_length, e.chunk_length});
    });
    ASSERT_TRUE(installed) << installed.error().message;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), (Event{tu::ProgressKind::Started, archive.size(), 0}));
    EXPECT_EQ(events.back(), (Event{tu::ProgressKind::Finished, std::nullopt, 0}));
    std::uint64_t total = 0;
    for (size_t i = 1; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i].kind, tu::ProgressKind::Progress);
      total += events[i].chunk;
    }
    EXPECT_EQ(total, archive.size());

    // Relaunching the program's path (resolved before the swap) runs the new version.
    EXPECT_EQ(tt::run("'" + u->install_location().executable.string() + "'"), "4.7.2\n");
    EXPECT_EQ(tt::read_file(app_ / "share" / "VERSION"), "4.7.2\n");
    u->release(d.handle);
    EXPECT_EQ(u->open_handles(), 0u);
    // A successful install leaves nothing in the work directory and nothing beside the install.
    EXPECT_TRUE(work_files().empty());
    EXPECT_EQ(beside_app(), (std::vector<std::string>{"app", "work"}));
  }
}

TEST_F(UpdaterTest, TamperingFailsWithNothingInstalled) {
  const auto archive = tt::make_tar_gz(tt::program_items("4.7.2"));
  const std::string comment = "timestamp:1700000000\tversion:4.7.2\tfile:update.tar.gz";
  const auto signature = key_.sign(archive, comment);
  const auto lines = [&] {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = signature.find('\n', start)) != std::string::npos; start = nl + 1) {
      out.push_back(signature.substr(start, nl - start));
    }
    return out;
  }();
  // The character at `at` becomes 'B' if it was 'A' and 'A' otherwise, so it always differs from
  // the original.
  auto flip_char = [](std::string s, size_t at) {
    s[at] = s[at] == 'A' ? 'B' : 'A';
    return s;
  };
  std::string tampered_archive = archive;
  // Flips the lowest bit of the middle byte, so the archive no longer matches its signature.
  tampered_archive[archive.size() / 2] ^= 0x01;
  const auto other = tt::TestKey::generate();
  const struct {
    const char* name;
    std::string archive;
    std::string signature;
  } cases[] = {
      {"archive byte", tampered_archive, signature},
      {"signature byte", archive, lines[0] + "\n" + flip_char(lines[1], 50) + "\n" + lines[2] + "\n" + lines[3] + "\n"},
      {"trusted comment byte",
       archive, lines[0] + "\n" + lines[1] + "\n" + "trusted comment: timestamp:1700000001\tversion:4.7.2\tfile:update.tar.gz\n" +
                    lines[3] + "\n"},
      {"global signature byte", archive,
       lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + flip_char(lines[3], 10) + "\n"},
      {"signature text garbled", archive, "this is not a minisign signature"},
      {"another key", archive, other.sign(archive, comment)},
      // Signed by the right key, but for another release: an older one replayed, another file.
      {"signed for an older version", archive, key_.sign(archive, "version:4.7.0\tfile:update.tar.gz")},
      {"signed for another file", archive, key_.sign(archive, "version:4.7.2\tfile:tessera-4.7.2-darwin.tar.gz")},
      {"no version or file signed", archive, key_.sign(archive, "timestamp:1700000000")},
  };
  // Each case gets its own updater and must fail with a verification or signature error, leaving
  // the install byte for byte as it was, the old program runnable, and nothing left behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    publish(c.archive, c.signature);
    const auto before = tt::snapshot(app_);
    const auto u = updater(key_);
    const auto found = u->check(30s);
    ASSERT_TRUE(found && found->has_value());
    const auto status = u->download_and_install((*found)->handle, nullptr);
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.error().code == tu::ErrorCode::Verification ||
                status.error().code == tu::ErrorCode::InvalidSignature)
        << status.error().message;
    EXPECT_EQ(tt::snapshot(app_), before);
    EXPECT_EQ(tt::run("'" + (app_ / "tessera").string() + "'"), "4.7.1\n");
    EXPECT_TRUE(work_files().empty());
    EXPECT_EQ(beside_app(), (std::vector<std::string>{"app", "work"}));
    u->release((*found)->handle);
  }
}

TEST_F(UpdaterTest, UnknownSizeStartsWithoutATotal) {
  const auto archive = tt::make_tar_gz(tt::program_items("4.7.2"));
  publish(archive, key_.sign(archive, "version:4.7.2\tfile:update.tar.gz"), /*with_length=*/false);
  const auto u = updater(key_);
  const auto found = u->check(30s);
  ASSERT_TRUE(found && found->has_value());
  std::vector<Event> events;
  ASSERT_TRUE(u->download((*found)->handle, [&](const tu::ProgressEvent& e) {
    events.push_back({e.kind, e.content_length, e.chunk_length});
  }));
  ASSERT_FALSE(events.empty());
  // Without Content-Length, Started carries no total.
  EXPECT_EQ(events.front(), (Event{tu::ProgressKind::Started, std::nullopt, 0}));
  EXPECT_EQ(events.back().kind, tu::ProgressKind::Finished);
  // Separate install after a separate download.
  ASSERT_TRUE(u->install((*found)->handle));
  EXPECT_EQ(tt::read_file(app_ / "share" / "VERSION"), "4.7.2\n");
  u->release((*found)->handle);
}

TEST_F(UpdaterTest, HandlesAreReleasedAndOwnTheirDownload) {
  const auto archive = tt::make_tar_gz(tt::program_items("4.7.2"));
  publish(archive, key_.sign(archive, "version:4.7.2\tfile:update.tar.gz"));
  const auto u = updater(key_);
  const auto first = u->check(30s);
  const auto second = u->check(30s);
  ASSERT_TRUE(first && first->has_value() && second && second->has_value());
  // Each check issues a new handle, and both stay counted until released.
  EXPECT_NE((*first)->handle, (*second)->handle);
  EXPECT_EQ(u->open_handles(), 2u);

  // A downloaded, uninstalled archive goes away with its handle; nothing was installed.
  ASSERT_TRUE(u->download((*first)->handle, nullptr));
  // The finished download has no name in the work directory and is found only as an open
  // descriptor through /proc.
  EXPECT_TRUE(work_files().empty());  // held open without a name
  EXPECT_EQ(open_downloads(), 1u);
  u->release((*first)->handle);
  // Releasing the handle closes its download without installing it.
  EXPECT_EQ(open_downloads(), 0u);
  EXPECT_EQ(tt::read_file(app_ / "share" / "VERSION"), "4.7.1\n");

  // A released handle can no longer be used; releasing it again, or one never issued, is harmless.
  const auto stale = u->download_and_install((*first)->handle, nullptr);
  ASSERT_FALSE(stale);
  EXPECT_EQ(stale.error().code, tu::ErrorCode::UnknownHandle);
  u->release((*first)->handle);
  u->release(987654);
  // Installing on a handle that has not downloaded yet fails.
  EXPECT_FALSE(u->install((*second)->handle));  // nothing downloaded yet
  u->release((*second)->handle);
  EXPECT_EQ(u->open_handles(), 0u);

  // A page that reloads loses its handles; the shell then lets go of all of them.
  const auto third = u->check(30s);
  ASSERT_TRUE(third && third->has_value());
  ASSERT_TRUE(u->download((*third)->handle, nullptr));
  // This check's handle is never used but still counts as open.
  ASSERT_TRUE(u->check(30s));
  EXPECT_EQ(u->open_handles(), 2u);
  // release_all drops every handle and closes every download with them.
  u->release_all();
  EXPECT_EQ(u->open_handles(), 0u);
  EXPECT_EQ(open_downloads(), 0u);
}

// Between download and install the downloaded file is changed (here: replaced by another, unsigned
// archive, wherever it lives): the install refuses it and the program stays as it was.
TEST_F(UpdaterTest, InstallsOnlyTheBytesItVerified) {
  const auto archive = tt::make_tar_gz(tt::program_items("4.7.2"));
  const auto forged = tt::make_tar_gz(tt::program_items("6.6.6"));
  publish(archive, key_.sign(archive, "version:4.7.2\tfile:update.tar.gz"));
  const auto u = updater(key_);
  const auto found = u->check(30s);
  ASSERT_TRUE(found && found->has_value());
  ASSERT_TRUE(u->download((*found)->handle, nullptr));

  const auto named = work_files();
  // The file is reached by name if the work directory shows one, or else through its /proc
  // descriptor path; opening that path for writing reopens the same file even when it has no name.
  const std::string target = named.empty() ? download_fd_path() : (work_ / named.front()).string();
  ASSERT_FALSE(target.empty());
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << forged;
  }
  const auto before = tt::snapshot(app_);
  // The install must refuse bytes that differ from the ones verified at download, with a
  // Verification error and the install untouched.
  const auto status = u->install((*found)->handle);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().code, tu::ErrorCode::Verification) << status.error().message;
  EXPECT_EQ(tt::snapshot(app_), before);
  EXPECT_EQ(tt::run("'" + (app_ / "tessera").string() + "'"), "4.7.1\n");
  EXPECT_EQ(beside_app(), (std::vector<std::string>{"app", "work"}));
  u->release((*found)->handle);
}

TEST_F(UpdaterTest, FailedDownloadInstallsNothing) {
  const auto archive = tt::make_tar_gz(tt::program_items("4.7.2"));
  publish(archive, key_.sign(archive, "version:4.7.2\tfile:update.tar.gz"));
  // Only the manifest is routed now, so the archive URL answers 404 and the download fails with an
  // HttpStatus error.
  server_->set_routes(R"({")" + kRoute + R"(":{"file":"latest.json"}})");  // the archive now answers 404
  const auto u = updater(key_);
  const auto found = u->check(30s);
  ASSERT_TRUE(found && found->has_value());
  const auto status = u->download_and_install((*found)->handle, nullptr);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().code, tu::ErrorCode::HttpStatus);
  EXPECT_EQ(tt::read_file(app_ / "share" / "VERSION"), "4.7.1\n");
  EXPECT_TRUE(work_files().empty());
  u->release((*found)->handle);
}

TEST_F(UpdaterTest, OneTransferPerHandleAtATime) {
  const auto archive = tt::make_tar_gz(tt::program_items("4.7.2"));
  publish(archive, key_.sign(archive, "version:4.7.2\tfile:update.tar.gz"));
  const auto u = updater(key_);
  const auto found = u->check(30s);
  ASSERT_TRUE(found && found->has_value());
  const auto handle = (*found)->handle;
  // The first download holds still at its first event until the second attempt has answered.
  std::promise<void> started, answered;
  auto answered_future = answered.get_future();
  // Written by the thread and read only after join.
  tu::Status first = tu::Ok{};
  // The first download blocks in its first progress event until the second attempt has answered.
  std::thread t([&] {
    bool once = false;
    first = u->download(handle, [&](const tu::ProgressEvent&) {
      if (once) return;
      once = true;
      started.set_value();
      answered_future.wait();
    });
  });
  started.get_future().wait();
  // This must return Busy at once: if it waited for the first transfer, the test would never
  // finish, because the first waits on answered.
  const auto second = u->download(handle, nullptr);
  answered.set_value();
  t.join();
  EXPECT_TRUE(first);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().code, tu::ErrorCode::Busy);
  u->release(handle);
}
