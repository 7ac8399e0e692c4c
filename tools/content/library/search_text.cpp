/*
 * Tokenizes text with ICU for indexing and for queries, walking the UTF-16 code points of the
 * text. A run starts at a letter or number and continues through letters, numbers and marks, and
 * term_value turns each run into its folded value. search_term_bucket hashes a term to its shard.
 * parse_search_query validates a query and splits it with the same tokenizer, so query terms match
 * the indexed values.
 */
#include "search_text.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tessera::content {
namespace {

bool in_categories(UChar32 c, std::uint32_t mask) { return (U_GET_GC_MASK(c) & mask) != 0; }

bool starts_token(UChar32 c) { return in_categories(c, U_GC_L_MASK | U_GC_N_MASK); }
bool continues_token(UChar32 c) { return in_categories(c, U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK); }

const icu::Normalizer2& nfd() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* instance = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU NFD data unavailable: ") + u_errorName(status));
  return *instance;
}

// For example, "Abc1" takes the ASCII path and gives "abc1". "Éa" is not ASCII: NFD gives E
// followed by U+0301, the mark is dropped and the result is lower-cased to "ea".
std::string term_value(const icu::UnicodeString& run) {
  // Most runs are ASCII letters and digits: nothing to decompose or strip, and lower-casing is
  // ASCII's own, so the value is built without ICU.
  std::string ascii(static_cast<std::size_t>(run.length()), '\0');
  bool plain = true;
  for (int32_t i = 0; i < run.length() && plain; ++i) {
    const char16_t unit = run.charAt(i);
    plain = unit < 0x80;
    ascii[static_cast<std::size_t>(i)] = static_cast<char>(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
  }
  // Any non-ASCII unit stops the loop, and the value is then built again from the whole run.
  if (plain) return ascii;

  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString decomposed = nfd().normalize(run, status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU NFD failed: ") + u_errorName(status));
  icu::UnicodeString bare;
  for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
    const UChar32 c = decomposed.char32At(i);
    if (!in_categories(c, U_GC_M_MASK)) bare.append(c);
  }
  // The root locale: no Turkish or Lithuanian rules, but the final-sigma context still applies.
  bare.toLower(icu::Locale::getRoot());
  std::string value;
  bare.toUTF8String(value);
  return value;
}

// Offsets are UTF-16 indices; moveIndex32 steps over surrogate pairs, so a supplementary character
// counts as two units.
std::vector<SearchToken> tokens_of(const icu::UnicodeString& text) {
  std::vector<SearchToken> tokens;
  const int32_t length = text.length();
  int32_t i = 0;
  while (i < length) {
    if (!starts_token(text.char32At(i))) {
      i = text.moveIndex32(i, 1);
      continue;
    }
    const int32_t start = i;
    i = text.moveIndex32(i, 1);
    while (i < length && continues_token(text.char32At(i))) i = text.moveIndex32(i, 1);
    tokens.push_back({term_value(text.tempSubStringBetween(start, i)), start, i});
  }
  return tokens;
}

}  // namespace

std::vector<SearchToken> search_tokens(std::string_view text) {
  return tokens_of(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
}

std::uint32_t search_term_bucket(std::string_view term) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(term.data(), static_cast<int32_t>(term.size())));
  // These are the FNV-1a offset basis and prime; unsigned arithmetic wraps the product mod 2^32.
  std::uint32_t hash = 2166136261u;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    hash = (hash ^ static_cast<std::uint32_t>(text.char32At(i))) * 16777619u;
  }
  return hash % kSearchBucketCount;
}

std::vector<std::vector<std::string>> parse_search_query(std::string_view query) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(query.data(), static_cast<int32_t>(query.size())));
  const int32_t length = text.length();
  // The limit counts UTF-16 units after conversion, not UTF-8 bytes.
  if (static_cast<std::size_t>(length) > kMaxSearchQueryLength) {
    throw SearchQueryError("Use a search of 250 characters or fewer.");
  }
  int32_t quotes = 0;
  // An even count here is what guarantees that the indexOf below finds a closing quote.
  for (int32_t i = 0; i < length; ++i) quotes += text.charAt(i) == u'"';
  if (quotes % 2 == 1) throw SearchQueryError("Close the quotation marks around your phrase.");

  std::vector<std::vector<std::string>> groups;
  std::size_t words = 0;
  // A piece with no tokens, such as "--" or an empty pair of quotes, adds nothing. words counts
  // the tokens of all groups.
  const auto add_piece = [&](int32_t start, int32_t end) {
    std::vector<std::string> group;
    for (auto& token : tokens_of(text.tempSubStringBetween(start, end))) group.push_back(std::move(token.value));
    words += group.size();
    if (!group.empty()) groups.push_back(std::move(group));
  };
  int32_t i = 0;
  while (i < length) {
    const UChar32 c = text.char32At(i);
    if (c == u'"') {
      const int32_t close = text.indexOf(u'"', i + 1);  // present: the quotes are paired
      add_piece(i + 1, close);
      i = close + 1;
    } else if (u_isUWhiteSpace(c)) {
      i = text.moveIndex32(i, 1);
    } else {
      // An unquoted run such as "don't" gives the tokens "don" and "t" in one group, so they must
      // be adjacent.
      const int32_t start = i;
      while (i < length && text.char32At(i) != u'"' && !u_isUWhiteSpace(text.char32At(i))) i = text.moveIndex32(i, 1);
      add_piece(start, i);
    }
  }
  // The word limit is checked only after the whole query is parsed.
  if (words > kMaxSearchQueryTokens) throw SearchQueryError("Use up to 20 search words.");
  return groups;
}

}  // namespace tessera::content
