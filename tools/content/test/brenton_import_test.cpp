// The English Septuagint release: the space repair on small texts, and the importer on a few
// invented books in the source's format (a duplicate file, Septuagint Psalm numbering, a long
// chapter with a gap in its numbers, a lost space, a name that must stay whole).

#include "brenton_import.hpp"
#include "file_util.hpp"
#include "space_repair.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tc = tessera::content;
namespace tt = tessera::content::testing;

namespace {

// Reference text: the words and pairs another edition writes with spaces.
constexpr const char* kReference =
    "In the beginning the keeper of the gate is the one. My daughter is here and my daughter sings. "
    "They are the lamps; they are the bells; we are the keepers. In the morning in the evening. Those who wait, who sing. "
    "His son sang a song. There with them. There with us. The sin a man does. Her watchmen stood in the streets.";

// One repair case. It holds the input passage, the text expected back and how many repairs the
// result must list. It also holds whether the first listed repair is doubtful, which is ignored
// when no repair is expected.
struct RepairCase {
  const char* name;
  const char* text;
  const char* expected;
  int repairs;
  bool doubtful;  // the first repair is doubtful
};

// The reference counts decide these cases. "In the" occurs three times and "are the" three times,
// since a semicolon breaks pairs only between clauses. "My daughter" occurs twice. Measured
// against kConfidentPairs of 3, the first two are confident cuts and the third is doubtful.
TEST(SpaceRepair, RestoresLostSpacesAndKeepsWords) {
  tc::WordCounts reference;
  reference.add_text(kReference);
  // The edition itself: "Sina" is a name (capitalised inside sentences, never lower case);
  // "Pharao" an own word used often; "sonsang" has a cut ("sons|ang"? no: "son|sang") with one pair.
  tc::WordCounts edition;
  // Sina follows a word capitalised twice and never appears in lower case, so it counts as a name.
  // Pharao occurs three times, which reaches kOwnWordFloor. Therewith occurs three times against
  // one spaced "there with", below half of three, so it stays whole although the reference writes
  // "There with" twice.
  const char* own[] = {"and he came to Sina the mount", "from Sina they went", "Pharao spoke. Pharao went. Pharao sat.",
                       "Inthe beginning", "they arethe lamps", "his son sang",
                       // A joined form used three times, its pair with a space only once: an own word.
                       "therewith the gate", "therewith the bells", "therewith the lamps", "there with me"};
  for (const char* text : own) edition.add_text(text);
  // The repairer keeps references to both counts, so both must outlive it; here they live to the
  // end of the test.
  const tc::SpaceRepairer repairer(reference, edition);

  // Two of these cases need explaining. In "gate.Her", rule 5 acts on a full stop only before a
  // lower-case letter, so nothing changes. "æ" is read as a letter, so "Mardochæus" stays one
  // token with no listed cut, and only "arethe" is repaired.
  const RepairCase cases[] = {
      {"capital kept on the first word", "Inthe beginning", "In the beginning", 1, false},
      {"inside a verse", "they arethe lamps", "they are the lamps", 1, false},
      {"a pair seen twice is doubtful", "hear mydaughter", "hear my daughter", 1, true},
      {"a name stays whole though it cuts into sin|a", "to Sina the mount", "to Sina the mount", 0, false},
      {"an own frequent word stays whole", "Pharao spoke", "Pharao spoke", 0, false},
      {"a known word is never cut", "the keeper is here", "the keeper is here", 0, false},
      {"comma before a word", "the gate,who waits", "the gate, who waits", 1, false},
      {"full stop before a lower-case word", "Nun.her watchmen", "Nun. her watchmen", 1, false},
      {"full stop before a capital stays", "gate.Her watchmen", "gate.Her watchmen", 0, false},
      {"letters outside ASCII are letters", "Mardochæus arethe", "Mardochæus are the", 1, false},
      {"a frequent joined form the edition rarely spaces stays whole", "therewith he sang", "therewith he sang", 0, false},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // repair is const; the mutable decided_ map declared in the header lets one repairer serve
    // every case.
    const tc::RepairedText out = repairer.repair(c.text);
    EXPECT_EQ(out.text, c.expected);
    // ASSERT rather than EXPECT, so a wrong count ends the test before repairs[0] is read below.
    ASSERT_EQ(out.repairs.size(), static_cast<size_t>(c.repairs));
    if (c.repairs > 0) {
      EXPECT_EQ(out.repairs[0].doubtful, c.doubtful);
    }
  }
}

TEST(SpaceRepair, AWordWithACutButNoEvidenceIsLeftAndCountedDoubtful) {
  tc::WordCounts reference;
  reference.add_text("the keeper sang a song");
  tc::WordCounts edition;
  // The only cut, keeper|song, joins two reference words, but neither text writes that pair with a
  // space. The token is therefore left as it is, and because the edition uses it only once it is
  // listed in doubtful_left.
  edition.add_text("keepersong");
  const tc::SpaceRepairer repairer(reference, edition);
  const tc::RepairedText out = repairer.repair("keepersong");
  EXPECT_EQ(out.text, "keepersong");
  EXPECT_TRUE(out.repairs.empty());
  ASSERT_EQ(out.doubtful_left.size(), 1u);
  EXPECT_EQ(out.doubtful_left[0], "keepersong");
}

// A thin wrapper over write_output_file used by the source writer below.
void write(const std::filesystem::path& file, const std::string& text) { tc::write_output_file(file, text); }

// A small sources folder: the reference edition and four Brenton books plus two duplicates.
void write_sources(const std::filesystem::path& root, bool bad_duplicate = false) {
  // The reference edition's Genesis, in its own nested layout, supplies words and pairs written
  // with spaces.
  write(root / "ylt-json" / "Genesis.json",
        R"({"Genesis":{"1":{"1":"In the beginning God made the heaven and the earth.","2":"And the earth was waste."}}})");
  // Two chapters with three verses in all. Verse 1:1 carries the lost space "Inthe"; verse 1:2 has
  // Sina capitalised inside a sentence and never in lower case, so it stays whole.
  write(root / "brenton-json" / "genesis.json",
        R"({"chapters":{"1":{"1":"Inthe beginning God made the heaven and the earth.","2":"In the beginning was Sina."},"2":{"1":"And the earth was waste."}}})");
  std::string psalms = R"({"chapters":{)";
  // 151 chapters of one verse each. Chapter 22 gets its own text so the test can find it at
  // chapter index 21, which shows the source's chapter numbers are kept.
  for (int c = 1; c <= 151; ++c) {
    psalms += "\"" + std::to_string(c) + "\":{\"1\":\"" + (c == 22 ? "The Lord tends me as a shepherd." : "Psalm " + std::to_string(c)) + "\"}";
    // A comma goes between chapter entries; after chapter 151 the chapter map and the root object
    // are closed.
    psalms += c < 151 ? "," : "}}";
  }
  write(root / "brenton-json" / "psalms.json", psalms);
  // Normally this matches chapter 151 of psalms.json and is dropped. With bad_duplicate its text
  // differs and the import must throw.
  write(root / "brenton-json" / "psalm151.json",
        bad_duplicate ? R"({"chapters":{"1":{"1":"Another text"}}})" : R"({"chapters":{"1":{"1":"Psalm 151"}}})");
  // Daniel has chapters 1 and 3 only, so chapter 3 sits at chapter index 1 in the book file.
  std::string daniel = R"({"chapters":{"1":{"1":"In the beginning"},"3":{)";
  for (int v = 1; v <= 97; ++v) {
    // Verses 67 to 70 are skipped, leaving 97 − 4 = 93 verses in chapter 3.
    if (v >= 67 && v <= 70) continue;
    daniel += "\"" + std::to_string(v) + "\":\"the earth " + std::to_string(v) + "\"" + (v < 97 ? "," : "}}}");
  }
  write(root / "brenton-json" / "daniel.json", daniel);
  // Verse 2 is an empty string, which gives the "source-empty" state. Writing the same bytes to
  // additions-esther.json makes it the second dropped duplicate.
  const std::string esther = R"({"chapters":{"1":{"1":"[In the second year","2":""}}})";
  write(root / "brenton-json" / "esther.json", esther);
  write(root / "brenton-json" / "additions-esther.json", esther);
}

TEST(EnglishSeptuagintImport, WritesTheReleaseFromTheSourceBooks) {
  tt::TempDir dir("brenton");
  write_sources(dir.path() / "sources");
  tc::EnglishSeptuagintOptions options{dir.path() / "sources", dir.path() / "tree", /*fixtures=*/true};
  const tc::EnglishSeptuagintReport report = tc::build_english_septuagint(options);
  ASSERT_TRUE(report.built);
  const auto release = dir.path() / "tree" / "corpus" / std::string(tc::kEnglishSeptuagintReleaseId);

  const auto manifest = tt::read_json(release / "manifest.json");
  EXPECT_EQ(tt::str(manifest["editionId"]), "LXX2012");
  EXPECT_EQ(tt::str(manifest["name"]), "Brenton · English Septuagint (1844)");
  // The duplicates are dropped: four books, in manifest order.
  const auto& books = manifest["books"];
  // Six book files minus two duplicates leave four books.
  ASSERT_EQ(books.Size(), 4u);
  const char* codes[] = {"GEN", "EST", "PSA", "DAN"};
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(tt::str(books[i]["code"]), codes[i]);
  // Genesis has 3 verses, Esther 2, Psalms 151 (one per chapter) and Daniel 1 + 93, giving 250.
  // That is also the search index size checked below.
  EXPECT_EQ(manifest["verseCount"].GetInt(), 3 + 2 + 151 + 1 + 93);
  EXPECT_EQ(tt::str(books[3]["greekBook"]), "daniel-theodotion");
  EXPECT_EQ(books[2]["chapters"].Size(), 151u);

  // chapter_index and verse_index are zero-based positions in the book file's arrays; verse is the
  // stored verse number.
  struct VerseCase {
    const char* book;
    unsigned chapter_index;
    unsigned verse_index;
    int verse;
    const char* text;
    const char* state;
  };
  // Daniel's chapter index 1 is chapter 3. Verse 71 sits at index 66 because verses 1–66 fill
  // indices 0–65 and 67–70 are absent; verse 97 likewise sits at 97 − 4 − 1 = 92.
  const VerseCase cases[] = {
      {"GEN", 0, 0, 1, "In the beginning God made the heaven and the earth.", "present"},
      {"GEN", 0, 1, 2, "In the beginning was Sina.", "present"},
      {"PSA", 21, 0, 1, "The Lord tends me as a shepherd.", "present"},
      {"PSA", 150, 0, 1, "Psalm 151", "present"},
      {"DAN", 1, 66, 71, "the earth 71", "present"},  // Daniel 3 skips 67–70
      {"DAN", 1, 92, 97, "the earth 97", "present"},
      {"EST", 0, 1, 2, "", "source-empty"},
  };
  for (const VerseCase& c : cases) {
    SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.verse));
    const auto book = tt::read_json(release / "books" / (std::string(c.book) + ".json"));
    const auto& verse = book["chapters"][c.chapter_index]["verses"][c.verse_index];
    EXPECT_EQ(verse["verse"].GetInt(), c.verse);
    EXPECT_EQ(verse["endVerse"].GetInt(), c.verse);
    EXPECT_EQ(tt::str(verse["text"]), c.text);
    EXPECT_EQ(tt::str(verse["textState"]), c.state);
    // An empty verse has no parts; every other verse here has exactly one.
    EXPECT_EQ(verse["parts"].Size(), std::string(c.text).empty() ? 0u : 1u);
  }

  const auto provenance = tt::read_json(release / "provenance.json");
  // The two drops are psalm151.json and additions-esther.json.
  EXPECT_EQ(provenance["dropped"].Size(), 2u);
  const auto& list = provenance["spaceRepairs"]["list"];
  // Only Genesis 1:1 is repaired across all books; Sina in 1:2 is left whole.
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(tt::str(list[0]["ref"]), "GEN 1:1");
  EXPECT_EQ(tt::str(list[0]["from"]), "Inthe");
  EXPECT_EQ(tt::str(list[0]["to"]), "In the");

  const auto search = tt::read_json(release / "search.json");
  // One search entry per verse, matching the verseCount of 250.
  EXPECT_EQ(search["verses"].Size(), 250u);
  EXPECT_EQ(tt::str(search["verses"][0]["text"]), "In the beginning God made the heaven and the earth.");
}

TEST(EnglishSeptuagintImport, RefusesADuplicateThatDiffersAndSkipsWithoutSources) {
  tt::TempDir dir("brenton-bad");
  write_sources(dir.path() / "sources", /*bad_duplicate=*/true);
  tc::EnglishSeptuagintOptions options{dir.path() / "sources", dir.path() / "tree", true};
  // The differing duplicate must raise a runtime_error whose message names the file; reaching FAIL
  // means the build returned instead.
  try {
    tc::build_english_septuagint(options);
    FAIL() << "a differing duplicate was dropped";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("psalm151.json"), std::string::npos) << e.what();
  }
  // A sources folder that does not exist makes the build report built == false rather than throw.
  tc::EnglishSeptuagintOptions none{dir.path() / "nowhere", dir.path() / "tree", true};
  EXPECT_FALSE(tc::build_english_septuagint(none).built);
}

}  // namespace
