// The library search release of the content build, over the library releases built from the
// fixture sources and a small hand-written units file.
#include "library/library_releases.hpp"
#include "library/search_release.hpp"
#include "library/search_text.hpp"
#include "test_util.hpp"

#include "file_util.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>

namespace tessera::content {
namespace {

namespace fs = std::filesystem;
using testing::str;

// Loops through a 32 KiB stack buffer and appends what each inflate call produced, so members of
// any inflated size work. The loop ends on Z_STREAM_END or on any error code, and the expectation
// then reports the error.
std::string gunzip(const std::string& member) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string out;
  char buffer[1 << 15];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
  stream.avail_in = static_cast<uInt>(member.size());
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    // avail_out counts the unused part of the buffer, so the difference is what this call wrote.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END);
  inflateEnd(&stream);
  return out;
}

// Inflates and parses one release .bin file, flagging a JSON error against its path.
rapidjson::Document bin(const fs::path& file) {
  const std::string json = gunzip(read_source_file(file));
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  EXPECT_FALSE(doc.HasParseError()) << file;
  return doc;
}

// Two units: a reviewed explanation over two ranges and a footnote unit.
constexpr const char* kUnits = R"({"schemaVersion": 1, "units": [
  {"id": "rom-16-24", "title": "Romans 16:24 · The closing grace", "presentation": "comparison",
   "ranges": [{"start": "ROM.16.24", "end": "ROM.16.24"}, {"start": "ROM.16.26", "end": "ROM.16.27"}],
   "significance": {"sourceObservation": "BSB omits the verse; TR prints it. [S1, S7]",
                    "interpretation": "The **grace** benediction\nrepeats verse 20. [S3]\n\nSee also [note] *here*."}},
  {"id": "bsb-note-JHN.3.25", "title": "John 3:25 · Some copies read the weavers", "presentation": "publisher-note",
   "contentType": "BSB textual footnote", "ranges": [{"start": "JHN.3.25", "end": "JHN.3.25"}],
   "significance": {"sourceObservation": "The BSB footnote reads: “Some copies read the weavers” [C1]", "interpretation": ""}}
]})";

// The fixture library releases and the units file in a fresh tree.
class SearchReleaseTest : public ::testing::Test {
 protected:
  // The fixture library releases are built first, then the units file is written into the same
  // tree. Each test gets its own temporary tree.
  void SetUp() override {
    LibraryReleasesOptions library;
    library.sources_dir = testing::fixture_sources();
    library.tree_dir = tree();
    library.fixtures = true;
    build_library_releases(library);
    write_output_file(tree() / "editorial" / "variants.json", kUnits);
  }
  const fs::path& tree() const { return dir_.path(); }
  // Names every release the search build reads: both commentary releases, the encyclopedias
  // release and the units release.
  LibrarySearchOptions all() const {
    LibrarySearchOptions options;
    options.tree = tree();
    options.fixtures = true;
    options.commentary_releases = {kBarnesReleaseId, kClarkeReleaseId};
    options.encyclopedias_release = kEncyclopediasReleaseId;
    options.textual_units_release = "units-v1";
    return options;
  }
  // The directory that build_library_search writes inside the tree.
  fs::path release() const { return tree() / "library" / "search" / kLibrarySearchReleaseId; }

 private:
  testing::TempDir dir_{"search-release"};
};

// A linear search across all collections. It throws rather than returning when the id is missing,
// so the failure names the id.
const SearchDocument& find(const std::vector<LibrarySearchCollection>& collections, const std::string& id) {
  for (const auto& c : collections) {
    for (const SearchDocument& d : c.collection.documents) {
      if (d.id == id) return d;
    }
  }
  throw std::runtime_error("no document " + id);
}

TEST_F(SearchReleaseTest, CollectionsComeInTheirFixedOrderWithTheirLabels) {
  std::map<std::string, std::string> inputs;
  // inputs is an out-parameter that receives the digest of each tree file read. Only the order of
  // collections is checked here.
  const auto collections = read_library_search_collections(all(), inputs);
  std::vector<std::pair<std::string, std::string>> seen;
  for (const auto& c : collections) seen.emplace_back(c.collection.id, c.label);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"comparisons", "Textual comparisons"},
                                                                    {"barnes", "Barnes' Notes"},
                                                                    {"clarke", "Clarke's Commentary"},
                                                                    {"isbe", "ISBE (1915)"},
                                                                    {"easton", "Easton's Bible Dictionary (1897)"}}));
}

TEST_F(SearchReleaseTest, DocumentsCarryTheirIdsTitlesBooksAddressesAndShards) {
  std::map<std::string, std::string> inputs;
  const auto collections = read_library_search_collections(all(), inputs);
  struct Case {
    const char* id;
    const char* title;
    const char* book;
    const char* url;
    const char* shard;
  };
  // A unit's passage joins its ranges with ';' (encoded as %3B) and writes a one-verse range as
  // its start alone. The panel follows the presentation: "compare" for a comparison, "notes" for a
  // publisher note. Only clarke's address carries a commentary parameter.
  const Case cases[] = {
      {"comparisons:rom-16-24", "Romans 16:24 · The closing grace", "ROM",
       "/read/ROM/16?translation=BSB&passage=ROM.16.24%3BROM.16.26-ROM.16.27&panel=compare&unit=rom-16-24",
       "comparisons"},
      {"comparisons:bsb-note-JHN.3.25", "John 3:25 · Some copies read the weavers", "JHN",
       "/read/JHN/3?translation=BSB&passage=JHN.3.25&panel=notes&unit=bsb-note-JHN.3.25", "comparisons"},
      {"barnes:JHN:3", "John · chapter 3", "JHN", "/library?view=commentaries&commentaryBook=JHN&commentaryChapter=3",
       "barnes-JHN"},
      {"clarke:PSA:3", "Psalms · chapter 3", "PSA",
       "/library?view=commentaries&commentary=clarke&commentaryBook=PSA&commentaryChapter=3", "clarke-PSA"},
      {"isbe:aaron", "Aaron", "", "/library?view=encyclopedias&work=isbe&entry=aaron", "isbe-v-a"},
      {"isbe:front-matter", "Front matter", "", "/library?view=encyclopedias&work=isbe&entry=front-matter", "isbe-f"},
      {"easton:kadesh-2", "Kadesh (2)", "", "/library?view=encyclopedias&work=easton&entry=kadesh-2", "easton-k"},
  };
  // SCOPED_TRACE tags every failure in this iteration with the case id.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const SearchDocument& doc = find(collections, c.id);
    EXPECT_EQ(doc.title, c.title);
    EXPECT_EQ(doc.book, c.book);
    EXPECT_EQ(doc.source_url, c.url);
    EXPECT_EQ(doc.shard, c.shard);
    // rfind from position 0 can only match at offset 0, so this tests that the notice starts with
    // the prefix.
    EXPECT_EQ(doc.notice.rfind("Sample: invented fixture text", 0), 0u);
  }
  EXPECT_EQ(find(collections, "isbe:aaron").author, "Fixture Author");  // the article's signature
  EXPECT_EQ(find(collections, "easton:kadesh-2").author, "M. G. Easton");
  EXPECT_EQ(find(collections, "barnes:JHN:3").author, "Albert Barnes");
  // For a unit, the author field carries the unit's contentType.
  EXPECT_EQ(find(collections, "comparisons:bsb-note-JHN.3.25").author, "BSB textual footnote");
  // Each document records the commentary release it was read from.
  EXPECT_EQ(find(collections, "clarke:PSA:3").release, kClarkeReleaseId);
}

TEST_F(SearchReleaseTest, ExplanationParagraphsBecomeBlocksWithTheirMarkdown) {
  std::map<std::string, std::string> inputs;
  const auto collections = read_library_search_collections(all(), inputs);
  const SearchDocument& unit = find(collections, "comparisons:rom-16-24");
  // One observation plus an interpretation split at its blank line gives three paragraphs.
  ASSERT_EQ(unit.paragraphs.size(), 3u);
  // Observation first; source lists and emphasis marks leave the text, not the markdown.
  EXPECT_EQ(unit.paragraphs[0].text, "BSB omits the verse; TR prints it.");
  // In the text, the newline becomes a space and the ** marks and the [S3] list are dropped; the
  // markdown keeps all three.
  EXPECT_EQ(unit.paragraphs[1].text, "The grace benediction repeats verse 20.");
  EXPECT_EQ(unit.paragraphs[1].markdown, "The **grace** benediction\nrepeats verse 20. [S3]");
  // A bracketed word that is not a source list stays in the text, while the * emphasis marks go.
  EXPECT_EQ(unit.paragraphs[2].text, "See also [note] here.");
  // A commentary chapter's paragraphs are its blocks, without markdown.
  const SearchDocument& chapter = find(collections, "barnes:JHN:3");
  const auto file = testing::read_json(tree() / "commentaries" / kBarnesReleaseId / "chapters/JHN/3.json");
  ASSERT_EQ(chapter.paragraphs.size(), file["paragraphs"].Size());
  // The chapter's last paragraph text is the file's JSON string unchanged.
  EXPECT_EQ(chapter.paragraphs.back().text, str(file["paragraphs"][file["paragraphs"].Size() - 1]));
  // markdown is an optional, left empty for commentary paragraphs.
  EXPECT_FALSE(chapter.paragraphs.back().markdown);
}

TEST_F(SearchReleaseTest, InputsDigestEveryTreeFileADocumentCameFrom) {
  std::map<std::string, std::string> inputs;
  read_library_search_collections(all(), inputs);
  for (const char* path : {"editorial/variants.json", "commentaries/clarke-2026-12-13-v1/chapters/GEN/1.json",
                           "library/encyclopedias/encyclopedias-2026-12-13-v1/articles/easton/moses.json"}) {
    // ASSERT stops the test before at() would throw on a missing path.
    ASSERT_TRUE(inputs.count(path)) << path;
    // Each digest is the SHA-256 of the file bytes at that tree-relative path.
    EXPECT_EQ(inputs.at(path), sha256_digest(read_source_file(tree() / path))) << path;
  }
  // The catalogs and manifests only locate the texts.
  EXPECT_FALSE(inputs.count("commentaries/clarke-2026-12-13-v1/catalog.json"));
}

TEST_F(SearchReleaseTest, BuildWritesTheReleaseItsCountsAndAnIdenticalSecondRun) {
  const LibrarySearchReport report = build_library_search(all());
  // built reports whether a release was written. The last fixture test shows the case where it is
  // false.
  ASSERT_TRUE(report.built);
  const auto manifest = testing::read_json(release() / "manifest.json");
  EXPECT_EQ(str(manifest["releaseId"]), kLibrarySearchReleaseId);
  EXPECT_TRUE(manifest["inputs"].HasMember("editorial/variants.json"));
  // The manifest also pins implementation source files, keyed by path.
  EXPECT_TRUE(manifest["implementation"].HasMember("tools/content/library/search_text.cpp"));

  rapidjson::Document descriptor;
  descriptor.Parse(report.descriptor_json.data(), report.descriptor_json.size());
  ASSERT_FALSE(descriptor.HasParseError()) << report.descriptor_json;
  EXPECT_EQ(str(descriptor["basePath"]), std::string("/library/search/") + kLibrarySearchReleaseId);
  // The descriptor binds the release through the digest of the manifest's exact bytes.
  EXPECT_EQ(str(descriptor["manifestSha256"]), sha256_digest(read_source_file(release() / "manifest.json")));
  ASSERT_EQ(descriptor["collections"].Size(), 5u);
  for (const auto& c : descriptor["collections"].GetArray()) {
    const std::string id = str(c["id"]);
    SCOPED_TRACE(id);
    // Counts must agree three ways: descriptor, manifest counts, and the array lengths in
    // <id>.bin.
    EXPECT_EQ(c["documents"].GetInt64(), manifest["counts"][id.c_str()]["documents"].GetInt64());
    EXPECT_EQ(c["blocks"].GetInt64(), manifest["counts"][id.c_str()]["blocks"].GetInt64());
    const auto index = bin(release() / (id + ".bin"));
    EXPECT_EQ(index["documents"].Size(), c["documents"].GetUint());
    EXPECT_EQ(index["blocks"].Size(), c["blocks"].GetUint());
  }

  // "grace" stands in the first unit's title (token 5) and its second explanation block (token 1).
  const auto terms = bin(release() / ("terms/comparisons-" + std::to_string(search_term_bucket("grace")) + ".bin"));
  // Block 0 is the first unit's title, romans(0) 16(1) 24(2) the(3) closing(4) grace(5), with "·"
  // and ":" only separating. Block 1 is the observation and block 2 is the first interpretation
  // paragraph, where grace is token 1.
  EXPECT_EQ(str(terms["postings"]["grace"]), encode_search_postings({{0, 5}, {2, 1}}));
  const auto text = bin(release() / "text/comparisons.bin");
  // Index 2 of the document's block list is that interpretation paragraph, because index 0 is the
  // title.
  EXPECT_EQ(str(text["documents"]["comparisons:rom-16-24"][2]["markdown"]),
            "The **grace** benediction\nrepeats verse 20. [S3]");

  // Maps keyed by full path compare both the set of files and their bytes across the two runs.
  std::map<std::string, std::string> first;
  for (const auto& entry : fs::recursive_directory_iterator(release())) {
    if (entry.is_regular_file()) first[entry.path().string()] = read_source_file(entry.path());
  }
  // The same options into the same tree: the second build replaces the first and must leave
  // identical files.
  build_library_search(all());
  std::map<std::string, std::string> second;
  for (const auto& entry : fs::recursive_directory_iterator(release())) {
    if (entry.is_regular_file()) second[entry.path().string()] = read_source_file(entry.path());
  }
  EXPECT_EQ(first, second);
}

TEST_F(SearchReleaseTest, ManifestInputsPinEveryReadFileInPathOrderAndFollowItsBytes) {
  build_library_search(all());
  const auto before = testing::read_json(release() / "manifest.json");
  std::vector<std::string> paths;
  for (const auto& entry : before["inputs"].GetObject()) {
    const std::string path = str(entry.name);
    paths.push_back(path);
    EXPECT_EQ(str(entry.value), sha256_digest(read_source_file(tree() / path))) << path;
  }
  // Input paths must come out sorted with no repeats. rapidjson keeps object members in the order
  // they were written, so this checks the writer's order.
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
  EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());

  // One unit reworded: its file's digest follows, every other input keeps its digest.
  std::string units = kUnits;
  // "closing grace" is 13 characters, so only the title's last word changes.
  units.replace(units.find("closing grace"), 13, "closing peace");
  write_output_file(tree() / "editorial" / "variants.json", units);
  build_library_search(all());
  const auto after = testing::read_json(release() / "manifest.json");
  // Rewording a unit must not add or drop an input.
  ASSERT_EQ(after["inputs"].MemberCount(), before["inputs"].MemberCount());
  for (const auto& entry : after["inputs"].GetObject()) {
    const std::string path = str(entry.name);
    const bool changed = path == "editorial/variants.json";
    // Only the units file's digest may differ from the first build.
    EXPECT_EQ(str(entry.value) != str(before["inputs"][entry.name]), changed) << path;
  }
  EXPECT_EQ(str(after["inputs"]["editorial/variants.json"]), sha256_digest(units));
}

TEST_F(SearchReleaseTest, OnlyTheReleasesOfThisRunAreIndexed) {
  build_library_search(all());
  LibrarySearchOptions commentaries_only = all();
  // An empty release id leaves that part out of the run.
  commentaries_only.encyclopedias_release.clear();
  commentaries_only.textual_units_release.clear();
  const LibrarySearchReport report = build_library_search(commentaries_only);
  ASSERT_TRUE(report.built);
  const auto manifest = testing::read_json(release() / "manifest.json");
  // Only the two commentary collections remain in the counts.
  EXPECT_EQ(manifest["counts"].MemberCount(), 2u);
  EXPECT_FALSE(fs::exists(release() / "isbe.bin"));  // the earlier run's files are gone

  LibrarySearchOptions none;
  none.tree = tree();
  // With no release named, nothing is built and no release directory is left behind.
  EXPECT_FALSE(build_library_search(none).built);
  EXPECT_FALSE(fs::exists(release()));
}

// Letters, digits and - _ . ! ~ * ' ( ) pass through, as with JavaScript's encodeURIComponent.
// Every other byte, including each UTF-8 byte, becomes %XX in uppercase hex.
TEST(SearchRelease, UriComponentEncodesAsTheInterfaceDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"MAT.17.20-MAT.17.21", "MAT.17.20-MAT.17.21"},
      {"ROM.16.24;ROM.16.26", "ROM.16.24%3BROM.16.26"},
      {"a b&c=d/e?f#g+h", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh"},
      {"-_.!~*'()", "-_.!~*'()"},
      {"é·", "%C3%A9%C2%B7"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(uri_component(in), out) << in;
}

}  // namespace
}  // namespace tessera::content
