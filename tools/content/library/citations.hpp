#pragma once
// Scripture citations as the historical works print them: "Ex. 6:20", "1Ch 6:1-3",
// "Rev. 1:8, 11; 21:6", and a bare "(2:1,4; 7:7)" that continues the book named last.
// Offsets are UTF-16 code units, as the interface measures its strings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content::library {

struct Anchor {
  std::string book;
  int chapter = 0;
  int verse = 0;
  std::string str() const { return book + "." + std::to_string(chapter) + "." + std::to_string(verse); }
  bool operator==(const Anchor&) const = default;
};

struct VerseRange {
  Anchor start;
  Anchor end;
};

struct Citation {
  int start = 0;  // UTF-16 offsets into the paragraph, end exclusive
  int end = 0;
  std::string text;        // the paragraph slice
  std::string source_ref;  // the reference as the source gives it, book included
  std::optional<VerseRange> ref;  // none: no such verse in the canon
};

// The canon book code for a book name or abbreviation as printed ("Ex.", "1 Sam", "Jn",
// "Song of Solomon"); none when it names no book.
std::optional<std::string> book_code(std::string_view printed);

// A reference written with a full or short book name ("Esther 1:10", "1 Chronicles 6:1").
// The range runs from the verse to itself; none when the text is no reference or the verse is
// outside the canon.
std::optional<VerseRange> parse_reference(std::string_view text);

// Every citation in plain text, in order. `book` carries the book named last across calls (one
// article or note), so that a bare chapter and verse continues it; pass an empty string to start.
std::vector<Citation> find_citations(std::string_view text, std::string& book);

// The verse range for the book, chapter and verses; none outside the canon.
std::optional<VerseRange> checked_range(const std::string& book, int chapter, int verse, int end_chapter, int end_verse);

}  // namespace tessera::content::library
