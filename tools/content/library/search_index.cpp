#include "library/search_index.hpp"

#include "json_out.hpp"
#include "library/search_text.hpp"

#include <zlib.h>

#include <stdexcept>

namespace tessera::content {

SearchTermPostings index_search_blocks(const std::vector<std::string>& block_texts) {
  SearchTermPostings postings;
  for (std::size_t block = 0; block < block_texts.size(); ++block) {
    const std::vector<SearchToken> tokens = search_tokens(block_texts[block]);
    for (std::size_t position = 0; position < tokens.size(); ++position) {
      postings[tokens[position].value].push_back(
          {static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(position)});
    }
  }
  return postings;
}

std::string search_term_shard_json(std::string_view release_id, std::string_view collection, std::uint32_t bucket,
                                   const SearchTermPostings& postings) {
  CompactJson out;
  out.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
  out.key("collection").str(collection).key("bucket").num(bucket).key("postings").begin_object();
  for (const auto& [term, list] : postings) {
    if (search_term_bucket(term) == bucket) out.key(term).str(encode_search_postings(list));
  }
  out.end_object().end_object();
  return out.text();
}

std::string search_gzip_member(std::string_view data) {
  z_stream stream{};
  // Window bits 15 + 16: a gzip wrapper instead of zlib's.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip: deflateInit2 failed");
  }
  gz_header header{};
  header.time = 0;
  header.os = 3;
  deflateSetHeader(&stream, &header);
  std::string out(deflateBound(&stream, data.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const std::size_t written = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
  out.resize(written);
  return out;
}

}  // namespace tessera::content
