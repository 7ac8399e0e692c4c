// The search index's term shards and gzip members, on a few invented blocks.
#include "library/search_index.hpp"
#include "library/search_text.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include "file_util.hpp"

#include <set>

namespace tessera::content {
namespace {

using testing::str;

// Inflates one gzip member into a fixed 64 KiB buffer with a single Z_FINISH call, so it only
// suits members whose output fits that buffer. Window bits 15 + 16 make zlib expect the gzip
// wrapper rather than a bare zlib stream.
std::string gunzip(const std::string& member) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string out(1 << 16, '\0');
  // zlib's next_in is a non-const pointer, but inflate only reads the input, so casting away const
  // leaves the string untouched.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
  stream.avail_in = static_cast<uInt>(member.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  // total_out is the number of bytes inflated, which trims the unused zero padding off the buffer.
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

// The block numbers in the postings below are the indexes of these strings: 0, 1 and 2.
const std::vector<std::string> kBlocks = {
    "Forgiveness of sins",
    "The forgiveness, the grace; THE end.",
    "χάρις καὶ εἰρήνη — Mark 14:36",
};

TEST(SearchIndex, PostingsHoldEveryTokenAtItsBlockAndPosition) {
  const SearchTermPostings postings = index_search_blocks(kBlocks);
  // Tokens are lowercased. Block 1 reads the(0) forgiveness(1) the(2) grace(3) the(4) end(5), so
  // "The", "the" and "THE" all post under "the".
  EXPECT_EQ(postings.at("the"), (std::vector<SearchPosting>{{1, 0}, {1, 2}, {1, 4}}));
  EXPECT_EQ(postings.at("forgiveness"), (std::vector<SearchPosting>{{0, 0}, {1, 1}}));
  // The accented Greek word is indexed without its accent, and the dash and colon only separate
  // tokens. Block 2 yields χαρις, και, ειρηνη, mark, 14 and 36, which puts "36" at position 5.
  EXPECT_EQ(postings.at("χαρις"), (std::vector<SearchPosting>{{2, 0}}));
  EXPECT_EQ(postings.at("36"), (std::vector<SearchPosting>{{2, 5}}));
  std::size_t total = 0;
  // Summing every list must give the token count of all three blocks.
  for (const auto& [term, list] : postings) total += list.size();
  EXPECT_EQ(total, 3u + 6u + 6u);  // no stop words: one posting per token
}

TEST(SearchIndex, EveryTermLivesInTheShardOfItsBucketOnly) {
  const SearchTermPostings postings = index_search_blocks(kBlocks);
  std::set<std::string> seen;
  // Every bucket is rendered, including ones no term hashes to, so a term missing from its shard
  // or present in two shards is caught.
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
      // A failed insert means the same term appeared in an earlier shard.
      EXPECT_TRUE(seen.insert(term).second) << term;
      // The decoder is given the number of indexed blocks, 3.
      EXPECT_EQ(decode_search_postings(str(member.value), kBlocks.size()), postings.at(term)) << term;
    }
  }
  // With no duplicates, matching the term count shows that each term lands in exactly one shard.
  EXPECT_EQ(seen.size(), postings.size());
}

TEST(SearchIndex, GzipMembersAreReproducible) {
  const std::string json = search_term_shard_json("release-x", "isbe", 11, index_search_blocks(kBlocks));
  const std::string member = search_gzip_member(json);
  // 18 bytes is the smallest gzip member: a 10-byte header plus an 8-byte CRC32 and length
  // trailer.
  ASSERT_GE(member.size(), 18u);
  // Magic, deflate, no flags (so no name), mtime 0, then the OS byte: Unix.
  EXPECT_EQ(member.substr(0, 8), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
  // Byte 8, the extra flags, is left unchecked. Byte 9 is the OS field.
  EXPECT_EQ(static_cast<unsigned char>(member[9]), 3);
  EXPECT_EQ(gunzip(member), json);
  // Compressing the same JSON twice must give the same bytes, so written files can be compared by
  // digest.
  EXPECT_EQ(search_gzip_member(json), member);
  // An empty string still makes a valid member, and it inflates back to nothing.
  EXPECT_EQ(gunzip(search_gzip_member("")), "");
}


// Three documents in two collections. The seventh field names the text shard, which becomes
// text/<shard>.bin. Only the grace document's paragraph carries markdown.
std::vector<SearchCollection> fixture_collections() {
  SearchDocument romans{"kd:ROM:1", "Romans · chapter 1", "Keil", "commentary-x", "ROM", "/commentary/kd/ROM/1",
                        "kd-ROM", "From Keil & Delitzsch.", {{"Grace to you and peace.", std::nullopt},
                                                             {"The righteous shall live by faith.", std::nullopt}}};
  SearchDocument hebrews{"kd:HEB:11", "Hebrews · chapter 11", "Keil", "commentary-x", "HEB", "/commentary/kd/HEB/11",
                         "kd-HEB", "From Keil & Delitzsch.", {{"By faith Abel offered.", std::nullopt}}};
  SearchDocument grace{"isbe:grace", "Grace", "ISBE", "encyclopedias-x", "", "/library/isbe/grace", "isbe-v",
                       "From ISBE (1915).", {{"Χάρις, grace.", std::string("**Χάρις**, grace.")}}};
  return {{"kd", {romans, hebrews}}, {"isbe", {grace}}};
}

// Reads a written .bin file, inflates it and parses the JSON, reporting any parse error against
// the file's path.
rapidjson::Document read_member(const std::filesystem::path& file) {
  const std::string json = gunzip(read_source_file(file));
  rapidjson::Document document;
  document.Parse(json.data(), json.size());
  EXPECT_FALSE(document.HasParseError()) << file;
  return document;
}

TEST(SearchIndex, ReleaseFilesAgreeWithTheirManifest) {
  testing::TempDir dir("search-release");
  const auto counts = write_search_release(dir.path(), "search-x", fixture_collections(),
                                           {{"commentaries/kd/ROM.json", std::string(64, 'a')}}, {});
  // Romans gives its title and two paragraphs and Hebrews its title and one, so kd has 3 + 2
  // blocks. isbe has 1 + 1.
  EXPECT_EQ(counts.at("kd").documents, 2);
  EXPECT_EQ(counts.at("kd").blocks, 5);  // each title is a block
  EXPECT_EQ(counts.at("isbe").blocks, 2);

  const rapidjson::Document manifest = testing::read_json(dir.path() / "manifest.json");
  EXPECT_EQ(str(manifest["releaseId"]), "search-x");
  EXPECT_EQ(manifest["counts"]["kd"]["blocks"].GetInt(), 5);
  EXPECT_EQ(str(manifest["inputs"]["commentaries/kd/ROM.json"]), std::string(64, 'a'));
  // Two collection indexes, 2 × 32 term shards, three text shards.
  EXPECT_EQ(manifest["files"].MemberCount(), 2u + 64u + 3u);
  // Every file the manifest lists must match the SHA-256 of its bytes on disk. isbe has only two
  // terms, "grace" and "χαρις", yet all 32 of its term shards are counted, so empty buckets still
  // get a file. The manifest does not list itself.
  for (const auto& file : manifest["files"].GetObject()) {
    EXPECT_EQ(sha256_digest(read_source_file(dir.path() / str(file.name))), str(file.value)) << str(file.name);
  }

  const rapidjson::Document kd = read_member(dir.path() / "kd.bin");
  EXPECT_EQ(str(kd["collection"]), "kd");
  // A document's shard name maps to a file under text/ with the .bin suffix.
  EXPECT_EQ(str(kd["documents"][1]["shard"]), "text/kd-HEB.bin");
  EXPECT_EQ(kd["documents"][1]["blocks"].GetInt(), 2);
  ASSERT_EQ(kd["blocks"].Size(), 5u);
  // Each entry of "blocks" pairs a document index with the block's index inside that document.
  EXPECT_EQ(kd["blocks"][3][0].GetInt(), 1);  // document 1 begins at block 3
  EXPECT_EQ(kd["blocks"][3][1].GetInt(), 0);
  // Term shards are listed by bucket, so index 7 names bucket 7's file.
  EXPECT_EQ(str(kd["postingShards"][7]), "terms/kd-7.bin");

  // "faith" is in block 2 (document 0) at token 5 and block 4 (document 1) at token 1.
  const std::uint32_t bucket = search_term_bucket("faith");
  const rapidjson::Document terms = read_member(dir.path() / ("terms/kd-" + std::to_string(bucket) + ".bin"));
  // The decoder's block count is kd's five blocks.
  EXPECT_EQ(decode_search_postings(str(terms["postings"]["faith"]), 5),
            (std::vector<SearchPosting>{{2, 5}, {4, 1}}));

  const rapidjson::Document text = read_member(dir.path() / "text/isbe-v.bin");
  const auto& blocks = text["documents"]["isbe:grace"];
  ASSERT_EQ(blocks.Size(), 2u);
  EXPECT_EQ(str(blocks[0]["text"]), "Grace");
  // A title is stored as text only. The markdown member appears only where a paragraph supplied
  // one.
  EXPECT_FALSE(blocks[0].HasMember("markdown"));
  EXPECT_EQ(str(blocks[1]["markdown"]), "**Χάρις**, grace.");
}

// Builds the same collections into two directories and compares every file byte for byte by its
// relative path.
TEST(SearchIndex, TwoBuildsGiveIdenticalBytes) {
  testing::TempDir first("search-release-a");
  testing::TempDir second("search-release-b");
  write_search_release(first.path(), "search-x", fixture_collections(), {}, {});
  write_search_release(second.path(), "search-x", fixture_collections(), {}, {});
  std::size_t compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(first.path())) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), first.path());
    EXPECT_EQ(read_source_file(entry.path()), read_source_file(second.path() / relative)) << relative;
    ++compared;
  }
  // The count keeps the loop from passing vacuously. It covers the manifest plus the 69 files the
  // manifest lists.
  EXPECT_EQ(compared, 1u + 2u + 64u + 3u);
}

TEST(SearchIndex, RefusesADocumentOutsideItsCollection) {
  testing::TempDir dir("search-release-bad");
  std::vector<SearchCollection> collections = fixture_collections();
  // collections[1] is isbe. Giving its document a kd: id must make the build throw.
  collections[1].documents[0].id = "kd:grace";
  EXPECT_THROW(write_search_release(dir.path(), "search-x", collections, {}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace tessera::content
