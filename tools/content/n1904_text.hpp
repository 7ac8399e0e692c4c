#pragma once
// The Nestle 1904 text as the N1904 release prints it, from nestle1904-xml/<nn>-<book>.xml.
//
// This module is the one place that decides how the XML becomes segment text, so that other
// builders (the Greek analysis) can align their words with the release's segments:
//   - parse_nestle_book() reads a book into source verses (one per verse milestone, in file
//     order) holding their words with the XML ids (`Matt.1.1!1`), punctuation and brackets, and
//     the paragraph / poetry-line structure;
//   - nestle_verse_text() is exactly the `text` of the verse's segment in the chapter files
//     (words joined by single spaces, punctuation attached, the edition's brackets left out,
//     Unicode NFC);
//   - nestle_book_text() turns a parsed book into chapters for the shared writer. Segment ids are
//     the source's own verse addresses (`2CO.13.13`); the N1904 mapping rules of editions.cpp
//     (joins, the renumbered 2 Corinthians 13:13, the Romans doxology) then give their canonical
//     anchors through resolve_coverage().
// Material after a non-numeric chapter title (the shorter ending of Mark, "ΑΛΛΩΣ", source verse
// Mark 16:99) is not a segment: it becomes appended `publisher-alternative` blocks.

#include "chapter_model.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

struct NestleWord {
  std::string id;            // the XML word id, e.g. "John.3.16!1"
  std::string text;          // the word, NFC
  std::string before;        // punctuation or bracket printed before the word ("(", "[[")
  std::string after;         // punctuation or bracket printed after it (",", ".", "]]")
  bool bracketed = false;    // inside one of the edition's bracket pairs
  int line = 0;
};

// One piece of a verse laid out in one block (a verse can run over a paragraph or line break).
struct NestlePiece {
  int block = 0;  // index into NestleBook::blocks
  size_t first_word = 0;
  size_t word_count = 0;
};

struct NestleVerse {
  std::string source_ref;  // anchor syntax of the source's address: "2CO.13.13"
  int chapter = 0;
  int verse = 0;
  int line = 0;            // line of the verse milestone
  std::vector<NestleWord> words;
  std::vector<NestlePiece> pieces;
  std::string leading;     // punctuation or bracket standing before the first word
  bool appended = false;   // after a non-numeric title: not a segment (Mark 16:99)
};

struct NestleBlock {
  int chapter = 0;
  std::string marker;  // "p", "q1" (a poetry line), "m" (a paragraph continued after poetry), "s1"
  std::string role;    // scripture, publisher-alternative
  int line = 0;
  std::string heading;  // text of an "s1" block (the title of appended material)
};

struct NestleBook {
  std::string code;
  std::string source_path;
  std::vector<NestleVerse> verses;
  std::vector<NestleBlock> blocks;
};

// The N1904 file name of a book ("04-john.xml"); throws for a book outside the New Testament.
std::string nestle_file_name(const std::string& code);

// Reads a book; throws std::runtime_error naming the file and line on markup it cannot place.
NestleBook parse_nestle_book(const std::string& code, std::string_view xml, const std::string& source_path);

// The segment text of a verse.
std::string nestle_verse_text(const NestleVerse& verse);

// Chapters for the shared writer. `appended_blocks` receives the number of appended blocks.
BookText nestle_book_text(const NestleBook& book, int& appended_blocks);

}  // namespace tessera::content
