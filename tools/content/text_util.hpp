#pragma once
// Small text helpers every importer shares: whitespace normalisation, Unicode NFC and lower case,
// numeric character references, UTF-16 (offsets the interface measures in JavaScript strings).

#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace tessera::content {

// Collapses every run of whitespace to one space and trims both ends.
std::string collapse_whitespace(std::string_view text);

// The same for every Unicode white space (no-break and other wide spaces too), as the lexicons'
// XML carries them inside entries.
std::string collapse_unicode_whitespace(std::string_view text);

// Unicode NFC of UTF-8 text; throws std::runtime_error on invalid UTF-8.
std::string nfc(std::string_view text);

// Full Unicode lower-casing without a locale (final sigma handled by context).
std::string to_lower(std::string_view text);

// ICU's UTF-16 string of UTF-8 text (invalid bytes become U+FFFD), and back to UTF-8.
icu::UnicodeString utf16(std::string_view text);
std::string utf8(const icu::UnicodeString& text);

// Replaces "&#NNN;" and "&#xHH;" with the characters they name; other text is unchanged.
std::string decode_numeric_references(std::string_view text);

// Number of UTF-16 code units of UTF-8 text.
int utf16_length(std::string_view text);

// A whole number from 1 written with digits only (no sign, no spaces); false for anything else.
bool parse_positive(std::string_view text, int& out);

// A chapter or verse number as a source file writes it: a whole number from 1, read as std::stoi
// reads it (leading white space allowed); throws std::runtime_error "<where>: '<text>' is not <what>".
int source_number(const std::string& text, const std::string& where, std::string_view what);

bool is_space(char c);
bool valid_utf8(std::string_view text);

// Builds whitespace-normalised text piece by piece: runs of whitespace, also across pieces,
// become one space, and no space leads or trails.
class TextAccumulator {
 public:
  void append(std::string_view piece);
  // A boundary that separates words (a line or paragraph break).
  void space() { pending_space_ = !text_.empty(); }
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
  bool pending_space_ = false;
};

}  // namespace tessera::content
