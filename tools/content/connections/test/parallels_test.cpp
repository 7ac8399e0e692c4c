// Gospel parallels from the BSB's heading reference lines: which headings become sections, where
// a section ends, how sections group, and how the canon check links passages.

#include "connections/parallels.hpp"
#include "test_util.hpp"
#include "usfm_import.hpp"

#include <gtest/gtest.h>

namespace tc = tessera::content;

namespace {

// Invented text; only the structure matters.
const char* kMatthew = R"(\id MAT
\c 1
\s1 The Lamp Makers
\r (\ref Ruth 4:18–22|RUT 4:18-22\ref*; \ref Luke 3:23–38|LUK 3:23-38\ref*)
\p \v 1 One. \v 2 Two.
\s1 A Heading Without References
\p \v 3 Three.
\s1 The Ferry
\r (\ref Mark 4:35–41|MRK 4:35-41\ref*; \ref Luke 8:22–25|LUK 8:22-25\ref*)
\p \v 4 Four.
\c 2
\p \v 1 Five. \v 2 Six.
\s1 Only the Prophets
\r (\ref Isaiah 40:3|ISA 40:3\ref*)
\p \v 3 Seven.
)";

// Mark's only heading follows verse 34, so its section starts at 4:35; with no later heading it
// runs through the chapter's last verse, 4:41.
const char* kMark = R"(\id MRK
\c 4
\p \v 34 Before.
\s1 The Ferry Again
\r (\ref Matthew 1:4–2:2|MAT 1:4-2:2\ref*; \ref Luke 8:22–25|LUK 8:22-25\ref*)
\p \v 35 One. \v 36 Two. \v 37 Three. \v 38 Four. \v 39 Five. \v 40 Six. \v 41 Seven.
)";

// Luke's heading opens the chapter, and "Another" ends the section at 8:25; having no reference
// line, "Another" becomes neither a section nor a left heading.
const char* kLuke = R"(\id LUK
\c 8
\s1 The Ferry Once More
\r (\ref Matthew 1:4–2:2|MAT 1:4-2:2\ref*; \ref Mark 4:35–41|MRK 4:35-41\ref*)
\p \v 22 One. \v 23 Two. \v 24 Three. \v 25 Four.
\s1 Another
\p \v 26 Five.
)";

// The three books are imported in canonical order under their own codes, each with a path under
// bsb-usfm/.
std::vector<tc::BookText> books() {
  return {tc::import_usfm_book("MAT", kMatthew, "bsb-usfm/MAT.usfm"), tc::import_usfm_book("MRK", kMark, "bsb-usfm/MRK.usfm"),
          tc::import_usfm_book("LUK", kLuke, "bsb-usfm/LUK.usfm")};
}

// Renders a range as "start-end", for example MAT.1.4-MAT.2.2, so each section becomes one
// comparable row string.
std::string text(const tc::VerseRange& range) { return range.start + "-" + range.end; }

TEST(GospelParallels, SectionsRunToTheNextHeadingAndKeepOnlyGospelCitations) {
  const tc::ParallelSections found = tc::gospel_sections(books());
  std::vector<std::string> rows;
  for (const auto& s : found.sections) {
    std::string row = s.title + " | " + text(s.source) + " |";
    for (const auto& t : s.targets) row += " " + text(t);
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      // Ruth is printed but not kept; the section ends before the next heading.
                      "The Lamp Makers | MAT.1.1-MAT.1.2 | LUK.3.23-LUK.3.38",
                      // Across the chapter end, through the verse before "Only the Prophets".
                      "The Ferry | MAT.1.4-MAT.2.2 | MRK.4.35-MRK.4.41 LUK.8.22-LUK.8.25",
                      "The Ferry Again | MRK.4.35-MRK.4.41 | MAT.1.4-MAT.2.2 LUK.8.22-LUK.8.25",
                      "The Ferry Once More | LUK.8.22-LUK.8.25 | MAT.1.4-MAT.2.2 MRK.4.35-MRK.4.41",
                  }));
  // Only the Isaiah-only heading is left; the heading with no reference line is not reported here
  // at all.
  ASSERT_EQ(found.left.size(), 1u);
  EXPECT_EQ(found.left[0].title, "Only the Prophets");
  EXPECT_EQ(found.sections[0].publisher_reference, "(Ruth 4:18–22; Luke 3:23–38)");
  // Ruth is printed in publisher_reference but is not kept as a reference, so only Luke remains.
  ASSERT_EQ(found.sections[0].references.size(), 1u);
  EXPECT_EQ(found.sections[0].references[0].text, "Luke 3:23–38");
  // The path locates the Luke citation among the runs of the printed reference line.
  EXPECT_EQ(found.sections[0].references[0].path, "runs/3");
  EXPECT_EQ(found.sections[0].id.size(), 24u);
}

TEST(GospelParallels, SectionsNamingTheSamePassagesFormOneGroup) {
  const tc::ParallelSections found = tc::gospel_sections(books());
  const auto groups = tc::parallel_groups(found.sections);
  ASSERT_EQ(groups.size(), 2u);
  // The Lamp Makers' passages (MAT.1.1-MAT.1.2 and LUK.3.23-LUK.3.38) are shared by no other
  // section, so that section forms a group alone.
  EXPECT_EQ(groups[0], (std::vector<std::size_t>{0}));
  // Sorted, the passage lists of sections 1, 2 and 3 all equal MAT.1.4-MAT.2.2, MRK.4.35-MRK.4.41,
  // LUK.8.22-LUK.8.25, so they form one group in section order.
  EXPECT_EQ(groups[1], (std::vector<std::size_t>{1, 2, 3}));
}

TEST(GospelParallels, TheCanonsLinkPassagesThroughSectionsOverlappingEach) {
  tc::EusebianTables tables;
  tables.sections = {{"MAT", 1, 2, {"MAT.1.1", "MAT.1.3"}}, {"MAT", 2, 1, {"MAT.1.4", "MAT.2.5"}},
                     {"MRK", 7, 2, {"MRK.4.30", "MRK.4.41"}}, {"LUK", 9, 1, {"LUK.8.22", "LUK.8.25"}}};
  // Row 0 pairs Matthew section 2 with Mark section 7 and row 1 pairs Matthew 2 with Luke 9;
  // row_canons gives those rows canons 5 and 2.
  tables.rows = {{2, 7, 0, 0}, {2, 0, 9, 0}};
  tables.row_canons = {5, 2};
  // MAT.1.4-MAT.2.2 overlaps Matthew section 2 and MRK.4.35-MRK.4.41 overlaps Mark section 7, both
  // named in row 0, so the result is that row's canon 5, not the sections' own canon fields.
  EXPECT_EQ(tc::canons_linking(tables, {"MAT.1.4", "MAT.2.2"}, {"MRK.4.35", "MRK.4.41"}), std::vector<int>{5});
  // Argument order does not matter: Luke 8:22-25 overlaps Luke 9 and MAT.1.5 overlaps Matthew 2,
  // which share row 1, giving canon 2.
  EXPECT_EQ(tc::canons_linking(tables, {"LUK.8.22", "LUK.8.25"}, {"MAT.1.5", "MAT.1.5"}), std::vector<int>{2});
  // MAT.1.1-MAT.1.2 overlaps only Matthew section 1, which no row names.
  EXPECT_TRUE(tc::canons_linking(tables, {"MAT.1.1", "MAT.1.2"}, {"MRK.4.35", "MRK.4.41"}).empty());
  // Each passage overlaps a named section, but Mark 7 and Luke 9 never share a row, so there is no
  // link.
  EXPECT_TRUE(tc::canons_linking(tables, {"MRK.4.35", "MRK.4.41"}, {"LUK.8.22", "LUK.8.25"}).empty());
}

}  // namespace
