#pragma once
// The original-language corpus release (`/corpus/original-languages-2026-10-09-v1/`): the
// Westminster Leningrad Codex with the Open Scriptures Hebrew Bible word analysis (edition `WLC`)
// and the Clementine Vulgate (edition `CVUL`): edition manifests, book files, search files, one
// analysis file per WLC chapter, one occurrence file per lemma key, the lemma index, the
// morphology descriptions, the notice and the provenance record.

#include "oshb_morph.hpp"
#include "oshb_source.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessera::content {

inline constexpr std::string_view kOriginalLanguagesReleaseId = "original-languages-2026-10-09-v1";

// The lemma key of a word's main part: the language letter, the number of the one lemma part that
// has a number, and its homograph letter ("b/7225" -> H7225, "1254 a" -> H1254a). Nothing when no
// part has a number (prefixes or suffixes alone), when the number is not a plain source number, or
// for a word of a multi-word name ("1008+"), whose number its last word carries.
std::optional<std::string> lemma_key(std::string_view lemma, bool aramaic);

// The folder `morphhb-wlc/`, `clementine-vulgate/` and `stepbible/` live in, and where to write.
struct OriginalLanguagesOptions {
  std::filesystem::path sources_dir;
  std::filesystem::path tree_dir;
  std::set<std::string> books;  // a subset of book codes; empty: all
  bool fixtures = false;        // invented fixture sources: books may be missing
};

struct SourceFile {
  std::string path;  // upstream path, "wlc/Gen.xml"
  std::string sha256;
};

struct OriginalLanguagesResult {
  std::vector<HebrewBook> wlc;  // the books as written, kept for the gloss build
  std::vector<std::pair<std::string, std::string>> analysis_digests;  // "GEN/1.json" -> SHA-256
  std::map<std::string, std::string> key_forms;  // lemma key -> its first written form
  long long wlc_books = 0, wlc_verses = 0, cvul_books = 0, cvul_verses = 0;
  long long tokens = 0, keyed_tokens = 0, lemma_keys = 0, analysis_files = 0;
  long long ketiv_tokens = 0, qere_words = 0;
  long long tags = 0, token_tags = 0, undescribed_tags = 0;  // distinct tags in all words / written tokens
  TehmcComparison tehmc;
  bool have_tehmc = false;
  RelationshipReport relationships;
  std::vector<std::string> lines;  // summary lines for the build log
};

// Builds the release (the WLC part only when morphhb-wlc/ is present, the CVUL part only when
// clementine-vulgate/ is); nothing when neither is. Throws std::runtime_error on malformed input.
std::optional<OriginalLanguagesResult> build_original_languages(const OriginalLanguagesOptions& options);

// Reads a written release back and lists every inconsistency: a verse whose text is not its parts
// joined, a word part whose token is missing from the analysis or differs from it, a key not
// matching the key pattern, lemma files whose occurrences differ from the keyed tokens, index
// counts that differ from the lemma files, a manifest that disagrees with its book files.
std::vector<std::string> check_original_languages(const std::filesystem::path& release_dir);

}  // namespace tessera::content
