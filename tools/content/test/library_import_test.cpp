// The library importers on fixture notes and articles, and the releases they write.
#include "library/commentaries.hpp"
#include "library/encyclopedias.hpp"
#include "library/library_releases.hpp"

#include "file_util.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tessera::content::library {
namespace {

using testing::fixture_sources;
using testing::read_json;
using testing::str;

// Sets only the id and split_lemmas. The tests pair "clarke" with splitting a note into its
// "phrase - remark" paragraphs, and "barnes" with keeping each note whole.
CommentaryWork verse_work(bool lemmas) {
  CommentaryWork w;
  w.id = lemmas ? "clarke" : "barnes";
  w.split_lemmas = lemmas;
  return w;
}

// Notes are keyed to verses 1, 3 and 24. Text before "Verse 1." is the introduction, broken at the
// dashed and double-lined rules into three paragraphs, so intro_end is 3. Each section covers
// paragraphs [paragraph, to_paragraph). It runs from its note's verse to the verse before the next
// note, and the last runs to the chapter's end. The four repairs are "AUTHOR .", "servant .",
// "Beloved ." and "him .".
TEST(LibraryCommentaries, NotesBecomeVerseSectionsWithTheIntroductionFirst) {
  std::int64_t repairs = 0;
  // Jude has 25 verses: the note of 3 covers 3-23, the note of 24 covers 24-25; 1-2 are the first note's.
  const CommentaryChapter chapter = commentary_chapter(
      verse_work(false), "JUD", 1,
      {{1, "<p>THE GENERAL EPISTLE OF JUDE. INTRODUCTION. I. THE AUTHOR . ---------- More on the author. "
           "====== THE EPISTLE. Verse 1. Jude, the servant . The note.</p>"},
       {3, "<p>Verse 3. Beloved . The note on 3.</p>"},
       {24, "<p>Verse 24. Now unto him . The doxology.</p>"}},
      repairs);
  EXPECT_EQ(chapter.intro_end, 3);
  ASSERT_EQ(chapter.paragraphs.size(), 6u);
  EXPECT_EQ(chapter.paragraphs[0], "THE GENERAL EPISTLE OF JUDE. INTRODUCTION. I. THE AUTHOR.");
  EXPECT_EQ(chapter.paragraphs[2], "THE EPISTLE.");
  EXPECT_EQ(chapter.paragraphs[3], "Verse 1. Jude, the servant. The note.");
  struct Section {
    int paragraph, to, start, end;
  } expected[] = {{3, 4, 1, 2}, {4, 5, 3, 23}, {5, 6, 24, 25}};
  ASSERT_EQ(chapter.sections.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(chapter.sections[i].paragraph, expected[i].paragraph);
    EXPECT_EQ(chapter.sections[i].to_paragraph, expected[i].to);
    EXPECT_EQ(chapter.sections[i].start, expected[i].start);
    EXPECT_EQ(chapter.sections[i].end, expected[i].end);
  }
  EXPECT_TRUE(chapter.unmapped.empty());
  EXPECT_EQ(repairs, 4);
}

// With split_lemmas on, text breaks before each "phrase - remark", so the sentence ahead of the
// first one becomes its own paragraph. The only note is keyed to verse 2, so there is no
// introduction (intro_end 0), verse 1 is reported unmapped, and the single section runs from 2 to
// 8.
TEST(LibraryCommentaries, ClarkeRemarksSplitAndASummaryBelongsToNoSection) {
  std::int64_t repairs = 0;
  const CommentaryChapter chapter = commentary_chapter(
      verse_work(true), "PSA", 3,
      {{2, "<p class=\"comm-heading\"><strong>Verse 2</strong></p><p>A summary of the psalm, Ps 3:1-8 . Many there be - "
           "The remark. Of my soul - The second remark.</p>"}},
      repairs);
  EXPECT_EQ(chapter.intro_end, 0);
  EXPECT_EQ(chapter.paragraphs, (std::vector<std::string>{"A summary of the psalm, Ps 3:1-8.", "Many there be - The remark.",
                                                          "Of my soul - The second remark."}));
  ASSERT_EQ(chapter.sections.size(), 1u);
  // Only a first note keyed to verse 1 can hold a preface; verse 1 has no note.
  EXPECT_EQ(chapter.unmapped, std::vector<int>{1});
  EXPECT_EQ(chapter.sections[0].start, 2);
  EXPECT_EQ(chapter.sections[0].end, 8);

  // repairs is not reset, so it keeps counting from the call above. Keyed to verse 1 of chapter 1,
  // the text before the first remark is an introduction. intro_end is 1, and the first section
  // starts at paragraph 1, after it.
  const CommentaryChapter first = commentary_chapter(
      verse_work(true), "GEN", 1,
      {{1, "<p class=\"comm-heading\"><strong>Verse 1</strong></p><p>The book's introduction. It is long. In the "
           "beginning - The remark. God - Another remark.</p>"}},
      repairs);
  EXPECT_EQ(first.intro_end, 1);
  EXPECT_EQ(first.paragraphs, (std::vector<std::string>{"The book's introduction. It is long.",
                                                        "In the beginning - The remark.", "God - Another remark."}));
  EXPECT_EQ(first.sections.at(0).paragraph, 1);
}

// An article with no body is listed in empty, and an id claimed twice is reported in collisions. A
// redirect keeps its label, its target ids and a resolution status, and the same label also
// appears as a "see" annotation. Block kinds come in document order, ending with a run-in and a
// signature. Front matter is the last article.
TEST(LibraryEncyclopedias, ISBEArticlesRedirectsAndEmptyArticles) {
  EncyclopediaWork isbe = read_isbe(fixture_sources() / "isbe-json");
  EXPECT_EQ(isbe.empty, std::vector<std::string>{"amnon"});
  ASSERT_EQ(isbe.collisions.size(), 1u);
  EXPECT_EQ(isbe.collisions[0], "Ben (lost to Ben-)");
  // Returns the article with the given id by value, found by a linear scan of articles.
  auto find = [&](const std::string& id) {
    return *std::find_if(isbe.articles.begin(), isbe.articles.end(), [&](const Article& a) { return a.id == id; });
  };
  const Article aalar = find("aalar");
  ASSERT_TRUE(aalar.redirect);
  EXPECT_EQ(aalar.redirect->label, "ALTAR");
  EXPECT_EQ(aalar.redirect->targets, std::vector<std::string>{"altar"});
  EXPECT_EQ(aalar.redirect->status, "resolved");
  ASSERT_EQ(aalar.annotations.see.size(), 1u);
  EXPECT_EQ(aalar.annotations.see[0].text, "ALTAR");

  const Article aaron = find("aaron");
  EXPECT_FALSE(aaron.redirect);
  std::vector<std::string> kinds;
  for (const Block& b : aaron.annotations.blocks) kinds.push_back(b.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"para", "heading", "para", "heading", "para", "run-in", "signature"}));
  EXPECT_EQ(*aaron.annotations.blocks[1].heading, "1. Family");
  EXPECT_EQ(*aaron.annotations.blocks[5].heading, "3. Priest");
  EXPECT_EQ(aaron.annotations.blocks[5].heading_end, 10);
  ASSERT_EQ(aaron.annotations.citations.size(), 3u);
  EXPECT_EQ(aaron.annotations.citations[1].citation.ref->end.str(), "EXO.6.20");
  EXPECT_EQ(isbe.articles.back().kind, "front-matter");
}

// One link mark is counted in cross_reference_marks. Two articles that share a name get numbered
// ids and titles ("kadesh-1", "Kadesh (1)"), while label keeps the bare name. Abagtha's citations
// come out in text order, and the bare "2:1,4; 7:7" continues Esther from the earlier reference in
// the same article.
TEST(LibraryEncyclopedias, EastonRepeatsLinkMarksAndContinuedReferences) {
  EncyclopediaWork easton = read_easton(fixture_sources() / "easton-json");
  EXPECT_EQ(easton.cross_reference_marks, 1);
  std::vector<std::string> ids, titles;
  for (const Article& a : easton.articles) ids.push_back(a.id), titles.push_back(a.title);
  EXPECT_EQ(ids, (std::vector<std::string>{"aaron", "abagtha", "kadesh-1", "kadesh-2", "moses", "front-matter"}));
  EXPECT_EQ(titles[2], "Kadesh (1)");
  EXPECT_EQ(easton.articles[2].label, "Kadesh");
  EXPECT_EQ(easton.articles[0].paragraphs[1], "A second paragraph (See MOSES.)");
  std::vector<std::string> cited;
  for (const auto& pc : easton.articles[1].annotations.citations) cited.push_back(pc.citation.ref->start.str());
  EXPECT_EQ(cited, (std::vector<std::string>{"EST.1.10", "EST.2.21", "EST.2.1", "EST.2.4", "EST.7.7"}));
  // "See MOSES." in a longer article links without making it a redirect.
  EXPECT_FALSE(easton.articles[3].redirect);
  EXPECT_EQ(easton.articles[3].annotations.related.at(0).id, "moses");
}

// Builds every library release from the fixtures into a temporary tree, and four releases are
// pinned. The reference release's runtime.json maps each relative path to a SHA-256 digest. Each
// listed file is read back and hashed, so a stale or missing entry fails.
TEST(LibraryReleases, TheReferenceReleaseListsTheDigestOfEveryFileItHolds) {
  testing::TempDir tree("library-releases");
  LibraryReleasesOptions options;
  options.sources_dir = fixture_sources();
  options.tree_dir = tree.path();
  options.fixtures = true;
  const LibraryReleasesReport report = build_library_releases(options);
  ASSERT_EQ(report.pins.size(), 4u);

  const auto reference = tree.path() / "library" / "reference" / kReferenceReleaseId;
  const auto runtime = read_json(reference / "runtime.json");
  int checked = 0;
  for (const auto& file : runtime["files"].GetObject()) {
    EXPECT_EQ(sha256_digest(read_source_file(reference / file.name.GetString())), str(file.value)) << file.name.GetString();
    ++checked;
  }
  // abbreviations, catalog, 2 × (work + 26 letters), 10 articles, 3 + 2 commentary chapters, background
  EXPECT_GT(checked, 60);
  EXPECT_TRUE(runtime["files"].HasMember("barnes/JHN.3.json"));
  EXPECT_TRUE(runtime["files"].HasMember("catalog/isbe/A.json"));

  // Esther 1:10 is cited by ISBE's Abagtha (paragraph 0) and Easton's Abagtha.
  const auto background = read_json(reference / "background" / "EST.1.json");
  ASSERT_EQ(background.Size(), 2u);
  EXPECT_EQ(str(background[0]["work"]), "isbe");
  EXPECT_EQ(str(background[0]["id"]), "abagtha");
  EXPECT_EQ(background[0]["matches"][0][0].GetInt(), 10);

  // The chapter's first section ends at verse 15. The annotation file and the chapter must carry
  // the same sourceSha256, which ties both outputs to one source.
  const auto chapter = read_json(tree.path() / "commentaries" / kBarnesReleaseId / "chapters" / "JHN" / "3.json");
  EXPECT_EQ(chapter["sections"][0]["end"].GetInt(), 15);
  EXPECT_EQ(str(chapter["paragraphs"][1]), "Verse 16. For God so loved. The fixture note on the loved world, see Ro 5:8; and 1Jn 4:9,10.");
  const auto annotations = read_json(reference / "barnes" / "JHN.3.json");
  EXPECT_EQ(str(annotations["sourceSha256"]), str(chapter["sourceSha256"]));

  // The first search row is the introduction, so its verse is null rather than a number.
  const auto search = read_json(tree.path() / "commentaries" / kBarnesReleaseId / "search" / "JHN.json");
  EXPECT_TRUE(search["rows"][0]["intro"].GetBool());
  EXPECT_TRUE(search["rows"][0]["verse"].IsNull());

  const auto catalog = read_json(reference / "catalog" / "isbe.json");
  // The catalog holds one entry more than articleCount.
  EXPECT_EQ(catalog["articleCount"].GetInt() + 1, static_cast<int>(catalog["entries"].Size()));
}

}  // namespace
}  // namespace tessera::content::library
