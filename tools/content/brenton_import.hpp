#pragma once
// The English Septuagint release (the `LXX2012` edition slot) from Brenton's translation as the
// sources hold it (`brenton-json/`, one `{"chapters":{"c":{"v":"text"}}}` file per book). Its own
// layout, not the chapter format of the other editions: a manifest with the books and their Greek
// source books, one file per book, the search list, the rights notice, and a provenance file that
// lists the duplicate files dropped and every space restored (see space_repair.hpp).

#include "space_repair.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content {

inline constexpr std::string_view kEnglishSeptuagintReleaseId = "lxx2012-2026-10-09-v2";
inline constexpr std::string_view kEnglishSeptuagintName = "Brenton · English Septuagint (1844)";

struct BrentonBook {
  const char* file;        // the source file's name without ".json"
  const char* code;        // the book code
  const char* name;        // the edition's own title
  bool apocrypha;
  const char* greek_book;  // the Septuagint source book it corresponds to
};

// Every book of the edition in manifest order.
const std::vector<BrentonBook>& brenton_books();

// Source files that repeat another file and are not read as books: file -> the file it repeats.
const std::vector<std::pair<const char*, const char*>>& brenton_duplicates();

// Word and pair counts of the other English editions' sources (BSB USFM, YLT JSON) present under
// `sources`, the reference list of the space repair.
WordCounts reference_word_counts(const std::filesystem::path& sources);

struct EnglishSeptuagintOptions {
  std::filesystem::path sources_dir;  // holds brenton-json/ and the reference texts
  std::filesystem::path tree_dir;
  bool fixtures = false;
};

struct EnglishSeptuagintReport {
  bool built = false;
  std::string line;  // for the build's summary
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::string descriptor_json;
};

// Writes /corpus/<release>/ when brenton-json/ is present; throws std::runtime_error naming the
// file at fault on a malformed source, a duplicate that differs from its original, or a book
// without verses.
EnglishSeptuagintReport build_english_septuagint(const EnglishSeptuagintOptions& options);

}  // namespace tessera::content
