// The content manifest `/desktop-content.json`: the releases present in the tree and the SHA-256
// of every content file.

#include "pack.hpp"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <regex>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

// Hashes the bytes with libsodium's SHA-256 and spells the 32-byte digest as 64 lowercase hex
// digits, high nibble first, the form the manifest's "files" map carries.
std::string manifest_digest(std::string_view data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * sizeof digest);
  for (unsigned char b : digest) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

namespace {

// Pairs the edition id written into the manifest with the source prefix release_of looks for among
// release directory names.
struct Edition {
  const char* edition_id;
  const char* source;  // the release id up to the "-" before its date or version
};

// Which release directory of /corpus/ holds which edition, by the source part of its release id.
constexpr Edition kEditions[] = {{"BSB", "bsb"},     {"BLB", "blb"},       {"MSB", "msb"},
                                 {"YLT", "ylt"},     {"N1904", "n1904"},   {"RP2018", "rp2018"},
                                 {"TR-BOYD", "tr-boyd"}};
constexpr Edition kOtEditions[] = {
    {"BSB", "bsb-ot"}, {"BLB", "blb-ot"}, {"MSB", "msb-ot"}, {"YLT", "ylt-ot"}};
// WLC and CVUL share the source "original-languages", so both get the same release id when that
// directory exists.
constexpr Edition kSourceEditions[] = {
    {"LXX2012", "lxx2012"}, {"WLC", "original-languages"}, {"CVUL", "original-languages"}};

// Lists subdirectory names of family sorted bytewise, so matches and error messages do not depend
// on directory iteration order; a missing path, a non-directory or an empty path gives an empty
// list.
std::vector<std::string> release_dirs(const fs::path& family) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(family, ec)) return names;
  for (const auto& entry : fs::directory_iterator(family)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The one release of `source` in `family` ("bsb" matches "bsb-2026-09-05-m2-v1" but not
// "bsb-ot-2026-10-07-v1"); nullopt when there is none, an error when there are several.
std::optional<std::string> release_of(const fs::path& family, std::string_view source) {
  std::optional<std::string> found;
  for (const auto& name : release_dirs(family)) {
    // A match is source, then "-", then a digit: for "bsb", "bsb-2026-09-05-m2-v1" passes,
    // "bsb-ot-2026-10-07-v1" fails at 'o', and a bare "bsb" or "bsb-" is too short.
    if (name.size() <= source.size() + 1 || !name.starts_with(source) ||
        name[source.size()] != '-' || name[source.size() + 1] < '0' ||
        name[source.size() + 1] > '9') {
      continue;
    }
    // A second match is an error rather than a choice, so the manifest never pins one of two
    // releases without saying so.
    if (found) {
      throw std::runtime_error("two releases of " + std::string(source) + " in " +
                               family.string() + ": " + *found + " and " + name);
    }
    found = name;
  }
  return found;
}

// Returns the first YYYY-MM-DD run found anywhere in the id, or an empty string when there is
// none.
std::string release_date(const std::string& release_id) {
  static const std::regex kDate("[0-9]{4}-[0-9]{2}-[0-9]{2}");
  std::smatch m;
  return std::regex_search(release_id, m, kDate) ? m.str() : std::string();
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Emits the key and an array holding one object per table row whose release exists; rows without a
// release are left out rather than marked absent.
void write_editions(Writer& w, const char* key, const fs::path& corpus,
                    std::span<const Edition> table) {
  w.Key(key);
  w.StartArray();
  for (const auto& e : table) {
    const auto release = release_of(corpus, e.source);
    if (!release) continue;
    w.StartObject();
    w.Key("editionId");
    w.String(e.edition_id);
    w.Key("releaseId");
    w.String(release->c_str());
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

std::string content_manifest(const fs::path& tree, std::vector<ManifestFile> files) {
  // Sorting the copy makes the "files" map order independent of how the caller collected the
  // files.
  std::sort(files.begin(), files.end(), [](const ManifestFile& a, const ManifestFile& b) {
    return path_segments_less(a.path, b.path);
  });
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 2);
  w.StartObject();
  w.Key("schemaVersion");
  w.Int(1);
  // With no tree, corpus stays empty, release_dirs finds nothing, and each edition array is
  // written empty.
  const fs::path corpus = tree.empty() ? fs::path() : tree / "corpus";
  write_editions(w, "editions", corpus, kEditions);
  write_editions(w, "otEditions", corpus, kOtEditions);
  write_editions(w, "sourceEditions", corpus, kSourceEditions);
  if (!tree.empty()) {
    // The "analysis" and "lexical" keys appear only when exactly one matching release exists;
    // several make release_of throw.
    if (const auto analysis = release_of(tree / "analysis", "nestle-analysis")) {
      w.Key("analysis");
      w.String(analysis->c_str());
    }
    if (const auto lexical = release_of(tree / "lexical", "dodson")) {
      w.Key("lexical");
      w.String(lexical->c_str());
    }
  }

  // Manuscript releases in the order they were prepared, which is the order the program loads
  // them in.
  std::vector<std::string> visuals;
  if (!tree.empty()) {
    for (const auto& name : release_dirs(tree / "visuals")) {
      // Only release directories holding a registry.json count as manuscript releases.
      if (fs::exists(tree / "visuals" / name / "registry.json")) visuals.push_back(name);
    }
  }
  // Undated ids get an empty date and sort first; stable_sort keeps the bytewise name order from
  // release_dirs among equal dates.
  std::stable_sort(visuals.begin(), visuals.end(), [](const auto& a, const auto& b) {
    return release_date(a) < release_date(b);
  });
  w.Key("visuals");
  w.StartArray();
  for (const auto& name : visuals) {
    const fs::path registry = tree / "visuals" / name / "registry.json";
    rapidjson::Document doc;
    const std::string text = read_text(registry);
    doc.Parse(text.data(), text.size());
    const rapidjson::Value* digest = nullptr;
    // Each test guards the next lookup, so unparsable text or a missing or non-object field leaves
    // digest null and reaches the error below.
    if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("editorialReview") &&
        doc["editorialReview"].IsObject() &&
        doc["editorialReview"].HasMember("candidateSha256")) {
      digest = &doc["editorialReview"]["candidateSha256"];
    }
    static const std::regex kHex64("[0-9a-f]{64}");
    // regex_match requires the whole string to be exactly 64 lowercase hex digits, so uppercase or
    // surrounding spaces fail.
    if (!digest || !digest->IsString() || !std::regex_match(digest->GetString(), kHex64)) {
      throw std::runtime_error(registry.string() +
                               ": editorialReview.candidateSha256 is not 64 lowercase hex digits");
    }
    w.StartObject();
    w.Key("releaseId");
    w.String(name.c_str());
    w.Key("candidateSha256");
    w.String(digest->GetString());
    w.EndObject();
  }
  w.EndArray();

  w.Key("files");
  w.StartObject();
  for (const auto& f : files) {
    // Passing the length writes the path key exactly as stored in the string.
    w.Key(f.path.data(), static_cast<rapidjson::SizeType>(f.path.size()));
    w.String(f.sha256.c_str());
  }
  w.EndObject();
  w.EndObject();
  std::string out(buffer.GetString(), buffer.GetSize());
  out.push_back('\n');
  return out;
}

}  // namespace tessera::content
