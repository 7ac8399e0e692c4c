/*
 * Drives the bridge with the standard operations installed over fakes that record what the host
 * would have done, then checks each answer that reaches the page. Host builds one Bridge per test
 * from the built-in config. call() dispatches a JSON request as if it came from a named window and
 * returns the reply that recorded the resolve or reject. The fakes let a test read back which
 * links were opened, how many restarts were asked for and which handles were released, so a
 * refused request can be shown to have touched nothing.
 */
#include "bridge.hpp"

#include <gtest/gtest.h>

namespace th = tessera::host;

namespace {

// Keeps whatever the bridge answered; a normal request sets exactly one of result and failure, and
// an operation that ends the program sets neither.
struct RecordingReply : th::Reply {
  std::optional<std::string> result, failure;
  void resolve(std::string json) override { result = std::move(json); }
  void reject(std::string message) override { failure = std::move(message); }
};

// Records each address handed to the platform opener and reports `error` through done at once, so
// a test sets error beforehand to stand for a browser that fails to launch.
struct FakeOpener : th::LinkOpener {
  std::vector<std::string> opened;
  std::optional<std::string> error;
  void open(const std::string& url, std::function<void(std::optional<std::string>)> done) override {
    opened.push_back(url);
    done(error);
  }
};

// Counts restart requests instead of ending the process.
struct FakeControl : th::ProcessControl {
  int restarts = 0;
  void restart() override { ++restarts; }
};

// Collects released handle numbers in the order they arrive.
struct FakeOwner : th::HandleOwner {
  std::vector<std::uint32_t> released;
  void release(std::uint32_t handle) override { released.push_back(handle); }
};

// Each Host is a fresh bridge, so state left by one request cannot reach another; the fake owner
// is the only handle owner installed.
struct Host {
  th::Config config = th::build_config();
  FakeOpener opener;
  FakeControl control;
  FakeOwner owner;
  th::Bridge bridge;
  Host() { th::install_standard_operations(bridge, config, opener, control, {&owner}); }

  // The tests read the reply straight after dispatch, which works because every fake answers
  // before returning.
  std::shared_ptr<RecordingReply> call(std::string_view json, std::string_view window = "main") {
    auto reply = std::make_shared<RecordingReply>();
    bridge.dispatch(window, json, reply);
    return reply;
  }
};

}  // namespace

// Only an https scheme in any letter case, followed by a non-empty host with no space, control
// character or backslash and with nothing before the scheme, may reach the opener.
TEST(Bridge, OpensOnlyHttpsAddresses) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/", true},
      {"https://example.org", true},
      {"HTTPS://example.org/path?q=1#f", true},
      {"https://user@example.org:8443/x", true},
      {"http://example.org/", false},
      {"mailto:someone@example.org", false},
      {"tel:+15555550100", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"tessera://app/index.html", false},
      {"https:example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https:// example.org", false},
      {"https://example.org/\nx", false},
      {"https://example.org\\@evil.test", false},
      {" https://example.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // A fresh host per case, so `opened` can only hold this case's URL.
    Host host;
    std::string json = R"({"op":"openUrl","url":")";
    // Escapes the two characters in the cases that raw JSON would reject, newline and backslash,
    // so the request parses and any refusal comes from the URL check rather than the JSON reader.
    for (const char ch : std::string_view(c.url)) {
      if (ch == '\n') json += "\\n";
      else if (ch == '\\') json += "\\\\";
      else json += ch;
    }
    json += "\"}";
    const auto reply = host.call(json);
    if (c.opens) {
      EXPECT_EQ(reply->result, "null") << c.url;
      EXPECT_EQ(host.opener.opened, std::vector<std::string>{c.url});
    } else {
      // A refused address must reject, leave result unset and never reach the opener.
      EXPECT_TRUE(reply->failure) << c.url;
      EXPECT_FALSE(reply->result) << c.url;
      EXPECT_TRUE(host.opener.opened.empty()) << c.url;
    }
  }
}

// The failure texts reach the page word for word: a missing url and a non-string url give the same
// message, and an opener error is appended after a fixed prefix.
TEST(Bridge, ReportsWhyAnAddressWasNotOpened) {
  Host host;
  EXPECT_EQ(host.call(R"({"op":"openUrl","url":"http://example.org/"})")->failure,
            "Only https addresses can be opened in the browser.");
  EXPECT_EQ(host.call(R"({"op":"openUrl"})")->failure, "The address to open is missing.");
  EXPECT_EQ(host.call(R"({"op":"openUrl","url":42})")->failure, "The address to open is missing.");
  host.opener.error = "Operation not supported";
  EXPECT_EQ(host.call(R"({"op":"openUrl","url":"https://example.org/"})")->failure,
            "The browser could not be opened: Operation not supported");
}

TEST(Bridge, VersionAndRestart) {
  Host host;
  EXPECT_EQ(host.call(R"({"op":"version"})")->result, "\"4.7.1\"");
  // The process control is called during dispatch itself.
  const auto restart = host.call(R"({"op":"restart"})");
  EXPECT_EQ(host.control.restarts, 1);
  EXPECT_FALSE(restart->result);  // the program ends instead of answering
  EXPECT_FALSE(restart->failure);
}

// Operations are allowed by name and by window. An unknown name, an inherited object property such
// as constructor, and a known operation sent from a window other than main all get the
// not-permitted text. Anything that is not a JSON object with a string op gets the
// not-an-operation text.
TEST(Bridge, RefusesAnythingElse) {
  Host host;
  struct Case {
    const char* json;
    const char* window;
    const char* failure;
  } cases[] = {
      {R"({"op":"exit"})", "main", "The host does not permit the operation \"exit\"."},
      {R"({"op":"updateCheck"})", "main",
       "The host does not permit the operation \"updateCheck\"."},
      {R"({"op":"version"})", "other", "The host does not permit the operation \"version\"."},
      {R"({"op":"constructor"})", "main",
       "The host does not permit the operation \"constructor\"."},
      {R"({"op":7})", "main", "The request is not a host operation."},
      {R"({"url":"https://example.org"})", "main", "The request is not a host operation."},
      {R"(["version"])", "main", "The request is not a host operation."},
      {R"("version")", "main", "The request is not a host operation."},
      {"{", "main", "The request is not a host operation."},
      {"", "main", "The request is not a host operation."},
  };
  for (const auto& c : cases) EXPECT_EQ(host.call(c.json, c.window)->failure, c.failure) << c.json;
  // None of the refused requests may have left a side effect.
  EXPECT_EQ(host.control.restarts, 0);
  EXPECT_TRUE(host.opener.opened.empty());
}

// Handles must be whole numbers within unsigned 32 bits. 8.0 passes because it is integral, while
// 1.5, -1, a string, and 4294967296 (2^32, one past the largest uint32) are refused.
TEST(Bridge, PassesReleasedHandlesToTheirOwners) {
  Host host;
  EXPECT_EQ(host.call(R"({"op":"releaseHandle","handle":7})")->result, "null");
  // A handle a script computed arrives as a double.
  EXPECT_EQ(host.call(R"({"op":"releaseHandle","handle":8.0})")->result, "null");
  EXPECT_EQ(host.owner.released, (std::vector<std::uint32_t>{7, 8}));
  for (const char* bad : {R"({"op":"releaseHandle"})", R"({"op":"releaseHandle","handle":"1"})",
                          R"({"op":"releaseHandle","handle":1.5})",
                          R"({"op":"releaseHandle","handle":-1})",
                          R"({"op":"releaseHandle","handle":4294967296})"}) {
    EXPECT_EQ(host.call(bad)->failure, "The handle is not a handle number.") << bad;
  }
  // The refused requests added nothing after the two valid releases.
  EXPECT_EQ(host.owner.released.size(), 2u);
}
