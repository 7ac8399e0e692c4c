#pragma once
// The update manifest the publisher serves at the update endpoint, the platform target names, and
// the decision a check makes from the endpoint's reply.
//
//   { "version": "4.7.2", "notes": "…", "pub_date": "2026-11-02T09:00:00Z",
//     "platforms": { "linux-x86_64": { "url": "https://…/tessera-4.7.2-linux-x86_64.tar.gz",
//                                       "signature": "untrusted comment: …\n…\ntrusted comment: …\n…\n" } } }

#include "result.hpp"
#include "semver.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::updater {

struct PlatformEntry {
  std::string url;
  std::string signature;  // the complete minisign signature file, as text
};

struct Manifest {
  Version version;
  std::string version_text;
  std::string notes;     // empty when absent
  std::string pub_date;  // empty when absent
  // Each entry of `platforms`; nullopt for an entry without an https `url` and a `signature`
  // text. Only the entry this build uses has to be well formed.
  std::map<std::string, std::optional<PlatformEntry>, std::less<>> platforms;
  std::string raw;  // the manifest as received
};

Result<Manifest> parse_manifest(std::string_view json);

// The target key of this build and the names tried after it, e.g. {"linux-x86_64"} or
// {"darwin-aarch64", "darwin-universal"}.
std::vector<std::string> target_names(std::string_view os, std::string_view arch);
std::vector<std::string> running_target_names();

struct Offer {
  Manifest manifest;
  std::string target;  // the platforms key that matched
  PlatformEntry entry;
};

// What a check concludes from the endpoint's reply: nothing offered (nullopt), an offer, or an
// error. `status` is the HTTP status, `body` the reply body.
Result<std::optional<Offer>> evaluate_reply(long status, std::string_view body, const Version& running,
                                            const std::vector<std::string>& targets);

}  // namespace tessera::updater
