// The search tokenizer, query parser, buckets and posting codec against the vectors the interface's
// tests also read (content/search-vectors.json), plus what only the builder does: encoding.
#include "library/search_postings.hpp"
#include "library/search_text.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace tessera::content {
namespace {

using testing::project_root;
using testing::str;

// A function-local static, so the vectors file is read once and shared by every test here.
const rapidjson::Document& vectors() {
  static const rapidjson::Document document = testing::read_json(project_root() / "content" / "search-vectors.json");
  return document;
}

// Turns [block, position] pairs into postings, narrowing each 64-bit JSON number to 32 bits.
std::vector<SearchPosting> postings_of(const rapidjson::Value& pairs) {
  std::vector<SearchPosting> postings;
  for (const auto& pair : pairs.GetArray()) {
    postings.push_back({static_cast<std::uint32_t>(pair[0].GetUint64()), static_cast<std::uint32_t>(pair[1].GetUint64())});
  }
  return postings;
}

TEST(SearchText, TokensMatchTheSharedVectors) {
  for (const auto& vector : vectors()["tokens"].GetArray()) {
    const std::string input = str(vector["input"]);
    std::vector<SearchToken> expected;
    for (const auto& token : vector["tokens"].GetArray()) {
      expected.push_back({str(token["value"]), token["start"].GetInt(), token["end"].GetInt()});
    }
    EXPECT_EQ(search_tokens(input), expected) << input;
  }
}

TEST(SearchText, QueriesMatchTheSharedVectors) {
  for (const auto& vector : vectors()["queries"].GetArray()) {
    const std::string query = str(vector["query"]);
    // An error vector expects SearchQueryError with exactly the given message. A query that parses
    // counts as a failure.
    if (vector.HasMember("error")) {
      try {
        parse_search_query(query);
        ADD_FAILURE() << "no failure for " << query;
      } catch (const SearchQueryError& error) {
        EXPECT_EQ(error.what(), str(vector["error"])) << query;
      }
      continue;
    }
    // Each expected group is a list of token strings, in query order.
    std::vector<std::vector<std::string>> expected;
    for (const auto& group : vector["groups"].GetArray()) {
      expected.emplace_back();
      for (const auto& token : group.GetArray()) expected.back().push_back(str(token));
    }
    EXPECT_EQ(parse_search_query(query), expected) << query;
  }
}

TEST(SearchText, BucketsMatchTheSharedVectors) {
  for (const auto& vector : vectors()["buckets"].GetArray()) {
    EXPECT_EQ(search_term_bucket(str(vector["term"])), vector["bucket"].GetUint()) << str(vector["term"]);
  }
}

TEST(SearchText, MalformedUtf8SeparatesTokens) {
  const std::vector<SearchToken> expected = {{"ab", 0, 2}, {"cd", 3, 5}};
  // The literal is split so \xff does not swallow the hex digits c and d. The invalid byte at
  // offset 2 separates "ab" (0–2) from "cd" (3–5), so a token's end is exclusive.
  EXPECT_EQ(search_tokens("ab\xff" "cd"), expected);
}

TEST(SearchPostings, EncodeAndDecodeMatchTheSharedVectors) {
  for (const auto& vector : vectors()["postings"].GetArray()) {
    const std::vector<SearchPosting> postings = postings_of(vector["postings"]);
    const std::string base64 = str(vector["base64"]);
    EXPECT_EQ(encode_search_postings(postings), base64);
    // Decoding also takes the vector's block count.
    EXPECT_EQ(decode_search_postings(base64, vector["blocks"].GetUint64()), postings) << base64;
  }
}

TEST(SearchPostings, RoundTripsAcrossVarintWidths) {
  std::vector<SearchPosting> postings;
  // Block steps and positions at each varint width boundary, up to the five-byte maximum.
  const std::uint32_t values[] = {0, 1, 127, 128, 16383, 16384, 2097151, 2097152, 268435455, 268435456};
  std::uint32_t block = 0;
  for (std::uint32_t value : values) {
    // Blocks advance by each boundary value, so block deltas cross every width, not just
    // positions. The final block is 541098237.
    block += value;
    postings.push_back({block, value});
    // Two positions per block keep positions strictly rising inside each block.
    postings.push_back({block, value + 1});
  }
  // The largest 32-bit position needs all five bytes.
  postings.push_back({block + 1, std::numeric_limits<std::uint32_t>::max()});
  const std::string encoded = encode_search_postings(postings);
  // The last block is block + 1, so the count is block + 2, widened to 64 bits before adding.
  EXPECT_EQ(decode_search_postings(encoded, std::uint64_t{block} + 2), postings);
}

TEST(SearchPostings, RejectsBrokenLists) {
  for (const auto& vector : vectors()["postingErrors"].GetArray()) {
    try {
      decode_search_postings(str(vector["base64"]), vector["blocks"].GetUint64());
      ADD_FAILURE() << "no failure for " << str(vector["note"]);
    } catch (const SearchPostingsError& error) {
      EXPECT_EQ(error.what(), str(vector["error"])) << str(vector["note"]);
    }
  }
  // '*' lies outside the base64 alphabet.
  EXPECT_THROW(decode_search_postings("AA*A", 10), SearchPostingsError);
}

TEST(SearchPostings, EncodingRefusesUnsortedPostings) {
  // Blocks must not decrease, a posting may not repeat, and positions must rise within one block.
  EXPECT_THROW(encode_search_postings({{3, 0}, {2, 0}}), std::invalid_argument);
  EXPECT_THROW(encode_search_postings({{3, 4}, {3, 4}}), std::invalid_argument);
  EXPECT_THROW(encode_search_postings({{3, 4}, {3, 2}}), std::invalid_argument);
}

}  // namespace
}  // namespace tessera::content
