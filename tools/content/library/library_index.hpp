#pragma once
// The library index (`/library/index.json`): one file listing what the Study Library's own
// collections hold in this build. It is generated from releases already in the tree, so it runs
// after them: the lemmas of the Greek analysis (counts and first occurrence from each lemma file),
// their Dodson definitions, and the textual units of `/editorial/variants.json` when that file
// exists. The publisher's Greek studies are not part of any build, so the study list is empty.
//
// Schema (schemaVersion 1), keys in this order:
// {
//   "schemaVersion": 1,
//   "comparisonCount": n, "articleCount": n, "lemmaCount": n,   // equal to the array lengths
//   "analysisReleaseId", "textReleaseId", "lexicalReleaseId", "articleReleaseId": string,
//   "comparisons": [{"id", "title", "ranges": [{"start", "end"}], "presentation": "comparison" |
//                    "publisher-note", "publisherNoteCount", "relatedUnits": [id…], "summary", "searchText"}…],
//   "articles": [],
//   "words": [{"lemmaId", "lemma", "occurrenceCount", "firstOccurrence": {"anchor", "tokenId", "surface"},
//              "definitions": [{"strongs", "brief", "sourceId"}…], "articleSlugs": []}…]   // lemmaId order
// }

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessera::content {

inline constexpr std::string_view kGreekStudiesReleaseId = "kp-studies-2026-11-07-v9";

struct LibraryIndexCounts {
  std::int64_t comparisons = 0;
  std::int64_t articles = 0;
  std::int64_t lemmas = 0;
  // Lemmas with one Dodson definition, with two or more, and with none.
  std::int64_t one_definition = 0;
  std::int64_t several_definitions = 0;
  std::int64_t no_definition = 0;
};

// Reads the tree's releases and writes `<tree>/library/index.json`. A release that is absent
// contributes nothing; one that is present but malformed (a lemma file whose id or release
// disagrees, a unit without its fields) throws std::runtime_error naming the file.
LibraryIndexCounts write_library_index(const std::filesystem::path& tree);

// The summary of a unit's explanation: its interpretation's first paragraph, with the bracketed
// source lists taken out (the list shows no sources). Exposed for tests.
std::string comparison_summary(std::string_view interpretation);

// Plain text of explanation markup for the filter: paragraphs joined by one space, source lists
// and the bold and italic markers removed. Exposed for tests.
std::string explanation_plain_text(std::string_view markup);

}  // namespace tessera::content
