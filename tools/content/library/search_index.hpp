#pragma once
// Pieces of the library search index release: the postings of a collection's block texts, the
// term shards they are split into, and the gzip members every `.bin` file of the release is
// stored as (mtime 0, no name, OS byte 3, so two builds give identical bytes).

#include "library/search_postings.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

// Every token of every block, by term; blocks are numbered in the order given.
using SearchTermPostings = std::map<std::string, std::vector<SearchPosting>>;
SearchTermPostings index_search_blocks(const std::vector<std::string>& block_texts);

// The JSON of term shard `bucket` of a collection: the terms of that bucket and nothing else, in
// code-unit order, each with its base64 posting list.
std::string search_term_shard_json(std::string_view release_id, std::string_view collection, std::uint32_t bucket,
                                   const SearchTermPostings& postings);

// `data` as one RFC 1952 gzip member with mtime 0, no file name and OS byte 3 (Unix).
std::string search_gzip_member(std::string_view data);

}  // namespace tessera::content
