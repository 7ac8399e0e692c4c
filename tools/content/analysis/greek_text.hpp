#pragma once
// Unicode helpers for Greek data: NFC, the lemma key of the lexicons (NFC, lower-cased), the lemma
// id of the analysis, and word-character tests used when aligning words to a verse text.

#include <string>
#include <string_view>

namespace tessera::content {

std::string to_nfc(std::string_view utf8);

// Full Unicode lower-casing without a locale (final sigma handled by context).
std::string to_lower(std::string_view utf8);

// The key both lexicons are indexed by: the form in NFC, lower-cased.
std::string lemma_key(std::string_view utf8);

// The first 20 lowercase hex digits of the SHA-256 of the lemma in NFC.
std::string greek_lemma_id(std::string_view lemma);

// Letters and combining marks make up words; everything else (spaces, punctuation, brackets,
// dashes) lies between them.
bool is_word_char(char32_t c);

// Collapses every run of white space to one space and trims both ends.
std::string collapse_space(std::string_view utf8);

// Whether the text holds at least one Greek letter (basic or extended block).
bool has_greek_letter(std::string_view utf8);

}  // namespace tessera::content
