/*
 * Implements the shared text helpers. collapse_whitespace is built on TextAccumulator, so both
 * follow one spacing rule: interior runs of ASCII whitespace become one space, and ends are
 * trimmed. The Unicode helpers go through ICU by converting to UTF-16 with utf16() and back with
 * utf8(). nfc validates its input first with valid_utf8, so bad bytes throw instead of being
 * replaced. The numeric-reference decoder writes UTF-8 itself through append_utf8.
 */
#include "text_util.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <charconv>
#include <stdexcept>

namespace tessera::content {

// Tests ASCII whitespace only; bytes at or above 0x80 never match, so multibyte UTF-8 passes
// through untouched.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool valid_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    unsigned long cp = 0;
    // The lead byte decides how many continuation bytes follow (0 to 3) and gives the top bits of
    // the code point.
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so it must be inside the text; a truncated
    // sequence fails here.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Indexed by the number of continuation bytes, this rejects overlong forms. For example, C0 80
    // decodes to 0, which is below 0x80. Values above U+10FFFF and UTF-16 surrogates are rejected
    // too.
    static const unsigned long minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string collapse_whitespace(std::string_view text) {
  TextAccumulator acc;
  acc.append(text);
  return acc.text();
}

void TextAccumulator::append(std::string_view piece) {
  for (char c : piece) {
    if (is_space(c)) {
      // Whitespace only marks a pending space when text already exists, so leading whitespace is
      // dropped. A trailing space is never written, because it is emitted only before the next
      // non-space character.
      pending_space_ = !text_.empty();
      continue;
    }
    if (pending_space_) text_.push_back(' ');
    pending_space_ = false;
    text_.push_back(c);
  }
}

std::string collapse_unicode_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_space = false;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    // U8_NEXT advances i past one sequence and sets c negative on malformed bytes. Those bytes are
    // not treated as space, and the start..i copy passes them through unchanged.
    U8_NEXT(text.data(), i, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out += ' ';
    pending_space = false;
    out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
  }
  return out;
}

icu::UnicodeString utf16(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string nfc(std::string_view text) {
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  // ASCII text is already in NFC, so ICU is skipped.
  if (ascii) return std::string(text);
  // Checked beforehand because ICU's UTF-8 conversion would silently turn invalid bytes into
  // U+FFFD.
  if (!valid_utf8(text)) throw std::runtime_error("text is not valid UTF-8");
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU: no NFC normaliser");
  const icu::UnicodeString normalised = normalizer->normalize(utf16(text), status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU: NFC failed");
  return utf8(normalised);
}

std::string to_lower(std::string_view text) {
  icu::UnicodeString lower = utf16(text);
  // The root locale applies no language-specific casing rules.
  lower.toLower(icu::Locale::getRoot());
  return utf8(lower);
}

namespace {

// Encodes one code point as UTF-8. The only caller has already rejected 0, surrogates and values
// above U+10FFFF.
void append_utf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string decode_numeric_references(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // Needs at least one character after "&#" before looking for a digit or an 'x'.
    if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#') {
      const bool hex = text[i + 2] == 'x' || text[i + 2] == 'X';
      size_t j = i + (hex ? 3 : 2);
      unsigned long cp = 0;
      size_t digits = 0;
      // Reading at most 8 digits keeps cp within 32 bits; the largest possible value is FFFFFFFF
      // in hex or 99999999 in decimal.
      while (j < text.size() && digits < 8) {
        const char c = text[j];
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        else if (hex && c >= 'a' && c <= 'f') value = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') value = c - 'A' + 10;
        if (value < 0) break;
        cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(value);
        ++j;
        ++digits;
      }
      const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
      // If any condition fails (no digits, no ';', zero, out of range or a surrogate), only the
      // '&' is copied here. The rest of the text is then copied one character at a time on later
      // passes, so "&#12" stays as written.
      if (digits > 0 && j < text.size() && text[j] == ';' && cp > 0 && cp <= 0x10FFFF && !surrogate) {
        append_utf8(out, cp);
        i = j + 1;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

int utf16_length(std::string_view text) {
  int units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    // Counts lead bytes only. A lead byte of F0 or above starts a four-byte sequence, which is a
    // surrogate pair in UTF-16. The count assumes valid UTF-8.
    units += (c >= 0xF0) ? 2 : 1;
  }
  return units;
}

bool parse_positive(std::string_view text, int& out) {
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars rejects a sign or a leading space, the ptr check rejects trailing characters, and
  // out >= 1 rejects 0.
  return !text.empty() && ec == std::errc() && ptr == end && out >= 1;
}

int source_number(const std::string& text, const std::string& where, std::string_view what) {
  size_t used = 0;
  int n = 0;
  try {
    // std::stoi skips leading whitespace and throws on no digits or overflow. The catch sets used
    // to 0 so the check below reports the error. "12a" leaves used at 2, not 3, so it also throws.
    n = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || n < 1) throw std::runtime_error(where + ": '" + text + "' is not " + std::string(what));
  return n;
}

}  // namespace tessera::content
