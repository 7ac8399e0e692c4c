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

#include "file_util.hpp"

namespace tessera::content {
namespace {

std::string shard_path(const std::string& shard) { return "text/" + shard + ".bin"; }

void write_digested(const std::filesystem::path& folder, const std::string& path, const std::string& json,
                    std::map<std::string, std::string>& files) {
  const std::string member = search_gzip_member(json);
  write_output_file(folder / path, member);
  files[path] = sha256_digest(member);
}

void object_of_strings(CompactJson& out, const std::map<std::string, std::string>& values) {
  out.begin_object();
  for (const auto& [key, value] : values) out.key(key).str(value);
  out.end_object();
}

}  // namespace

std::map<std::string, SearchCollectionCounts> write_search_release(
    const std::filesystem::path& folder, std::string_view release_id, const std::vector<SearchCollection>& collections,
    const std::map<std::string, std::string>& inputs, const std::map<std::string, std::string>& implementation) {
  std::map<std::string, std::string> files;
  std::map<std::string, SearchCollectionCounts> counts;
  // Text shards may gather documents of several collections' runs; keep first-seen order.
  std::vector<std::string> shard_order;
  std::map<std::string, CompactJson> shards;

  for (const SearchCollection& collection : collections) {
    if (counts.count(collection.id)) throw std::invalid_argument("search collection listed twice: " + collection.id);
    std::vector<std::string> block_texts;
    CompactJson index;
    index.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
    index.key("collection").str(collection.id).key("documents").begin_array();
    for (const SearchDocument& doc : collection.documents) {
      if (doc.id.rfind(collection.id + ":", 0) != 0) {
        throw std::invalid_argument("search document " + doc.id + " outside collection " + collection.id);
      }
      const auto block_count = static_cast<long long>(doc.paragraphs.size() + 1);
      index.begin_object().key("id").str(doc.id).key("title").str(doc.title).key("author").str(doc.author);
      index.key("release").str(doc.release).key("book").str(doc.book).key("sourceUrl").str(doc.source_url);
      index.key("shard").str(shard_path(doc.shard)).key("notice").str(doc.notice);
      index.key("collection").str(collection.id).key("blocks").num(block_count).end_object();

      auto [shard, added] = shards.try_emplace(doc.shard);
      if (added) {
        shard_order.push_back(doc.shard);
        shard->second.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
        shard->second.key("documents").begin_object();
      }
      CompactJson& text = shard->second;
      text.key(doc.id).begin_array().begin_object().key("text").str(doc.title).end_object();
      block_texts.push_back(doc.title);
      for (const SearchBlock& block : doc.paragraphs) {
        text.begin_object().key("text").str(block.text);
        if (block.markdown) text.key("markdown").str(*block.markdown);
        text.end_object();
        block_texts.push_back(block.text);
      }
      text.end_array();
    }
    index.end_array().key("blocks").begin_array();
    for (std::size_t d = 0; d < collection.documents.size(); ++d) {
      for (std::size_t b = 0; b <= collection.documents[d].paragraphs.size(); ++b) {
        index.begin_array().num(static_cast<long long>(d)).num(static_cast<long long>(b)).end_array();
      }
    }
    index.end_array().key("postings").begin_object().end_object().key("postingShards").begin_array();
    const SearchTermPostings postings = index_search_blocks(block_texts);
    for (std::uint32_t bucket = 0; bucket < kSearchBucketCount; ++bucket) {
      const std::string path = "terms/" + collection.id + "-" + std::to_string(bucket) + ".bin";
      index.str(path);
      write_digested(folder, path, search_term_shard_json(release_id, collection.id, bucket, postings), files);
    }
    index.end_array().end_object();
    write_digested(folder, collection.id + ".bin", index.text(), files);
    counts[collection.id] = {static_cast<std::int64_t>(collection.documents.size()),
                             static_cast<std::int64_t>(block_texts.size())};
  }
  for (const std::string& name : shard_order) {
    CompactJson& text = shards.at(name);
    text.end_object().end_object();
    write_digested(folder, shard_path(name), text.text(), files);
  }

  CompactJson manifest;
  manifest.begin_object().key("schemaVersion").num(1).key("releaseId").str(release_id);
  manifest.key("inputs");
  object_of_strings(manifest, inputs);
  manifest.key("implementation");
  object_of_strings(manifest, implementation);
  manifest.key("files");
  object_of_strings(manifest, files);
  manifest.key("counts").begin_object();
  for (const SearchCollection& collection : collections) {
    const SearchCollectionCounts& count = counts.at(collection.id);
    manifest.key(collection.id).begin_object().key("documents").num(count.documents);
    manifest.key("blocks").num(count.blocks).end_object();
  }
  manifest.end_object().end_object();
  write_output_file(folder / "manifest.json", manifest.text());
  return counts;
}

}  // namespace tessera::content
