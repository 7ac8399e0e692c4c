// The citation parser on references as the works print them.
#include "library/citations.hpp"
#include "library/source_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera::content::library {
namespace {

// Holds one found citation as plain strings so the cases below can be compared field by field.
// start and end are verse keys such as "EXO.6.20".
struct Expected {
  std::string text;
  std::string start;  // "" when the reference has no verse in the canon
  std::string end;
};

// Runs find_citations over text and flattens each Citation. A citation whose ref is empty, such as
// "Ps 151:1", gives "" for both ends. book is taken by value, so any book find_citations records
// stays inside this call, and the caller's string is unchanged.
std::vector<Expected> read(const std::string& text, std::string book = "") {
  std::vector<Expected> out;
  for (const Citation& c : find_citations(text, book)) {
    out.push_back({c.text, c.ref ? c.ref->start.str() : "", c.ref ? c.ref->end.str() : ""});
  }
  return out;
}

// Citations are expected in order of appearance. A bare "11" after "Rev. 1:8" takes both book and
// chapter (REV.1.11), while "21:6" takes only the book. "2:27-36" ends in the same chapter, and
// "3:1-4:2" crosses into chapter 4. Roman "II Kings" and the multi-word "Song of Solomon" resolve
// like the short forms. A clock time "3:30" and the heading "Verse 16." give nothing.
TEST(LibraryCitations, ReadsTheWrittenForms) {
  struct Case {
    const char* text;
    std::vector<Expected> expected;
  } cases[] = {
      // Easton
      {"The eldest son of Amram and Jochebed, a daughter of Levi (Ex. 6:20).", {{"Ex. 6:20", "EXO.6.20", "EXO.6.20"}}},
      {"These letters occur in the text of Rev. 1:8, 11; 21:6; 22:13, and",
       {{"Rev. 1:8", "REV.1.8", "REV.1.8"}, {"11", "REV.1.11", "REV.1.11"}, {"21:6", "REV.21.6", "REV.21.6"},
        {"22:13", "REV.22.13", "REV.22.13"}}},
      {"He was of the tribe of Levi (1 Sam. 2:27-36).", {{"1 Sam. 2:27-36", "1SA.2.27", "1SA.2.36"}}},
      {"(Comp. Heb. 12:2; Isa. 41:4; 44:6.)",
       {{"Heb. 12:2", "HEB.12.2", "HEB.12.2"}, {"Isa. 41:4", "ISA.41.4", "ISA.41.4"}, {"44:6", "ISA.44.6", "ISA.44.6"}}},
      // SWORD short forms (Barnes, Clarke)
      {"compare Mt 27:56 with Mk 15:40,41 .",
       {{"Mt 27:56", "MAT.27.56", "MAT.27.56"}, {"Mk 15:40", "MRK.15.40", "MRK.15.40"}, {"41", "MRK.15.41", "MRK.15.41"}}},
      {"(Ex 6:16-20; 1Ch 6:1-3)", {{"Ex 6:16-20", "EXO.6.16", "EXO.6.20"}, {"1Ch 6:1-3", "1CH.6.1", "1CH.6.3"}}},
      {"Gen 3:1-4:2 is one story", {{"Gen 3:1-4:2", "GEN.3.1", "GEN.4.2"}}},
      {"Song of Solomon 2:1 and II Kings 2:3", {{"Song of Solomon 2:1", "SNG.2.1", "SNG.2.1"}, {"II Kings 2:3", "2KI.2.3", "2KI.2.3"}}},
      // Beyond the canon: kept, without anchors
      {"Ps 151:1", {{"Ps 151:1", "", ""}}},
      // Not references
      {"at 3:30 in the afternoon", {}},
      {"Verse 16. For God so loved", {}},
  };
  // Each message carries the input text so a failure names its case. The size ASSERT ends the test
  // before the loop could index past the shorter vector.
  for (const Case& c : cases) {
    const auto found = read(c.text);
    ASSERT_EQ(found.size(), c.expected.size()) << c.text;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].text, c.expected[i].text) << c.text;
      EXPECT_EQ(found[i].start, c.expected[i].start) << c.text;
      EXPECT_EQ(found[i].end, c.expected[i].end) << c.text;
    }
  }
}

// find_citations writes the last book it resolved back into book. Passing that string into the
// next call lets a paragraph that opens with a bare "2:1" resolve to Esther. "2:1,4" gives 2:1
// then 2:4, and "7:7" keeps the book.
TEST(LibraryCitations, ABareReferenceContinuesTheLastBook) {
  std::string book;
  find_citations("One of the seven eunuchs in Ahasuerus's court (Esther 1:10; 2:21).", book);
  EXPECT_EQ(book, "EST");
  const auto later = read("He is named again (2:1,4; 7:7).", book);
  ASSERT_EQ(later.size(), 3u);
  EXPECT_EQ(later[0].start, "EST.2.1");
  EXPECT_EQ(later[1].start, "EST.2.4");
  EXPECT_EQ(later[2].start, "EST.7.7");
}

// Offsets count UTF-16 code units. The Hebrew word counts 6, then the space 1, the character
// outside the Basic Multilingual Plane 2, and the next space 1. So "Gen 1:1" starts at 10, and its
// 7 units end at 17, one past its last unit.
TEST(LibraryCitations, OffsetsCountUtf16Units) {
  std::string book;
  const auto found = find_citations("בראשית \U0001D11E Gen 1:1", book);
  ASSERT_EQ(found.size(), 1u);
  // six Hebrew letters, a space, a surrogate pair, a space
  EXPECT_EQ(found[0].start, 10);
  EXPECT_EQ(found[0].end, 17);
}

// annotate_runs joins the runs into text with the tags dropped. A link keeps its data-ref as
// source_ref, but the verse range comes from the shown text: data-ref names only "Exodus 6:16",
// yet the citation ends at EXO.6.20 from "Ex 6:16-20". start is an offset into p.text, so substr
// recovers the shown reference.
TEST(LibraryCitations, LinksTakeTheirRangeFromTheShownText) {
  std::string book;
  const auto blocks = html_blocks(
      "<p>Probably eldest son of Amram (<a class=\"ref\" data-ref=\"Exodus 6:20\">Ex 6:20</a>), and (<a class=\"ref\" "
      "data-ref=\"Exodus 6:16\">Ex 6:16-20</a>; <a class=\"ref\" data-ref=\"1 Chronicles 6:1\">1Ch 6:1-3</a>).</p>\n\u0000");
  ASSERT_EQ(blocks.size(), 1u);
  const SourceParagraph p = annotate_runs(blocks[0].runs, book);
  EXPECT_EQ(p.text, "Probably eldest son of Amram (Ex 6:20), and (Ex 6:16-20; 1Ch 6:1-3).");
  ASSERT_EQ(p.citations.size(), 3u);
  EXPECT_EQ(p.citations[1].source_ref, "Exodus 6:16");
  EXPECT_EQ(p.citations[1].ref->end.str(), "EXO.6.20");
  EXPECT_EQ(p.text.substr(static_cast<size_t>(p.citations[2].start), 9), "1Ch 6:1-3");
}

// annotate_text closes the space left before "." or ")" and after "(", and counts each closing.
// The four here are "loved .", "( Jn", "27 )" and "sinner .". The spaces inside ". . ." stay.
// "Verse 16." is not a citation, so only 19:26 and the continued 27 are found.
TEST(LibraryCitations, RepairsTheSpaceLeftBeforePunctuation) {
  std::string book;
  int repairs = 0;
  const SourceParagraph p =
      annotate_text("Verse 16. For God so loved . This ( Jn 19:26,27 ), he loves the sinner . . . and so", book, &repairs);
  EXPECT_EQ(p.text, "Verse 16. For God so loved. This (Jn 19:26,27), he loves the sinner. . . and so");
  EXPECT_EQ(repairs, 4);
  ASSERT_EQ(p.citations.size(), 2u);
  EXPECT_EQ(p.citations[0].text, "Jn 19:26");
}

}  // namespace
}  // namespace tessera::content::library
