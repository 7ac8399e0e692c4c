#pragma once
// Small text helpers every importer shares: whitespace normalisation, Unicode NFC, numeric
// character references, UTF-16 lengths (offsets the interface measures in JavaScript strings).

#include <string>
#include <string_view>

namespace tessera::content {

// Collapses every run of whitespace to one space and trims both ends.
std::string collapse_whitespace(std::string_view text);

// Unicode NFC of UTF-8 text; throws std::runtime_error on invalid UTF-8.
std::string nfc(std::string_view text);

// Replaces "&#NNN;" and "&#xHH;" with the characters they name; other text is unchanged.
std::string decode_numeric_references(std::string_view text);

// Number of UTF-16 code units of UTF-8 text.
int utf16_length(std::string_view text);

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
