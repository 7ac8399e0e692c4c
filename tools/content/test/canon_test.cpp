/*
 * Checks the fixed canon table: its book, chapter and verse totals, its lookups, and that parse
 * rejects malformed JSON tables. A final test compares each chapter's verse count with the highest
 * verse number printed in that book's USFM source. It is skipped when no source folder is found.
 */
#include "canon.hpp"
#include "sources.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace tc = tessera::content;

TEST(Canon, TableHasTheWholeCanon) {
  const auto& canon = tc::Canon::get();
  ASSERT_EQ(canon.books().size(), 66u);
  EXPECT_EQ(canon.total_chapters(), 1189);
  EXPECT_EQ(canon.total_verses(), 31107);
  EXPECT_EQ(canon.books().front().code, "GEN");
  // Index 38 is Malachi, the last Old Testament book; index 39 is the first of the New.
  EXPECT_EQ(canon.books()[38].code, "MAL");
  EXPECT_TRUE(canon.books()[38].old_testament());
  EXPECT_FALSE(canon.books()[39].old_testament());
  EXPECT_EQ(canon.books().back().code, "REV");
  ASSERT_NE(canon.find("PSA"), nullptr);
  EXPECT_EQ(canon.find("PSA")->verse_count(119), 176);
  // A chapter past the book's last yields 0 rather than an error.
  EXPECT_EQ(canon.find("PSA")->verse_count(151), 0);
  EXPECT_EQ(canon.find("XYZ"), nullptr);
}

TEST(Canon, ParseRejectsMalformedTables) {
  // Each input must throw. They are empty text, an array root, books as an object, a book missing
  // fields, an empty verses list and a zero verse count.
  for (const char* json : {"", "[]", R"({"books":{}})", R"({"books":[{"code":"GEN"}]})",
                           R"({"books":[{"code":"GEN","name":"Genesis","aliases":[],"verses":[]}]})",
                           R"({"books":[{"code":"GEN","name":"Genesis","aliases":[],"verses":[0]}]})"}) {
    EXPECT_THROW(tc::Canon::parse(json), std::runtime_error) << json;
  }
}

// The table follows the BSB's versification except where the BSB prints a verse inside its
// neighbour: Romans 14:24-26 (printed at 16:25-27), 3 John 1:15 and Revelation 12:18.
TEST(Canon, AgreesWithTheBsbUsfmChapterByChapter) {
  auto sources = tc::find_sources_dir(TESSERA_PROJECT_ROOT);
  if (!sources || !std::filesystem::exists(*sources / "bsb-usfm")) GTEST_SKIP() << "no source data";

  // Table count minus highest printed verse, for each chapter that differs. For example, Romans 14
  // has three more verses in the table than the source prints there.
  const std::map<std::pair<std::string, int>, int> printed_elsewhere = {
      {{"ROM", 14}, 3}, {{"3JN", 1}, 1}, {{"REV", 12}, 1}};
  const std::regex chapter_or_verse(R"(\\(c|v)\s+(\d+))");
  std::map<std::pair<std::string, int>, int> differences;
  for (const auto& book : tc::Canon::get().books()) {
    std::ifstream in(*sources / "bsb-usfm" / (book.code + ".usfm"));
    ASSERT_TRUE(in) << book.code;
    std::stringstream text;
    text << in.rdbuf();
    const std::string usfm = text.str();
    std::vector<int> highest;
    for (std::sregex_iterator it(usfm.begin(), usfm.end(), chapter_or_verse), end; it != end; ++it) {
      const int n = std::stoi((*it)[2]);
      if ((*it)[1] == "c") {
        // Chapters must appear in order from 1 with none skipped; each \c starts that chapter's
        // highest verse at 0.
        ASSERT_EQ(n, static_cast<int>(highest.size()) + 1) << book.code;
        highest.push_back(0);
      } else {
        ASSERT_FALSE(highest.empty()) << book.code;
        // Taking the maximum means verse markers out of order still yield the highest.
        highest.back() = std::max(highest.back(), n);
      }
    }
    ASSERT_EQ(static_cast<int>(highest.size()), book.chapters()) << book.code;
    for (int c = 1; c <= book.chapters(); ++c) {
      const int gap = book.verse_count(c) - highest[static_cast<size_t>(c - 1)];
      if (gap != 0) differences[{book.code, c}] = gap;
    }
  }
  // The whole map is compared, so any extra or missing difference fails.
  EXPECT_EQ(differences, printed_elsewhere);
}
