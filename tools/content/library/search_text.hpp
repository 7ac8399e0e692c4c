#pragma once
// The library search's tokenizer and query language, shared with the interface
// (ui/search/tokenize.ts). Both sides pass content/search-vectors.json; a change here needs the
// same change there, or queries stop finding what the index holds.
//
// A token is a maximal run that begins with a letter or number and continues with letters,
// numbers or combining marks. Its value is the run decomposed (NFD), with every combining mark
// removed, lower-cased by full locale-independent case mapping (final sigma included). Offsets
// count UTF-16 code units, as the interface's strings do.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

struct SearchToken {
  std::string value;  // UTF-8
  std::int32_t start = 0;
  std::int32_t end = 0;
  bool operator==(const SearchToken&) const = default;
};

inline constexpr std::uint32_t kSearchBucketCount = 32;
inline constexpr std::size_t kMaxSearchQueryLength = 250;  // UTF-16 code units
inline constexpr std::size_t kMaxSearchQueryTokens = 20;

// The tokens of UTF-8 text. Malformed UTF-8 is read as U+FFFD, a separator.
std::vector<SearchToken> search_tokens(std::string_view text);

// The shard bucket of a term: 32-bit FNV-1a over its code points (not its bytes), modulo 32.
std::uint32_t search_term_bucket(std::string_view term);

// A query the user must change; what() is the sentence shown.
class SearchQueryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The groups of a query: each quoted phrase, and each unquoted run without white space, gives the
// token values that must stand at consecutive positions of one block; pieces without tokens are
// dropped.
std::vector<std::vector<std::string>> parse_search_query(std::string_view query);

}  // namespace tessera::content
