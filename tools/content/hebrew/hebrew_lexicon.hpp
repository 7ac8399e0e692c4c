#pragma once
// The Hebrew dictionary release (`/lexical/hebrew-lexicon-2026-10-14-v1/`) from the Open Scriptures
// HebrewLexicon files: one index row per lemma key of the corpus, mapped through the augmented
// Strong's index and the lexical index to Brown–Driver–Briggs, and one file per Strong's Hebrew and
// per BDB entry.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

inline constexpr std::string_view kHebrewLexiconReleaseId = "hebrew-lexicon-2026-10-14-v1";

struct StrongsHebrewEntry {
  std::string id;  // H1254
  std::string headword, language, transliteration, pronunciation, derivation, definition, usage;
  std::vector<std::string> notes;
};

struct BdbEntry {
  std::string id;  // a.aa.aa
  std::vector<std::string> headwords;
  std::vector<std::string> paragraphs;
};

struct LexicalIndexEntry {
  std::string id;  // aab
  std::string language;  // heb or arc
  std::string headword, transliteration, gloss, bdb;
};

std::vector<StrongsHebrewEntry> parse_strongs_hebrew(std::string_view xml, const std::string& source);
// Paragraphs: the text before the first sense, then one per sense (nested senses after their
// parent), a numbered sense written "1. …" and a lettered one "(a) …".
std::vector<BdbEntry> parse_bdb(std::string_view xml, const std::string& source);
std::vector<LexicalIndexEntry> parse_lexical_index(std::string_view xml, const std::string& source);
// Augmented Strong's number ("1254a") -> lexical index id.
std::map<std::string, std::string> parse_aug_index(std::string_view xml, const std::string& source);

struct HebrewLexiconResult {
  long long entries = 0, with_strong = 0, with_lexical = 0, with_bdb = 0, language_conflicts = 0, unmapped = 0;
  long long strongs_files = 0, bdb_files = 0;
  std::vector<std::string> lines;
};

// `keys`: every lemma key of the corpus with its representative written form (the headword when
// no dictionary supplies one). Writes the release into `tree_dir/lexical/<id>/`; nothing when the
// source folder is missing. Throws std::runtime_error on malformed input.
std::optional<HebrewLexiconResult> build_hebrew_lexicon(const std::filesystem::path& sources_dir,
                                                        const std::filesystem::path& tree_dir,
                                                        const std::map<std::string, std::string>& keys, bool fixtures);

}  // namespace tessera::content
