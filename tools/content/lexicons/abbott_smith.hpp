#pragma once
// Abbott-Smith's Manual Greek Lexicon of the New Testament (1922) as the release
// `/lexical/abbott-smith-1922-2026-10-14-v1/`: `index.json` (entry references by lemma key),
// `entries/NN.json` shards of 100 entries, `NOTICE.txt`, `SOURCE-README.md` and
// `reviewed-differences.json`, from the TEI edition of the Abbott-Smith project.

#include "../analysis/greek_analysis.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

inline constexpr std::string_view kAbbottSmithReleaseId = "abbott-smith-1922-2026-10-14-v1";

struct AbbottSmithEntry {
  std::string id;                      // a00001 …
  std::string source_key;              // headword and Strong's identifiers joined by "|"
  std::vector<std::string> headwords;  // first displayed; every form the entry is indexed under
  std::vector<std::string> strongs;    // "G976" …
  std::vector<std::string> paragraphs;
  std::vector<std::string> historical_nt_counts;
  // Build notes for reviewers (not part of the entry file).
  std::string source_n;
  std::vector<std::string> notes;
};

// The printed headword reduced to the form a lemma can equal: text before any comma, parenthesis,
// "=" or an ending such as " -ης", with leading marks (*, †) removed.
std::string abbott_smith_primary_headword(std::string_view printed);
// The same form without the compound-division hyphens of the print ("ἀγαθο-ποιέω" → "ἀγαθοποιέω").
std::string remove_compound_hyphens(std::string_view form);

// Entries in document order. Throws std::runtime_error when the file is not a TEI lexicon.
std::vector<AbbottSmithEntry> parse_abbott_smith(std::string_view xml);

struct AbbottSmithResult {
  long long entries = 0;
  long long keys = 0;
  long long references = 0;
  long long shards = 0;
  long long with_strongs = 0;
  long long differences = 0;
};

AbbottSmithResult write_abbott_smith(const std::vector<AbbottSmithEntry>& entries,
                                     const std::vector<SourceArtifact>& artifacts,
                                     const std::filesystem::path& release_dir,
                                     const std::string& sample_notice = {});

}  // namespace tessera::content
