#pragma once
// The contextual-gloss release (`/analysis/sil-hebrew-glosses-2026-10-28-v1/`, the id the program
// pins): the English glosses of MACULA Hebrew (Cherith Glosses, CC BY 4.0) for every written word
// of the WLC analysis, one row per OSHB word part. A verse is `matched` only when every written token
// finds, by its OSHB word id and part index, exactly the rows of its parts with the same consonants;
// otherwise it is `unmatched` and carries no glosses. Nothing is aligned by position or similarity.

#include "oshb_source.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

inline constexpr std::string_view kHebrewGlossesReleaseId = "sil-hebrew-glosses-2026-10-28-v1";

// One row of a MACULA book table (the columns the glosses need).
struct MaculaRow {
  std::string id;       // MACULA xml:id; ends in "ה" on the article hidden in a preposition
  std::string verse;    // "GEN 1:1"
  int word = 0;         // position of the OSHB <w> in its verse (qere words counted)
  int part = 0;         // 1-based part of the OSHB word
  std::string text;     // the part's letters
  std::string oshb_id;  // the OSHB word id
  std::string english;  // contextual gloss of the part
  std::string gloss;    // whole-word gloss (single-part words)
  bool article() const;
};

// Reads one book table (header row, tab-separated, no quoting). Throws on a missing column or a
// malformed number, naming the file and line.
std::vector<MaculaRow> parse_macula_table(std::string_view tsv, const std::string& source);

// The Hebrew letters of a text, without points, accents or marks: what both sources must share.
std::string hebrew_consonants(std::string_view text);

struct GlossPart {
  std::string id;
  std::string text;
  std::string gloss;
};

struct GlossToken {
  std::string id, surface, language, source_word_ref;
  std::vector<GlossPart> parts;
};

struct GlossVerse {
  std::string reference;  // GEN.1.1
  bool matched = false;
  std::string reason;     // why unmatched
  std::vector<GlossToken> tokens;
};

// Matches one WLC verse against the rows of its OSHB word ids. A part's gloss is the row's `gloss`
// for a single-part word that has one, else its `english`; an article row adds its `english` to the
// part before it, joined by ".".
GlossVerse match_verse(const std::string& code, const HebrewVerse& verse,
                       const std::map<std::string, std::vector<const MaculaRow*>>& rows_by_word);

struct HebrewGlossesResult {
  long long verses = 0, written_tokens = 0, matched_verses = 0, matched_tokens = 0, tokens_with_gloss = 0,
            tokens_with_blank_gloss = 0, unmatched_verses = 0, chapters = 0, rows = 0, stray_rows = 0;
  std::string manifest_sha256;
  std::vector<std::string> lines;
};

// Builds the release against the WLC books just written (`analysis_digests`: "GEN/1.json" -> SHA-256
// of each analysis file). Nothing when `macula-hebrew-glosses/` is missing.
std::optional<HebrewGlossesResult> build_hebrew_glosses(
    const std::filesystem::path& sources_dir, const std::filesystem::path& tree_dir, const std::vector<HebrewBook>& wlc,
    const std::vector<std::pair<std::string, std::string>>& analysis_digests, bool fixtures);

}  // namespace tessera::content
