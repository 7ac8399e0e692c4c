#pragma once
// Greek-specific text helpers: the lemma key of the lexicons (NFC, lower-cased), the lemma id of
// the analysis, and the letter tests used when aligning words to a verse text.

#include <string>
#include <string_view>

namespace tessera::content {

// The key both lexicons are indexed by: the form in NFC, lower-cased.
std::string lemma_key(std::string_view text);

// The first 20 lowercase hex digits of the SHA-256 of the lemma in NFC.
std::string greek_lemma_id(std::string_view lemma);

// Letters and combining marks make up words; everything else (spaces, punctuation, brackets,
// dashes) lies between them.
bool is_word_char(char32_t c);

// The text without the non-word characters at either end (spaces, punctuation, brackets, dashes);
// a last character that `keeps_final` accepts (an elision mark) stays with the word.
std::string trim_to_word(std::string_view text, bool (*keeps_final)(char32_t));

// Whether the text holds at least one Greek letter (basic or extended block).
bool has_greek_letter(std::string_view text);

}  // namespace tessera::content
