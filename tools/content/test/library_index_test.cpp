/*
 * Exercises write_library_index, which builds library/index.json from a tree. It reads lemma files
 * from an analysis release, takes definitions from a lexical lookup keyed by lemma, summarises
 * editorial variant units, and returns the counts it wrote. Fixtures are JSON strings written into
 * a temporary directory. lemma_file and hit assemble one lemma record, and write_small_tree lays
 * out three lemmas and a lookup that covers two of them. The tests cover a full index, an empty
 * tree, lemma files that contradict themselves, and the summaries of textual units.
 */
#include "file_util.hpp"
#include "library/library_index.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tc = tessera::content;
namespace fs = std::filesystem;

namespace {

using tc::testing::read_json;
using tc::testing::str;
using tc::testing::TempDir;

// The lemma directory inside the tree. Each file there must be named after the lemmaId it holds.
const fs::path kLemmas = fs::path("analysis") / "nestle-analysis-1.3-m3-v1" / "lemmas";

// Assembles the record by concatenation with no escaping, so values must not contain quotes. hits
// is spliced between brackets as given. An empty hits string makes an empty array, which the index
// rejects.
std::string lemma_file(const std::string& id, const std::string& lemma, const std::string& hits,
                       const std::string& release = "nestle-analysis-1.3-m3-v1") {
  return R"({"lemma":")" + lemma + R"(","lemmaId":")" + id + R"(","releaseId":")" + release + R"(","hits":[)" + hits + "]}";
}

// The token id is the anchor, "!", then the word's position n, so hit("JHN.1.1", 2, ...) gives
// "JHN.1.1!2". sourceRef and anchor are the same verse key.
std::string hit(const std::string& anchor, int n, const std::string& surface) {
  return R"({"tokenId":")" + anchor + "!" + std::to_string(n) + R"(","sourceRef":")" + anchor + R"(","anchor":")" + anchor +
         R"(","surface":")" + surface + R"(","text":"…"})";
}

// Three lemmas: one Dodson entry (found through the lower-cased key), two homographs, none.
void write_small_tree(const fs::path& tree) {
  // Files are written in the order b, a, c, so the id order in the output comes from the index
  // writer, not from write order.
  tc::write_output_file(tree / kLemmas / "bbbbbbbbbbbbbbbbbbbb.json",
                        lemma_file("bbbbbbbbbbbbbbbbbbbb", "λόγος", hit("JHN.1.1", 2, "λόγος") + "," + hit("JHN.1.14", 1, "λόγος")));
  tc::write_output_file(tree / kLemmas / "aaaaaaaaaaaaaaaaaaaa.json",
                        lemma_file("aaaaaaaaaaaaaaaaaaaa", "ἄπειμι", hit("2CO.10.1", 5, "ἀπὼν")));
  tc::write_output_file(tree / kLemmas / "cccccccccccccccccccc.json",
                        lemma_file("cccccccccccccccccccc", "Ἀαρών", hit("HEB.5.4", 3, "Ἀαρών")));
  // The lookup has one entry under λόγος, two under ἄπειμι and none for Ἀαρών. These supply the
  // one, several and no-definition counts.
  tc::write_output_file(tree / "lexical" / "dodson-2010-v6" / "lookup.json", R"({"releaseId":"dodson-2010-v6","entries":{
    "λόγος":[{"headword":"λόγος","strongs":"3056","orth":"λόγος, ου, ὁ","brief":"a word","full":"a word, speech","sourceId":"λόγος | 3056"}],
    "ἄπειμι":[{"headword":"ἄπειμι","strongs":"548","orth":"ἄπειμι","brief":"I am absent","full":"","sourceId":"ἄπειμι | 0548"},
              {"headword":"ἄπειμι","strongs":"549","orth":"ἄπειμι","brief":"I go away","full":"","sourceId":"ἄπειμι | 0549"}]},
    "links":{},"aliases":{}})");
}

}  // namespace

// Words come out in lemmaId order, so ἄπειμι (aaaa…), λόγος (bbbb…) and Ἀαρών (cccc…) appear in
// that order. occurrenceCount is the number of hits, 2 for λόγος, and firstOccurrence is the first
// hit listed. No fixture file names the text release, yet textReleaseId is filled.
TEST(LibraryIndex, ListsEveryLemmaInIdOrderWithItsCountsAndDefinitions) {
  TempDir dir("library-index");
  write_small_tree(dir.path());
  const tc::LibraryIndexCounts counts = tc::write_library_index(dir.path());
  EXPECT_EQ(counts.lemmas, 3);
  EXPECT_EQ(counts.one_definition, 1);
  EXPECT_EQ(counts.several_definitions, 1);
  EXPECT_EQ(counts.no_definition, 1);

  const auto index = read_json(dir.path() / "library" / "index.json");
  EXPECT_EQ(index["schemaVersion"].GetInt(), 1);
  EXPECT_EQ(index["lemmaCount"].GetInt(), 3);
  EXPECT_EQ(index["comparisonCount"].GetInt(), 0);
  EXPECT_EQ(index["articleCount"].GetInt(), 0);
  EXPECT_EQ(str(index["analysisReleaseId"]), "nestle-analysis-1.3-m3-v1");
  EXPECT_EQ(str(index["textReleaseId"]), "n1904-2026-09-05-m2-v1");
  EXPECT_EQ(str(index["lexicalReleaseId"]), "dodson-2010-v6");
  EXPECT_EQ(index["comparisons"].Size(), 0u);
  EXPECT_EQ(index["articles"].Size(), 0u);

  const auto& words = index["words"];
  ASSERT_EQ(words.Size(), 3u);
  EXPECT_EQ(str(words[0]["lemma"]), "ἄπειμι");
  EXPECT_EQ(str(words[1]["lemma"]), "λόγος");
  EXPECT_EQ(str(words[2]["lemma"]), "Ἀαρών");

  const auto& logos = words[1];
  EXPECT_EQ(str(logos["lemmaId"]), "bbbbbbbbbbbbbbbbbbbb");
  EXPECT_EQ(logos["occurrenceCount"].GetInt(), 2);
  EXPECT_EQ(str(logos["firstOccurrence"]["anchor"]), "JHN.1.1");
  EXPECT_EQ(str(logos["firstOccurrence"]["tokenId"]), "JHN.1.1!2");
  EXPECT_EQ(str(logos["firstOccurrence"]["surface"]), "λόγος");
  ASSERT_EQ(logos["definitions"].Size(), 1u);
  EXPECT_EQ(str(logos["definitions"][0]["strongs"]), "3056");
  EXPECT_EQ(str(logos["definitions"][0]["brief"]), "a word");
  EXPECT_EQ(str(logos["definitions"][0]["sourceId"]), "λόγος | 3056");
  EXPECT_EQ(logos["articleSlugs"].Size(), 0u);
  EXPECT_EQ(words[0]["definitions"].Size(), 2u);
  EXPECT_EQ(words[2]["definitions"].Size(), 0u);
}

// With no analysis, lexical or editorial files, the writer still emits an index with zero counts
// and empty lists instead of failing.
TEST(LibraryIndex, WritesAnEmptyIndexForATreeWithoutTheReleases) {
  TempDir dir("library-index-empty");
  const tc::LibraryIndexCounts counts = tc::write_library_index(dir.path());
  EXPECT_EQ(counts.lemmas, 0);
  const auto index = read_json(dir.path() / "library" / "index.json");
  EXPECT_EQ(index["words"].Size(), 0u);
  EXPECT_EQ(index["lemmaCount"].GetInt(), 0);
}

// Every case writes one file named bbbb….json. The rejections are a lemmaId that differs from the
// file name, a foreign releaseId, zero hits, and truncated JSON. Each must raise runtime_error
// with that file name in the message.
TEST(LibraryIndex, RefusesALemmaFileThatDisagreesWithItself) {
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"id differs from the file name", lemma_file("dddddddddddddddddddd", "λόγος", hit("JHN.1.1", 2, "λόγος"))},
      {"another release", lemma_file("bbbbbbbbbbbbbbbbbbbb", "λόγος", hit("JHN.1.1", 2, "λόγος"), "nestle-analysis-0-v0")},
      {"no occurrences", lemma_file("bbbbbbbbbbbbbbbbbbbb", "λόγος", "")},
      {"not JSON", "{\"lemma\":"},
  };
  for (const Case& c : cases) {
    TempDir dir("library-index-bad");
    tc::write_output_file(dir.path() / kLemmas / "bbbbbbbbbbbbbbbbbbbb.json", c.file);
    // ADD_FAILURE records the failure but lets the loop go on, so every case runs even if one is
    // wrongly accepted.
    try {
      tc::write_library_index(dir.path());
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("bbbbbbbbbbbbbbbbbbbb.json"), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// summary is the interpretation's first paragraph with bracketed source tags such as " [C1]"
// removed and Markdown kept. A bracket that is not a tag, "[not a source]", stays. searchText also
// drops the Markdown and joins the interpretation's paragraphs, then the source observation.
// presentation defaults to "comparison", and publisherNoteCount counts publisherNotes. With an
// empty interpretation, the summary is the source observation with its tag removed.
TEST(LibraryIndex, ListsTheTextualUnitsWithTheirSummaries) {
  TempDir dir("library-index-units");
  tc::write_output_file(dir.path() / "editorial" / "variants.json", R"({"schemaVersion":1,"units":[
    {"id":"candidate-01","title":"The doxology","ranges":[{"start":"MAT.6.13","end":"MAT.6.13"}],"status":"approved",
     "significance":{"sourceObservation":"Four editions print it [S1, S2, S3, S4].",
                     "interpretation":"The words are **late** [C1].\n\nA second *paragraph* [S5,S6]."},
     "relatedUnits":["candidate-02"]},
    {"id":"candidate-02","title":"A footnote","ranges":[{"start":"JHN.7.53","end":"JHN.8.11"}],"status":"approved",
     "presentation":"publisher-note","publisherNotes":[{"noteId":"a"},{"noteId":"b"}],
     "significance":{"sourceObservation":"x","interpretation":"y [not a source]"}},
    {"id":"bsb-note-MAT.3.16","title":"From a footnote","ranges":[{"start":"MAT.3.16","end":"MAT.3.16"}],
     "status":"publisher-note",
     "significance":{"sourceObservation":"The BSB footnote reads: “BYZ and TR include it” [C1]","interpretation":""}}]})");
  const tc::LibraryIndexCounts counts = tc::write_library_index(dir.path());
  EXPECT_EQ(counts.comparisons, 3);
  const auto index = read_json(dir.path() / "library" / "index.json");
  const auto& units = index["comparisons"];
  ASSERT_EQ(units.Size(), 3u);
  EXPECT_EQ(str(units[0]["id"]), "candidate-01");
  EXPECT_EQ(str(units[0]["ranges"][0]["start"]), "MAT.6.13");
  EXPECT_EQ(str(units[0]["presentation"]), "comparison");
  EXPECT_EQ(units[0]["publisherNoteCount"].GetInt(), 0);
  EXPECT_EQ(str(units[0]["relatedUnits"][0]), "candidate-02");
  EXPECT_EQ(str(units[0]["summary"]), "The words are **late**.");
  EXPECT_EQ(str(units[0]["searchText"]), "The words are late. A second paragraph. Four editions print it.");
  EXPECT_EQ(str(units[1]["presentation"]), "publisher-note");
  EXPECT_EQ(units[1]["publisherNoteCount"].GetInt(), 2);
  EXPECT_EQ(str(units[1]["summary"]), "y [not a source]");
  EXPECT_EQ(str(units[0]["status"]), "approved");
  // A unit made from a footnote is marked as such, and its summary is the footnote it quotes.
  EXPECT_EQ(str(units[2]["status"]), "publisher-note");
  EXPECT_EQ(str(units[2]["summary"]), "The BSB footnote reads: “BYZ and TR include it”");
}
