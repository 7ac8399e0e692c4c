// The connection indexes on small USFM books typed for these tests: which references are kept,
// where each record is anchored, and that ids stay the same from one build to the next.

#include "build.hpp"
#include "connections/connections_index.hpp"
#include "test_util.hpp"
#include "usfm_import.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tc = tessera::content;
namespace tt = tessera::content::testing;

namespace {

// Genesis: a footnote citing the New Testament, one citing the Old (not kept), a note with two
// references (one of each Testament), a heading line with several references; Hebrews: a
// footnote citing a span, one citing a non-canonical book, a heading with no verse after it.
constexpr const char* kGenesis = R"(\id GEN
\c 1
\s1 The Creation
\r (\ref John 1:1–5|JHN 1:1-5\ref*; \ref Psalm 33:6|PSA 33:6\ref*; \ref Hebrews 11:1–3|HEB 11:1-3\ref*)
\p \v 1 In the beginning.
\p \v 2 The earth.\f + \fr 1:2 \ft Cited in \ref 2 Corinthians 4:6|ref="2CO 4:6"\ref*\f*
\v 3 Light.\f + \fr 1:3 \ft See \ref Psalm 104:2|ref="PSA 104:2"\ref*\f* More light.\f + \fr 1:3 \ft Cited in \ref Matthew 19:4|ref="MAT 19:4"\ref* and \ref Isaiah 45:7|ref="ISA 45:7"\ref*; also \ref Mark 10:6|ref="MRK 10:6"\ref*\f*
)";

constexpr const char* kHebrews = R"(\id HEB
\c 1
\p \v 1 Long ago.\f + \fr 1:1 \ft Cited in \ref Psalm 2:7–9|ref="PSA 2:7-9"\ref* and \ref 1 Enoch 1:9|ref="1:9"\ref* and \ref Psalm 2:99|ref="PSA 2:99"\ref*\f*
\v 2 In these last days.\f + \fr 1:2 \ft See \ref 1 Chronicles 15:29–16:3|ref="1CH 15:29-16:3"\ref*\f*
\s1 Closing
\r (\ref Genesis 1:1|GEN 1:1\ref*)
)";

struct Books {
  std::vector<tc::BookText> ot, nt;
  Books() {
    ot.push_back(tc::import_usfm_book("GEN", kGenesis, "bsb-usfm/GEN.usfm"));
    nt.push_back(tc::import_usfm_book("HEB", kHebrews, "bsb-usfm/HEB.usfm"));
  }
  std::vector<tc::ChapterSource> sources() const {
    return {{"bsb-ot-2026-10-07-v1", "BSB", &ot}, {"bsb-2026-09-05-m2-v1", "BSB", &nt}};
  }
};

std::string describe(const tc::ConnectionRecord& r) {
  return r.source.start + ">" + r.target.start + (r.target.end == r.target.start ? "" : "-" + r.target.end) + " " +
         r.note_id + " " + r.path;
}

TEST(ConnectionIndex, FootnotesKeepOnlyReferencesIntoTheOtherTestament) {
  const Books books;
  const tc::ConnectionIndex index = tc::footnote_connections(books.sources());
  std::vector<std::string> got;
  for (const auto& r : index.records) got.push_back(describe(r));
  // Psalm 104:2 and Isaiah 45:7 (same Testament) are dropped; the note on Genesis 1:3 citing
  // Matthew and Mark gives one record per reference; spans and chapter-crossing spans are kept.
  const std::vector<std::string> expected = {
      "GEN.1.2>2CO.4.6 GEN.1.2.note.1 original/content/1/content/1",
      "GEN.1.3>MAT.19.4 GEN.1.3.note.2 original/content/1/content/1",
      "GEN.1.3>MRK.10.6 GEN.1.3.note.2 original/content/1/content/5",
      "HEB.1.1>PSA.2.7-PSA.2.9 HEB.1.note.1 original/content/1/content/1",
      "HEB.1.2>1CH.15.29-1CH.16.3 HEB.1.note.2 original/content/1/content/1",
  };
  EXPECT_EQ(got, expected);

  const tc::ConnectionRecord& first = index.records[0];
  EXPECT_EQ(first.kind, "publisher-cross-reference");
  EXPECT_EQ(first.source_release, "bsb-ot-2026-10-07-v1");
  EXPECT_EQ(first.publisher_note, "1:2 Cited in 2 Corinthians 4:6");
  EXPECT_EQ(first.loc, "2CO 4:6");
  EXPECT_EQ(first.printed, std::vector<std::string>{"2 Corinthians 4:6"});
  EXPECT_EQ(first.id.size(), 24u);
  EXPECT_EQ(first.id.find_first_not_of("0123456789abcdef"), std::string::npos);

  // "1:9" of 1 Enoch names no canonical book; Psalm 2:99 no verse that exists.
  ASSERT_EQ(index.unresolved.size(), 2u);
  EXPECT_EQ(index.unresolved[0].loc, "1:9");
  EXPECT_EQ(index.unresolved[1].loc, "PSA 2:99");
}

TEST(ConnectionIndex, HeadingLinesGiveOneRecordPerCitedPassageAtTheOpeningVerse) {
  const Books books;
  const tc::ConnectionIndex index = tc::heading_connections(books.sources());
  ASSERT_EQ(index.records.size(), 2u);  // Psalm 33:6 is in the same Testament
  for (const auto& r : index.records) {
    EXPECT_EQ(r.kind, "publisher-heading-reference");
    EXPECT_EQ(r.source.start, "GEN.1.1");  // the first verse after the heading
    EXPECT_EQ(r.publisher_note, "(John 1:1–5; Psalm 33:6; Hebrews 11:1–3)");
    EXPECT_EQ(r.note_id, "heading:bsb-usfm/GEN.usfm:4");
  }
  EXPECT_EQ(describe(index.records[0]), "GEN.1.1>JHN.1.1-JHN.1.5 heading:bsb-usfm/GEN.usfm:4 blocks/1/runs/1");
  EXPECT_EQ(index.records[0].printed, std::vector<std::string>{"John 1:1–5"});
  EXPECT_EQ(describe(index.records[1]), "GEN.1.1>HEB.11.1-HEB.11.3 heading:bsb-usfm/GEN.usfm:4 blocks/1/runs/5");
  EXPECT_NE(index.records[0].id, index.records[1].id);
  // Hebrews' closing heading has no verse after it.
  ASSERT_EQ(index.excluded.size(), 1u);
  EXPECT_EQ(index.excluded[0].reference, "GEN 1:1");
}

TEST(ConnectionIndex, ReferenceTargets) {
  struct Case {
    const char* target;
    const char* start;  // "" = not resolved
    const char* end;
  };
  const Case cases[] = {
      {"2CO 4:6", "2CO.4.6", "2CO.4.6"},
      {"HEB 11:1-3", "HEB.11.1", "HEB.11.3"},
      {"1CH 15:29-16:3", "1CH.15.29", "1CH.16.3"},
      {"JUD 3-16", "JUD.1.3", "JUD.1.16"},   // a one-chapter book counts verses
      {"PSA 23", "PSA.23.1", "PSA.23.6"},    // a whole chapter
      {"1:9", "", ""},                       // no book
      {"ENO 1:9", "", ""},                   // not a canonical book
      {"PSA 2:13", "", ""},                  // past the chapter's end
      {"HEB 11:3-1", "", ""},                // reversed
  };
  for (const Case& c : cases) {
    tc::VerseRange range;
    const bool ok = tc::parse_reference_target(c.target, range);
    EXPECT_EQ(ok, *c.start != '\0') << c.target;
    if (ok) {
      EXPECT_EQ(range.start, c.start) << c.target;
      EXPECT_EQ(range.end, c.end) << c.target;
    }
  }
}

TEST(ConnectionIndex, FixtureBuildWritesStableIdsAndPinsTheCounts) {
  auto build = [](const tt::TempDir& dir) {
    tc::BuildOptions options;
    options.sources = tt::fixture_sources();
    options.tree = dir.path() / "tree";
    options.pins = dir.path() / "pins.json";
    options.greek = false;
    std::ostringstream log;
    tc::run_build(options, log);
    return tt::read_json(options.tree / "connections" / tc::kBsbConnectionsReleaseId / "index.json");
  };
  const tt::TempDir one("connections-one"), two("connections-two");
  const auto a = build(one);
  const auto b = build(two);
  ASSERT_TRUE(a["connections"].IsArray());
  ASSERT_GT(a["connections"].Size(), 0u);
  ASSERT_EQ(a["connections"].Size(), b["connections"].Size());
  for (rapidjson::SizeType i = 0; i < a["connections"].Size(); ++i) {
    EXPECT_EQ(tt::str(a["connections"][i]["id"]), tt::str(b["connections"][i]["id"]));
  }
  // The record's note is the one the chapter file carries, with the same printed text.
  const auto& record = a["connections"][0];
  const std::string release = tt::str(record["sourceRelease"]);
  const std::string anchor = tt::str(record["sourceRanges"][0]["start"]);
  const std::string book = anchor.substr(0, anchor.find('.'));
  const std::string chapter = anchor.substr(book.size() + 1, anchor.rfind('.') - book.size() - 1);
  const auto file = tt::read_json(one.path() / "tree" / "corpus" / release / book / (chapter + ".json"));
  bool found = false;
  for (const auto& note : file["notes"].GetArray()) {
    if (tt::str(note["id"]) == tt::str(record["noteId"])) {
      found = true;
      EXPECT_EQ(tt::str(note["body"]), tt::str(record["publisherNote"]));
    }
  }
  EXPECT_TRUE(found) << tt::str(record["noteId"]);

  const auto pins = tt::read_json(one.path() / "pins.json");
  const auto& pinned = pins["releases"][tc::kBsbConnectionsReleaseId];
  EXPECT_EQ(tt::str(pinned["family"]), "connections");
  EXPECT_EQ(pinned["inventory"]["connections"].GetInt64(), static_cast<int64_t>(a["connections"].Size()));
  EXPECT_TRUE(pins["releases"].HasMember(tc::kHeadingConnectionsReleaseId));
}

}  // namespace
