/*
 * Checks the two Greek lexicon importers against small inline TEI documents. parse_dodson and
 * parse_abbott_smith turn XML text into vectors of entries. write_dodson and write_abbott_smith
 * turn those vectors into JSON and text files in a temporary directory, and the tests then read
 * those files back. The Dodson path keys its lookup by the lower-case headword and keeps
 * homographs together in one array. The Abbott-Smith path derives primary headwords from the
 * printed form, splits entries into shards of 100, and writes provenance files beside the index.
 */
#include "analysis/greek_text.hpp"
#include "file_util.hpp"
#include "lexicons/abbott_smith.hpp"
#include "lexicons/dodson.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tc = tessera::content;
namespace fs = std::filesystem;

namespace {

using tessera::content::testing::read_json;
using tessera::content::testing::str;
using tessera::content::testing::TempDir;

// Three entries whose n attribute reads "headword | zero-padded number". The two ἄπειμι entries
// share a headword and differ only in number, so together they exercise homograph handling.
const char* kDodson = R"(<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.crosswire.org/2008/TEIOSIS/namespace">
  <entry n="Ἀαρών | 0002">
    <orth>Ἀαρών, ὁ</orth>
    <def role="brief">Aaron</def>
    <def role="full">Aaron, son of Amram and
          Jochebed.</def>
  </entry>
  <entry n="ἄπειμι | 0548">
    <orth>ἄπειμι</orth>
    <def role="brief">I am absent</def>
    <def role="full">I am absent, away.</def>
  </entry>
  <entry n="ἄπειμι | 0549">
    <orth>ἄπειμι</orth>
    <def role="brief">I go away</def>
    <def role="full">I go away, depart.</def>
  </entry>
</TEI>)";

}  // namespace

TEST(Dodson, KeysByLowerCaseNfcAndKeepsBothHomographs) {
  TempDir dir("greek-lexicon");
  const auto entries = tc::parse_dodson(kDodson);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].headword, "Ἀαρών");
  // The Strong's number after the bar loses its leading zeros, so "0002" becomes "2".
  EXPECT_EQ(entries[0].strongs, "2");
  // In the XML the full definition runs over two indented lines, but here it comes back as one
  // line with a single space at the break.
  EXPECT_EQ(entries[0].full, "Aaron, son of Amram and Jochebed.");
  // source_id keeps the n attribute verbatim, zero padding and bar included, unlike strongs.
  EXPECT_EQ(entries[1].source_id, "ἄπειμι | 0548");

  // The artifact map pairs a source file name with a 64-character string, and the manifest must
  // echo that string unchanged.
  const auto result = tc::write_dodson(entries, {{"dodson.xml", std::string(64, 'b')}}, dir.path());
  // Three entries collapse to two keys: Ἀαρών becomes ἀαρών, and both ἄπειμι entries share one
  // key.
  EXPECT_EQ(result.keys, 2);
  EXPECT_EQ(result.entries, 3);
  const auto lookup = read_json(dir.path() / "lookup.json");
  EXPECT_EQ(str(lookup["releaseId"]), "dodson-2010-v6");
  ASSERT_TRUE(lookup["entries"].HasMember("ἀαρών"));
  EXPECT_FALSE(lookup["entries"].HasMember("Ἀαρών"));
  // The homographs stay in source order, 0548 then 0549, and each keeps its own Strong's number
  // and orth.
  const auto& homographs = lookup["entries"]["ἄπειμι"];
  ASSERT_EQ(homographs.Size(), 2u);
  EXPECT_EQ(str(homographs[0]["strongs"]), "548");
  EXPECT_EQ(str(homographs[1]["strongs"]), "549");
  EXPECT_EQ(str(homographs[1]["orth"]), "ἄπειμι");
  // links and aliases are written as empty objects even though no entry here produces any.
  EXPECT_TRUE(lookup["links"].IsObject());
  EXPECT_EQ(lookup["links"].MemberCount(), 0u);
  EXPECT_EQ(lookup["aliases"].MemberCount(), 0u);

  const auto manifest = read_json(dir.path() / "manifest.json");
  // lookupSha256 must equal the digest of the bytes actually on disk in lookup.json.
  EXPECT_EQ(str(manifest["lookupSha256"]), tc::sha256_digest(tc::read_source_file(dir.path() / "lookup.json")));
  EXPECT_EQ(str(manifest["artifacts"]["dodson.xml"]), std::string(64, 'b'));
}

TEST(Dodson, RejectsMalformedEntries) {
  // Each document is faulty in exactly one way: no number after the bar, no orth, no brief
  // definition, no entry at all, or unclosed markup. Streaming xml into the failure message
  // identifies which case was accepted.
  for (const char* xml : {
           R"(<TEI><entry n="ἄλφα"><orth>ἄλφα</orth><def role="brief">a</def><def role="full">a</def></entry></TEI>)",
           R"(<TEI><entry n="ἄλφα | 0001"><def role="brief">a</def><def role="full">a</def></entry></TEI>)",
           R"(<TEI><entry n="ἄλφα | 0001"><orth>ἄλφα</orth><def role="full">a</def></entry></TEI>)",
           R"(<TEI></TEI>)",
           R"(<TEI><entry n="ἄλφα | 0001">)",
       }) {
    EXPECT_THROW(tc::parse_dodson(xml), std::runtime_error) << xml;
  }
}

TEST(AbbottSmith, PrimaryHeadwordIsThePrintedFormWithoutEndingsOrNotes) {
  // The primary headword stops before the first comma, ending, parenthesised note, " and " or "
  // =". Leading "*†" marks and trailing spaces and commas are dropped. "Γάζα -ης" loses its
  // ending, while "ἐξ -απατάω" is joined into one hyphenated compound.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Α, α, ἄλφα", "Α"},
      {"Γάζα -ης", "Γάζα"},
      {"τετραρχέω -αρχής", "τετραρχέω"},
      {"ἐξ -απατάω", "ἐξ-απατάω"},
      {"γλεῦκος (-εος)", "γλεῦκος"},
      {"ἀκριβῶς ", "ἀκριβῶς"},
      {"καθ᾽ εἶς", "καθ᾽ εἶς"},
      {"ζώννυμι and ζωννύω", "ζώννυμι"},
      {"τουτέστι = τοῦτ ̓ ἔστι ", "τουτέστι"},
      {"*† γαμίζω", "γαμίζω"},
      {"ἔσω,", "ἔσω"},
      {"ἀγαθο-ποιέω", "ἀγαθο-ποιέω"},
  };
  for (const auto& [printed, primary] : cases) EXPECT_EQ(tc::abbott_smith_primary_headword(printed), primary) << printed;

  // Hyphens inside a word are removed, and so is a hyphen followed by a space, so "ὑψηλο- φρονέω"
  // becomes "ὑψηλοφρονέω". A form that starts with a hyphen, such as "-ης", is returned unchanged.
  const std::vector<std::pair<std::string, std::string>> hyphens = {
      {"ἀγαθο-ποιέω", "ἀγαθοποιέω"},
      {"ἀ-κατά-γνωστος", "ἀκατάγνωστος"},
      {"ὑψηλο- φρονέω", "ὑψηλοφρονέω"},
      {"-ης", "-ης"},
      {"λόγος", "λόγος"},
  };
  for (const auto& [form, joined] : hyphens) EXPECT_EQ(tc::remove_compound_hyphens(form), joined) << form;
}

namespace {

// The six entries cover nested numbered senses, a hyphenated compound with a Hebrew gloss, a
// superEntry holding two entries, an n attribute listing three Strong's numbers, and an entry with
// no form element.
const char* kAbbottSmith = R"(<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.crosswire.org/2013/TEIOSIS/namespace"><text><body>
<entryFree n="00001">
  <form><foreign xml:lang="grc"><hi rend="bold">Α, α, ἄλφα</hi></foreign> (q.v.), <foreign xml:lang="grc">τό</foreign>, indecl., </form>
  <sense><hi rend="italic">alpha</hi>, the first letter.
    <sense n="1. "><foreign xml:lang="grc">ἀ-</foreign> <hi rend="italic">negative</hi>.</sense>
    <sense n="2. ">copulative:
      <sense n="(a) ">one;</sense>
      <sense n="(b) ">two.</sense>
    </sense>
  </sense>
</entryFree>
<entryFree n="00015">
  <form><foreign xml:lang="grc"><hi rend="bold">ἀγαθο-ποιέω</hi></foreign>, <foreign xml:lang="grc">-ῶ</foreign></form>
  <sense>to do good (Heb. <foreign xml:lang="heb" n="H3190">הֵיטִיב</foreign>).</sense>
</entryFree>
<superEntry n="γαμίζω|γαμίσκω|01061">
  <entryFree n="γαμίζω"><form>*† <foreign xml:lang="grc"><hi rend="bold">γαμίζω</hi></foreign> </form><sense>to give in marriage.</sense></entryFree>
  <entryFree n="01061"><form>* <foreign xml:lang="grc"><hi rend="bold">γαμίσκω</hi></foreign>, = γαμίζω.</form></entryFree>
</superEntry>
<entryFree n="01473|01691|00001">
  <form><foreign xml:lang="grc"><hi rend="bold">ἐγώ</hi></foreign>, gen. <foreign xml:lang="grc">ἐμοῦ</foreign></form>
  <sense><hi rend="italic">I</hi>.</sense>
</entryFree>
<entryFree n="Κεδρών">
    <sense><foreign xml:lang="grc">Κεδρών</foreign> </sense>
    <sense>indecl.<lb/>a brook.</sense>
</entryFree>
</body></text></TEI>)";

}  // namespace

TEST(AbbottSmith, ReadsEntriesHeadwordsStrongsAndParagraphs) {
  const auto entries = tc::parse_abbott_smith(kAbbottSmith);
  ASSERT_EQ(entries.size(), 6u);
  // The id is "a" plus the five-digit n, and a Strong's value is "G" plus the number without
  // zeros, so "00001" gives "a00001" and "G1". source_key joins the headword and the Strong's
  // values with bars.
  EXPECT_EQ(entries[0].id, "a00001");
  EXPECT_EQ(entries[0].headwords, (std::vector<std::string>{"Α"}));
  EXPECT_EQ(entries[0].strongs, (std::vector<std::string>{"G1"}));
  EXPECT_EQ(entries[0].source_key, "Α|G1");
  // The form text and the top-level sense text merge into the first paragraph. Each nested sense
  // becomes its own paragraph headed by its n label, flattened in document order, which gives five
  // paragraphs.
  EXPECT_EQ(entries[0].paragraphs,
            (std::vector<std::string>{"Α, α, ἄλφα (q.v.), τό, indecl., alpha, the first letter.", "1. ἀ- negative.",
                                      "2. copulative:", "(a) one;", "(b) two."}));
  EXPECT_TRUE(entries[0].historical_nt_counts.empty());

  // A hyphenated headword is also indexed in its joined form, listed after the printed one.
  EXPECT_EQ(entries[1].headwords, (std::vector<std::string>{"ἀγαθο-ποιέω", "ἀγαθοποιέω"}));
  // The foreign Hebrew word keeps its text, but its n attribute does not appear in the paragraph.
  EXPECT_EQ(entries[1].paragraphs, (std::vector<std::string>{"ἀγαθο-ποιέω, -ῶ to do good (Heb. הֵיטִיב)."}));

  // Entries inside a super-entry are entries of their own; a Greek key gives no Strong's number.
  EXPECT_EQ(entries[2].headwords, (std::vector<std::string>{"γαμίζω"}));
  EXPECT_TRUE(entries[2].strongs.empty());
  // A numeric n such as "01061" yields "G1061", while the Greek n of the sibling entry yields
  // nothing.
  EXPECT_EQ(entries[3].strongs, (std::vector<std::string>{"G1061"}));

  // A bar-separated n yields one Strong's value per part, in order. source_key puts the headword
  // first, then each value.
  EXPECT_EQ(entries[4].strongs, (std::vector<std::string>{"G1473", "G1691", "G1"}));
  EXPECT_EQ(entries[4].source_key, "ἐγώ|G1473|G1691|G1");

  // Without a form the first Greek word names the entry.
  EXPECT_EQ(entries[5].headwords, (std::vector<std::string>{"Κεδρών"}));
  // The lb element becomes a single space between "indecl." and "a brook.".
  EXPECT_EQ(entries[5].paragraphs, (std::vector<std::string>{"Κεδρών indecl. a brook."}));
  // This is the only entry here without a form element, and its notes are non-empty.
  EXPECT_FALSE(entries[5].notes.empty());
}

TEST(AbbottSmith, WritesIndexShardsAndProvenance) {
  TempDir dir("greek-lexicon");
  auto entries = tc::parse_abbott_smith(kAbbottSmith);
  // Enough entries for a second shard.
  for (int i = static_cast<int>(entries.size()) + 1; i <= 101; ++i) {
    tc::AbbottSmithEntry filler;
    char id[16];
    // %05d reproduces the "a" plus five digits shape of the parsed ids. The 16-byte buffer holds
    // "a00101" with room to spare.
    std::snprintf(id, sizeof id, "a%05d", i);
    filler.id = id;
    filler.headwords = {"λόγος"};
    filler.paragraphs = {"word"};
    entries.push_back(filler);
  }
  const auto result = tc::write_abbott_smith(entries, {{"abbottsmithstrongs.xml", std::string(64, 'c')}}, dir.path());
  EXPECT_EQ(result.entries, 101);
  // With 100 entries per shard, 101 entries need two shards: 00 holds a00001–a00100 and 01 holds
  // a00101.
  EXPECT_EQ(result.shards, 2);

  const auto index = read_json(dir.path() / "index.json");
  EXPECT_EQ(str(index["releaseId"]), "abbott-smith-1922-2026-10-14-v1");
  EXPECT_EQ(index["entryCount"].GetInt(), 101);
  const auto& headwords = index["headwords"];
  // Index keys are lower case, so the printed "Α" is found under "α" and Κεδρών under "κεδρών".
  ASSERT_TRUE(headwords.HasMember("α"));
  EXPECT_EQ(str(headwords["α"][0]["id"]), "a00001");
  EXPECT_EQ(str(headwords["α"][0]["shard"]), "00");
  EXPECT_EQ(str(headwords["α"][0]["strongs"][0]), "G1");
  ASSERT_TRUE(headwords.HasMember("ἀγαθοποιέω"));
  ASSERT_TRUE(headwords.HasMember("ἀγαθο-ποιέω"));
  ASSERT_TRUE(headwords.HasMember("κεδρών"));
  // Several entries under one key keep index order; the hundred-and-first entry is in shard 01.
  const auto& logos = headwords["λόγος"];
  // All 95 filler entries share one key, listed in id order from a00007 to a00101.
  ASSERT_EQ(logos.Size(), 95u);
  EXPECT_EQ(str(logos[0]["id"]), "a00007");
  EXPECT_EQ(str(logos[94]["id"]), "a00101");
  EXPECT_EQ(str(logos[94]["shard"]), "01");
  // References count headword keys per entry. The six parsed entries give 7, because entry a00015
  // has two headwords; adding 95 for λόγος gives the total.
  EXPECT_EQ(result.references, 7 + 95);

  const auto shard = read_json(dir.path() / "entries" / "00.json");
  EXPECT_EQ(str(shard["releaseId"]), "abbott-smith-1922-2026-10-14-v1");
  EXPECT_EQ(shard["entries"].MemberCount(), 100u);
  const auto& alpha = shard["entries"]["a00001"];
  EXPECT_EQ(str(alpha["sourceKey"]), "Α|G1");
  EXPECT_EQ(alpha["paragraphs"].Size(), 5u);
  // historicalNtCounts is written as an array even when the parsed entry had none.
  EXPECT_TRUE(alpha["historicalNtCounts"].IsArray());
  EXPECT_EQ(read_json(dir.path() / "entries" / "01.json")["entries"].MemberCount(), 1u);

  // The provenance files: a notice, a README that must quote the artifact string, and at least one
  // reviewed difference.
  EXPECT_TRUE(fs::exists(dir.path() / "NOTICE.txt"));
  EXPECT_NE(tc::read_source_file(dir.path() / "SOURCE-README.md").find(std::string(64, 'c')), std::string::npos);
  const auto differences = read_json(dir.path() / "reviewed-differences.json");
  EXPECT_GE(differences["differences"].Size(), 1u);
}
