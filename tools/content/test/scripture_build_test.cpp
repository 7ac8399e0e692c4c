// The whole build: the committed fixture tree is exactly what the fixture sources build to, and,
// where the real sources are present, the full build holds what the editions must hold.

#include "build.hpp"
#include "canon.hpp"
#include "file_util.hpp"
#include "test_util.hpp"
#include "sources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
namespace tc = tessera::content;
namespace tt = tessera::content::testing;

namespace {

// Gathers the path of every regular file under root into a sorted set. Each path is relative to
// root and in generic, forward-slash form, so two trees compare as plain sets whatever the
// platform separator or the order of iteration. Directories are not listed, so an empty folder
// never shows up as a difference. A root that is missing or not a directory gives an empty set
// instead of throwing, so a build that wrote nothing still reaches the comparison and fails with a
// readable diff.
std::set<std::string> files_under(const fs::path& root) {
  std::set<std::string> files;
  if (!fs::is_directory(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
  }
  return files;
}

// Builds the fixture sources into a fresh temporary folder. The result must match the committed
// fixture tree file for file and byte for byte, and the written pins must match the committed
// pins. Greek is left at its default here, so the Greek fixture sources take part.
TEST(FixtureTree, BuildReproducesTheCommittedTreeAndPins) {
  tt::TempDir dir("fixture-tree");
  tc::BuildOptions options;
  options.sources = tt::fixture_sources();
  options.tree = dir.path() / "tree";
  options.pins = dir.path() / "pins.json";
  std::ostringstream log;
  tc::run_build(options, log);

  const fs::path committed = tt::project_root() / "content" / "fixtures" / "tree";
  const auto built = files_under(options.tree);
  const auto expected = files_under(committed);
  const char* hint = " (rebuild it with `make content-fixtures` and commit the result)";
  // EXPECT rather than ASSERT, so that when the lists differ the content loop below still reports
  // which shared files differ.
  EXPECT_EQ(built, expected) << "the file lists differ" << hint;
  int differing = 0;
  for (const auto& file : built) {
    // A file only the build produced is already reported by the list comparison. Skipping it
    // avoids reading a committed path that does not exist.
    if (!expected.count(file)) continue;
    if (tc::read_source_file(options.tree / file) != tc::read_source_file(committed / file)) {
      ADD_FAILURE() << file << " differs" << hint;
      // Stops after the fifth differing file, so a change that touches many chapters gives five
      // failures instead of hundreds. With twelve changed files, files six to twelve go
      // unreported.
      if (++differing == 5) break;
    }
  }
  // The pins file is compared whole, so any change in what the build pins also calls for
  // regenerating the fixtures.
  EXPECT_EQ(tc::read_source_file(options.pins),
            tc::read_source_file(tt::project_root() / "content" / "fixtures" / "pins.json"))
      << "content/fixtures/pins.json differs" << hint;
}

// A fault in a source stops the build with a message that names the file (and line).
TEST(BrokenSources, FailWithTheFileAndTheFault) {
  // Each case is one source file, given by its path under the sources folder, its full content,
  // and a fragment that the thrown message must contain. Where a fragment starts with path:line,
  // the line is 1-based in the given content. For example, the first case has its duplicate verse
  // on the second line of content, hence ":2:". The case with the unclosed element requires only
  // the fault text.
  const struct {
    const char* file;
    const char* content;
    const char* message;
  } cases[] = {
      {"bsb-usfm/MAT.usfm", "\\c 1\n\\p \\v 1 one \\v 1 again\n", "bsb-usfm/MAT.usfm:2: verse 1 appears twice"},
      {"bsb-usfm/MAT.usfm", "\\c 1\n\\p \\v 1 one\\f + \\fr 1:1 \\ft open\n", "bsb-usfm/MAT.usfm:2: footnote without"},
      {"bsb-usfm/MAT.usfm", "\\c 29\n\\p \\v 1 one\n", "bsb-usfm/MAT.usfm:2: segment MAT.29.1 names MAT.29.1, which is not in the canon"},
      {"bsb-usfm/MAT.usfm", "\\c 1\n\\p \\v 26 one\n", "bsb-usfm/MAT.usfm:2: segment MAT.1.26 names MAT.1.26, which is not in the canon"},
      {"bsb-usfm/MAT.usfm", "\\c 1\n\\p \\v 1 one \\wj* two\n", "bsb-usfm/MAT.usfm:2: \\wj* without its opening marker"},
      {"ylt-json/Matthew.json", "{\"Matthew\": {\"1\": {\"one\": \"x\"}}}", "ylt-json/Matthew.json: 'one' is not a number"},
      {"nestle1904-xml/01-matthew.xml", "<div><chapter osisId=\"Matt.1\"><p><w osisId=\"Matt.1.1!1\">x</w></p></chapter></div>",
       "nestle1904-xml/01-matthew.xml:1: a word outside any verse"},
      {"nestle1904-xml/01-matthew.xml", "<div><chapter osisId=\"Matt.1\"><p></chapter></div>", "does not close the open element"},
      {"rp2018/ccat/no-variants/MAT.csv", "chapter,verse,text\n1,1\n", "rp2018/ccat/no-variants/MAT.csv:2: expected chapter,verse,text"},
      {"tr-robinson/MT.UTR", "1:1 biblov 976 {N-NSF} | genesewv 1078 {N-GSF}\r\n", "tr-robinson/MT.UTR:1: a reading between vertical bars is not closed"},
      {"tr-robinson/MT.UTR", "1:1 bi8lov\r\n", "tr-robinson/MT.UTR:1: not a beta-code letter"},
      // The doxology rule meets a source that prints Romans 14:24 as well.
      {"bsb-usfm/ROM.usfm", "\\c 14\n\\p \\v 24 a\n\\c 16\n\\p \\v 25 b \\v 26 c \\v 27 d\n",
       "ROM.14.24 is carried by both ROM.14.24 and ROM.16.25"},
      {"bsb-usfm/ROM.usfm", "\\c 16\n\\p \\v 25 b\n", "mapping rule for ROM.16.26: the source has no such verse"},
  };
  // A fresh temporary folder per case keeps each broken file from being seen by the next case's
  // build.
  for (const auto& c : cases) {
    tt::TempDir dir("broken-source");
    // Writes, next to the single broken file, the marker that identifies a fixture source folder;
    // RealBuild uses the same marker to skip such folders.
    tc::write_output_file(dir.path() / "sources" / tc::kFixtureMarker, "test sources\n");
    tc::write_output_file(dir.path() / "sources" / c.file, c.content);
    tc::BuildOptions options;
    options.sources = dir.path() / "sources";
    options.tree = dir.path() / "tree";
    options.pins = dir.path() / "pins.json";
    // Greek is left out so the build does not fail first on the absent Greek folders. The books
    // are limited to Matthew and Romans, the only books the cases touch.
    options.greek = false;
    options.books = std::vector<std::string>{"MAT", "ROM"};
    std::ostringstream log;
    try {
      // Reaching the next line means the build accepted the broken file. Only std::runtime_error
      // is caught, so any other exception type escapes and fails the whole test. The message is
      // searched for the fragment rather than compared whole, so the context around it may change
      // freely.
      tc::run_build(options, log);
      ADD_FAILURE() << c.file << ": no failure for " << c.content;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Checked for every case: a failing build must not leave a pins file behind.
    EXPECT_FALSE(fs::exists(options.pins)) << "no pins after a failed build";
  }
}

// The Greek releases are part of a build unless --no-greek says otherwise: a missing Greek source
// fails it, naming the folder, and leaves no pins.
TEST(GreekSources, MissingOnesFailTheBuildUnlessLeftOut) {
  // A sources folder holding only the marker lacks every Greek source. The first run uses default
  // options, which shows that Greek is on by default. The second run reuses the same options and
  // paths with greek off, so the pins it must write cannot be left over from the first run.
  tt::TempDir dir("greek-missing");
  tc::write_output_file(dir.path() / "sources" / tc::kFixtureMarker, "test sources\n");
  tc::BuildOptions options;
  options.sources = dir.path() / "sources";
  options.tree = dir.path() / "tree";
  options.pins = dir.path() / "pins.json";
  std::ostringstream log;
  try {
    tc::run_build(options, log);
    ADD_FAILURE() << "a build without the Greek sources succeeded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("nestle1904-tf"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("--no-greek"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(options.pins));
  options.greek = false;
  EXPECT_NO_THROW(tc::run_build(options, log));
  EXPECT_TRUE(fs::exists(options.pins));
}

// Manifests claim only what was built: the scope of a build of some books names them, an Old
// Testament inventory compared with no plain text has no difference count, and a word without a
// gloss names no gloss source.
TEST(Manifests, ClaimOnlyWhatWasBuilt) {
  // Builds three books from the fixture sources: one Old Testament book and two New Testament
  // books. The scope checks use rfind at position 0 as a starts-with test, so the count and the
  // first book named must lead the text. 3 John only has to appear somewhere in it.
  tt::TempDir dir("manifest-claims");
  tc::BuildOptions options;
  options.sources = tt::fixture_sources();
  options.tree = dir.path() / "tree";
  options.pins = dir.path() / "pins.json";
  options.books = std::vector<std::string>{"GEN", "JHN", "3JN"};
  std::ostringstream log;
  // ASSERT, because every check below reads files this build writes; the log is printed on failure
  // to show how far the build got.
  ASSERT_NO_THROW(tc::run_build(options, log)) << log.str();

  const auto nt = tt::read_json(options.tree / "corpus" / "bsb-2026-09-05-m2-v1" / "manifest.json");
  EXPECT_EQ(tt::str(nt["scope"]).rfind("2 of the 27 New Testament books: John", 0), 0u) << tt::str(nt["scope"]);
  EXPECT_NE(tt::str(nt["scope"]).find("3 John"), std::string::npos) << tt::str(nt["scope"]);
  const auto ot = tt::read_json(options.tree / "corpus" / "bsb-ot-2026-10-07-v1" / "manifest.json");
  EXPECT_EQ(tt::str(ot["scope"]).rfind("1 of the 39 Old Testament books: Genesis", 0), 0u) << tt::str(ot["scope"]);
  EXPECT_TRUE(ot["inventory"]["normalizedDifferences"].IsNull());

  // Walks the analysis chapter written for 3 John (Greek is on by default here) and skips segments
  // with no tokens member. Each token's gloss and glossSourceId must be both null or both set.
  const auto chapter = tt::read_json(options.tree / "analysis" / "nestle-analysis-1.3-m3-v1" / "3JN" / "1.json");
  int without_gloss = 0;
  for (const auto& segment : chapter["segments"].GetArray()) {
    if (!segment.HasMember("tokens")) continue;
    for (const auto& token : segment["tokens"].GetArray()) {
      EXPECT_EQ(token["gloss"].IsNull(), token["glossSourceId"].IsNull()) << tt::str(token["id"]);
      without_gloss += token["gloss"].IsNull() ? 1 : 0;
    }
  }
  // Without this check, a fixture where every word has a gloss would pass the pairing check above
  // without ever exercising the null case.
  EXPECT_GT(without_gloss, 0) << "the fixture has a word without a gloss";
}

// Resolves a list of categorised notes against the committed fixture tree, and only the first of
// the four entries survives. The second gives an anchor other than the note's own (in the fixture,
// MAT.17.note.2 is anchored at MAT.17.20). The third points at a chapter the fixture tree lacks,
// and the fourth names a release that is not among the pinned ones passed in. The result groups
// the surviving (noteId, body) pairs by release id.
TEST(NoteCategories, BodiesOfListedNotesWithTheirAnchor) {
  tt::TempDir dir("note-categories");
  const fs::path list = dir.path() / "list.json";
  tc::write_output_file(list, R"([
    {"releaseId": "bsb-2026-09-05-m2-v1", "noteId": "MAT.17.note.1", "anchor": "MAT.17.4", "label": "x"},
    {"releaseId": "bsb-2026-09-05-m2-v1", "noteId": "MAT.17.note.2", "anchor": "MAT.17.19", "label": "another anchor"},
    {"releaseId": "bsb-2026-09-05-m2-v1", "noteId": "MAT.5.note.1", "anchor": "MAT.5.1", "label": "no such chapter"},
    {"releaseId": "msb-2026-09-05-m2-v2", "noteId": "MAT.17.4.note.1", "anchor": "MAT.17.4", "label": "not built"}
  ])");
  tc::PinnedRelease bsb;
  bsb.release_id = "bsb-2026-09-05-m2-v1";
  bsb.family = "corpus";
  const auto bodies = tc::note_category_bodies(list, tt::project_root() / "content" / "fixtures" / "tree", {bsb});
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].first, "bsb-2026-09-05-m2-v1");
  EXPECT_EQ(bodies[0].second, (std::vector<std::pair<std::string, std::string>>{{"MAT.17.note.1", "17:4 Or three tents"}}));
  // A JSON object in place of an array must be rejected with std::runtime_error. This time the
  // tree passed in is the empty temporary folder.
  tc::write_output_file(list, "{}");
  EXPECT_THROW(tc::note_category_bodies(list, dir.path(), {bsb}), std::runtime_error);
}

// The real sources, when this machine has them: built once for all the checks below.
class RealBuild : public ::testing::Test {
 protected:
  // Runs once for the suite. It builds only when a sources folder is found that carries no fixture
  // marker and has a bsb-usfm folder; otherwise pins_ stays null and SetUp skips the test. The
  // members are heap-allocated statics because they must outlive this call and be shared with the
  // static check helpers; TearDownTestSuite frees them.
  static void SetUpTestSuite() {
    const auto sources = tc::find_sources_dir(tt::project_root());
    if (!sources || fs::exists(*sources / tc::kFixtureMarker) || !fs::is_directory(*sources / "bsb-usfm")) return;
    // Kept so that the checksum comparison can later read SHA256SUMS from the same folder.
    sources_ = new fs::path(*sources);
    dir_ = new tt::TempDir("real-build");
    tc::BuildOptions options;
    options.sources = *sources_;
    options.tree = dir_->path() / "tree";
    options.pins = dir_->path() / "pins.json";
    options.greek = false;  // the Greek releases have tests of their own
    options.note_categories = tt::project_root() / "ui" / "reader" / "noteCategories.json";
    // A missing reader list becomes an empty path rather than a path to a file that does not
    // exist. The category check in inventories_and_pins runs only when bodies were produced.
    if (!fs::exists(options.note_categories)) options.note_categories.clear();
    std::ostringstream log;
    // The returned pins are held on the heap, while the tree itself stays on disk under dir_ for
    // the checks to read.
    pins_ = new tc::Pins(tc::run_build(options, log));
  }
  // The pins are freed before the folder. The pointers are reset so that a repeated run of the
  // suite that finds no sources sees null and skips, instead of using freed memory.
  static void TearDownTestSuite() {
    delete pins_;
    delete dir_;
    delete sources_;
    pins_ = nullptr;
    dir_ = nullptr;
    sources_ = nullptr;
  }
  // Without a real build, each test is skipped rather than failed, so machines without the sources
  // still pass.
  void SetUp() override {
    if (!pins_) GTEST_SKIP() << "no source folder here (TESSERA_SOURCES)";
  }

  static fs::path corpus(const std::string& release) { return dir_->path() / "tree" / "corpus" / release; }
  static rapidjson::Document chapter(const std::string& release, const std::string& file) {
    return tt::read_json(corpus(release) / file);
  }
  // Looks up a release's verified gaps in the returned pins by id. A missing release gives a
  // one-element sentinel list, so a comparison against an expected empty list fails visibly
  // instead of passing.
  static std::vector<std::string> gaps(const std::string& release) {
    for (const auto& r : pins_->releases) {
      if (r.release_id == release) return r.verified_gaps;
    }
    return {"(release missing)"};
  }

  // pins_ also serves as the flag that the real build ran; all three pointers are null otherwise.
  static fs::path* sources_;
  static tt::TempDir* dir_;
  static tc::Pins* pins_;

  // Static helpers, called in turn from the single test below; an ASSERT inside one of them
  // returns only from that helper.
  static void every_release_has_every_chapter();
  static void absent_verses_are_the_editions_own();
  static void spot_checks();
  static void inventories_and_pins();
  static void manifests_record_inputs_and_say_what_the_source_is();
  static void english_septuagint_from_brenton();
};

fs::path* RealBuild::sources_ = nullptr;
tt::TempDir* RealBuild::dir_ = nullptr;
tc::Pins* RealBuild::pins_ = nullptr;

// For each listed release, the testament flag decides which canon books apply. A book is skipped
// when old_testament() equals new_testament. So a New Testament release skips an Old Testament
// book (true == true), and an Old Testament release skips a New Testament book (false == false).
void RealBuild::every_release_has_every_chapter() {
  const struct {
    const char* release;
    bool new_testament;
  } releases[] = {{"bsb-2026-09-05-m2-v1", true},  {"bsb-ot-2026-10-07-v1", false}, {"msb-ot-2026-10-07-v1", false},
                  {"ylt-2026-09-05-m2-v1", true},  {"ylt-ot-2026-10-07-v1", false}, {"n1904-2026-09-05-m2-v1", true},
                  {"rp2018-2026-09-05-m2-v1", true}, {"tr-boyd-2026-09-05-m2-v1", true}};
  for (const auto& r : releases) {
    int chapters = 0;
    for (const auto& book : tc::Canon::get().books()) {
      if (book.old_testament() == r.new_testament) continue;
      for (int c = 1; c <= book.chapters(); ++c) {
        const fs::path file = corpus(r.release) / book.code / (std::to_string(c) + ".json");
        // Every chapter of every applicable book must have its own file, named by the chapter
        // number and placed under the book code.
        ASSERT_TRUE(fs::exists(file)) << file;
        ++chapters;
      }
    }
    EXPECT_EQ(chapters, r.new_testament ? 260 : 929) << r.release;
    // Every other file under the release counts as extra. English releases (ids starting with bsb,
    // msb or ylt, tested by find at position 0) must have exactly two more files than chapters,
    // and the Greek ones exactly one more. A New Testament English release therefore holds 262
    // files in all.
    EXPECT_EQ(static_cast<int>(files_under(corpus(r.release)).size()) - chapters,
              std::string(r.release).find("bsb") == 0 || std::string(r.release).find("msb") == 0 ||
                      std::string(r.release).find("ylt") == 0
                  ? 2
                  : 1)
        << r.release << ": the manifest and (English) the search list";
  }
  // The canon agrees: spot-check coverage counts of the chapters the registry singles out.
  EXPECT_EQ(chapter("bsb-ot-2026-10-07-v1", "PSA/119.json")["coverage"].Size(), 176u);
  // Each of these coverage arrays must hold exactly the number of entries the canon gives its
  // chapter.
  EXPECT_EQ(chapter("n1904-2026-09-05-m2-v1", "3JN/1.json")["coverage"].Size(), 15u);
  EXPECT_EQ(chapter("rp2018-2026-09-05-m2-v1", "REV/22.json")["coverage"].Size(), 21u);
}

// The gap lists are compared as ordered vectors, so a release must report its absent verses in the
// order and number listed. std::erase removes every matching element from the copy.
void RealBuild::absent_verses_are_the_editions_own() {
  const std::vector<std::string> bsb = {"MAT.17.21", "MAT.18.11", "MAT.23.14", "MRK.7.16", "MRK.9.44", "MRK.9.46",
                                        "MRK.11.26", "MRK.15.28", "LUK.17.36", "LUK.23.17", "JHN.5.4", "ACT.8.37",
                                        "ACT.15.34", "ACT.24.7",  "ACT.28.29", "ROM.16.24"};
  EXPECT_EQ(gaps("bsb-2026-09-05-m2-v1"), bsb);
  std::vector<std::string> n1904 = bsb;
  std::erase(n1904, "JHN.5.4");  // printed in brackets instead
  EXPECT_EQ(gaps("n1904-2026-09-05-m2-v1"), n1904);
  EXPECT_EQ(gaps("rp2018-2026-09-05-m2-v1"), (std::vector<std::string>{"LUK.17.36", "ACT.8.37", "ACT.15.34", "ACT.24.7"}));
  EXPECT_EQ(gaps("ylt-2026-09-05-m2-v1"), std::vector<std::string>{});
  // Only the second reading of the Textus Receptus file has Luke 17:36.
  EXPECT_EQ(gaps("tr-boyd-2026-09-05-m2-v1"), std::vector<std::string>{"LUK.17.36"});
}

void RealBuild::spot_checks() {
  // BSB Matthew 17:21 is absent with its note and has no verse run.
  const auto mat = chapter("bsb-2026-09-05-m2-v1", "MAT/17.json");
  // Coverage entries are indexed from zero in verse order, so index 20 is verse 21.
  const auto& v21 = mat["coverage"][20];
  EXPECT_STREQ(v21["textState"].GetString(), "absent");
  EXPECT_EQ(v21["publisherNoteIds"].Size(), 1u);
  EXPECT_EQ(v21["placements"].Size(), 0u);
  // No run in any block may carry the verse label 21, since the absent verse has no text to label.
  for (const auto& b : mat["blocks"].GetArray()) {
    for (const auto& r : b["runs"].GetArray()) EXPECT_FALSE(r.HasMember("verse") && std::string(r["verse"].GetString()) == "21");
  }
  // The chapter's first note must carry this id and the 17:4 body; in the fixture, the 17:4 note
  // is MAT.17.note.1 with other wording.
  EXPECT_STREQ(mat["notes"][0]["id"].GetString(), "MAT.17.note.101");
  EXPECT_STREQ(mat["notes"][0]["body"].GetString(), "17:4 Or three tabernacles");

  // BSB Romans 16: the verse run "25" belongs to 16:25 and 14:24.
  bool found = false;
  // The found flag turns a missing "25" run into a failure instead of a silent pass. In anchors,
  // the run's own verse comes first and the relocated verse second.
  const auto rom = chapter("bsb-2026-09-05-m2-v1", "ROM/16.json");
  for (const auto& b : rom["blocks"].GetArray()) {
    for (const auto& r : b["runs"].GetArray()) {
      if (!r.HasMember("verse") || std::string(r["verse"].GetString()) != "25") continue;
      found = true;
      EXPECT_STREQ(r["anchor"].GetString(), "ROM.16.25");
      ASSERT_EQ(r["anchors"].Size(), 2u);
      EXPECT_STREQ(r["anchors"][0].GetString(), "ROM.16.25");
      EXPECT_STREQ(r["anchors"][1].GetString(), "ROM.14.24");
    }
  }
  EXPECT_TRUE(found);

  // N1904 2 Corinthians 13: the verse printed "13" is canonical 13:14.
  found = false;
  // The flag is reset so this search must find its own run. The anchor is the canonical verse,
  // while sourceAnchor keeps the number as printed.
  const auto cor = chapter("n1904-2026-09-05-m2-v1", "2CO/13.json");
  for (const auto& b : cor["blocks"].GetArray()) {
    for (const auto& r : b["runs"].GetArray()) {
      if (!r.HasMember("verse") || std::string(r["verse"].GetString()) != "13") continue;
      found = true;
      EXPECT_STREQ(r["anchor"].GetString(), "2CO.13.14");
      EXPECT_STREQ(r["sourceAnchor"].GetString(), "2CO.13.13");
    }
  }
  EXPECT_TRUE(found);

  // RP2018 John 8 has eleven alternatives; N1904 brackets John 5:4 and Mark 16:9–20.
  const auto j8 = chapter("rp2018-2026-09-05-m2-v1", "JHN/8.json");
  EXPECT_EQ(j8["alternatives"].Size(), 11u);
  // Coverage index 3 is John 5:4, and index 8 is Mark 16:9, the first verse of the bracketed
  // ending.
  EXPECT_STREQ(chapter("n1904-2026-09-05-m2-v1", "JHN/5.json")["coverage"][3]["textState"].GetString(), "bracketed");
  EXPECT_STREQ(chapter("n1904-2026-09-05-m2-v1", "MRK/16.json")["coverage"][8]["textState"].GetString(), "bracketed");
}

// Flattens each release's inventory pairs into a map keyed by release id and then by key.
// operator[] gives 0 for an absent release or key, so the zero expectations below hold both when a
// count is missing and when it is 0.
void RealBuild::inventories_and_pins() {
  std::map<std::string, std::map<std::string, std::int64_t>> inventory;
  for (const auto& r : pins_->releases) {
    for (const auto& [k, v] : r.inventory) inventory[r.release_id][k] = v;
  }
  EXPECT_EQ(inventory["bsb-2026-09-05-m2-v1"]["segments"], 7941);
  EXPECT_EQ(inventory["bsb-2026-09-05-m2-v1"]["notes"], 1312);
  EXPECT_EQ(inventory["bsb-ot-2026-10-07-v1"]["segments"], 23145);
  EXPECT_EQ(inventory["bsb-ot-2026-10-07-v1"]["notes"], 3542);
  EXPECT_EQ(inventory["msb-ot-2026-10-07-v1"]["notes"], 3542);
  EXPECT_EQ(inventory["ylt-2026-09-05-m2-v1"]["notes"], 0);  // YLT has no notes
  EXPECT_EQ(inventory["ylt-ot-2026-10-07-v1"]["notes"], 0);
  EXPECT_EQ(inventory["n1904-2026-09-05-m2-v1"]["segments"], 7942);
  EXPECT_EQ(inventory["n1904-2026-09-05-m2-v1"]["alternatives"], 2);  // the appended shorter ending of Mark
  EXPECT_EQ(inventory["rp2018-2026-09-05-m2-v1"]["segments"], 7953);
  EXPECT_EQ(inventory["rp2018-2026-09-05-m2-v1"]["alternatives"], 15);
  // The cross-Testament connection indexes: 412 New and 286 Old Testament footnote references.
  EXPECT_EQ(inventory["bsb-testament-connections-2026-10-07-v1"]["connections"], 698);
  EXPECT_EQ(inventory["bsb-testament-connections-2026-10-07-v1"]["unresolvedReferences"], 7);
  EXPECT_EQ(inventory["publisher-heading-connections-2026-10-07-v2"]["connections"], 550);

  // Maps each edition id to its installed flag. Comparing whole maps also fails when an edition is
  // added or dropped.
  std::map<std::string, bool> installed;
  for (const auto& e : pins_->editions) installed[e.edition_id] = e.installed;
  EXPECT_EQ(installed, (std::map<std::string, bool>{{"BSB", true}, {"BLB", false}, {"MSB", false}, {"YLT", true},
                                                    {"N1904", true}, {"RP2018", true}, {"TR-BOYD", true}}));
  std::map<std::string, bool> ot;
  for (const auto& e : pins_->ot_editions) ot[e.edition_id] = e.installed;
  EXPECT_EQ(ot, (std::map<std::string, bool>{{"BSB", true}, {"BLB", false}, {"MSB", true}, {"YLT", true}}));
  // The real build must not report itself as built from fixtures.
  EXPECT_FALSE(pins_->from_fixtures);

  // The reader's categorised notes exist in the BSB with the ids and anchors it lists.
  if (!pins_->note_category_bodies.empty()) {
    const auto& [release, bodies] = pins_->note_category_bodies.front();
    EXPECT_EQ(release, "bsb-2026-09-05-m2-v1");
    EXPECT_EQ(bodies.size(), 9u);
    // Turns the (noteId, body) pairs into a map for lookup by id. operator[] gives an empty body
    // for an unknown id, which then fails the comparison.
    std::map<std::string, std::string> by_id(bodies.begin(), bodies.end());
    EXPECT_EQ(by_id["MRK.15.note.117"], "15:27 Or insurrectionists");
  }
}

void RealBuild::manifests_record_inputs_and_say_what_the_source_is() {
  // Every artifact digest agrees with the sources' own checksum list.
  std::map<std::string, std::string> sums;
  std::ifstream list(*sources_ / "SHA256SUMS");
  // "<64 hex digits>  ./<path>", and paths may hold spaces ("ylt-json/1 John.json").
  for (std::string line; std::getline(list, line);) {
    // A line shorter than 67 characters has no path after the 64 digits and two spaces. substr(66)
    // keeps everything to the end, spaces included, and the leading ./ is cut only when present.
    if (line.size() < 67) continue;
    std::string path = line.substr(66);
    if (path.rfind("./", 0) == 0) path = path.substr(2);
    sums[path] = line.substr(0, 64);
  }
  for (const char* release : {"bsb-2026-09-05-m2-v1", "msb-ot-2026-10-07-v1", "ylt-ot-2026-10-07-v1",
                              "n1904-2026-09-05-m2-v1", "rp2018-2026-09-05-m2-v1", "tr-boyd-2026-09-05-m2-v1"}) {
    const auto manifest = tt::read_json(corpus(release) / "manifest.json");
    // A manifest with no artifacts fails even when no checksum list was found.
    ASSERT_GT(manifest["artifacts"].Size(), 0u) << release;
    for (const auto& a : manifest["artifacts"].GetArray()) {
      // An absent or unreadable SHA256SUMS leaves sums empty; then digests are not compared, and
      // only the artifact count is checked.
      if (sums.empty()) break;
      // An artifact whose path is not in the list looks up an empty string, so it fails against
      // its own digest.
      EXPECT_EQ(sums[a["path"].GetString()], a["sha256"].GetString()) << a["path"].GetString();
    }
  }
  const auto tr = tt::read_json(corpus("tr-boyd-2026-09-05-m2-v1") / "manifest.json");
  // Each of the four text fields must contain the first string and must not contain the second
  // phrase.
  for (const char* field : {"name", "description", "editionLabel", "authority"}) {
    const std::string text = tr[field].GetString();
    EXPECT_NE(text.find("Robinson"), std::string::npos) << field << ": " << text;
    EXPECT_EQ(text.find("Boyd compilation"), std::string::npos) << field << ": " << text;
  }
  const auto msb = tt::read_json(corpus("msb-ot-2026-10-07-v1") / "manifest.json");
  // The edition label of this Old Testament manifest must mention the other edition's
  // abbreviation.
  EXPECT_NE(std::string(msb["editionLabel"].GetString()).find("BSB"), std::string::npos);
}

// Brenton's books without the two duplicate files (the source has no Nahum), the lost spaces
// restored, and every repair only ever adding a space.
void RealBuild::english_septuagint_from_brenton() {
  // Looks the release up among the pinned releases by id. ASSERT, because pin is dereferenced
  // right after.
  const fs::path release = corpus("lxx2012-2026-10-09-v2");
  const auto pin = std::find_if(pins_->releases.begin(), pins_->releases.end(),
                                [](const tc::PinnedRelease& r) { return r.release_id == "lxx2012-2026-10-09-v2"; });
  ASSERT_NE(pin, pins_->releases.end());
  // map::at throws std::out_of_range for a missing inventory key, which the test framework reports
  // as a failure of this test.
  const std::map<std::string, std::int64_t> inventory(pin->inventory.begin(), pin->inventory.end());
  EXPECT_EQ(inventory.at("books"), 51);
  EXPECT_EQ(inventory.at("chapters"), 1113);
  EXPECT_EQ(inventory.at("verses"), 28642);

  const auto genesis = tt::read_json(release / "books" / "GEN.json");
  // Indices are zero-based: chapters[0] verses[0] is the book's first verse, and chapters[21] is
  // Psalm 22.
  EXPECT_EQ(tt::str(genesis["chapters"][0]["verses"][0]["text"]), "In the beginning God made the heaven and the earth.");
  const auto psalms = tt::read_json(release / "books" / "PSA.json");
  EXPECT_EQ(psalms["chapters"].Size(), 151u);
  EXPECT_NE(tt::str(psalms["chapters"][21]["verses"][0]["text"]).find("The Lord tends me as a shepherd"), std::string::npos);

  const auto provenance = tt::read_json(release / "provenance.json");
  const auto& repairs = provenance["spaceRepairs"]["list"];
  // More than 5000 repairs must be recorded.
  EXPECT_GT(repairs.Size(), 5000u);
  // squeezed drops every space, so a repair that changes nothing but spaces maps both sides to the
  // same string: "Inthe beginning" and "In the beginning" both become "Inthebeginning". Any
  // changed letter or punctuation mark makes them differ, and the ASSERT stops at the first such
  // repair, naming its ref.
  auto squeezed = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
  };
  for (const auto& repair : repairs.GetArray()) {
    ASSERT_EQ(squeezed(tt::str(repair["to"])), squeezed(tt::str(repair["from"]))) << tt::str(repair["ref"]);
  }
  const auto search = tt::read_json(release / "search.json");
  // Scans every verse of the search list for the run-together pattern, which must not be left
  // unrepaired.
  for (const auto& verse : search["verses"].GetArray()) {
    const std::string text = tt::str(verse["text"]);
    EXPECT_EQ(text.find("Inthe "), std::string::npos) << text;
  }
}

// One test, so that ctest (one process per test) builds the real tree once.
TEST_F(RealBuild, FullBuildHoldsTheEditions) {
  {
    // Each helper runs in its own scope under a trace that names it, so a failure report says
    // which helper it came from. An ASSERT failure ends only that helper, and the later helpers
    // still run.
    SCOPED_TRACE("every_release_has_every_chapter");
    every_release_has_every_chapter();
  }
  {
    SCOPED_TRACE("absent_verses_are_the_editions_own");
    absent_verses_are_the_editions_own();
  }
  {
    SCOPED_TRACE("spot_checks");
    spot_checks();
  }
  {
    SCOPED_TRACE("inventories_and_pins");
    inventories_and_pins();
  }
  {
    SCOPED_TRACE("manifests_record_inputs_and_say_what_the_source_is");
    manifests_record_inputs_and_say_what_the_source_is();
  }
  {
    SCOPED_TRACE("english_septuagint_from_brenton");
    english_septuagint_from_brenton();
  }
}

}  // namespace
