/*
 * Greek text helpers built on ICU: lemma keys and lemma ids both take the NFC form first, so
 * composed and decomposed spellings of one lemma agree, and the word tests rely on Unicode general
 * categories and code-point ranges.
 */
#include "greek_text.hpp"

#include "file_util.hpp"
#include "text_util.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tessera::content {

std::string lemma_key(std::string_view text) { return to_lower(nfc(text)); }

// The id hashes the NFC form without lower-casing, so lemmas that differ only in case get
// different ids.
std::string greek_lemma_id(std::string_view lemma) { return sha256_digest(nfc(lemma)).substr(0, 20); }

bool is_word_char(char32_t c) {
  const auto category = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (category & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

// Scanning moves by whole code points with moveIndex32, so surrogate pairs are never split; text
// with no word character gives "".
std::string trim_to_word(std::string_view text, bool (*keeps_final)(char32_t)) {
  const icu::UnicodeString wide = utf16(text);
  int32_t start = 0;
  while (start < wide.length() && !is_word_char(static_cast<char32_t>(wide.char32At(start)))) {
    start = wide.moveIndex32(start, 1);
  }
  int32_t end = wide.length();
  while (end > start) {
    const int32_t previous = wide.moveIndex32(end, -1);
    const auto c = static_cast<char32_t>(wide.char32At(previous));
    if (is_word_char(c) || keeps_final(c)) break;
    end = previous;
  }
  return utf8(wide.tempSubStringBetween(start, end));
}

bool has_greek_letter(std::string_view text) {
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (i < length) {
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (((c >= 0x370 && c <= 0x3ff) || (c >= 0x1f00 && c <= 0x1fff)) && u_isalpha(c)) return true;
  }
  return false;
}

}  // namespace tessera::content
