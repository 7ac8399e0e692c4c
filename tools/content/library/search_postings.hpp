#pragma once
// Posting lists of the library search index: standard base64 (with padding) of pairs
// (block step, position), each a little-endian base-128 varint of at most five bytes. A positive
// block step starts a new block and carries an absolute position; a zero step stays in the block
// and adds to the previous position. The interface decodes them in ui/search/postings.ts.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

struct SearchPosting {
  std::uint32_t block = 0;
  std::uint32_t position = 0;  // token number within the block's text
  bool operator==(const SearchPosting&) const = default;
};

// The base64 text of a term's postings. They must be sorted by block, then strictly by position;
// anything else throws std::invalid_argument (it would decode to other postings).
std::string encode_search_postings(const std::vector<SearchPosting>& postings);

// A posting list the reader cannot trust; what() is the sentence shown.
class SearchPostingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a list of a collection with `block_count` blocks: "Invalid search postings." for text
// that is not base64 or a varint longer than five bytes or cut off, "Invalid search block." for a
// block number not below the count.
std::vector<SearchPosting> decode_search_postings(std::string_view base64, std::uint64_t block_count);

}  // namespace tessera::content
