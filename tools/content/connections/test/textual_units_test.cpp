// Textual units from the BSB's footnotes: which footnotes the rule keeps, how far a unit reaches,
// and what the fixture build writes.

#include "build.hpp"
#include "connections/textual_units.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace tc = tessera::content;
namespace tt = tessera::content::testing;

namespace {

// One classifier case: a footnote body, whether it should be kept, and the words expected in
// matched, in order.
struct FootnoteCase {
  const char* body;
  bool kept;
  std::vector<std::string> matched;
};

TEST(TextualFootnotes, TheRuleKeepsNotesNamingGreekTextsOrManuscripts) {
  // Matched words follow their order in the body, not in the sigla list, so "NA, BYZ, and TR"
  // yields NA, BYZ, TR; a word found twice is listed once.
  const std::vector<FootnoteCase> cases = {
      {"Or from evil; BYZ and TR include For Yours is the kingdom", true, {"BYZ", "TR"}},
      {"NA, BYZ, and TR the heavens were opened to Him", true, {"NA", "BYZ", "TR"}},
      {"SBL, WH, and NE seek first His kingdom", true, {"SBL", "WH", "NE"}},
      {"HF and PT Jesus also", true, {"HF", "PT"}},
      {"Tischendorf and some early manuscripts do not include verse 44", true, {"Tischendorf", "manuscripts"}},
      {"Several manuscripts do not include When evening comes", true, {"manuscripts"}},
      {"Many texts move adultery to verse 22.", true, {"texts"}},
      {"Some copies read the weavers", true, {"copies"}},
      {"Or three tents", false, {}},
      {"Greek Gehenna; also in verse 30", false, {}},
      // Sigla only as whole upper-case words.
      {"The TRumpet sounded; NEar the gate; a natural manuscript", false, {}},
      {"Literally In saying new; TRUE to the Greek", false, {}},
  };
  for (const auto& c : cases) {
    const tc::FootnoteVerdict verdict = tc::classify_textual_footnote(c.body);
    // The body is streamed into each failure message so the failing case can be identified.
    EXPECT_EQ(verdict.kept, c.kept) << c.body;
    EXPECT_EQ(verdict.matched, c.matched) << c.body;
  }
}

TEST(TextualFootnotes, TheVerseReferenceIsStrippedAndQuotedVersesFound) {
  // The leading "6:13 " reference and its space are stripped.
  EXPECT_EQ(tc::footnote_text("6:13 Or from evil"), "Or from evil");
  // The en dash in a verse span is part of the reference too.
  EXPECT_EQ(tc::footnote_text("5:3–4 Some manuscripts include"), "Some manuscripts include");
  // A body without a leading reference comes back unchanged.
  EXPECT_EQ(tc::footnote_text("No reference here"), "No reference here");

  rapidjson::Document note;
  // Only the fv marker's content counts; the "17:20 " under fr is a reference, not a quoted verse.
  note.Parse(R"({"type":"note","content":[{"marker":"fr","content":["17:20 "]},{"marker":"ft","content":["Some copies include "]},
    {"marker":"fqa","content":[{"marker":"fv","content":["21"]},"And the lanterns"]}]})");
  EXPECT_EQ(tc::quoted_verse_numbers(note), std::vector<int>{21});
}

TEST(TextualUnits, TheFixtureBuildWritesUnitsAndTheirProvenance) {
  // The whole build runs into a temporary tree with the Greek step off, and its log goes to a
  // string.
  tt::TempDir dir("textual-units");
  tc::BuildOptions options;
  options.sources = tt::fixture_sources();
  options.tree = dir.path() / "tree";
  options.pins = dir.path() / "pins.json";
  options.greek = false;
  std::ostringstream log;
  tc::run_build(options, log);

  const auto units = tt::read_json(options.tree / "editorial" / "variants.json");
  ASSERT_EQ(units["schemaVersion"].GetInt(), 1);
  // Pointers into units, valid while that document lives, index the units by id.
  std::map<std::string, const rapidjson::Value*> by_id;
  for (const auto& unit : units["units"].GetArray()) by_id[tt::str(unit["id"])] = &unit;

  // "Some copies include 21 …" at Matthew 17:20 reaches the quoted verse 21, which the BSB omits.
  ASSERT_TRUE(by_id.count("bsb-note-MAT.17.20"));
  const auto& matthew = *by_id["bsb-note-MAT.17.20"];
  EXPECT_EQ(tt::str(matthew["ranges"][0]["start"]), "MAT.17.20");
  // The note at 17:20 quotes verse 21, within reach, so the unit's range ends at 17:21.
  EXPECT_EQ(tt::str(matthew["ranges"][0]["end"]), "MAT.17.21");
  EXPECT_EQ(tt::str(matthew["status"]), "publisher-note");
  EXPECT_FALSE(matthew.HasMember("presentation"));
  std::map<std::string, std::string> states;
  for (const auto& reading : matthew["readings"].GetArray()) states[tt::str(reading["editionId"])] = tt::str(reading["state"]);
  // One reading per edition the build configures, installed or not.
  EXPECT_EQ(states.size(), 7u);
  // BSB's coverage over 17:20-21 holds more than one text state, since it omits 17:21, so its
  // reading is mixed.
  EXPECT_EQ(states["BSB"], "mixed");
  // BLB and MSB have no chapter files in the fixture tree, so they get no spans.
  EXPECT_EQ(states["BLB"], "not-installed");
  EXPECT_EQ(states["MSB"], "not-installed");
  const std::string observation = tt::str(matthew["significance"]["sourceObservation"]);
  // The observation quotes the footnote with its passage written as Matthew 17:20–21.
  EXPECT_NE(observation.find("The BSB footnote at Matthew 17:20–21 reads: “Some copies include"), std::string::npos) << observation;
  // The second paragraph names the verse BSB omits, from its coverage.
  EXPECT_NE(observation.find("BSB omits Matthew 17:21"), std::string::npos) << observation;
  EXPECT_EQ(tt::str(matthew["significance"]["interpretation"]), "");
  // The note id is the footnote's own id, second in chapter 17.
  EXPECT_EQ(tt::str(matthew["publisherNotes"][0]["noteId"]), "MAT.17.note.2");

  // Every span is its segment's whole text.
  for (const auto& reading : matthew["readings"].GetArray()) {
    for (const auto& span : reading["spans"].GetArray()) {
      // Spans always start at 0 and end at the segment text's UTF-16 length, so a non-empty
      // segment ends above 0.
      EXPECT_EQ(span["start"].GetInt(), 0);
      EXPECT_GT(span["end"].GetInt(), 0);
    }
  }

  // A translation note ("Or three tents") and Old Testament notes are left out.
  EXPECT_FALSE(by_id.count("bsb-note-MAT.17.4"));
  const auto provenance = tt::read_json(options.tree / "editorial" / "variants-provenance.json");
  // Provenance lists exactly one kept entry per unit written.
  EXPECT_EQ(provenance["kept"].Size(), units["units"].Size());
  bool tents_left = false;
  for (const auto& left : provenance["left"].GetArray()) tents_left = tents_left || tt::str(left["noteId"]) == "MAT.17.note.1";
  EXPECT_TRUE(tents_left);
  // No left entry is a Genesis note, because Old Testament books are skipped, not listed as left.
  for (const auto& left : provenance["left"].GetArray()) EXPECT_NE(tt::str(left["anchor"]).rfind("GEN.", 0), 0u);

  const auto pins = tt::read_json(options.pins);
  // The build records the textual units release in the pins file under its release id.
  const auto& pin = pins["releases"][tc::kTextualUnitsRelease];
  EXPECT_EQ(tt::str(pin["kind"]), "textual-units");
  // The pinned inventory count of units must equal the units actually written.
  EXPECT_EQ(pin["inventory"]["units"].GetInt(), static_cast<int>(units["units"].Size()));
  EXPECT_EQ(tt::str(pin["descriptor"]["file"]), tc::kTextualUnitsFile);
}

}  // namespace
