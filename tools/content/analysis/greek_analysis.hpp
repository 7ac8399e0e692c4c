#pragma once
// The Greek New Testament analysis release (`/analysis/nestle-analysis-1.3-m3-v1/`): every word of
// the stored N1904 text with lemma, morphology, Strong's number and gloss from the Text-Fabric
// edition of Nestle 1904, occurrence lists per lemma, and Strong's Greek dictionary entries.
//
// The analysis is attached to the N1904 edition as built: one analysis segment per N1904 segment,
// repeating its text and anchors. A verse whose source words cannot be found, in order and exactly,
// in the stored text is marked unavailable; nothing is aligned by similarity.

#include "strongs_greek.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

inline constexpr std::string_view kGreekAnalysisReleaseId = "nestle-analysis-1.3-m3-v1";
inline constexpr std::string_view kN1904ReleaseId = "n1904-2026-09-05-m2-v1";
inline constexpr std::string_view kUnavailableAnalysisReason =
    "The analysis transcription differs from this stored reading. No word analysis is attached.";

// One segment of the N1904 edition as stored in its chapter file.
struct EditionSegment {
  std::string source_ref;
  std::vector<std::string> anchors;
  std::string text;
};

struct EditionChapter {
  std::string book;
  int chapter = 0;
  std::vector<EditionSegment> segments;
};

// Reads `<release_dir>/<BOOK>/<chapter>.json` for every chapter file present, in canonical order.
std::vector<EditionChapter> read_edition_chapters(const std::filesystem::path& release_dir);

// One word of the analysis source.
struct SourceWord {
  int node = 0;             // word node, the same in every feature file
  std::string verse;        // BOOK.C.V in the source's numbering
  int number = 0;           // position in the verse, from 1
  std::string source_text;  // the word with the punctuation around it
  std::string lemma;
  std::string morph;
  std::string strongs;
  std::optional<std::string> gloss;
};

struct SourceArtifact {
  std::string path;  // upstream path
  std::string sha256;
};

struct GreekAnalysisSource {
  std::vector<SourceWord> words;  // in node order
  std::vector<SourceArtifact> artifacts;
  std::string feature_folder = "tf/";  // upstream folder of the feature files, e.g. "tf/0.4.1/"
};

// Reads the Text-Fabric features from `dir` (the `nestle1904-tf` folder).
GreekAnalysisSource read_nestle_text_fabric(const std::filesystem::path& dir);

// Where each source word stands in a verse text: spans in UTF-16 code units.
struct AlignedWord {
  std::string surface;
  int start = 0;
  int end = 0;
};

// The source word without the punctuation around it (an elision mark at its end stays).
std::string strip_word_punctuation(std::string_view source_text);

// Finds every word, in order, in `text`: between words and after the last only characters that are
// not letters may stand, and each word must match exactly and end at a word boundary. Returns
// nothing when any of that fails.
std::optional<std::vector<AlignedWord>> align_words(std::string_view text, const std::vector<std::string>& source_texts);

struct GreekAnalysisCoverage {
  long long source_rows = 0;
  long long matched_verses = 0;
  long long gloss_matched_verses = 0;
  long long gloss_unavailable_verses = 0;
  std::vector<std::string> excluded_source_refs;
  long long tokens = 0;
  long long lemmas = 0;
  long long lexicon_entries = 0;
};

struct GreekAnalysisResult {
  GreekAnalysisCoverage coverage;
  long long chapters = 0;
  long long segments = 0;
  std::vector<std::string> unavailable_source_refs;
  std::string search_sha256;  // of search.json, the explorer's search index
};

// Writes the whole release into `release_dir` (which should be empty or absent).
GreekAnalysisResult write_greek_analysis(const std::vector<EditionChapter>& edition, const GreekAnalysisSource& source,
                                         const std::vector<StrongsGreekEntry>& lexicon,
                                         const std::vector<SourceArtifact>& lexicon_artifacts,
                                         const std::filesystem::path& release_dir,
                                         const std::string& sample_notice = {});

// Re-reads a written release and lists every inconsistency: a token whose span of its segment text
// is not its surface, token ids out of order, a lemma id that is not the digest of the lemma,
// lemma files whose hits do not match the tokens one for one, a lexicon file named for another
// number. Empty when the release is sound.
std::vector<std::string> check_greek_analysis(const std::filesystem::path& release_dir);

// The coverage object as JSON (shared by the manifest and the pins).
std::string greek_analysis_coverage_json(const GreekAnalysisCoverage& coverage);

}  // namespace tessera::content
