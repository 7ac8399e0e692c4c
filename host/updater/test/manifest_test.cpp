/*
 * Tests evaluate_reply, which turns an HTTP status and body from the update endpoint into an
 * error, "no update", or an offer for one target. The tests measure it against a running 4.7.1 and
 * a target list. They also test target_names and running_target_names, which build that list with
 * fallbacks. The result is a nested value: the outer level holds an error, and the inner optional
 * holds the offer when an update exists.
 */
#include "manifest.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tu = tessera::updater;

namespace {

// "4.7.1" parses, so dereferencing the optional here is valid.
const tu::Version kRunning = *tu::parse_version("4.7.1");
// A single target, so none of these cases involve a fallback.
const std::vector<std::string> kTargets{"linux-x86_64"};

// Builds {"version":"V"EXTRA,"platforms":P}, so extra must begin with a comma; manifest("4.7.2",
// "{}") gives {"version":"4.7.2","platforms":{}}.
std::string manifest(const std::string& version, const std::string& platforms, const std::string& extra = "") {
  return R"({"version":")" + version + R"(")" + extra + R"(,"platforms":)" + platforms + "}";
}
// A valid entry for the one target in kTargets.
const std::string kLinux = R"({"linux-x86_64":{"url":"https://example.org/a.tar.gz","signature":"sig"}})";

}  // namespace

TEST(Manifest, CheckOutcomes) {
  struct Case {
    const char* name;
    // long, the type the HTTP status arrives in.
    long status;
    std::string body;
    // nullopt: no update; a version: that update; an error code otherwise.
    std::optional<std::string> offered;
    // When set, the reply must fail with this code and offered is not looked at.
    std::optional<tu::ErrorCode> error;
  };
  // The cases show that: 204 means no update whatever the body is; any other non-2xx status is
  // HttpStatus even with a valid body; 2xx statuses other than 200 are accepted; only a strictly
  // newer version is offered; the target is checked only for a newer version; entries for other
  // targets are not validated.
  const Case cases[] = {
      {"no content", 204, "", std::nullopt, std::nullopt},
      {"no content ignores a body", 204, "not json", std::nullopt, std::nullopt},
      {"server error", 500, manifest("4.7.2", kLinux), std::nullopt, tu::ErrorCode::HttpStatus},
      {"not found", 404, "", std::nullopt, tu::ErrorCode::HttpStatus},
      {"redirect left over", 302, "", std::nullopt, tu::ErrorCode::HttpStatus},
      {"newer", 200, manifest("4.7.2", kLinux), "4.7.2", std::nullopt},
      {"newer, other 2xx", 203, manifest("4.8.0", kLinux), "4.8.0", std::nullopt},
      {"same version", 200, manifest("4.7.1", kLinux), std::nullopt, std::nullopt},
      {"older version", 200, manifest("4.6.9", kLinux), std::nullopt, std::nullopt},
      {"pre-release of the running version", 200, manifest("4.7.1-rc.2", kLinux), std::nullopt, std::nullopt},
      {"pre-release of the next version", 200, manifest("4.7.2-rc.1", kLinux), "4.7.2-rc.1", std::nullopt},
      {"older and missing target", 200, manifest("4.0.0", "{}"), std::nullopt, std::nullopt},
      {"missing target", 200, manifest("4.7.2", R"({"darwin-aarch64":{"url":"https://e/a","signature":"s"}})"),
       std::nullopt, tu::ErrorCode::MissingTarget},
      {"empty platforms", 200, manifest("4.7.2", "{}"), std::nullopt, tu::ErrorCode::MissingTarget},
      {"target without url", 200, manifest("4.7.2", R"({"linux-x86_64":{"signature":"s"}})"), std::nullopt,
       tu::ErrorCode::InvalidManifest},
      {"target with http url", 200, manifest("4.7.2", R"({"linux-x86_64":{"url":"http://e/a","signature":"s"}})"),
       std::nullopt, tu::ErrorCode::InvalidManifest},
      {"target with numeric signature", 200,
       manifest("4.7.2", R"({"linux-x86_64":{"url":"https://e/a","signature":1}})"), std::nullopt,
       tu::ErrorCode::InvalidManifest},
      {"broken entry for another target", 200,
       manifest("4.7.2", R"({"darwin-aarch64":7,"linux-x86_64":{"url":"https://e/a","signature":"s"}})"), "4.7.2",
       std::nullopt},
      {"not JSON", 200, "<html>", std::nullopt, tu::ErrorCode::InvalidManifest},
      {"empty body", 200, "", std::nullopt, tu::ErrorCode::InvalidManifest},
      {"array", 200, "[]", std::nullopt, tu::ErrorCode::InvalidManifest},
      {"no version", 200, R"({"platforms":{}})", std::nullopt, tu::ErrorCode::InvalidManifest},
      {"numeric version", 200, R"({"version":4,"platforms":{}})", std::nullopt, tu::ErrorCode::InvalidManifest},
      {"version not semantic", 200, manifest("4.7", kLinux), std::nullopt, tu::ErrorCode::InvalidManifest},
      {"no platforms", 200, R"({"version":"4.7.2"})", std::nullopt, tu::ErrorCode::InvalidManifest},
      {"platforms not an object", 200, manifest("4.7.2", "[]"), std::nullopt, tu::ErrorCode::InvalidManifest},
      {"notes not text", 200, manifest("4.7.2", kLinux, R"(,"notes":["a"])"), std::nullopt,
       tu::ErrorCode::InvalidManifest},
      {"pub_date not text", 200, manifest("4.7.2", kLinux, R"(,"pub_date":20261102)"), std::nullopt,
       tu::ErrorCode::InvalidManifest},
      {"trailing garbage", 200, manifest("4.7.2", kLinux) + "x", std::nullopt, tu::ErrorCode::InvalidManifest},
      {"invalid UTF-8", 200, manifest("4.7.2", kLinux, ",\"notes\":\"\xff\""), std::nullopt,
       tu::ErrorCode::InvalidManifest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = tu::evaluate_reply(c.status, c.body, kRunning, kTargets);
    if (c.error) {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().code, *c.error) << result.error().message;
      continue;
    }
    ASSERT_TRUE(result) << result.error().message;
    // The outer result succeeded; the inner optional must hold an offer exactly when the case
    // expects one.
    ASSERT_EQ(result->has_value(), c.offered.has_value());
    if (c.offered) {
      // version_text is the version as written in the body, compared as text.
      EXPECT_EQ((*result)->manifest.version_text, *c.offered);
    }
  }
}

TEST(Manifest, OfferCarriesNotesDateAndTheChosenEntry) {
  // An uppercase scheme is accepted and the URL is kept exactly as written; JSON \n escapes become
  // real newlines in the signature.
  const std::string body = manifest(
      "4.7.2", R"({"linux-x86_64":{"url":"HTTPS://updates.example/t.tar.gz","signature":"line 1\nline 2"}})",
      R"(,"notes":"Fixes.\nMore fixes.","pub_date":"2026-11-02T09:00:00Z")");
  const auto result = tu::evaluate_reply(200, body, kRunning, kTargets);
  ASSERT_TRUE(result && result->has_value());
  const auto& offer = **result;
  EXPECT_EQ(offer.target, "linux-x86_64");
  EXPECT_EQ(offer.entry.url, "HTTPS://updates.example/t.tar.gz");
  EXPECT_EQ(offer.entry.signature, "line 1\nline 2");
  EXPECT_EQ(offer.manifest.notes, "Fixes.\nMore fixes.");
  EXPECT_EQ(offer.manifest.pub_date, "2026-11-02T09:00:00Z");
  // raw holds the whole reply body unchanged.
  EXPECT_EQ(offer.manifest.raw, body);

  // Notes and date may be absent or null.
  const auto bare = tu::evaluate_reply(200, manifest("4.7.2", kLinux, R"(,"notes":null)"), kRunning, kTargets);
  ASSERT_TRUE(bare && bare->has_value());
  EXPECT_EQ((*bare)->manifest.notes, "");
  EXPECT_EQ((*bare)->manifest.pub_date, "");
}

TEST(Manifest, TargetNamesAndFallbacks) {
  // Linux gets one name; Darwin on aarch64 also falls back to the universal build.
  EXPECT_EQ(tu::target_names("linux", "x86_64"), (std::vector<std::string>{"linux-x86_64"}));
  EXPECT_EQ(tu::target_names("darwin", "aarch64"), (std::vector<std::string>{"darwin-aarch64", "darwin-universal"}));
#if defined(__linux__) && defined(__x86_64__)
  EXPECT_EQ(tu::running_target_names(), (std::vector<std::string>{"linux-x86_64"}));
#endif

  // The first name present wins; a fallback is used only when the exact target is absent.
  const auto mac = tu::target_names("darwin", "aarch64");
  // darwin-universal comes first in the JSON, yet darwin-aarch64 must win, so the target list's
  // order decides and the manifest's order does not.
  const std::string both = R"({"darwin-universal":{"url":"https://e/u","signature":"s"},)"
                           R"("darwin-aarch64":{"url":"https://e/a","signature":"s"}})";
  auto result = tu::evaluate_reply(200, manifest("5.0.0", both), kRunning, mac);
  ASSERT_TRUE(result && result->has_value());
  EXPECT_EQ((*result)->target, "darwin-aarch64");
  // With only the fallback present, its entry is chosen.
  result = tu::evaluate_reply(200, manifest("5.0.0", R"({"darwin-universal":{"url":"https://e/u","signature":"s"}})"),
                              kRunning, mac);
  ASSERT_TRUE(result && result->has_value());
  EXPECT_EQ((*result)->entry.url, "https://e/u");
}
