/*
 * Tests the Hebrew lexicon build over four small XML sources written into a temporary folder: a
 * Strong-numbered dictionary, a BDB-style dictionary, a lexical index that links into both, and an
 * augmented index from corpus keys to lexical entries. The first test follows four corpus keys
 * through these links, including a proper name, a language conflict and an unknown key, and checks
 * the entry, dictionary and companion files written. The second test checks that a missing source
 * folder gives no result and no release directory.
 */
#include "hebrew/hebrew_lexicon.hpp"
#include "file_util.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

namespace tc = tessera::content;
namespace fs = std::filesystem;

using tessera::content::testing::read_json;
using tessera::content::testing::str;
using tessera::content::testing::TempDir;

namespace {

// Each entry's w element carries its language. H5 is marked x-pn and not heb, which is why key H5
// gets no strong link; H1005 is marked arc, matching key A1005.
const char* kStrong = R"(<?xml version="1.0" encoding="utf-8"?>
<lexicon xmlns="http://openscriptures.github.com/morphhb/namespace">
	<entry id="H1254">
		<w pos="v" pron="baw-raw'" xlit="bârâʼ" xml:lang="heb">בָּרָא</w>
		<source>a primitive root;</source>
		<meaning>(absolutely) to <def>create</def>; (qualified) to <def>cut down</def></meaning>
		<usage>choose, create.</usage>
	</entry>
	<entry id="H5">
		<w pos="n-pr-m" pron="ab-ag-thaw'" xlit="ʼĂbagthâʼ" xml:lang="x-pn">אֲבַגְתָא</w>
		<note>xlit corrected</note>
		<source>of foreign origin;</source>
		<meaning><def>Abagtha</def>, a eunuch<note>a second note</note></meaning>
		<usage>Abagtha.</usage>
	</entry>
	<entry id="H1005">
		<w pos="n-m" pron="bah'-yith" xlit="bayith" xml:lang="arc">בַּיִת</w>
		<source>(Aramaic) corresponding to 1004;</source>
		<usage>house.</usage>
	</entry>
</lexicon>)";

// Only entry b.cw.aa exists, so lexical entries that name a.ab.ae or b.zz.zz end up with a null
// bdb link.
const char* kBdb = R"(<?xml version="1.0" encoding="UTF-8"?>
<lexicon xmlns="http://openscriptures.github.com/morphhb/namespace"><part id="b" xml:lang="heb"><section id="b.cw">
	<entry id="b.cw.aa" type="root"><w>בָּרָא</w> <pos>vb.</pos> <def>shape</def>, <def>create</def>
		<sense><stem>Qal</stem> <asp>Pf</asp>. <page p="135"/>shape
			<sense n="1">of heaven <ref r="Gen.1.1">Gn 1:1</ref></sense>
			<sense n="a">of man</sense>
		</sense>
		<status p="135">done</status>
	</entry>
</section></part></lexicon>)";

// The heb1005 entry has no strong attribute and sits in the heb part; that part language clashes
// with the arc key A1005.
const char* kLexical = R"(<?xml version="1.0" encoding="UTF-8"?>
<index xmlns="http://openscriptures.github.com/morphhb/namespace">
	<part xml:lang="heb">
		<entry id="bxy"><w xlit="bārāʾ">בָּרָא</w> <pos>V</pos> <def>shape</def><xref bdb="b.cw.aa" strong="1254"/></entry>
		<entry id="aae"><w xlit="ʾăbagtāʾ">אֲבַגְתָא</w> <pos>Np</pos> <def>Abagtha</def><xref bdb="a.ab.ae" strong="5"/></entry>
		<entry id="heb1005"><w xlit="bayit">בַּיִת</w> <def>house</def><xref bdb="b.zz.zz"/></entry>
	</part>
</index>)";

// Augmented keys carry no language letter, so both H1254a and A1005 are looked up by their number
// with its suffix; nothing maps 9999.
const char* kAug = R"(<index xmlns="http://openscriptures.github.com/morphhb/namespace">
	<w aug="1254a">bxy</w>
	<w aug="5">aae</w>
	<w aug="1005">heb1005</w>
</index>)";

}  // namespace

TEST(HebrewLexicon, MapsEveryCorpusKeyAndSaysWhyAMappingIsMissing) {
  TempDir sources("hebrew-lexicon-sources");
  TempDir tree("hebrew-lexicon-tree");
  const fs::path dir = sources.path() / "hebrew-lexicon";
  tc::write_output_file(dir / "HebrewStrong.xml", kStrong);
  tc::write_output_file(dir / "BrownDriverBriggs.xml", kBdb);
  tc::write_output_file(dir / "LexicalIndex.xml", kLexical);
  tc::write_output_file(dir / "AugIndex.xml", kAug);
  const std::map<std::string, std::string> keys = {
      {"H1254a", "בָּרָ֣א"}, {"H5", "אֲבַגְתָא"}, {"A1005", "בַּיְתָא"}, {"H9999", "מִלָּה"}};
  const auto result = tc::build_hebrew_lexicon(sources.path(), tree.path(), keys, false);
  ASSERT_TRUE(result);
  // Unmapped keys still count, so all four keys give entries.
  EXPECT_EQ(result->entries, 4);
  const fs::path release = tree.path() / "lexical" / "hebrew-lexicon-2026-10-14-v1";
  const auto index = read_json(release / "index.json");
  EXPECT_EQ(str(index["releaseId"]), "hebrew-lexicon-2026-10-14-v1");
  std::map<std::string, const rapidjson::Value*> rows;
  for (const auto& row : index["entries"].GetArray()) rows[str(row["key"])] = &row;
  ASSERT_EQ(rows.size(), 4u);

  const auto& bara = *rows["H1254a"];
  EXPECT_EQ(str(bara["strong"]), "H1254");  // the base number's entry, of the key's language
  EXPECT_EQ(str(bara["lexical"]), "bxy");
  EXPECT_EQ(str(bara["bdb"]), "b.cw.aa");
  // Gloss and transliteration match the lexical index ("shape", "bārāʾ"), not the Strong entry's
  // first def "create" or its xlit "bârâʼ".
  EXPECT_EQ(str(bara["gloss"]), "shape");
  EXPECT_EQ(str(bara["transliteration"]), "bārāʾ");
  EXPECT_EQ(str(bara["mappingNote"]), "");

  const auto& name = *rows["H5"];  // a proper name: Strong's marks it as its own language
  EXPECT_TRUE(name["strong"].IsNull());
  EXPECT_EQ(str(name["lexical"]), "aae");
  EXPECT_TRUE(name["bdb"].IsNull());  // the lexical index names a BDB entry the dictionary lacks

  const auto& house = *rows["A1005"];  // an Aramaic key mapped to a Hebrew lexical entry
  EXPECT_EQ(str(house["strong"]), "H1005");
  // The augmented index does map 1005 to heb1005, but the language conflict leaves the lexical
  // link null and sets the note.
  EXPECT_TRUE(house["lexical"].IsNull());
  EXPECT_TRUE(house["bdb"].IsNull());
  EXPECT_EQ(str(house["language"]), "arc");
  EXPECT_EQ(str(house["mappingNote"]), "The lexical index language conflicts with the OSHB token language.");

  const auto& unknown = *rows["H9999"];
  EXPECT_TRUE(unknown["strong"].IsNull());
  EXPECT_EQ(str(unknown["headword"]), "מִלָּה");  // the corpus form stands in
  EXPECT_EQ(str(unknown["mappingNote"]), "No exact augmented-key mapping in the supplied lexical index.");

  const auto strong = read_json(release / "strongs" / "H5.json");
  // The definition keeps the meaning's text but drops its nested note, which goes to notes after
  // the entry-level note.
  EXPECT_EQ(str(strong["definition"]), "Abagtha, a eunuch");
  ASSERT_EQ(strong["notes"].Size(), 2u);
  EXPECT_EQ(str(strong["notes"][1]), "a second note");
  EXPECT_EQ(str(strong["language"]), "x-pn");

  const auto bdb = read_json(release / "bdb" / "b.cw.aa.json");
  EXPECT_EQ(str(bdb["headwords"][0]), "בָּרָא");
  // The four paragraphs are the entry head, the Qal sense, and the two sub-senses rendered as "1."
  // and "(a)"; the page marker and status add no text.
  ASSERT_EQ(bdb["paragraphs"].Size(), 4u);
  EXPECT_EQ(str(bdb["paragraphs"][0]), "בָּרָא vb. shape, create");
  EXPECT_EQ(str(bdb["paragraphs"][1]), "Qal Pf. shape");
  EXPECT_EQ(str(bdb["paragraphs"][2]), "1. of heaven Gn 1:1");
  EXPECT_EQ(str(bdb["paragraphs"][3]), "(a) of man");
  // These companion files are written into every release directory.
  for (const char* file : {"NOTICE.txt", "SOURCE-README.md", "SOURCE-APP-README.md", "reviewed-differences.json"}) {
    EXPECT_TRUE(fs::is_regular_file(release / file)) << file;
  }
}

TEST(HebrewLexicon, NoSourceFolderNoRelease) {
  TempDir tree("hebrew-lexicon-none");
  // With no source folder the build returns an empty result and creates no release directory.
  EXPECT_FALSE(tc::build_hebrew_lexicon(tree.path() / "nowhere", tree.path(), {{"H1", "אָב"}}, false));
  EXPECT_FALSE(fs::exists(tree.path() / "lexical" / "hebrew-lexicon-2026-10-14-v1"));
}
