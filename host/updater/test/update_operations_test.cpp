// The update operations as the page calls them through the bridge: JSON in, JSON out, progress
// on the page's channel, handles released through the standard releaseHandle operation.
#include "test_support.hpp"
#include "update_operations.hpp"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace th = tessera::host;
namespace tu = tessera::updater;
namespace tt = tessera::updater::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Turns the bridge's asynchronous answer into a future: resolve and reject both fulfil the one
// promise, so only the first answer can be delivered, and a second set_value would throw
// std::future_error.
struct AwaitedReply : th::Reply {
  std::promise<std::pair<bool, std::string>> done;
  void resolve(std::string json) override { done.set_value({true, std::move(json)}); }
  void reject(std::string message) override { done.set_value({false, std::move(message)}); }
};

// Keeps every event with its channel id; the tests take the same mutex before reading sent,
// because events can be sent from a thread other than the test's.
struct RecordingChannel : tu::EventChannel {
  std::mutex mutex;
  std::vector<std::pair<std::int64_t, std::string>> sent;
  void send(std::int64_t channel, std::string json) override {
    std::lock_guard lock(mutex);
    sent.emplace_back(channel, std::move(json));
  }
};

// Installing the standard operations needs a link opener and a process control; these answer every
// open with nullopt at once and ignore restart, since no test here uses them.
struct NoOpener : th::LinkOpener {
  void open(const std::string&, std::function<void(std::optional<std::string>)> done) override { done(std::nullopt); }
};
struct NoControl : th::ProcessControl {
  void restart() override {}
};

// Returns the document even when the text does not parse, so callers check IsObject or HasMember
// before indexing.
rapidjson::Document parse(const std::string& json) {
  rapidjson::Document doc;
  doc.Parse(json.c_str());
  return doc;
}

// Each test gets its own server, install, key and bridge. server_root_ is declared before server_
// so its directory exists when server_ is built in the initializer list, and the constructor body
// runs after key_ and the other members exist.
class UpdateOperationsTest : public ::testing::Test {
 protected:
  UpdateOperationsTest() : server_(server_root_.path()) {
    fs::create_directories(app_);
    // The install starts at 4.7.1, the version given as current_version below, so the published
    // 4.7.2 counts as newer.
    tt::write_file(app_ / "tessera", "#!/bin/sh\necho 4.7.1\n");
    tt::write_install_manifest(app_);
    fs::permissions(app_ / "tessera", fs::perms::owner_all);
    archive_ = tt::make_tar_gz(tt::program_items("4.7.2"));
    tt::write_file(server_root_.path() / "update.tar.gz", archive_);
    std::string signature;
    // The signature file has line breaks and tabs; each becomes a backslash escape (a tab turns
    // into backslash-t) so the whole file fits in one JSON string of the manifest.
    for (char c : key_.sign(archive_, "version:4.7.2\tfile:update.tar.gz")) {
      signature += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    tt::write_file(server_root_.path() / "latest.json",
                   R"({"version":"4.7.2","notes":"Notes.","pub_date":"2026-11-02T09:00:00Z","platforms":{"linux-x86_64":)"
                   R"({"url":")" + server_.url("/update.tar.gz") + R"(","signature":")" + signature + R"("}}})");
    // Only the manifest path and the archive path are routed; every other path answers 404.
    server_.set_routes(R"({"/desktop-updates/stable/latest.json":{"file":"latest.json"},)"
                       R"("/update.tar.gz":{"file":"update.tar.gz"}})");

    tu::UpdaterEnvironment env;
    env.current_version = "4.7.1";
    env.targets = {"linux-x86_64"};
    env.install = {app_, app_ / "tessera"};
    env.work_dir = scratch_.path() / "work";
    env.ca_file = server_.certificate().string();
    // The settings take the list of manifest endpoints and the key in its Base64 setting form.
    updater_ = std::make_unique<tu::Updater>(
        tu::UpdaterSettings{{server_.url("/desktop-updates/stable/latest.json")}, key_.setting()}, env);
    operations_ = std::make_unique<tu::UpdateOperations>(*updater_, channel_);
    // The update operations are passed in among the standard ones, which is how the standard
    // releaseHandle reaches this updater's handles (see SeparateStepsAndHandleRelease).
    th::install_standard_operations(bridge_, config_, opener_, control_, {operations_.get()});
    // Bound to window "main" only; a call from any other window is refused (see
    // RefusesBadArgumentsAndOtherWindows).
    operations_->install(bridge_, "main");
  }

  // Waits up to 60 seconds; a missing answer comes back as a failure with "no answer", so a hung
  // operation fails the test instead of blocking it.
  std::pair<bool, std::string> call(const std::string& json, std::string_view window = "main") {
    auto reply = std::make_shared<AwaitedReply>();
    auto future = reply->done.get_future();
    bridge_.dispatch(window, json, reply);
    if (future.wait_for(60s) != std::future_status::ready) return {false, "no answer"};
    return future.get();
  }

  // Yields 0 when the answer is not an object with a handle; EXPECT_TRUE records the failure but
  // lets the caller go on.
  std::uint32_t check_handle() {
    const auto [ok, json] = call(R"({"op":"updateCheck","timeout":30000})");
    EXPECT_TRUE(ok) << json;
    const auto doc = parse(json);
    return doc.IsObject() && doc.HasMember("handle") ? doc["handle"].GetUint() : 0;
  }

  tt::ScratchDir server_root_;
  tt::HttpsServer server_;
  tt::ScratchDir scratch_;
  fs::path app_ = scratch_.path() / "app";
  std::string archive_;
  const tt::TestKey key_ = tt::TestKey::generate();
  th::Config config_ = th::build_config();
  NoOpener opener_;
  NoControl control_;
  RecordingChannel channel_;
  th::Bridge bridge_;
  std::unique_ptr<tu::Updater> updater_;
  std::unique_ptr<tu::UpdateOperations> operations_;
};

}  // namespace

// The descriptor takes body from the manifest's notes and date from pub_date, and passes the whole
// manifest as a rawJson object.
TEST_F(UpdateOperationsTest, CheckAnswersWithTheDescriptor) {
  const auto [ok, json] = call(R"({"op":"updateCheck","timeout":30000})");
  ASSERT_TRUE(ok) << json;
  const auto doc = parse(json);
  ASSERT_TRUE(doc.IsObject()) << json;
  EXPECT_TRUE(doc["handle"].IsUint());
  EXPECT_STREQ(doc["currentVersion"].GetString(), "4.7.1");
  EXPECT_STREQ(doc["version"].GetString(), "4.7.2");
  EXPECT_STREQ(doc["date"].GetString(), "2026-11-02T09:00:00Z");
  EXPECT_STREQ(doc["body"].GetString(), "Notes.");
  ASSERT_TRUE(doc["rawJson"].IsObject());
  EXPECT_TRUE(doc["rawJson"]["platforms"].HasMember("linux-x86_64"));

  // A 204 from the endpoint means no update and resolves to JSON null; with no routes the endpoint
  // answers 404 and the call is rejected.
  server_.set_routes(R"({"/desktop-updates/stable/latest.json":{"status":204}})");
  EXPECT_EQ(call(R"({"op":"updateCheck"})"), std::make_pair(true, std::string("null")));
  server_.set_routes("{}");
  EXPECT_FALSE(call(R"({"op":"updateCheck"})").first);
}

TEST_F(UpdateOperationsTest, DownloadAndInstallReportsProgressOnTheChannel) {
  const auto handle = check_handle();
  const auto [ok, json] =
      call(R"({"op":"updateDownloadAndInstall","handle":)" + std::to_string(handle) + R"(,"channel":7})");
  ASSERT_TRUE(ok) << json;
  EXPECT_EQ(json, "null");
  EXPECT_EQ(tt::run("'" + (app_ / "tessera").string() + "'"), "4.7.2\n");

  std::lock_guard lock(channel_.mutex);
  ASSERT_GE(channel_.sent.size(), 3u);
  for (const auto& [id, _] : channel_.sent) EXPECT_EQ(id, 7);
  // The first event gives the total as contentLength, the last is Finished, and the Progress
  // events between them must add up to the archive's size.
  EXPECT_EQ(channel_.sent.front().second,
            R"({"event":"Started","data":{"contentLength":)" + std::to_string(archive_.size()) + "}}");
  EXPECT_EQ(channel_.sent.back().second, R"({"event":"Finished"})");
  std::uint64_t total = 0;
  for (size_t i = 1; i + 1 < channel_.sent.size(); ++i) {
    const auto doc = parse(channel_.sent[i].second);
    ASSERT_STREQ(doc["event"].GetString(), "Progress");
    total += doc["data"]["chunkLength"].GetUint64();
  }
  EXPECT_EQ(total, archive_.size());
}

TEST_F(UpdateOperationsTest, SeparateStepsAndHandleRelease) {
  const auto handle = check_handle();
  const auto h = std::to_string(handle);
  EXPECT_EQ(call(R"({"op":"updateDownload","handle":)" + h + "}"), std::make_pair(true, std::string("null")));
  {
    std::lock_guard lock(channel_.mutex);
    // updateDownload without a channel argument sends no events.
    EXPECT_TRUE(channel_.sent.empty());  // no channel, no events
  }
  EXPECT_EQ(call(R"({"op":"updateInstall","handle":)" + h + "}"), std::make_pair(true, std::string("null")));
  EXPECT_EQ(tt::read_file(app_ / "share" / "VERSION"), "4.7.2\n");

  // Installing does not release the handle; it stays counted until releaseHandle, after which
  // updateInstall on it is refused.
  EXPECT_EQ(updater_->open_handles(), 1u);
  EXPECT_EQ(call(R"({"op":"releaseHandle","handle":)" + h + "}"), std::make_pair(true, std::string("null")));
  EXPECT_EQ(updater_->open_handles(), 0u);
  EXPECT_FALSE(call(R"({"op":"updateInstall","handle":)" + h + "}").first);
}

TEST_F(UpdateOperationsTest, RefusesBadArgumentsAndOtherWindows) {
  // Each is refused with the same message: handle missing, negative, a string, fractional, and
  // 4294967296, which is 2^32, one past the largest 32-bit unsigned value.
  for (const char* json : {R"({"op":"updateDownload"})", R"({"op":"updateDownload","handle":-1})",
                           R"({"op":"updateInstall","handle":"1"})", R"({"op":"updateDownloadAndInstall","handle":1.5})",
                           R"({"op":"updateInstall","handle":4294967296})"}) {
    SCOPED_TRACE(json);
    const auto [ok, message] = call(json);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "The handle is not a handle number.");
  }
  EXPECT_FALSE(call(R"({"op":"updateCheck"})", "other").first);
  // None of the refused calls left a handle open.
  EXPECT_EQ(updater_->open_handles(), 0u);
}

TEST_F(UpdateOperationsTest, ShuttingDownAnswersCallsUnderWay) {
  // The manifest request is held for 20 seconds, so the check is still under way when the
  // operations are destroyed.
  server_.set_routes(R"({"/desktop-updates/stable/latest.json":{"status":204,"delay":20}})");
  auto reply = std::make_shared<AwaitedReply>();
  auto future = reply->done.get_future();
  bridge_.dispatch("main", R"({"op":"updateCheck"})", reply);
  std::this_thread::sleep_for(200ms);  // let the request reach the server
  const auto started = std::chrono::steady_clock::now();
  // Destroying the operations must return well within the server's delay and must already have
  // answered the pending call with a failure, as the zero wait below checks.
  operations_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  ASSERT_EQ(future.wait_for(0s), std::future_status::ready);
  EXPECT_FALSE(future.get().first);
}
