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

#include <filesystem>
#include <optional>

namespace tessera::content {

struct SearchBlock {
  std::string text;
  std::optional<std::string> markdown;  // studies and comparison explanations only
};

struct SearchDocument {
  std::string id;  // "<collection>:<key>"
  std::string title;
  std::string author;
  std::string release;
  std::string book;  // canonical code, or empty
  std::string source_url;
  std::string shard;  // text shard name: the file is `text/<shard>.bin`
  std::string notice;
  std::vector<SearchBlock> paragraphs;  // block 0, the title, is added by the writer
};

struct SearchCollection {
  std::string id;
  std::vector<SearchDocument> documents;
};

struct SearchCollectionCounts {
  std::int64_t documents = 0;
  std::int64_t blocks = 0;
};

// Writes the release into `folder`: `<collection>.bin`, its 32 term shards, the text shards and
// `manifest.json` (its `files` digest every other file; `inputs` and `implementation` are recorded
// as given). Collections keep the order given. Returns the counts written into the manifest.
std::map<std::string, SearchCollectionCounts> write_search_release(
    const std::filesystem::path& folder, std::string_view release_id, const std::vector<SearchCollection>& collections,
    const std::map<std::string, std::string>& inputs, const std::map<std::string, std::string>& implementation);

}  // namespace tessera::content
