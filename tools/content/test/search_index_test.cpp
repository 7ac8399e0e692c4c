// The search index's term shards and gzip members, on a few invented blocks.
#include "library/search_index.hpp"
#include "library/search_text.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <set>

namespace tessera::content {
namespace {

using testing::str;

std::string gunzip(const std::string& member) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string out(1 << 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
  stream.avail_in = static_cast<uInt>(member.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

const std::vector<std::string> kBlocks = {
    "Forgiveness of sins",
    "The forgiveness, the grace; THE end.",
    "χάρις καὶ εἰρήνη — Mark 14:36",
};

TEST(SearchIndex, PostingsHoldEveryTokenAtItsBlockAndPosition) {
  const SearchTermPostings postings = index_search_blocks(kBlocks);
  EXPECT_EQ(postings.at("the"), (std::vector<SearchPosting>{{1, 0}, {1, 2}, {1, 4}}));
  EXPECT_EQ(postings.at("forgiveness"), (std::vector<SearchPosting>{{0, 0}, {1, 1}}));
  EXPECT_EQ(postings.at("χαρις"), (std::vector<SearchPosting>{{2, 0}}));
  EXPECT_EQ(postings.at("36"), (std::vector<SearchPosting>{{2, 5}}));
  std::size_t total = 0;
  for (const auto& [term, list] : postings) total += list.size();
  EXPECT_EQ(total, 3u + 6u + 6u);  // no stop words: one posting per token
}

TEST(SearchIndex, EveryTermLivesInTheShardOfItsBucketOnly) {
  const SearchTermPostings postings = index_search_blocks(kBlocks);
  std::set<std::string> seen;
  for (std::uint32_t bucket = 0; bucket < kSearchBucketCount; ++bucket) {
    rapidjson::Document shard;
    const std::string json = search_term_shard_json("release-x", "isbe", bucket, postings);
    shard.Parse(json.data(), json.size());
    ASSERT_FALSE(shard.HasParseError());
    EXPECT_EQ(shard["schemaVersion"].GetInt(), 1);
    EXPECT_EQ(str(shard["releaseId"]), "release-x");
    EXPECT_EQ(str(shard["collection"]), "isbe");
    EXPECT_EQ(shard["bucket"].GetUint(), bucket);
    for (const auto& member : shard["postings"].GetObject()) {
      const std::string term = str(member.name);
      EXPECT_EQ(search_term_bucket(term), bucket) << term;
      EXPECT_TRUE(seen.insert(term).second) << term;
      EXPECT_EQ(decode_search_postings(str(member.value), kBlocks.size()), postings.at(term)) << term;
    }
  }
  EXPECT_EQ(seen.size(), postings.size());
}

TEST(SearchIndex, GzipMembersAreReproducible) {
  const std::string json = search_term_shard_json("release-x", "isbe", 11, index_search_blocks(kBlocks));
  const std::string member = search_gzip_member(json);
  ASSERT_GE(member.size(), 18u);
  // Magic, deflate, no flags (so no name), mtime 0, then the OS byte: Unix.
  EXPECT_EQ(member.substr(0, 8), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(static_cast<unsigned char>(member[9]), 3);
  EXPECT_EQ(gunzip(member), json);
  EXPECT_EQ(search_gzip_member(json), member);
  EXPECT_EQ(gunzip(search_gzip_member("")), "");
}

}  // namespace
}  // namespace tessera::content
