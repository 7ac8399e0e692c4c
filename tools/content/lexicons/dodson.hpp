#pragma once
// Dodson's Greek Lexicon (2010) as the release `/lexical/dodson-2010-v6/`: `lookup.json` (entries by
// lemma key, and the word-study `links` and `aliases`, which stay empty until the publisher's
// studies exist) and a provenance `manifest.json`.

#include "../analysis/greek_analysis.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

inline constexpr std::string_view kDodsonReleaseId = "dodson-2010-v6";

struct DodsonEntry {
  std::string headword;  // with its own capitalisation
  std::string strongs;   // decimal, no leading zeros
  std::string orth;
  std::string brief;
  std::string full;
  std::string source_id;  // "ἄπειμι | 0548"
};

// Entries in file order. Throws std::runtime_error on a malformed entry.
std::vector<DodsonEntry> parse_dodson(std::string_view xml);

struct DodsonResult {
  long long keys = 0;
  long long entries = 0;
  long long links = 0;
  long long aliases = 0;
  std::string lookup_sha256;
};

DodsonResult write_dodson(const std::vector<DodsonEntry>& entries, const std::vector<SourceArtifact>& artifacts,
                          const std::filesystem::path& release_dir, const std::string& sample_notice = {});

}  // namespace tessera::content
