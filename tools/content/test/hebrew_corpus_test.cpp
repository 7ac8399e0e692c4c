/*
 * Tests the Hebrew and Latin source readers and the original-languages release built from them.
 * parse_oshb_book turns one OSIS book into verses of parts, tokens and notes. lemma_key and
 * derive_english_references map lemmas and verse numbers to keys and English references, and
 * parse_vulgate_book reads plain-text Latin lines. build_original_languages writes the whole
 * release under corpus/. check_original_languages re-reads it and returns problem strings, empty
 * when consistent. The release tests run on fixture sources, then on a deliberately altered
 * release, then on real sources when present.
 */
#include "file_util.hpp"
#include "hebrew/original_languages.hpp"
#include "hebrew/oshb_source.hpp"
#include "sources.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace tc = tessera::content;
namespace fs = std::filesystem;

using tessera::content::testing::read_json;
using tessera::content::testing::str;
using tessera::content::testing::TempDir;

namespace {

// A verse with word parts, a maqqef, a ketiv with its qere, an accent variant, a source note, an
// exegesis note with a reading of no type, and the closing marks.
const char* kBook = R"(<?xml version="1.0" encoding="UTF-8"?>
<osis><osisText><div type="book" osisID="Gen"><chapter osisID="Gen.8">
  <verse osisID="Gen.8.17">
    <note>KJV:Gen.8.17</note>
    <w lemma="b/5775" morph="HR/Ncmsa" id="01aaa">בָּ/ע֧וֹף</w>
    <w lemma="5921 a" morph="HR" id="01bbb">עַל</w><seg type="x-maqqef">־</seg><w lemma="d/776" morph="HTd/Ncbsa" id="01ccc">הָ/אָ֑רֶץ</w>
    <w type="x-ketiv" lemma="3318" morph="HVhv2ms" id="01ddd">הוצא</w><note type="variant"><catchWord>הוצא</catchWord><rdg type="x-qere"><w lemma="3318" morph="HVhv2ms" id="01eee">הַיְצֵ֣א</w></rdg></note>
    <w lemma="m/1004 b" morph="HR/Ncmsc" id="01fff">מִ/בֵּ֥ית</w><note type="alternative"><catchWord>מִ/בֵּ֥ית</catchWord><rdg type="x-accent">מִ/בֵּ֣ית</rdg></note>
    <note type="exegesis">WLC has this word divided as <rdg>הָ/רֹאֶ֖ה</rdg>.</note>
    <w lemma="l" morph="AR" id="01ggg">לְ</w><seg type="x-sof-pasuq">׃</seg> <seg type="x-pe">פ</seg>
  </verse>
</chapter></div></osisText></osis>)";

}  // namespace

TEST(OshbSource, ReadsPartsTokensAndNotesOfAVerse) {
  // The file name is passed only for error messages. The osisID "Gen" becomes the code "GEN".
  const tc::HebrewBook book = tc::parse_oshb_book(kBook, "Gen.xml");
  EXPECT_EQ(book.code, "GEN");
  ASSERT_EQ(book.verses.size(), 1u);
  const tc::HebrewVerse& v = book.verses[0];
  EXPECT_EQ(v.chapter, 8);
  EXPECT_EQ(v.verse, 17);
  // Expected kind, text and prefix of a part, where prefix is the separator written before the
  // text.
  struct Part {
    const char* kind;
    const char* text;
    const char* prefix;
  };
  // Slashes inside words are dropped, and a maqqef and the word after it take empty prefixes so
  // they join. The ketiv appears as written, while the qere reading does not appear at all.
  const Part parts[] = {{"word", "בָּע֧וֹף", ""},  // first part: no separator, whatever the note before it
                        {"word", "עַל", " "},   {"x-maqqef", "־", ""},   {"word", "הָאָ֑רֶץ", ""},
                        {"word", "הוצא", " "},  {"word", "מִבֵּ֥ית", " "}, {"word", "לְ", " "},
                        {"x-sof-pasuq", "׃", ""}, {"x-pe", "פ", " "}};
  ASSERT_EQ(v.parts.size(), std::size(parts));
  for (size_t i = 0; i < v.parts.size(); ++i) {
    EXPECT_EQ(v.parts[i].kind, parts[i].kind) << i;
    EXPECT_EQ(v.parts[i].text, parts[i].text) << i;
    EXPECT_EQ(v.parts[i].prefix, parts[i].prefix) << i;
  }
  // text() concatenates prefix and text for each part, so "עַל" + "־" + "הָאָ֑רֶץ" gives
  // "עַל־הָאָ֑רֶץ".
  EXPECT_EQ(v.text(), "בָּע֧וֹף עַל־הָאָ֑רֶץ הוצא מִבֵּ֥ית לְ׃ פ");

  ASSERT_EQ(v.tokens.size(), 6u);  // the qere word is not written text
  // source_surface keeps the word-division slash, and surface removes it.
  EXPECT_EQ(v.tokens[0].source_surface, "בָּ/ע֧וֹף");
  EXPECT_EQ(v.tokens[0].surface, "בָּע֧וֹף");
  EXPECT_EQ(v.tokens[3].id, "01ddd");
  EXPECT_TRUE(v.tokens[3].ketiv);
  EXPECT_FALSE(v.tokens[0].aramaic);
  // The last token, whose morph begins with A rather than H, is the one flagged aramaic.
  EXPECT_TRUE(v.tokens[5].aramaic);
  ASSERT_EQ(v.qere_words.size(), 1u);
  EXPECT_EQ(v.qere_words[0].id, "01eee");

  // Only note elements become notes; the seg marks become parts instead.
  ASSERT_EQ(v.notes.size(), 4u);
  EXPECT_EQ(v.notes[0].kind, "source");
  EXPECT_EQ(v.notes[0].text, "KJV:Gen.8.17");
  // kjv_notes rewrites the source note "KJV:Gen.8.17" with the project's book code.
  EXPECT_EQ(v.kjv_notes, std::vector<std::string>{"GEN.8.17"});
  EXPECT_EQ(v.notes[1].kind, "variant");
  EXPECT_EQ(v.notes[1].catch_word, "הוצא");
  ASSERT_EQ(v.notes[1].readings.size(), 1u);
  EXPECT_EQ(v.notes[1].readings[0].type, "x-qere");
  EXPECT_EQ(v.notes[1].readings[0].text, "הַיְצֵ֣א");
  // source_xml keeps the note's markup verbatim, including the nested w element and its
  // attributes.
  EXPECT_EQ(v.notes[1].source_xml,
            "<note type=\"variant\"><catchWord>הוצא</catchWord><rdg type=\"x-qere\"><w lemma=\"3318\" morph=\"HVhv2ms\" "
            "id=\"01eee\">הַיְצֵ֣א</w></rdg></note>");
  EXPECT_EQ(v.notes[2].kind, "alternative");
  EXPECT_EQ(v.notes[2].readings[0].type, "x-accent");
  EXPECT_EQ(v.notes[2].readings[0].text, "מִבֵּ֣ית");
  EXPECT_EQ(v.notes[3].kind, "exegesis");
  // The exegesis text keeps its reading inline, slash included.
  EXPECT_EQ(v.notes[3].text, "WLC has this word divided as הָ/רֹאֶ֖ה.");
  ASSERT_EQ(v.notes[3].readings.size(), 1u);
  // A reading without a type attribute gets an empty type.
  EXPECT_EQ(v.notes[3].readings[0].type, "");
}

TEST(OshbSource, RejectsMalformedBooks) {
  // Each malformed book is paired with a fragment its error message must contain. The message must
  // also name the file "bad.xml".
  const std::pair<const char*, const char*> cases[] = {
      {"<div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1.1\"><seg type=\"x-bogus\">x</seg></verse></div>", "unknown mark"},
      {"<div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1.1\">loose text</verse></div>", "text outside a word"},
      {"<div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1\"></verse></div>", "not Book.C.V"},
      {"<div type=\"book\" osisID=\"Tob\"><verse osisID=\"Tob.1.1\"></verse></div>", "unknown book"},
      {"<div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1.1\"><note type=\"odd\">x</note></verse></div>", "unknown note type"},
  };
  for (const auto& [xml, message] : cases) {
    try {
      tc::parse_oshb_book(xml, "bad.xml");
      // ADD_FAILURE rather than FAIL, so the remaining cases still run after an accepted one.
      ADD_FAILURE() << "accepted: " << xml;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.xml"), std::string::npos) << e.what();
    }
  }
}

TEST(OshbSource, LemmaKeys) {
  // Each case gives a lemma, an Aramaic flag and the expected key, or nullptr for no key. The
  // traced keys follow one pattern: prefixes before the last slash drop, leading zeros strip, a
  // letter after a space is appended, and H or A comes from the flag. For example "c/d/776" gives
  // H776, "0430" gives H430 and "1005" with the flag gives A1005. A "+" suffix, a prefix-only
  // lemma, empty input or "12x3" give no key.
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"b/7225", false, "H7225"}, {"1254 a", false, "H1254a"}, {"c/d/776", false, "H776"},
      {"1008+", false, nullptr},  {"c/1130+", false, nullptr}, {"1005", true, "A1005"},
      {"k/834 d", false, "H834d"}, {"l", false, nullptr},     {"c/l", false, nullptr},
      {"", false, nullptr},       {"12x3", false, nullptr},    {"0430", false, "H430"},
  };
  for (const auto& [lemma, aramaic, key] : cases) {
    const auto got = tc::lemma_key(lemma, aramaic);
    if (key) {
      ASSERT_TRUE(got) << lemma;
      EXPECT_EQ(*got, key) << lemma;
    } else {
      EXPECT_FALSE(got) << lemma;
    }
  }
}

TEST(OshbSource, EnglishReferencesFromTheCatalogue) {
  // Each row reads Hebrew reference, English reference, relation. "!a" and "!b" mark the halves of
  // a split verse.
  const std::vector<tc::VerseMapRow> catalogue = {
      {"Ps.3.2", "Ps.3.1", "full"},          {"Ps.3.3", "Ps.3.2", "full"},
      {"Ps.13.5", "Ps.13.4", "full"},        {"Ps.13.6!a", "Ps.13.5", "partial"},   {"Ps.13.6!b", "Ps.13.6", "partial"},
      {"Ps.51.2", "Ps.51.1", "full"},        {"Ps.51.3", "Ps.51.1", "full"},
      {"Ps.51.4", "Ps.51.2", "full"},
      {"1Kgs.18.34!a", "1Kgs.18.33!b", "partial"}, {"1Kgs.22.21!b", "1Kgs.22.22!a", "partial"},
      {"Mal.3.19", "Mal.4.1", "full"},      {"Num.25.19", "Num.26.1", "full"},
  };
  // References that the source's own notes give: Hebrew PSA.51.3 is English PSA.51.1.
  const std::map<std::string, std::vector<std::string>> notes = {{"PSA.51.3", {"PSA.51.1"}}};
  const std::vector<std::string> verses = {"PSA.3.1",    "PSA.3.2",    "PSA.3.3",  "PSA.13.5", "PSA.13.6",
                                           "PSA.51.1",   "PSA.51.2",   "PSA.51.3", "1KI.18.33", "1KI.18.34", "1KI.22.21",
                                           "MAL.3.18",   "MAL.3.19",   "MAL.3.24", "GEN.1.1",
                                           "NUM.25.19", "NUM.26.1"};
  tc::RelationshipReport report;
  const auto rel = tc::derive_english_references(verses, catalogue, notes, report);
  // Renders a verse's English references as "REF:type" pairs joined by spaces. at() throws if a
  // verse is missing from the result.
  auto refs = [&](const std::string& v) {
    std::string out;
    for (const auto& r : rel.at(v).english) out += (out.empty() ? "" : " ") + r.reference + ":" + r.type;
    return out;
  };
  EXPECT_EQ(refs("PSA.3.1"), "");  // the heading: English 3:1 is Hebrew 3:2
  EXPECT_EQ(refs("PSA.3.2"), "PSA.3.1:full");
  EXPECT_EQ(refs("PSA.13.5"), "PSA.13.4:full");
  EXPECT_EQ(refs("PSA.13.6"), "PSA.13.5:partial PSA.13.6:partial");
  EXPECT_EQ(refs("PSA.51.1"), "");
  EXPECT_EQ(refs("PSA.51.2"), "");  // the source's own note puts English 51:1 in Hebrew 51:3
  EXPECT_EQ(refs("PSA.51.3"), "PSA.51.1:full");
  // Hebrew 18:33 has no row, yet English 18:33 is split by the row for Hebrew 18:34!a. So 18:33
  // keeps its own number as partial, and 18:34 gets both halves.
  EXPECT_EQ(refs("1KI.18.33"), "1KI.18.33:partial");
  EXPECT_EQ(refs("1KI.18.34"), "1KI.18.33:partial 1KI.18.34:partial");
  EXPECT_EQ(refs("1KI.22.21"), "1KI.22.21:partial 1KI.22.22:partial");  // in English order
  // A verse without a row whose number exists in English maps to itself as same-number.
  EXPECT_EQ(refs("MAL.3.18"), "MAL.3.18:same-number");
  EXPECT_EQ(refs("MAL.3.19"), "MAL.4.1:full");
  EXPECT_EQ(refs("MAL.3.24"), "");  // no row and no English Malachi 3:24
  EXPECT_EQ(refs("GEN.1.1"), "GEN.1.1:same-number");
  EXPECT_EQ(refs("NUM.25.19"), "NUM.26.1:full");
  EXPECT_EQ(refs("NUM.26.1"), "NUM.26.1:partial");  // English 26:1 begins in Hebrew 25:19
  EXPECT_EQ(rel.at("PSA.51.2").catalogue.size(), 1u);  // the dropped row is still kept for provenance
  // A row overridden by a source note is reported as "Hebrew -> English" under headings.
  EXPECT_EQ(report.headings, std::vector<std::string>{"PSA.51.2 -> PSA.51.1"});
  EXPECT_EQ(report.outside_canon, std::vector<std::string>{"MAL.3.24"});
}

TEST(VulgateSource, PrintsTheMarksAsPlainText) {
  // The input starts with a UTF-8 byte order mark and uses CRLF line ends. Each line is
  // "chapter:verse text", and the blank line is skipped.
  const auto verses = tc::parse_vulgate_book(
      "\xEF\xBB\xBF" "22:1 Psalmus David. [Dominus regit me, et nihil mihi deerit :/\r\n"
      "22:2 in loco pascuæ, ibi me collocavit.]\\\r\n"
      "\r\n"
      "1:1 [<Sponsa>Osculetur me ;/ quia meliora\r\n",
      "Ps.lat");
  ASSERT_EQ(verses.size(), 3u);
  EXPECT_EQ(verses[0].chapter, 22);
  EXPECT_EQ(verses[0].verse, 1);
  // The "[", "]", "/", "\" and angle-bracket marks are removed, and the tag name is kept as a
  // word: "[<Sponsa>Osculetur me ;/" becomes "Sponsa Osculetur me ;".
  EXPECT_EQ(verses[0].text, "Psalmus David. Dominus regit me, et nihil mihi deerit :");
  EXPECT_EQ(verses[1].text, "in loco pascuæ, ibi me collocavit.");
  EXPECT_EQ(verses[2].text, "Sponsa Osculetur me ; quia meliora");
  // Rejected in turn: no colon, a non-numeric chapter, verse 0, and a reference with no text.
  for (const char* bad : {"22 text\n", "x:1 text\n", "1:0 text\n", "1:1\n"}) {
    EXPECT_THROW(tc::parse_vulgate_book(bad, "Ps.lat"), std::runtime_error) << bad;
  }
}

namespace {

// Collects the text of word parts only, skipping marks such as maqqef, sof pasuq and pe.
std::vector<std::string> words_of(const rapidjson::Value& verse) {
  std::vector<std::string> out;
  for (const auto& p : verse["parts"].GetArray()) {
    if (str(p["kind"]) == "word") out.push_back(str(p["text"]));
  }
  return out;
}

// Linear search through chapters and verses; returns nullptr when either number is absent.
const rapidjson::Value* find_verse(const rapidjson::Document& book, int chapter, int verse) {
  for (const auto& c : book["chapters"].GetArray()) {
    if (c["chapter"].GetInt() != chapter) continue;
    for (const auto& v : c["verses"].GetArray()) {
      if (v["verse"].GetInt() == verse) return &v;
    }
  }
  return nullptr;
}

}  // namespace

TEST(OriginalLanguagesRelease, BuildsTheFixtureExcerpts) {
  TempDir dir("hebrew-corpus");
  tc::OriginalLanguagesOptions options;
  options.sources_dir = tessera::content::testing::fixture_sources();
  options.tree_dir = dir.path();
  // Runs the build in fixture mode over the bundled fixture sources.
  options.fixtures = true;
  const auto result = tc::build_original_languages(options);
  ASSERT_TRUE(result);
  const fs::path release = dir.path() / "corpus" / "original-languages-2026-10-09-v1";
  EXPECT_EQ(tc::check_original_languages(release), std::vector<std::string>{});

  const auto manifest = read_json(release / "WLC" / "manifest.json");
  EXPECT_EQ(str(manifest["editionId"]), "WLC");
  EXPECT_EQ(str(manifest["direction"]), "rtl");
  EXPECT_EQ(manifest["verseCount"].GetInt64(), result->wlc_verses);
  EXPECT_EQ(manifest["books"].Size(), 4u);  // GEN PSA DAN MAL, in canonical order
  EXPECT_EQ(str(manifest["books"][1]["code"]), "PSA");
  EXPECT_EQ(manifest["books"][1]["chapters"].Size(), 4u);

  const auto genesis = read_json(release / "WLC" / "books" / "GEN.json");
  const rapidjson::Value* first = find_verse(genesis, 1, 1);
  ASSERT_TRUE(first);
  // Points and accents in the source's own order (dagesh before sheva), not normalised.
  const std::string bereshit = "\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u0596\u05d9\u05ea";
  EXPECT_EQ(words_of(*first).front(), bereshit);
  EXPECT_EQ(str((*first)["parts"][0]["token"]), "01xeN");
  EXPECT_EQ(str((*first)["englishReferences"][0]["reference"]), "GEN.1.1");
  EXPECT_EQ(str((*first)["englishReferences"][0]["type"]), "same-number");

  const auto analysis = read_json(release / "analysis" / "GEN" / "1.json");
  const auto& token = analysis["verses"][0]["tokens"][0];
  EXPECT_EQ(str(token["id"]), "01xeN");
  // substr counts bytes: the first 6 bytes are three two-byte UTF-8 characters, which sit before
  // the slash just as the prefix sits before 7225 in lemma "b/7225".
  EXPECT_EQ(str(token["sourceSurface"]), bereshit.substr(0, 6) + "/" + bereshit.substr(6));
  EXPECT_EQ(str(token["lemma"]), "b/7225");
  EXPECT_EQ(str(token["morph"]), "HR/Ncfsa");
  EXPECT_EQ(str(token["language"]), "Hebrew");
  EXPECT_EQ(str(token["keys"][0]), "H7225");
  EXPECT_EQ(str(token["type"]), "");

  // Genesis 8:17: the ketiv stays in the text, its qere in the notes.
  const rapidjson::Value* ketiv_verse = find_verse(genesis, 8, 17);
  ASSERT_TRUE(ketiv_verse);
  bool qere = false;
  for (const auto& n : (*ketiv_verse)["notes"].GetArray()) {
    // The qere may sit in any note's readings, so every reading of every note is scanned.
    for (const auto& r : n["readings"].GetArray()) qere = qere || str(r["type"]) == "x-qere";
  }
  EXPECT_TRUE(qere);
  const auto gen8 = read_json(release / "analysis" / "GEN" / "8.json");
  int ketiv = 0;
  // Adding the bool counts the ketiv tokens in the verse, which must be exactly one.
  for (const auto& t : gen8["verses"][0]["tokens"].GetArray()) ketiv += str(t["type"]) == "x-ketiv";
  EXPECT_EQ(ketiv, 1);

  // Daniel 2:4 turns from Hebrew to Aramaic within the verse.
  const auto daniel = read_json(release / "analysis" / "DAN" / "2.json");
  std::set<std::string> languages;
  for (const auto& t : daniel["verses"][0]["tokens"].GetArray()) {
    languages.insert(str(t["language"]));
    // The first letter of each lemma key, H or A, must match the first letter of the token's
    // language.
    for (const auto& k : t["keys"].GetArray()) EXPECT_EQ(str(k)[0], str(t["language"])[0]) << str(t["id"]);
  }
  EXPECT_EQ(languages, (std::set<std::string>{"Aramaic", "Hebrew"}));

  // Malachi 3:19 is English 4:1; Psalm 3:1 is a heading; Psalm 13:6 is split between two English verses.
  const auto malachi = read_json(release / "WLC" / "books" / "MAL.json");
  EXPECT_EQ(str((*find_verse(malachi, 3, 19))["englishReferences"][0]["reference"]), "MAL.4.1");
  // sourceEnglishReferences keeps the catalogue's own spelling next to the normalised reference.
  EXPECT_EQ(str((*find_verse(malachi, 3, 19))["sourceEnglishReferences"][0]["kjv"]), "Mal.4.1");
  const auto psalms = read_json(release / "WLC" / "books" / "PSA.json");
  EXPECT_EQ((*find_verse(psalms, 3, 1))["englishReferences"].Size(), 0u);
  EXPECT_EQ((*find_verse(psalms, 13, 6))["englishReferences"].Size(), 2u);
  EXPECT_EQ(str((*find_verse(psalms, 13, 6))["englishReferences"][1]["type"]), "partial");

  const auto index = read_json(release / "hebrew-index.json");
  EXPECT_EQ(index["tokenCount"].GetInt64(), result->tokens);
  std::string previous;
  // Keys must be strictly ascending by byte comparison, which also rules out duplicates. previous
  // starts empty, so the first key only needs to be non-empty.
  for (const auto& row : index["lemmas"].GetArray()) {
    EXPECT_LT(previous, str(row["key"]));
    previous = str(row["key"]);
    EXPECT_EQ(row["articles"].Size(), 0u);
  }
  const auto god = read_json(release / "lemmas" / "H430.json");
  EXPECT_EQ(str(god["occurrences"][0]["reference"]), "GEN.1.1");
  EXPECT_EQ(str(god["occurrences"][0]["token"]), "01TyA");

  const auto morphology = read_json(release / "morphology.json");
  EXPECT_EQ(str(morphology["codes"]["HR/Ncfsa"]), "Hebrew: Preposition; Noun common feminine singular absolute");
  EXPECT_EQ(result->undescribed_tags, 0);
  // Every morphology code written is one of the tags counted by the build.
  EXPECT_EQ(static_cast<long long>(morphology["codes"].MemberCount()), result->tags);

  const auto search = read_json(release / "WLC" / "search.json");
  EXPECT_EQ(static_cast<long long>(search["verses"].Size()), result->wlc_verses);
  EXPECT_EQ(str(search["verses"][0]["book"]), "GEN");

  // The Vulgate keeps its own numbering: Psalm 22 is the shepherd psalm.
  const auto cvul = read_json(release / "CVUL" / "manifest.json");
  EXPECT_EQ(str(cvul["language"]), "la");
  const auto vpsalms = read_json(release / "CVUL" / "books" / "PSA.json");
  const rapidjson::Value* shepherd = find_verse(vpsalms, 22, 1);
  ASSERT_TRUE(shepherd);
  EXPECT_EQ(str((*shepherd)["text"]), "Psalmus David. Dominus regit me, et nihil mihi deerit :");
  // A Latin verse is a single part and carries no English references.
  EXPECT_EQ((*shepherd)["parts"].Size(), 1u);
  EXPECT_EQ((*shepherd)["englishReferences"].Size(), 0u);

  const auto notice = read_json(release / "notice.json");
  EXPECT_NE(str(notice["text"]).find("no editor reviewed"), std::string::npos);
  const auto reviewed = read_json(release / "reviewed-differences.json");
  EXPECT_FALSE(reviewed["reviewed"].GetBool());
}

TEST(OriginalLanguagesRelease, TheCheckFindsATamperedRelease) {
  TempDir dir("hebrew-corpus-check");
  tc::OriginalLanguagesOptions options;
  options.sources_dir = tessera::content::testing::fixture_sources();
  options.tree_dir = dir.path();
  options.fixtures = true;
  options.books = {"GEN"};
  ASSERT_TRUE(tc::build_original_languages(options));
  const fs::path release = dir.path() / "corpus" / "original-languages-2026-10-09-v1";
  const fs::path book = release / "WLC" / "books" / "GEN.json";
  std::string text = tc::read_source_file(book);
  // Replaces the first 12-character `"prefix":" "` with an empty prefix, so one verse's text no
  // longer equals its parts joined.
  text.replace(text.find("\"prefix\":\" \""), 12, "\"prefix\":\"\"");
  tc::write_output_file(book, text);
  // Removing a lemma file that occurrences point to gives a second, independent problem.
  fs::remove(release / "lemmas" / "H430.json");
  const auto problems = tc::check_original_languages(release);
  // Exactly two problems are expected, with the text check reported before the missing lemma file.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("text is not its parts joined"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("H430.json: missing"), std::string::npos) << problems[1];
}

// Over the real sources (skipped where there are none): the whole release and its checks.
TEST(OriginalLanguagesRelease, RealSources) {
  const auto sources = tc::find_sources_dir(tessera::content::testing::project_root());
  // Skips when there are no sources, no morphhb-wlc directory, or only fixture sources.
  if (!sources || !fs::is_directory(*sources / "morphhb-wlc") || fs::exists(*sources / "FIXTURE-SOURCES.md")) {
    GTEST_SKIP() << "no real sources";
  }
  TempDir dir("hebrew-corpus-real");
  tc::OriginalLanguagesOptions options;
  options.sources_dir = *sources;
  options.tree_dir = dir.path();
  const auto result = tc::build_original_languages(options);
  ASSERT_TRUE(result);
  const fs::path release = dir.path() / "corpus" / "original-languages-2026-10-09-v1";
  EXPECT_EQ(tc::check_original_languages(release), std::vector<std::string>{});
  EXPECT_EQ(result->wlc_books, 39);
  EXPECT_EQ(result->wlc_verses, 23213);
  EXPECT_EQ(result->cvul_books, 73);
  EXPECT_EQ(result->tokens, 305507);
  EXPECT_EQ(result->undescribed_tags, 0);
  const auto genesis = read_json(release / "WLC" / "books" / "GEN.json");
  const auto& first = genesis["chapters"][0]["verses"][0]["parts"][0];
  EXPECT_EQ(str(first["text"]), "\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u0596\u05d9\u05ea");
  EXPECT_EQ(str(first["token"]), "01xeN");
  const auto analysis = read_json(release / "analysis" / "GEN" / "1.json");
  EXPECT_EQ(str(analysis["verses"][0]["tokens"][0]["lemma"]), "b/7225");
  // Matches the key shapes lemma_key produces: H or A, digits, and an optional single lower-case
  // letter.
  const std::regex key("^[HA]\\d+[a-z]?$");
  const auto index = read_json(release / "hebrew-index.json");
  for (const auto& row : index["lemmas"].GetArray()) EXPECT_TRUE(std::regex_match(str(row["key"]), key)) << str(row["key"]);
}
