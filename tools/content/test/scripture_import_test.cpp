// The edition importers on the fixture sources: one table per input format of what the built
// chapters must hold (blocks, segments, coverage, notes), read back from the written files.

#include "build.hpp"
#include "tr_import.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tc = tessera::content;
namespace tt = tessera::content::testing;

namespace {

// One row of an expectation table: the release id, the chapter file under that release, the kind
// of element to look up, the key that finds it, and the compact text that describe must produce
// for it. For blocks the key is a zero-based index written in decimal; for the other kinds it is
// an anchor, id or verse label, compared as a string.
struct Expect {
  const char* release;
  const char* file;
  const char* what;  // block <index>, coverage <anchor>, segment <id>, verse <label>, note <id>
  const char* key;
  const char* expected;
};

// Builds the fixture tree once for all tables.
class FixtureBuild : public ::testing::Test {
 protected:
  // Builds the fixture sources once for the whole suite, with Greek left out, into a fresh
  // temporary folder. Every test reads the chapters written there, so the tables check files on
  // disk rather than results held in memory.
  static void SetUpTestSuite() {
    dir_ = new tt::TempDir("fixture-import");
    tc::BuildOptions options;
    options.sources = tt::fixture_sources();
    options.tree = dir_->path() / "tree";
    options.pins = dir_->path() / "pins.json";
    options.greek = false;
    std::ostringstream log;
    tc::run_build(options, log);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static rapidjson::Document chapter(const char* release, const char* file) {
    return tt::read_json(dir_->path() / "tree" / "corpus" / release / file);
  }

  // Joins a JSON array of strings with sep placed only between elements. ["ROM.16.25","ROM.14.24"]
  // gives "ROM.16.25,ROM.14.24", and an empty array gives "".
  static std::string join(const rapidjson::Value& list, const char* sep = ",") {
    std::string out;
    for (const auto& v : list.GetArray()) out += (out.empty() ? "" : sep) + std::string(v.GetString());
    return out;
  }

  // The compact description the tables compare against.
  static std::string describe(const Expect& e) {
    // Reads the chapter anew for each row, so every row stands on its own.
    const auto doc = chapter(e.release, e.file);
    const std::string what = e.what;
    const std::string key = e.key;
    // A block becomes "marker role src|nosrc kinds", with one letter per run. The tests are
    // ordered, so a run with a verse member is v even if it also has a note or a null anchor.
    // Otherwise a note is n, a layout separator s, a null anchor h, and anything else t. A
    // paragraph of verse, text, verse, text, note, text therefore reads "p scripture src vtvtnt".
    // std::stoi throws on a key that is not a number, and an empty sourceId counts as nosrc.
    if (what == "block") {
      const auto& b = doc["blocks"][static_cast<rapidjson::SizeType>(std::stoi(key))];
      std::string kinds;
      for (const auto& r : b["runs"].GetArray()) {
        if (r.HasMember("verse")) kinds += 'v';
        else if (r.HasMember("noteId")) kinds += 'n';
        else if (r.HasMember("layoutSeparator")) kinds += 's';
        else if (r["anchor"].IsNull()) kinds += 'h';
        else kinds += 't';
      }
      return std::string(b["marker"].GetString()) + " " + b["role"].GetString() + " " +
             (b["sourceId"].GetStringLength() ? "src" : "nosrc") + " " + kinds;
    }
    // A coverage entry becomes its text state, the count of its publisher notes, and its
    // placements as segmentId:mappingType, comma-separated. An absent verse with one note and no
    // placements reads "absent notes=1 []".
    if (what == "coverage") {
      for (const auto& c : doc["coverage"].GetArray()) {
        if (key != c["anchor"].GetString()) continue;
        std::string placements;
        if (c.HasMember("placements")) {
          for (const auto& p : c["placements"].GetArray()) {
            placements += (placements.empty() ? "" : ",") + std::string(p["segmentId"].GetString()) + ":" +
                          p["mappingType"].GetString();
          }
        }
        return std::string(c["textState"].GetString()) + " notes=" + std::to_string(c["publisherNoteIds"].Size()) +
               " [" + placements + "]";
      }
    }
    // A segment becomes its joined anchors followed by its mapping type, e.g. "3JN.1.14,3JN.1.15
    // join".
    if (what == "segment") {
      for (const auto& s : doc["segments"].GetArray()) {
        if (key == s["id"].GetString()) return join(s["anchors"]) + " " + s["mappingType"].GetString();
      }
    }
    // The first run, in any block, with that verse label wins. A run with no anchors list is
    // described by its anchor alone. Otherwise the anchor, the bracketed anchors and the source
    // anchor follow, so "2CO.13.14 [2CO.13.14] 2CO.13.13" reads as canonical verse 14 printed as
    // 13.
    if (what == "verse") {
      for (const auto& b : doc["blocks"].GetArray()) {
        for (const auto& r : b["runs"].GetArray()) {
          if (!r.HasMember("verse") || key != r["verse"].GetString()) continue;
          if (!r.HasMember("anchors")) return r["anchor"].GetString();
          return std::string(r["anchor"].GetString()) + " [" + join(r["anchors"]) + "] " + r["sourceAnchor"].GetString();
        }
      }
    }
    // A note becomes "anchor | body".
    if (what == "note") {
      for (const auto& n : doc["notes"].GetArray()) {
        if (key == n["id"].GetString()) return std::string(n["anchor"].GetString()) + " | " + n["body"].GetString();
      }
    }
    // Reached by an unknown kind, or by a key that matched nothing in its loop; the row then fails
    // showing this text.
    return "(not found)";
  }

  // EXPECT rather than ASSERT, so every row is checked and reported, and the trace names the row
  // that failed.
  static void check(const std::vector<Expect>& table) {
    for (const auto& e : table) {
      SCOPED_TRACE(std::string(e.release) + "/" + e.file + " " + e.what + " " + e.key);
      EXPECT_EQ(describe(e), e.expected);
    }
  }

  static tt::TempDir* dir_;
};

tt::TempDir* FixtureBuild::dir_ = nullptr;

// USFM (bsb-usfm): headings and parallel lines, words of Jesus, footnotes with their verse
// numbers, an absent verse, the relocated doxology, both joins, poetry with line breaks, a Psalm
// title carrying verse 1, an acrostic letter given as a character reference.
TEST_F(FixtureBuild, UsfmBsb) {
  // Block indices count every block of the chapter in order, headings included, so one extra block
  // from the importer shifts every later index in these rows.
  check({
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "block", "0", "s1 publisher-heading src h"},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "block", "1", "r publisher-heading src hhhhh"},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "block", "3", "p scripture src vtvtnt"},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "block", "4", "q1 scripture src vt"},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "coverage", "MAT.17.20", "present notes=1 [MAT.17.20:exact]"},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "coverage", "MAT.17.21", "absent notes=1 []"},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "note", "MAT.17.note.1", "MAT.17.4 | 17:4 Or three tents"},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "note", "MAT.17.note.2", "MAT.17.20 | 17:20 Some copies include 21 And the lanterns were lit at dusk; see Mark 9:29."},
    {"bsb-2026-09-05-m2-v1", "MAT/17.json", "verse", "22", "MAT.17.22 [MAT.17.22] MAT.17.22"},
    {"bsb-2026-09-05-m2-v1", "ROM/16.json", "verse", "25", "ROM.16.25 [ROM.16.25,ROM.14.24] ROM.16.25"},
    {"bsb-2026-09-05-m2-v1", "ROM/16.json", "segment", "ROM.16.25", "ROM.16.25,ROM.14.24 relocated"},
    {"bsb-2026-09-05-m2-v1", "ROM/16.json", "coverage", "ROM.16.24", "absent notes=1 []"},
    {"bsb-2026-09-05-m2-v1", "ROM/16.json", "coverage", "ROM.16.25", "present notes=0 [ROM.16.25:exact]"},
    {"bsb-2026-09-05-m2-v1", "ROM/14.json", "coverage", "ROM.14.24", "relocated notes=0 [ROM.16.25:relocated]"},
    {"bsb-2026-09-05-m2-v1", "ROM/14.json", "coverage", "ROM.14.26", "relocated notes=0 [ROM.16.27:relocated]"},
    {"bsb-2026-09-05-m2-v1", "3JN/1.json", "coverage", "3JN.1.15", "present notes=0 [3JN.1.14:join]"},
    {"bsb-2026-09-05-m2-v1", "3JN/1.json", "segment", "3JN.1.14", "3JN.1.14,3JN.1.15 join"},
    {"bsb-2026-09-05-m2-v1", "3JN/1.json", "block", "14", "p scripture src t"},
    {"bsb-2026-09-05-m2-v1", "REV/12.json", "coverage", "REV.12.18", "present notes=0 [REV.12.17:join]"},
    {"bsb-2026-09-05-m2-v1", "REV/12.json", "block", "17", "p scripture src tn"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "0", "ms publisher-heading src h"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "1", "d publisher-heading src h"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "4", "d scripture-title src vt"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "5", "b scripture src "},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "6", "q1 scripture src st"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "8", "q1 scripture src svt"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "10", "qr scripture src st"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "block", "12", "qa publisher-heading src h"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "verse", "2", "PSA.3.2"},
    {"bsb-ot-2026-10-07-v1", "PSA/3.json", "coverage", "PSA.3.1", "present notes=0 []"},
    {"bsb-ot-2026-10-07-v1", "GEN/1.json", "note", "GEN.1.3.note.1", "GEN.1.3 | 1:3 Cited in 2 Corinthians 4:6"},
    {"bsb-ot-2026-10-07-v1", "GEN/1.json", "note", "GEN.1.27.note.1", "GEN.1.27 | 1:27 Cited in Matthew 19:4"},
    {"bsb-ot-2026-10-07-v1", "GEN/1.json", "block", "2", "p scripture src vtvt"},
  });
  const auto mat = chapter("bsb-2026-09-05-m2-v1", "MAT/17.json");
  // Block 4 is the q1 block with runs verse and text. Run 1, the text, must carry wj as its first
  // mark.
  EXPECT_EQ(std::string(mat["blocks"][4]["runs"][1]["marks"][0].GetString()), "wj");
  // segments[11] is the twelfth segment in order. Its text must keep the non-ASCII letter exactly
  // as written.
  EXPECT_EQ(std::string(mat["segments"][11]["text"].GetString()), "The cartographer wrote the name Amōs on the map.");
  const auto psa = chapter("bsb-ot-2026-10-07-v1", "PSA/3.json");
  // Block 6 has runs separator and text, so run 0 is the separator, whose text is a single space.
  EXPECT_EQ(std::string(psa["blocks"][6]["runs"][0]["text"].GetString()), " ");
  // Block 12 is the acrostic heading. Its first run holds the character itself, not the reference
  // that spelled it in the source.
  EXPECT_EQ(std::string(psa["blocks"][12]["runs"][0]["text"].GetString()), "א");
  // Segment 0 holds the Psalm title and verse 1 as one text, since the title block carries verse
  // 1.
  EXPECT_EQ(std::string(psa["segments"][0]["text"].GetString()),
            "A fixture song for the harbour choir. O keeper, how many are the lamps! How many are the ropes!");
  const auto gen = chapter("bsb-ot-2026-10-07-v1", "GEN/1.json");
  // The caller's offset in the verse text, in UTF-16 units: after "…lamps,”".
  EXPECT_EQ(gen["notes"][0]["textOffset"].GetInt(), 46);
  // The reference keeps the source's form, a book code with chapter:verse, while the note body
  // spells out the book name.
  EXPECT_EQ(std::string(gen["notes"][0]["originalReferences"][0].GetString()), "2CO 4:6");
  // The MSB Old Testament is the same text under its own release id.
  const auto msb = chapter("msb-ot-2026-10-07-v1", "GEN/1.json");
  // The release id and the segment count must both agree with the other Old Testament release.
  EXPECT_EQ(std::string(msb["releaseId"].GetString()), "msb-ot-2026-10-07-v1");
  EXPECT_EQ(msb["segments"].Size(), gen["segments"].Size());
}

// JSON verse lists (ylt-json): one `verse` block per verse, no layout, no notes.
TEST_F(FixtureBuild, JsonYlt) {
  check({
    {"ylt-2026-09-05-m2-v1", "MAT/17.json", "block", "0", "verse scripture nosrc vt"},
    {"ylt-2026-09-05-m2-v1", "MAT/17.json", "coverage", "MAT.17.21", "present notes=0 [MAT.17.21:exact]"},
    {"ylt-2026-09-05-m2-v1", "REV/12.json", "coverage", "REV.12.18", "relocated notes=0 [REV.13.1:join]"},
    {"ylt-2026-09-05-m2-v1", "REV/13.json", "segment", "REV.13.1", "REV.13.1,REV.12.18 join"},
    {"ylt-2026-09-05-m2-v1", "REV/13.json", "verse", "1", "REV.13.1 [REV.13.1,REV.12.18] REV.13.1"},
    {"ylt-2026-09-05-m2-v1", "3JN/1.json", "coverage", "3JN.1.15", "present notes=0 [3JN.1.14:join]"},
    {"ylt-2026-09-05-m2-v1", "ROM/14.json", "coverage", "ROM.14.25", "relocated notes=0 [ROM.16.26:relocated]"},
    {"ylt-ot-2026-10-07-v1", "PSA/3.json", "block", "0", "verse scripture nosrc vt"},
    {"ylt-ot-2026-10-07-v1", "PSA/3.json", "verse", "1", "PSA.3.1"},
  });
  // No notes at all, and the fourth segment keeps the source's backtick and apostrophe quote marks
  // unchanged.
  const auto mat = chapter("ylt-2026-09-05-m2-v1", "MAT/17.json");
  EXPECT_EQ(mat["notes"].Size(), 0u);
  EXPECT_EQ(std::string(mat["segments"][3]["text"].GetString()),
            "And the ferryman said, `Let us build three sheds;' and they waited.");
}

// Nestle XML (nestle1904-xml): paragraphs, quoted poetry lines, brackets, the join and the
// renumbered verse of 2 Corinthians 13, the appended shorter ending of Mark.
TEST_F(FixtureBuild, XmlNestle) {
  // The 2 Corinthians 13 rows separate a join from a renumbering: printed verse 12 also carries
  // 13:13, and printed 13 is canonical 13:14 with mapping type renumbered. Mark 16:9 to 16:20 are
  // bracketed but still placed exactly, and the blocks of the shorter ending have the
  // publisher-alternative role.
  check({
    {"n1904-2026-09-05-m2-v1", "2CO/13.json", "verse", "13", "2CO.13.14 [2CO.13.14] 2CO.13.13"},
    {"n1904-2026-09-05-m2-v1", "2CO/13.json", "verse", "12", "2CO.13.12 [2CO.13.12,2CO.13.13] 2CO.13.12"},
    {"n1904-2026-09-05-m2-v1", "2CO/13.json", "coverage", "2CO.13.13", "present notes=0 [2CO.13.12:join]"},
    {"n1904-2026-09-05-m2-v1", "2CO/13.json", "coverage", "2CO.13.14", "present notes=0 [2CO.13.13:renumbered]"},
    {"n1904-2026-09-05-m2-v1", "MRK/16.json", "coverage", "MRK.16.8", "present notes=0 [MRK.16.8:exact]"},
    {"n1904-2026-09-05-m2-v1", "MRK/16.json", "coverage", "MRK.16.9", "bracketed notes=0 [MRK.16.9:exact]"},
    {"n1904-2026-09-05-m2-v1", "MRK/16.json", "coverage", "MRK.16.20", "bracketed notes=0 [MRK.16.20:exact]"},
    {"n1904-2026-09-05-m2-v1", "MRK/16.json", "block", "2", "s1 publisher-alternative src h"},
    {"n1904-2026-09-05-m2-v1", "MRK/16.json", "block", "3", "p publisher-alternative src h"},
    {"n1904-2026-09-05-m2-v1", "ROM/14.json", "block", "0", "p scripture src vtvtvtvtvtvtvtvtvtvtvt"},
    {"n1904-2026-09-05-m2-v1", "ROM/14.json", "block", "1", "q1 scripture src t"},
    {"n1904-2026-09-05-m2-v1", "ROM/14.json", "block", "2", "q1 scripture src t"},
    {"n1904-2026-09-05-m2-v1", "ROM/14.json", "block", "3", "m scripture src vtvtvtvtvtvtvtvtvtvtvtvt"},
    {"n1904-2026-09-05-m2-v1", "ROM/16.json", "coverage", "ROM.16.24", "absent notes=0 []"},
    {"n1904-2026-09-05-m2-v1", "ROM/14.json", "coverage", "ROM.14.24", "relocated notes=0 [ROM.16.25:relocated]"},
    {"n1904-2026-09-05-m2-v1", "3JN/1.json", "coverage", "3JN.1.15", "present notes=0 [3JN.1.15:exact]"},
  });
  const auto mrk = chapter("n1904-2026-09-05-m2-v1", "MRK/16.json");
  // Run 0 of block 2, the alternative heading, carries the heading word in capitals exactly as
  // printed.
  EXPECT_EQ(std::string(mrk["blocks"][2]["runs"][0]["text"].GetString()), "ΑΛΛΩΣ");
  EXPECT_EQ(mrk["segments"].Size(), 20u);  // the shorter ending is no segment
  // Segment index 8 is Mark 16:9, the first bracketed verse.
  const std::string nine = mrk["segments"][8]["text"].GetString();
  EXPECT_EQ(nine.find('['), std::string::npos);  // brackets stay out of the segment text
  const auto john = chapter("n1904-2026-09-05-m2-v1", "3JN/1.json");
  // Parentheses, unlike the brackets, stay in the segment text.
  EXPECT_EQ(std::string(john["segments"][6]["text"].GetString()), "οἱ (ἁλιεῖς) ᾄδουσιν.");
}

// Verse CSV with ¶ marks (rp2018): paragraphs, a paragraph opening inside a verse, the
// alternatives of John 7:53–8:11 and Acts 24:6–8.
TEST_F(FixtureBuild, CsvRp2018) {
  // Here the doxology stands at 14:24, so Romans 16:25 is the relocated verse and segment
  // ROM.14.24 carries both anchors, the reverse of the USFM case.
  check({
    {"rp2018-2026-09-05-m2-v1", "ROM/16.json", "coverage", "ROM.16.25", "relocated notes=0 [ROM.14.24:relocated]"},
    {"rp2018-2026-09-05-m2-v1", "ROM/14.json", "segment", "ROM.14.24", "ROM.14.24,ROM.16.25 relocated"},
    {"rp2018-2026-09-05-m2-v1", "ACT/24.json", "coverage", "ACT.24.7", "absent notes=0 []"},
    {"rp2018-2026-09-05-m2-v1", "REV/12.json", "coverage", "REV.12.18", "relocated notes=0 [REV.13.1:join]"},
    {"rp2018-2026-09-05-m2-v1", "JHN/8.json", "block", "0", "m scripture src vtvtvtvtvtvtvtvtvtvtvt"},
    {"rp2018-2026-09-05-m2-v1", "JHN/8.json", "block", "1", "p scripture src vtvtvtvtvtvtvtvtvtvt"},
    {"rp2018-2026-09-05-m2-v1", "JHN/7.json", "block", "0", "p scripture src vtvtvtvtvtvtvtvtvtvtvtvtvt"},
  });
  const auto j8 = chapter("rp2018-2026-09-05-m2-v1", "JHN/8.json");
  // ASSERT, so that Size is never called on a member that is missing.
  ASSERT_TRUE(j8.HasMember("alternatives"));
  EXPECT_EQ(j8["alternatives"].Size(), 11u);
  // The first alternative's label names the whole passage, while its sourceRef points at chapter
  // 8's first verse.
  EXPECT_EQ(std::string(j8["alternatives"][0]["label"].GetString()), "Byzantine alternative: John 7:53–8:11");
  EXPECT_EQ(std::string(j8["alternatives"][0]["sourceRef"].GetString()), "JHN.8.1");
  EXPECT_EQ(chapter("rp2018-2026-09-05-m2-v1", "JHN/7.json")["alternatives"].Size(), 1u);
  const auto a24 = chapter("rp2018-2026-09-05-m2-v1", "ACT/24.json");
  EXPECT_EQ(a24["alternatives"].Size(), 3u);
  EXPECT_EQ(std::string(a24["alternatives"][1]["label"].GetString()), "Byzantine alternative: Acts 24:6–8");
  // Romans 14 must have no alternatives member at all, not merely an empty list.
  EXPECT_FALSE(chapter("rp2018-2026-09-05-m2-v1", "ROM/14.json").HasMember("alternatives"));
  // Verse 21 of John 8 opens a paragraph half way: its text runs over two blocks.
  int blocks_with_21 = 0;
  // Counts blocks with at least one text run whose source anchor is JHN.8.21. The break makes a
  // block count once however many such runs it has, so 2 means the verse spans exactly two blocks.
  for (const auto& b : j8["blocks"].GetArray()) {
    for (const auto& r : b["runs"].GetArray()) {
      if (r.HasMember("text") && std::string(r["sourceAnchor"].GetString()) == "JHN.8.21") {
        ++blocks_with_21;
        break;
      }
    }
  }
  EXPECT_EQ(blocks_with_21, 2);
}

// Parsed beta code (tr-robinson): Unicode Greek, the first of two readings printed and the second
// kept in a note, a verse only the second reading has, a subscription as a heading, the
// parenthesised numbers of another edition.
TEST_F(FixtureBuild, BetaCodeTextusReceptus) {
  // Block 3 of Matthew 17 reads verse, text, note, text, so the note for the other reading sits
  // inside the verse. Block 27 of Romans 16 is the subscription, with the heading role. Note
  // bodies give the other reading in lowercase Greek without accents, as converted from beta code.
  check({
    {"tr-boyd-2026-09-05-m2-v1", "MAT/17.json", "coverage", "MAT.17.21", "absent notes=1 []"},
    {"tr-boyd-2026-09-05-m2-v1", "MAT/17.json", "note", "MAT.17.note.1", "MAT.17.4 | 17:4 Other reading in the source: ειδον"},
    {"tr-boyd-2026-09-05-m2-v1", "MAT/17.json", "note", "MAT.17.note.2", "MAT.17.9 | 17:9 The source's other reading omits αμην"},
    {"tr-boyd-2026-09-05-m2-v1", "MAT/17.json", "note", "MAT.17.note.3", "MAT.17.21 | 17:21 The source's other reading adds της λυχνος τη φυλαξ μικρους ησυχαζει"},
    {"tr-boyd-2026-09-05-m2-v1", "MAT/17.json", "block", "3", "verse scripture nosrc vtnt"},
    {"tr-boyd-2026-09-05-m2-v1", "ROM/16.json", "block", "27", "verse publisher-heading nosrc h"},
    {"tr-boyd-2026-09-05-m2-v1", "ROM/16.json", "note", "ROM.16.note.1", "ROM.16.27 | 16:27 The source's other reading omits προς ρωμαιους εγραφη απο κορινθου"},
    {"tr-boyd-2026-09-05-m2-v1", "3JN/1.json", "coverage", "3JN.1.15", "present notes=0 [3JN.1.14:join]"},
    {"tr-boyd-2026-09-05-m2-v1", "REV/12.json", "coverage", "REV.12.18", "relocated notes=0 [REV.13.1:join]"},
    {"tr-boyd-2026-09-05-m2-v1", "2CO/13.json", "coverage", "2CO.13.14", "present notes=0 [2CO.13.14:exact]"},
  });
  const auto rev = chapter("tr-boyd-2026-09-05-m2-v1", "REV/13.json");
  const std::string first = rev["segments"][0]["text"].GetString();
  // The segment must start with these words, using rfind at 0 as a starts-with test, and must
  // contain no opening parenthesis, because the other edition's numbers are dropped from the text.
  EXPECT_EQ(first.rfind("και εσταθην ", 0), 0u) << first;
  EXPECT_EQ(first.find('('), std::string::npos);
}

// Each beta-code word must convert letter for letter to lowercase Greek: c gives χ, q θ, y ψ and x
// ξ, while both v and a word-final s give final sigma ς. The capital A of Abraam comes out
// lowercase. A digit is not a letter, so "ab1" throws std::invalid_argument. Through the build,
// the same kind of fault surfaces as a runtime_error naming the file and line.
TEST(BetaCode, Letters) {
  const struct {
    const char* beta;
    const char* greek;
  } cases[] = {
      {"biblov", "βιβλος"}, {"cristou", "χριστου"}, {"qew", "θεω"}, {"yuch", "ψυχη"},
      {"xenouv", "ξενους"}, {"logos", "λογος"},     {"Abraam", "αβρααμ"},
  };
  for (const auto& c : cases) EXPECT_EQ(tc::beta_to_greek(c.beta), c.greek) << c.beta;
  EXPECT_THROW(tc::beta_to_greek("ab1"), std::invalid_argument);
}

}  // namespace
