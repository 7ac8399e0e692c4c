/*
 * Turns the update endpoint's reply into a decision. evaluate_reply filters the HTTP status,
 * parse_manifest checks the JSON and builds a Manifest from it, and the manifest's version and
 * platform map are then compared with the running version and the ordered target names from
 * running_target_names. Malformed platform entries are kept as nullopt during parsing, so only the
 * entry actually chosen can fail a check. Failures come back as Error values.
 */
#include "manifest.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cctype>

namespace tessera::updater {
namespace {

Error invalid(std::string message) { return make_error(ErrorCode::InvalidManifest, std::move(message)); }

bool starts_with_https(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

// A non-object, a missing or non-string url or signature, or a url that is not https gives nullopt
// rather than an error; parse_manifest stores that nullopt, so the entry only matters if it is the
// one selected.
std::optional<PlatformEntry> platform_entry(const rapidjson::Value& v) {
  if (!v.IsObject()) return std::nullopt;
  const auto url = v.FindMember("url");
  const auto signature = v.FindMember("signature");
  if (url == v.MemberEnd() || !url->value.IsString() || signature == v.MemberEnd() ||
      !signature->value.IsString()) {
    return std::nullopt;
  }
  PlatformEntry entry{std::string(url->value.GetString(), url->value.GetStringLength()),
                      std::string(signature->value.GetString(), signature->value.GetStringLength())};
  if (!starts_with_https(entry.url)) return std::nullopt;
  return entry;
}

// An optional string member: absent or null gives "", any other non-string is an error.
bool optional_string(const rapidjson::Value& object, const char* name, std::string& out) {
  const auto it = object.FindMember(name);
  if (it == object.MemberEnd() || it->value.IsNull()) return true;
  if (!it->value.IsString()) return false;
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view json) {
  rapidjson::Document doc;
  // The encoding flag makes malformed UTF-8 in the body a parse error instead of text copied into
  // the Manifest.
  doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
  if (doc.HasParseError()) {
    return invalid(std::string("the manifest is not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
  }
  if (!doc.IsObject()) return invalid("the manifest is not a JSON object");

  Manifest m;
  m.raw = std::string(json);
  const auto version = doc.FindMember("version");
  if (version == doc.MemberEnd() || !version->value.IsString()) return invalid("the manifest has no version");
  m.version_text.assign(version->value.GetString(), version->value.GetStringLength());
  // The version must be a JSON string in strict semantic form, so the number 4.7 and the text
  // "v4.7.2" are both refused.
  const auto parsed = parse_version(m.version_text);
  if (!parsed) return invalid("the manifest's version \"" + m.version_text + "\" is not a semantic version");
  m.version = *parsed;

  if (!optional_string(doc, "notes", m.notes)) return invalid("the manifest's notes are not text");
  if (!optional_string(doc, "pub_date", m.pub_date)) return invalid("the manifest's pub_date is not text");

  const auto platforms = doc.FindMember("platforms");
  // A missing or non-object platforms member fails the whole manifest, whereas bad entries inside
  // it do not.
  if (platforms == doc.MemberEnd() || !platforms->value.IsObject()) {
    return invalid("the manifest has no platforms object");
  }
  for (const auto& member : platforms->value.GetObject()) {
    // With a repeated key the first entry counts, as a lookup by name would find it.
    m.platforms.emplace(std::string(member.name.GetString(), member.name.GetStringLength()),
                        platform_entry(member.value));
  }
  return m;
}

std::vector<std::string> target_names(std::string_view os, std::string_view arch) {
  std::vector<std::string> names{std::string(os) + "-" + std::string(arch)};
  // A universal macOS build serves both processor families.
  if (os == "darwin") names.push_back("darwin-universal");
  return names;
}

// The target name is fixed at compile time from the platform macros, and an unrecognised system or
// processor stops the build.
std::vector<std::string> running_target_names() {
#if defined(__APPLE__)
  constexpr std::string_view os = "darwin";
#elif defined(__linux__)
  constexpr std::string_view os = "linux";
#elif defined(_WIN32)
  constexpr std::string_view os = "windows";
#else
#error "unknown operating system"
#endif
#if defined(__x86_64__) || defined(_M_X64)
  constexpr std::string_view arch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  constexpr std::string_view arch = "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
  constexpr std::string_view arch = "i686";
#elif defined(__arm__)
  constexpr std::string_view arch = "armv7";
#else
#error "unknown processor architecture"
#endif
  return target_names(os, arch);
}

Result<std::optional<Offer>> evaluate_reply(long status, std::string_view body, const Version& running,
                                            const std::vector<std::string>& targets) {
  // Any status outside 200-299 is an error, and 204 means nothing is offered, in which case the
  // body is never parsed.
  if (status < 200 || status > 299) {
    return make_error(ErrorCode::HttpStatus, "the update endpoint answered with status " + std::to_string(status));
  }
  if (status == 204) return std::optional<Offer>{};
  auto manifest = parse_manifest(body);
  if (!manifest) return manifest.error();
  // Downgrades are never offered, and the running version itself is not an update.
  if (!manifest->version.newer_than(running)) return std::optional<Offer>{};
  // Targets are tried in order and the first key present decides. With {"darwin-aarch64",
  // "darwin-universal"}, a malformed darwin-aarch64 entry is an error even when darwin-universal
  // is well formed.
  for (const auto& target : targets) {
    const auto it = manifest->platforms.find(target);
    if (it == manifest->platforms.end()) continue;
    if (!it->second) return invalid("the manifest's entry for " + target + " has no https url and signature");
    PlatformEntry entry = *it->second;  // copied before the manifest moves
    Offer offer{std::move(manifest.value()), target, std::move(entry)};
    return std::optional<Offer>{std::move(offer)};
  }
  // No key matched: the tried names are joined with ", " for the message.
  std::string names;
  for (const auto& target : targets) names += (names.empty() ? "" : ", ") + target;
  return make_error(ErrorCode::MissingTarget, "the update offers nothing for this platform (" + names + ")");
}

}  // namespace tessera::updater
