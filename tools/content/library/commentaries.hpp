#pragma once
// A verse-keyed commentary (Barnes' Notes, Adam Clarke) from its SWORD-derived JSON
// ({"chapter": {"verse": "html"}}, one file per book) into the commentary release: one chapter file
// per chapter with its verse sections and introduction, per-book search files, the catalog,
// the mapping audit and the manifest.

#include "annotations.hpp"
#include "citations.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content::library {

struct CommentaryWork {
  std::string id;          // "barnes"
  std::string title;       // "Barnes' Notes on the New Testament"
  std::string author;      // "Albert Barnes"
  std::string years;       // "1832–1851"
  std::string release_id;  // "barnes-2026-12-13-v1"
  std::string folder;      // source folder: "barnes-json"
  bool old_testament = false;  // the books it is read for
  std::string edition;     // edition statement for the catalog
  std::string source;      // where the text comes from, for the manifest
  bool split_lemmas = false;  // Clarke: each "Lemma - " note of a verse starts a paragraph
};

struct CommentarySection {
  int paragraph = 0;
  int to_paragraph = 0;
  int start = 0;
  int end = 0;
};

struct CommentaryChapter {
  std::string book;
  int chapter = 0;
  std::vector<std::string> paragraphs;
  std::vector<std::vector<Citation>> citations;  // per paragraph
  int intro_end = 0;
  std::vector<CommentarySection> sections;
  std::vector<int> unmapped;
  int beyond_canon = 0;  // notes keyed to a verse the canon's chapter lacks
  std::string source_sha256;
};

struct CommentaryResult {
  std::vector<CommentaryChapter> chapters;
  std::vector<std::pair<std::string, std::string>> artifacts;  // source path, SHA-256
  std::int64_t notes = 0;
  std::int64_t repairs = 0;       // spaces before punctuation removed
  std::int64_t introductions = 0;
  std::int64_t skipped_chapters = 0;  // chapters the canon lacks
};

// Reads the work's books (those of its testament, limited to `books` when non-empty). A missing
// book file is skipped when `allow_missing`, else throws; a malformed file throws.
CommentaryResult read_commentary(const CommentaryWork& work, const std::filesystem::path& sources,
                                 const std::vector<std::string>& books, bool allow_missing);

// The intro and verse sections of one chapter, from its notes in verse order (the first note of
// chapter 1 may open with the book's introduction). Exposed for the tests.
CommentaryChapter commentary_chapter(const CommentaryWork& work, const std::string& book, int chapter,
                                     const std::vector<std::pair<int, std::string>>& notes, std::int64_t& repairs);

// Writes the release under <tree>/commentaries/<release id>/ and returns its inventory.
std::vector<std::pair<std::string, std::int64_t>> write_commentary(const CommentaryWork& work, const CommentaryResult& result,
                                                                   const std::filesystem::path& tree, bool fixtures);

// The annotations of each chapter, for the reference release ("<id>/<BOOK>.<chapter>.json").
std::vector<TextAnnotations> commentary_annotations(const CommentaryWork& work, const CommentaryResult& result);

}  // namespace tessera::content::library
