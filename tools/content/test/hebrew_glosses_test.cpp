/*
 * Tests the Hebrew gloss pipeline in stages. A tab-separated gloss table is parsed into rows by
 * column name. Those rows are grouped by word id and matched verse by verse against tokenized
 * verses. A whole release is then built over fixture sources and checked against its own manifest
 * digests and the corpus it glosses. A last test runs the three Hebrew release builds over real
 * sources, when they exist, and checks that their inventories and per-verse tokens agree. The
 * fixture release test builds the original-languages corpus first, because the gloss build takes
 * its verse text and analysis digests from it.
 */
#include "file_util.hpp"
#include "hebrew/hebrew_glosses.hpp"
#include "hebrew/hebrew_releases.hpp"
#include "hebrew/original_languages.hpp"
#include "sources.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <iostream>

namespace tc = tessera::content;
namespace fs = std::filesystem;

using tessera::content::testing::read_json;
using tessera::content::testing::str;
using tessera::content::testing::TempDir;

namespace {

// The header names every column the parser looks up by name; the first refusal case below keeps
// only three of them and must throw.
const char* kHeader = "id\tverse\tword\tpart\tlang\ttext\toshb_id\tlemma\tstrong\tmorph\tenglish\tgloss\tgreek\tgreekstrong\n";

// Genesis 8:17-like words: a preposition with a hidden article (two rows on part 1), a one-part word
// with a whole-word gloss, and an object marker whose gloss is blank.
const char* kRows =
    "o010080170011\tGEN 8:17\t1\t1\tH\tבָּ\tw1\tבְּ\t0871a\tR\twith\t\t\t\n"
    "o010080170011ה\tGEN 8:17\t1\t1\tH\t\tw1\tהַ\t1886a\tTd\tthe\t\t\t\n"
    "o010080170012\tGEN 8:17\t1\t2\tH\tע֧וֹף\tw1\tעוֹף\t5775\tNcmsa\tbirds\t\t\t\n"
    "o010080170021\tGEN 8:17\t2\t1\tH\tבָּרָ֣א\tw2\tבָּרָא\t1254\tVqp3ms\tcreated\the.created\t\t\n"
    "o010080170031\tGEN 8:17\t3\t1\tH\tאֵ֥ת\tw3\tאֵת\t0853\tTo\t\t\t\t\n";

// Builds a test token whose source surface keeps the '/' part separators while surface drops them,
// so "בָּ/ע֧וֹף" is one written word that matching treats as two parts.
tc::HebrewToken token(const char* id, const char* source_surface) {
  tc::HebrewToken t;
  t.id = id;
  t.source_surface = source_surface;
  // Copying byte by byte cannot split a Hebrew letter, because UTF-8 never uses the ASCII byte '/'
  // inside a multibyte sequence.
  for (const char* p = source_surface; *p; ++p) {
    if (*p != '/') t.surface.push_back(*p);
  }
  return t;
}

// Every test verse sits at 8:17, so a match under book "GEN" yields the reference "GEN.8.17" and
// word refs such as "GEN.8.17!1".
tc::HebrewVerse verse_of(std::vector<tc::HebrewToken> tokens) {
  tc::HebrewVerse v;
  v.chapter = 8;
  v.verse = 17;
  v.tokens = std::move(tokens);
  return v;
}

}  // namespace

TEST(MaculaTable, ReadsRowsByColumnNameAndRefusesBadOnes) {
  const auto rows = tc::parse_macula_table(std::string(kHeader) + kRows, "01-GEN.tsv");
  ASSERT_EQ(rows.size(), 5u);
  // Row 0 is the preposition itself; row 1, with its empty text and morph Td, is the hidden
  // article sharing part 1.
  EXPECT_FALSE(rows[0].article());
  EXPECT_TRUE(rows[1].article());
  EXPECT_EQ(rows[3].gloss, "he.created");
  // Row 2 is part 2 of word 1, read from the numeric part column.
  EXPECT_EQ(rows[2].part, 2);
  EXPECT_EQ(rows[4].english, "");
  // A header that lacks required columns is refused instead of yielding rows with blank fields.
  EXPECT_THROW(tc::parse_macula_table("id\tverse\tword\n", "x.tsv"), std::runtime_error);
  // The word column holds "one" instead of a number, so the row is refused.
  EXPECT_THROW(tc::parse_macula_table(std::string(kHeader) + "o1\tGEN 1:1\tone\t1\tH\tא\tw\t\t\t\t\t\t\t\n", "x.tsv"),
               std::runtime_error);
  // Only base letters survive: points, accents, the part slash and the trailing joining mark are
  // all dropped.
  EXPECT_EQ(tc::hebrew_consonants("בְּ/רֵאשִׁ֖ית־"), "בראשית");
}

TEST(GlossMatching, MatchesByWordIdAndPartOrNotAtAll) {
  const auto rows = tc::parse_macula_table(std::string(kHeader) + kRows, "01-GEN.tsv");
  std::map<std::string, std::vector<const tc::MaculaRow*>> by_word;
  // The map holds pointers into rows, which is valid only while that vector stays unchanged and
  // alive.
  for (const auto& r : rows) by_word[r.oshb_id].push_back(&r);

  // Word w1 is split into two parts and has three rows (two on part 1); w2 and w3 are one-part
  // words with one row each.
  const auto matched =
      tc::match_verse("GEN", verse_of({token("w1", "בָּ/ע֧וֹף"), token("w2", "בָּרָ֣א"), token("w3", "אֵ֥ת")}), by_word);
  ASSERT_TRUE(matched.matched) << matched.reason;
  EXPECT_EQ(matched.reference, "GEN.8.17");
  ASSERT_EQ(matched.tokens.size(), 3u);
  const auto& bird = matched.tokens[0];
  EXPECT_EQ(bird.source_word_ref, "GEN.8.17!1");
  ASSERT_EQ(bird.parts.size(), 2u);
  EXPECT_EQ(bird.parts[0].id, "o010080170011");
  EXPECT_EQ(bird.parts[0].text, "בָּ");
  EXPECT_EQ(bird.parts[0].gloss, "with.the");  // the hidden article joins its preposition
  EXPECT_EQ(bird.parts[1].gloss, "birds");
  // With a single part, the whole-word gloss column wins over the english column "created".
  EXPECT_EQ(matched.tokens[1].parts[0].gloss, "he.created");  // one part: the whole-word gloss
  EXPECT_EQ(matched.tokens[2].parts[0].gloss, "");

  struct Case {
    const char* name;
    std::vector<tc::HebrewToken> tokens;
    const char* reason;
  };
  tc::HebrewToken ketiv = token("k1", "הוצא");
  ketiv.ketiv = true;
  // Reasons are compared exactly. In "a part without a row", w2's only row spells the whole word
  // on part 1, so the split "בָּ/רָ֣א" fails on part 1's letters before the missing part-2 row is
  // ever reached.
  const Case unmatched[] = {
      {"a ketiv without rows", {token("w2", "בָּרָ֣א"), ketiv}, "word k1 (ketiv) has no gloss rows"},
      {"other letters", {token("w2", "בָּרָה")}, "part 1 of word w2 has other letters in the gloss source"},
      {"fewer parts than rows", {token("w1", "בָּע֧וֹף")}, "word w1 has rows for more parts than it has"},
      {"a part without a row", {token("w2", "בָּ/רָ֣א")}, "part 1 of word w2 has other letters in the gloss source"},
      {"a missing second part", {token("w3", "אֵ֥ת/וֹ")}, "part 2 of word w3 has no row"},
  };
  // A failed verse must carry no tokens, so a verse is never half-matched.
  for (const auto& c : unmatched) {
    const auto g = tc::match_verse("GEN", verse_of(c.tokens), by_word);
    EXPECT_FALSE(g.matched) << c.name;
    EXPECT_TRUE(g.tokens.empty()) << c.name;
    EXPECT_EQ(g.reason, c.reason) << c.name;
  }
}

// Builds the fixture corpus and then the gloss release into one temporary tree, because the gloss
// chapters record digests of the corpus analysis files.
TEST(GlossRelease, BuildsOnTheFixtureExcerptsWithDigestsThatHold) {
  TempDir dir("hebrew-glosses");
  tc::OriginalLanguagesOptions options;
  options.sources_dir = tessera::content::testing::fixture_sources();
  options.tree_dir = dir.path();
  options.fixtures = true;
  const auto corpus = tc::build_original_languages(options);
  ASSERT_TRUE(corpus);
  const auto result = tc::build_hebrew_glosses(options.sources_dir, dir.path(), corpus->wlc, corpus->analysis_digests, true);
  ASSERT_TRUE(result);
  const fs::path release = dir.path() / "analysis" / "sil-hebrew-glosses-2026-10-28-v1";
  const std::string manifest_text = tc::read_source_file(release / "manifest.json");
  // The digest the build reports must equal the hash of the manifest bytes actually written.
  EXPECT_EQ(result->manifest_sha256, tc::sha256_digest(manifest_text));
  const auto manifest = read_json(release / "manifest.json");
  EXPECT_EQ(str(manifest["baseRelease"]), "original-languages-2026-10-09-v1");
  EXPECT_EQ(manifest["schemaVersion"].GetInt(), 1);
  EXPECT_EQ(str(manifest["field"]), "gloss");
  EXPECT_NE(str(manifest["source"]).find("Cherith"), std::string::npos);
  const auto& counts = manifest["counts"];
  EXPECT_EQ(counts["verses"].GetInt64(), corpus->wlc_verses);
  EXPECT_EQ(counts["writtenTokens"].GetInt64(), corpus->tokens);
  // Each verse is counted once, as either matched or unmatched, and each matched token as having
  // either a gloss or a blank gloss.
  EXPECT_EQ(counts["matchedVerses"].GetInt64() + counts["unmatchedVerses"].GetInt64(), counts["verses"].GetInt64());
  EXPECT_EQ(counts["tokensWithGloss"].GetInt64() + counts["tokensWithBlankGloss"].GetInt64(),
            counts["matchedTokens"].GetInt64());
  EXPECT_EQ(counts["unmatchedVerses"].GetInt64(), 2);  // Genesis 8:17 and Daniel 2:4: MACULA has no rows for a ketiv

  // There is one chapter entry for each corpus analysis file, keyed like "GEN.8" with a relative
  // path.
  EXPECT_EQ(manifest["chapters"].MemberCount(), static_cast<rapidjson::SizeType>(corpus->analysis_files));
  EXPECT_EQ(str(manifest["chapters"]["GEN.8"]["path"]), "GEN/8.json");
  // Each listed file's recorded digest is recomputed from disk, so any file changed after the
  // build fails here.
  for (const auto& file : manifest["files"].GetObject()) {
    EXPECT_EQ(tc::sha256_digest(tc::read_source_file(release / str(file.name))), str(file.value)) << str(file.name);
  }
  // These five fixed files sit beside the chapter files; the real-source test relies on the same
  // count of five.
  for (const char* f : {"NOTICE.txt", "SILHA-LICENSE.txt", "MACULA-LICENSE.md", "MACULA-README.md", "coverage.json"}) {
    EXPECT_TRUE(manifest["files"].HasMember(f)) << f;
  }

  const auto gen8 = read_json(release / "GEN" / "8.json");
  // A chapter file pins the exact corpus analysis chapter it glosses by that file's hash.
  EXPECT_EQ(str(gen8["baseAnalysisSha256"]),
            tc::sha256_digest(tc::read_source_file(dir.path() / "corpus" / "original-languages-2026-10-09-v1" / "analysis" / "GEN" / "8.json")));
  // The unmatched verse is still written, with an empty token list, so verse positions stay
  // aligned with the analysis.
  EXPECT_EQ(str(gen8["verses"][0]["status"]), "unmatched");
  EXPECT_EQ(gen8["verses"][0]["tokens"].Size(), 0u);
  const auto gen1 = read_json(release / "GEN" / "1.json");
  const auto& first = gen1["verses"][0];
  EXPECT_EQ(str(first["reference"]), "GEN.1.1");
  EXPECT_EQ(str(first["status"]), "matched");
  const auto& bereshit = first["tokens"][0];
  EXPECT_EQ(str(bereshit["id"]), "01xeN");
  EXPECT_EQ(str(bereshit["sourceWordRef"]), "GEN.1.1!1");
  // Concatenating the part texts must give back the written surface, so splitting a word loses or
  // adds no letters.
  std::string joined;
  for (const auto& p : bereshit["parts"].GetArray()) joined += str(p["text"]);
  EXPECT_EQ(joined, str(bereshit["surface"]));
  EXPECT_EQ(str(bereshit["parts"][0]["gloss"]), "in");
  EXPECT_EQ(str(bereshit["parts"][1]["gloss"]), "beginning");
}

// Over the real sources (skipped where there are none): the three Hebrew releases as the build
// makes them, and their agreement with each other.
TEST(HebrewReleases, RealSources) {
  // Skips when there is no sources folder or no gloss folder, or when the fixture marker file
  // shows that the folder holds fixtures.
  const auto sources = tc::find_sources_dir(tessera::content::testing::project_root());
  if (!sources || !fs::is_directory(*sources / "macula-hebrew-glosses") || fs::exists(*sources / "FIXTURE-SOURCES.md")) {
    GTEST_SKIP() << "no real sources";
  }
  TempDir dir("hebrew-releases-real");
  tc::HebrewReleasesOptions options;
  options.sources_dir = *sources;
  options.tree_dir = dir.path();
  const auto report = tc::build_hebrew_releases(options);
  for (const auto& line : report.lines) std::cout << line << "\n";
  // One pin each for corpus, lexicon and glosses, keyed by kind below.
  ASSERT_EQ(report.pins.size(), 3u);
  std::map<std::string, std::map<std::string, std::int64_t>> inventory;
  for (const auto& pin : report.pins) inventory[pin.kind] = {pin.inventory.begin(), pin.inventory.end()};
  const auto& corpus = inventory["original-languages"];
  const auto& glosses = inventory["hebrew-glosses"];
  // Each lemma key in the corpus yields exactly one lexicon entry, so the two counts must be
  // equal.
  EXPECT_EQ(inventory["hebrew-lexicon"]["entries"], corpus.at("lemmaKeys"));
  EXPECT_EQ(glosses.at("verses"), corpus.at("wlcVerses"));
  EXPECT_EQ(glosses.at("writtenTokens"), corpus.at("tokens"));
  EXPECT_EQ(glosses.at("chapters"), corpus.at("analysisFiles"));

  const fs::path release = dir.path() / "analysis" / "sil-hebrew-glosses-2026-10-28-v1";
  const auto manifest = read_json(release / "manifest.json");
  // Files are the chapter files plus the five fixed files checked in the fixture test.
  EXPECT_EQ(manifest["files"].MemberCount(), manifest["chapters"].MemberCount() + 5);
  // Every matched verse's parts spell its written words; the verses of a chapter follow the analysis.
  const auto gloss = read_json(release / "PSA" / "119.json");
  const auto analysis =
      read_json(dir.path() / "corpus" / "original-languages-2026-10-09-v1" / "analysis" / "PSA" / "119.json");
  // Gloss verses are compared to analysis verses by position, so both must list the same number of
  // verses in the same order.
  ASSERT_EQ(gloss["verses"].Size(), analysis["verses"].Size());
  for (rapidjson::SizeType i = 0; i < gloss["verses"].Size(); ++i) {
    const auto& g = gloss["verses"][i];
    // Unmatched verses carry no tokens and are left out of the spelling check.
    if (str(g["status"]) != "matched") continue;
    const auto& tokens = analysis["verses"][i]["tokens"];
    ASSERT_EQ(g["tokens"].Size(), tokens.Size());
    for (rapidjson::SizeType t = 0; t < tokens.Size(); ++t) {
      EXPECT_EQ(str(g["tokens"][t]["id"]), str(tokens[t]["id"]));
      std::string joined;
      for (const auto& p : g["tokens"][t]["parts"].GetArray()) joined += str(p["text"]);
      EXPECT_EQ(joined, str(tokens[t]["surface"]));
    }
  }
}
