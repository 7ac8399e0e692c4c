/*
 * Tests the Greek analysis tools. These strip punctuation from source words, align source words
 * exactly onto stored verse text as UTF-16 spans, and compute lemma ids and keys. They also parse
 * the lexicon XML and write a release of chapter, lemma, lexicon, manifest and search files from a
 * small edition and word list. The release check runs on each written folder, both untouched and
 * after single edits, and must report each edit. utf16_slice turns a span back into UTF-8 so spans
 * can be compared with surfaces.
 */
#include "analysis/greek_analysis.hpp"
#include "analysis/greek_text.hpp"
#include "analysis/strongs_greek.hpp"
#include "file_util.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tc = tessera::content;
namespace fs = std::filesystem;

namespace {

using tessera::content::testing::read_json;
using tessera::content::testing::str;
using tessera::content::testing::TempDir;

// UTF-16 slice of UTF-8 text, as the interface measures spans.
std::string utf16_slice(const std::string& text, int start, int end) {
  // The first pass decodes UTF-8 into UTF-16 code units, so start and end can index units the way
  // the spans do.
  std::u16string wide;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    // The sequence length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below
    // 0xF0 three, otherwise four. Continuation bytes are not checked, so the input must be valid
    // UTF-8.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    // Each continuation byte contributes its low six bits.
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n);
    // A code point above U+FFFF becomes a surrogate pair of two units, so it counts as two in a
    // span.
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      wide += static_cast<char16_t>(0xD800 + (cp >> 10));
      wide += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      wide += static_cast<char16_t>(cp);
    }
  }
  std::string out;
  // The second pass re-encodes each unit in [start, end) as one to three UTF-8 bytes; for example
  // "Β" (U+0392) takes two.
  for (int i = start; i < end; ++i) {
    char32_t cp = wide[static_cast<size_t>(i)];
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

// Leading and trailing punctuation goes, but the elision mark ’ of ἀπ’ stays. A word made only of
// punctuation becomes empty.
TEST(GreekAnalysis, SourceWordsLoseSurroundingPunctuationButKeepElision) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Κἀγώ,", "Κἀγώ"},  {"—εἴτε", "εἴτε"}, {"[[καὶ", "καὶ"},     {"(ὃ", "ὃ"},
      {"αὐτοῦ·", "αὐτοῦ"}, {"ἀπ’", "ἀπ’"},   {"ἀνθρώπων;—", "ἀνθρώπων"}, {"Ἀβραάμ.", "Ἀβραάμ"},
      {",", ""},
  };
  for (const auto& [source, surface] : cases) EXPECT_EQ(tc::strip_word_punctuation(source), surface) << source;
}

TEST(GreekAnalysis, AlignsWordsExactlyWithUtf16Spans) {
  const std::string text = "Βίβλος γενέσεως Ἰησοῦ Χριστοῦ, [[καὶ] δι’ αὐτοῦ·";
  const auto aligned = tc::align_words(text, {"Βίβλος", "γενέσεως", "Ἰησοῦ", "Χριστοῦ,", "[[καὶ", "δι’", "αὐτοῦ·"});
  ASSERT_TRUE(aligned.has_value());
  ASSERT_EQ(aligned->size(), 7u);
  // "Βίβλος" is six UTF-16 units, so it spans 0–6 and the next word starts at 7, after the space.
  EXPECT_EQ((*aligned)[0].start, 0);
  EXPECT_EQ((*aligned)[0].end, 6);
  EXPECT_EQ((*aligned)[1].start, 7);
  for (const auto& word : *aligned) EXPECT_EQ(utf16_slice(text, word.start, word.end), word.surface);
  // "[[καὶ" aligns to καὶ inside "[[καὶ]", leaving the brackets outside the span.
  EXPECT_EQ((*aligned)[4].surface, "καὶ");
  EXPECT_EQ((*aligned)[5].surface, "δι’");
}

TEST(GreekAnalysis, ToleratesCaseAndCapitalBreathingAndKeepsTheStoredSpelling) {
  const std::string text = "Ἡρῴδης ὁ βασιλεὺς καὶ ὁ Θεὸς.";
  // The source spellings differ in case (θεὸς) and in a capital's breathing (Ἠ against Ἡ). Those
  // two differences are tolerated, and the surface takes the stored text's spelling.
  const auto aligned = tc::align_words(text, {"Ἠρῴδης", "ὁ", "βασιλεὺς", "καὶ", "ὁ", "θεὸς."});
  ASSERT_TRUE(aligned.has_value());
  EXPECT_EQ((*aligned)[0].surface, "Ἡρῴδης");
  EXPECT_EQ((*aligned)[5].surface, "Θεὸς");
  for (const auto& word : *aligned) EXPECT_EQ(utf16_slice(text, word.start, word.end), word.surface);
}

TEST(GreekAnalysis, RefusesEveryInexactAlignment) {
  struct Case {
    const char* why;
    std::string text;
    std::vector<std::string> words;
  };
  // Any difference beyond case and a capital's breathing refuses the whole verse. That covers a
  // small letter's breathing, a differently written elision, an accent on a capital, extra or
  // missing words, prefixes and order.
  const std::vector<Case> cases = {
      {"breathing differs on a small letter", "ὁ λόγος", {"ὃ", "λόγος"}},
      {"breathing differs inside a word", "Ἡρῴδης", {"Ἡῤῴδης"}},
      {"elision written differently", "ἀπ ̓ αὐτοῦ", {"ἀπ’", "αὐτοῦ"}},
      {"accent differs on a capital", "ὁ Θεὸς", {"ὁ", "Θεός"}},
      {"text has a word more", "καὶ ὁ λόγος ἦν", {"καὶ", "ὁ", "λόγος"}},
      {"source has a word more", "καὶ ὁ λόγος", {"καὶ", "ὁ", "λόγος", "ἦν"}},
      {"word is only a prefix", "λόγοις", {"λόγος"}},
      {"source word is a prefix of the text word", "ἐν ἀρχῇ", {"ἐν", "ἀρχ"}},
      {"order differs", "ὁ λόγος", {"λόγος", "ὁ"}},
      {"no words in the source", "καὶ", {}},
      {"source word is only punctuation", "καὶ", {"καὶ", "·"}},
  };
  for (const auto& c : cases) EXPECT_FALSE(tc::align_words(c.text, c.words).has_value()) << c.why;
  // Empty text with no words aligns, unlike the non-empty text with no words above.
  EXPECT_TRUE(tc::align_words("", {}).has_value());
}

TEST(GreekAnalysis, LemmaIdIsTheDigestOfTheNfcForm) {
  EXPECT_EQ(tc::greek_lemma_id("λόγος"), "04b1f31288f9c26fe995");
  // The Greek Extended oxia vowel (U+1F79) is the tonos vowel after NFC.
  EXPECT_EQ(tc::greek_lemma_id("λ\u1f79γος"), "04b1f31288f9c26fe995");
  // lemma_key lower-cases, capitals included, without removing accents.
  EXPECT_EQ(tc::lemma_key("Ἀαρών"), "ἀαρών");
  EXPECT_EQ(tc::lemma_key("ΛΌΓΟΣ"), "λόγος");
}

TEST(StrongsGreek, FlattensEntriesAndKeepsTheXmlVerbatim) {
  // The XML holds three entries. Entry 976 has headword, pronunciation, derivation and definition.
  // Entry 2717 has only "Not Used". Entry 975 has a cross-reference element, plus a greek element
  // nested in its definition.
  const std::string xml =
      "<?xml version='1.0' encoding='utf-8'?><strongsdictionary><entries>"
      "<entry strongs=\"00976\">\n <strongs>976</strongs>   <greek BETA=\"BI/BLOS\" unicode=\"βίβλος\" translit=\"bíblos\"/>"
      "   <pronunciation strongs=\"bib'-los\"/>\n\n <strongs_derivation>properly, the inner bark of the papyrus plant, i.e. (by "
      "implication) a\n sheet or scroll of writing</strongs_derivation><kjv_def>:--book.</kjv_def>\n</entry>"
      "<entry strongs=\"02717\">\n <strongs>2717</strongs>  Not Used\n</entry>"
      "<entry strongs=\"00975\"><strongs>975</strongs> <greek BETA=\"BIBLI/ON\" unicode=\"βιβλίον\" translit=\"biblíon\"/>"
      "<strongs_derivation>a diminutive of <strongsref language=\"GREEK\" strongs=\"976\"/>;</strongs_derivation>"
      "<strongs_def> a roll</strongs_def><kjv_def>:--bill, book, <greek unicode=\"x\" translit=\"y\"/> scroll.</kjv_def></entry>"
      "</entries></strongsdictionary>";
  const auto entries = tc::parse_strongs_greek(xml);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].number, 976);
  EXPECT_EQ(entries[0].headword, "βίβλος");
  // The flattened text is number, headword, pronunciation, derivation, then definition. Runs of
  // whitespace and line breaks become single spaces, and the definition follows the derivation
  // with no space (":--book").
  EXPECT_EQ(entries[0].text,
            "976 βίβλος bib'-los properly, the inner bark of the papyrus plant, i.e. (by implication) a sheet or scroll of "
            "writing:--book.");
  // original_xml is a verbatim substring of the input, from the opening tag to the closing ">".
  EXPECT_EQ(entries[0].original_xml.substr(0, 22), "<entry strongs=\"00976\"");
  EXPECT_EQ(entries[0].original_xml.back(), '>');
  EXPECT_NE(xml.find(entries[0].original_xml), std::string::npos);
  // An entry without a greek element has an empty headword.
  EXPECT_EQ(entries[1].headword, "");
  EXPECT_EQ(entries[1].text, "2717 Not Used");
  // The cross-reference is written as G976, and the nested greek element contributes only its
  // unicode attribute "x".
  EXPECT_EQ(entries[2].text, "975 βιβλίον a diminutive of G976; a roll:--bill, book, x scroll.");
  // Source ids pad the number to the five digits of the entry attribute; ids carry no padding.
  EXPECT_EQ(tc::strongs_greek_source_id(976), "strongsgreek.xml#entry-00976");
  EXPECT_EQ(tc::strongs_greek_id(976), "G976");

  // "1" and "0001" are both number 1, so the duplicate throws. A non-numeric number and an
  // unclosed entry throw as well.
  EXPECT_THROW(tc::parse_strongs_greek("<entry strongs=\"1\"></entry><entry strongs=\"0001\"></entry>"), std::runtime_error);
  EXPECT_THROW(tc::parse_strongs_greek("<entry strongs=\"x\"></entry>"), std::runtime_error);
  EXPECT_THROW(tc::parse_strongs_greek("<entry strongs=\"1\">"), std::runtime_error);
}

namespace {

// Builds one source word with morph fixed at "N-NSM" and gloss defaulting to "g"; passing nullopt
// gives a word with no gloss.
tc::SourceWord word(int node, const std::string& verse, int number, const std::string& text, const std::string& lemma,
                    const std::string& strongs, std::optional<std::string> gloss = std::string("g")) {
  tc::SourceWord w;
  w.node = node;
  w.verse = verse;
  w.number = number;
  w.source_text = text;
  w.lemma = lemma;
  w.morph = "N-NSM";
  w.strongs = strongs;
  w.gloss = std::move(gloss);
  return w;
}

}  // namespace

TEST(GreekAnalysis, WritesChaptersLemmasLexiconAndManifest) {
  TempDir dir("greek-analysis");
  tc::GreekAnalysisSource source;
  source.feature_folder = "tf/0.4.1/";
  int node = 0;
  // ROM 14:23, then the doxology printed at ROM 16:25 (anchored to 16:25 and 14:24 as well).
  source.words.push_back(word(++node, "ROM.14.23", 1, "ὁ", "ὁ", "3588"));
  // The lemma uses the Greek Extended oxia vowel, while the 16:25 word uses the NFC spelling; both
  // end up as one lemma.
  source.words.push_back(word(++node, "ROM.14.23", 2, "λόγος.", "λ\u1f79γος", "3056"));
  source.words.push_back(word(++node, "ROM.16.25", 1, "Τῷ", "ὁ", "3588"));
  source.words.push_back(word(++node, "ROM.16.25", 2, "λόγῳ", "λόγος", "3056", std::nullopt));
  // A verse whose transcription differs from the stored text (a breathing on a small letter).
  source.words.push_back(word(++node, "ROM.16.26", 1, "ἠσυχάζει", "ἡσυχάζω", "2270"));
  // A source verse with no N1904 segment.
  source.words.push_back(word(++node, "ROM.16.99", 1, "ἀμήν", "ἀμήν", "281"));

  // ROM 16's first segment is anchored to both 16:25 and 14:24. The stored 16:26 has a rough
  // breathing where the source word has a smooth one, so its alignment is refused.
  std::vector<tc::EditionChapter> edition = {
      {"ROM", 14, {{"ROM.14.23", {"ROM.14.23"}, "ὁ λόγος."}}},
      {"ROM", 16, {{"ROM.16.25", {"ROM.16.25", "ROM.14.24"}, "Τῷ λόγῳ"}, {"ROM.16.26", {"ROM.16.26"}, "ἡσυχάζει"}}},
  };
  std::vector<tc::StrongsGreekEntry> lexicon = {{976, "βίβλος", "976 βίβλος", "<entry strongs=\"00976\"/>"}};
  // The arguments are the edition, the source words, one lexicon entry, one artifact record (a
  // path and a 64-character value) and the output folder.
  const auto result = tc::write_greek_analysis(edition, source, lexicon, {{"strongsgreek.xml", std::string(64, 'a')}}, dir.path());

  // Of six rows, 14:23 and 16:25 align, giving 2 verses and 4 tokens. 16:26 is refused and listed
  // as unavailable, and 16:99 has no segment and is excluded.
  EXPECT_EQ(result.coverage.source_rows, 6);
  EXPECT_EQ(result.coverage.matched_verses, 2);
  EXPECT_EQ(result.coverage.tokens, 4);
  // The two lemmas are ὁ and λόγος. ἡσυχάζω is not counted because its verse yields no tokens.
  EXPECT_EQ(result.coverage.lemmas, 2);  // the oxia spelling of λόγος is the same lemma
  EXPECT_EQ(result.coverage.lexicon_entries, 1);
  // 16:25 counts as gloss-matched although one of its words has no gloss; the next test covers a
  // verse with no gloss at all.
  EXPECT_EQ(result.coverage.gloss_matched_verses, 2);
  EXPECT_EQ(result.coverage.gloss_unavailable_verses, 0);
  EXPECT_EQ(result.coverage.excluded_source_refs, std::vector<std::string>{"ROM.16.99"});
  EXPECT_EQ(result.unavailable_source_refs, std::vector<std::string>{"ROM.16.26"});

  const auto chapter = read_json(dir.path() / "ROM" / "16.json");
  EXPECT_EQ(str(chapter["releaseId"]), "nestle-analysis-1.3-m3-v1");
  EXPECT_EQ(str(chapter["textReleaseId"]), "n1904-2026-09-05-m2-v1");
  EXPECT_EQ(str(chapter["book"]), "ROM");
  EXPECT_EQ(chapter["chapter"].GetInt(), 16);
  const auto& segments = chapter["segments"];
  ASSERT_EQ(segments.Size(), 2u);
  EXPECT_EQ(str(segments[0]["status"]), "available");
  EXPECT_EQ(segments[0]["anchors"].Size(), 2u);
  EXPECT_FALSE(segments[0].HasMember("reason"));
  const auto& token = segments[0]["tokens"][1];
  EXPECT_EQ(str(token["id"]), "ROM.16.25!2");
  EXPECT_EQ(str(token["surface"]), "λόγῳ");
  // "Τῷ " is three UTF-16 units and λόγῳ four, so the span is 3–7.
  EXPECT_EQ(token["start"].GetInt(), 3);
  EXPECT_EQ(token["end"].GetInt(), 7);
  // The source id is the feature folder, then "unicode.tf#node=", then the word's node; λόγῳ was
  // the fourth word pushed.
  EXPECT_EQ(str(token["sourceId"]), "tf/0.4.1/unicode.tf#node=4");
  // This is the same id the lemma-id test expects for λόγος.
  EXPECT_EQ(str(token["lemmaId"]), "04b1f31288f9c26fe995");
  EXPECT_EQ(str(token["functional"]), str(token["form"]));
  EXPECT_EQ(str(token["strongs"]), "3056");
  // This word was built with nullopt, so both its gloss and its gloss source are null.
  EXPECT_TRUE(token["gloss"].IsNull());
  EXPECT_TRUE(token["glossSourceId"].IsNull()) << "no gloss, so no gloss source";
  // The refused verse keeps its stored text but gets no tokens.
  EXPECT_EQ(str(segments[1]["status"]), "unavailable");
  EXPECT_EQ(str(segments[1]["reason"]), std::string(tc::kUnavailableAnalysisReason));
  EXPECT_EQ(segments[1]["tokens"].Size(), 0u);
  EXPECT_EQ(str(segments[1]["text"]), "ἡσυχάζει");

  // Hits in canonical order; the lemma is spelled as its first token spells it.
  const auto lemma = read_json(dir.path() / "lemmas" / "04b1f31288f9c26fe995.json");
  // The lemma is spelled with the oxia form from ROM.14.23, its first hit in canonical order.
  EXPECT_EQ(str(lemma["lemma"]), "λ\u1f79γος");
  ASSERT_EQ(lemma["hits"].Size(), 2u);
  EXPECT_EQ(str(lemma["hits"][0]["tokenId"]), "ROM.14.23!2");
  EXPECT_EQ(str(lemma["hits"][1]["tokenId"]), "ROM.16.25!2");
  EXPECT_EQ(str(lemma["hits"][1]["anchor"]), "ROM.16.25");
  EXPECT_EQ(str(lemma["hits"][1]["text"]), "Τῷ λόγῳ");
  // No lemma file is written for a word of an unavailable verse.
  EXPECT_FALSE(fs::exists(dir.path() / "lemmas" / (tc::greek_lemma_id("ἡσυχάζω") + ".json")));

  const auto entry = read_json(dir.path() / "lexicon" / "G976.json");
  EXPECT_EQ(str(entry["id"]), "G976");
  EXPECT_EQ(str(entry["sourceId"]), "strongsgreek.xml#entry-00976");

  const auto manifest = read_json(dir.path() / "manifest.json");
  EXPECT_EQ(manifest["coverage"]["tokens"].GetInt(), 4);
  EXPECT_EQ(str(manifest["coverage"]["excludedSourceRefs"][0]), "ROM.16.99");
  EXPECT_EQ(str(manifest["artifacts"][0]["path"]), "strongsgreek.xml");
  // The untouched release passes the check.
  EXPECT_TRUE(tc::check_greek_analysis(dir.path()).empty());
  // The coverage JSON is compared whole, so key order matters.
  EXPECT_EQ(tc::greek_analysis_coverage_json(result.coverage),
            "{\"sourceRows\":6,\"matchedVerses\":2,\"glossMatchedVerses\":2,\"glossUnavailableVerses\":0,"
            "\"excludedSourceRefs\":[\"ROM.16.99\"],\"tokens\":4,\"lemmas\":2,\"lexiconEntries\":1}");
}

TEST(GreekAnalysis, AVerseWithoutAnyGlossCountsAsGlossUnavailable) {
  TempDir dir("greek-analysis");
  tc::GreekAnalysisSource source;
  source.words.push_back(word(1, "JHN.1.1", 1, "Ἐν", "ἐν", "1722", std::nullopt));
  source.words.push_back(word(2, "JHN.1.1", 2, "ἀρχῇ", "ἀρχή", "746", std::nullopt));
  std::vector<tc::EditionChapter> edition = {{"JHN", 1, {{"JHN.1.1", {"JHN.1.1"}, "Ἐν ἀρχῇ"}}}};
  const auto result = tc::write_greek_analysis(edition, source, {}, {}, dir.path());
  // Both words lack a gloss, so the verse is counted as gloss-unavailable.
  EXPECT_EQ(result.coverage.gloss_unavailable_verses, 1);
  EXPECT_EQ(result.coverage.gloss_matched_verses, 0);
}

TEST(GreekAnalysis, RejectsInconsistentInput) {
  TempDir dir("greek-analysis");
  tc::GreekAnalysisSource gap;
  // The verse's only word is numbered 2, which must throw.
  gap.words.push_back(word(1, "JHN.1.1", 2, "ἀρχῇ", "ἀρχή", "746"));
  EXPECT_THROW(tc::write_greek_analysis({}, gap, {}, {}, dir.path()), std::runtime_error);

  tc::GreekAnalysisSource fine;
  fine.words.push_back(word(1, "JHN.1.1", 1, "ἀρχῇ", "ἀρχή", "746"));
  // The same segment appears twice in one chapter, which must throw.
  std::vector<tc::EditionChapter> twice = {{"JHN", 1, {{"JHN.1.1", {"JHN.1.1"}, "ἀρχῇ"}, {"JHN.1.1", {"JHN.1.1"}, "ἀρχῇ"}}}};
  EXPECT_THROW(tc::write_greek_analysis(twice, fine, {}, {}, dir.path()), std::runtime_error);
}

TEST(GreekAnalysis, TheReleaseCheckFindsBrokenSpansAndOccurrenceLists) {
  TempDir dir("greek-analysis");
  tc::GreekAnalysisSource source;
  source.words.push_back(word(1, "JHN.1.1", 1, "Ἐν", "ἐν", "1722"));
  source.words.push_back(word(2, "JHN.1.1", 2, "ἀρχῇ", "ἀρχή", "746"));
  source.words.push_back(word(3, "JHN.1.2", 1, "ἐν", "ἐν", "1722"));
  std::vector<tc::EditionChapter> edition = {{"JHN", 1, {{"JHN.1.1", {"JHN.1.1"}, "Ἐν ἀρχῇ"}, {"JHN.1.2", {"JHN.1.2"}, "ἐν"}}}};
  // The optional final argument is stored as the manifest's "sample" field.
  tc::write_greek_analysis(edition, source, {{1, "Α", "1 Α", "<entry/>"}}, {}, dir.path(), "Sample.");
  ASSERT_TRUE(tc::check_greek_analysis(dir.path()).empty());
  EXPECT_EQ(str(read_json(dir.path() / "manifest.json")["sample"]), "Sample.");

  const fs::path chapter = dir.path() / "JHN" / "1.json";
  const std::string good = tc::read_source_file(chapter);
  std::string shifted = good;
  // The first "start":3 belongs to ἀρχῇ, which follows the three units of "Ἐν ". Rewriting its 9
  // characters to "start":2 breaks that span.
  shifted.replace(shifted.find("\"start\":3"), 9, "\"start\":2");
  tc::write_output_file(chapter, shifted);
  auto problems = tc::check_greek_analysis(dir.path());
  ASSERT_EQ(problems.size(), 2u) << "the span, and the search index that no longer repeats it";
  EXPECT_NE(problems[0].find("JHN.1.1!2"), std::string::npos);
  EXPECT_NE(problems[1].find("search.json: JHN.1.1!2"), std::string::npos);

  tc::write_output_file(chapter, good);
  // ἐν has hits in 1:1 and 1:2, so deleting its lemma file breaks the hit counts.
  fs::remove(dir.path() / "lemmas" / (tc::greek_lemma_id("ἐν") + ".json"));
  problems = tc::check_greek_analysis(dir.path());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("hit counts"), std::string::npos);

  // The lemma file is still missing when the lexicon file is renamed; two problems are expected
  // together.
  fs::rename(dir.path() / "lexicon" / "G1.json", dir.path() / "lexicon" / "G2.json");
  EXPECT_EQ(tc::check_greek_analysis(dir.path()).size(), 2u);
}

TEST(GreekAnalysis, TheSearchIndexRepeatsEveryWordAndTheCheckHoldsItToTheChapters) {
  TempDir dir("greek-analysis");
  tc::GreekAnalysisSource source;
  source.words.push_back(word(1, "JHN.1.1", 1, "Ἐν", "ἐν", "1722"));
  source.words.push_back(word(2, "JHN.1.1", 2, "ἀρχῇ", "ἀρχή", "746"));
  source.words.push_back(word(3, "JHN.1.2", 1, "ἐν", "ἐν", "1722"));
  // This gives a second tag, so the tags list holds N-NSM and PREP.
  source.words.back().morph = "PREP";
  // JHN.1.3 is stored differently from its source words: no analysis, but its text stays searchable.
  source.words.push_back(word(4, "JHN.1.3", 1, "πάντα", "πᾶς", "3956"));
  std::vector<tc::EditionChapter> edition = {
      {"JHN", 1, {{"JHN.1.1", {"JHN.1.1"}, "Ἐν ἀρχῇ"}, {"JHN.1.2", {"JHN.1.2"}, "ἐν"}, {"JHN.1.3", {"JHN.1.3"}, "πάντες"}}}};
  const auto result = tc::write_greek_analysis(edition, source, {}, {}, dir.path());

  const std::string bytes = tc::read_source_file(dir.path() / "search.json");
  // search_sha256 is the digest of exactly the bytes written to search.json.
  EXPECT_EQ(result.search_sha256, tc::sha256_digest(bytes));
  const auto index = read_json(dir.path() / "search.json");
  EXPECT_EQ(index["schemaVersion"].GetInt(), 1);
  EXPECT_EQ(str(index["releaseId"]), "nestle-analysis-1.3-m3-v1");
  EXPECT_EQ(str(index["textReleaseId"]), "n1904-2026-09-05-m2-v1");
  // Lemmas appear in order of first use: ἐν (1:1, word 1) before ἀρχή.
  ASSERT_EQ(index["lemmas"].Size(), 2u);
  EXPECT_EQ(str(index["lemmas"][0]), "ἐν");
  EXPECT_EQ(str(index["lemmas"][1]), "ἀρχή");
  ASSERT_EQ(index["tags"].Size(), 2u);
  EXPECT_EQ(str(index["tags"][1]), "PREP");
  const auto& verses = index["verses"];
  // Each verse entry holds the segment id, its anchors, its text, then four numbers per aligned
  // word.
  ASSERT_EQ(verses.Size(), 3u);
  EXPECT_EQ(str(verses[0][0]), "JHN.1.1");
  EXPECT_EQ(str(verses[0][1][0]), "JHN.1.1");
  EXPECT_EQ(str(verses[0][2]), "Ἐν ἀρχῇ");
  std::vector<int> numbers;
  for (const auto& n : verses[0][3].GetArray()) numbers.push_back(n.GetInt());
  // The four numbers per word are UTF-16 start, end, lemma index and tag index. Ἐν gives 0,2,0,0
  // and ἀρχῇ gives 3,7,1,0.
  EXPECT_EQ(numbers, (std::vector<int>{0, 2, 0, 0, 3, 7, 1, 0}));
  EXPECT_EQ(verses[1][3].Size(), 4u);
  // ἐν in 1:2 has tag index 1, which is PREP.
  EXPECT_EQ(verses[1][3][3].GetInt(), 1);
  EXPECT_EQ(str(verses[2][2]), "πάντες");
  // Stored "πάντες" differs from source "πάντα", so the verse has no word numbers but its text
  // stays searchable.
  EXPECT_EQ(verses[2][3].Size(), 0u);
  ASSERT_TRUE(tc::check_greek_analysis(dir.path()).empty());

  // A word pointing at another lemma, and an index that lost a word, are both found.
  std::string other = bytes;
  // Changing the first word's lemma index from 0 to 1 points Ἐν at ἀρχή; 17 is the character
  // length of the eight-number list.
  other.replace(other.find("[0,2,0,0,3,7,1,0]"), 17, "[0,2,1,0,3,7,1,0]");
  tc::write_output_file(dir.path() / "search.json", other);
  auto problems = tc::check_greek_analysis(dir.path());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "search.json: JHN.1.1!1 differs from its chapter");
  std::string shorter = bytes;
  // Dropping the second word's four numbers leaves the index short of a word.
  shorter.replace(shorter.find("[0,2,0,0,3,7,1,0]"), 17, "[0,2,0,0]");
  tc::write_output_file(dir.path() / "search.json", shorter);
  problems = tc::check_greek_analysis(dir.path());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "search.json: does not hold every word of the chapters");
}
