/*
 * Holds fixed descriptions of each Scripture release the build makes, the registry lists of
 * edition and release ids, and the mapping from local source folders to pinned upstream addresses.
 * scripture_releases fills one descriptor per release field by field. Old Testament descriptors
 * copy provenance texts from their New Testament counterparts, and msb_ot starts as a whole copy
 * of bsb_ot. The helpers in the anonymous namespace build the MappingRule lists that
 * resolve_coverage applies to segments; each descriptor's mapping_notes state the same cases in
 * prose for the manifest. A fixture build overwrites provenance texts after all descriptors are
 * assembled.
 */
#include "editions.hpp"

#include <array>

namespace tessera::content {

namespace {

// Scope texts shared by every New Testament and every Old Testament descriptor respectively.
const char* kNtScope = "All 27 New Testament books";
const char* kOtScope = "39-book English Old Testament";

// Shorthand for a SegmentAnchor made of an anchor string and its mapping kind.
SegmentAnchor at(const std::string& anchor, const std::string& mapping) { return {anchor, mapping}; }

// The doxology printed once at Romans 16:25–27, which canonical Romans 14:24–26 point to.
std::vector<MappingRule> doxology_at_romans_16() {
  std::vector<MappingRule> rules;
  // One rule per printed verse. For i = 0, segment ROM.16.25 keeps its own verse as "exact" and
  // also carries ROM.14.24 as "relocated". resolve_coverage then marks 14:24 relocated and 16:25
  // present, or bracketed if the segment is.
  for (int i = 0; i < 3; ++i) {
    const std::string printed = "ROM.16." + std::to_string(25 + i);
    rules.push_back({printed,
                     {at(printed, "exact"), at("ROM.14." + std::to_string(24 + i), "relocated")},
                     "relocated",
                     "The doxology is printed once, at Romans 16:25–27; Romans 14:24–26 name the same text."});
  }
  return rules;
}

// The doxology printed at Romans 14:24–26, which canonical Romans 16:25–27 point to.
std::vector<MappingRule> doxology_at_romans_14() {
  // Mirror of doxology_at_romans_16: segment ROM.14.24+i keeps its own verse and carries
  // ROM.16.25+i as relocated.
  std::vector<MappingRule> rules;
  for (int i = 0; i < 3; ++i) {
    const std::string printed = "ROM.14." + std::to_string(24 + i);
    rules.push_back({printed,
                     {at(printed, "exact"), at("ROM.16." + std::to_string(25 + i), "relocated")},
                     "relocated",
                     "The doxology is printed once, at Romans 14:24–26; Romans 16:25–27 name the same text."});
  }
  return rules;
}

// Both anchors sit in chapter 1 and neither is relocated, so 1:14 and 1:15 both come out present,
// unless the segment is bracketed.
MappingRule third_john_join() {
  return {"3JN.1.14", {at("3JN.1.14", "join"), at("3JN.1.15", "join")}, "join",
          "3 John 1:15 is printed within source verse 14."};
}

// Because the carrier is the chapter 13 segment, 12:18 has no carrier in chapter 12.
// elsewhere_only then marks it relocated in coverage, even though its mapping kind is "join".
MappingRule revelation_with_13_1() {
  return {"REV.13.1", {at("REV.13.1", "join"), at("REV.12.18", "join")}, "join",
          "Revelation 12:18 is printed at the beginning of source verse 13:1."};
}

// Takes a by value so the combined list can be built and returned without changing the caller's
// vector.
std::vector<MappingRule> concat(std::vector<MappingRule> a, const std::vector<MappingRule>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Texts a fixture build writes into every descriptor in place of the real provenance.
const char* kFixtureLabel =
    "Fixture: invented test text written for this project in the source's file format; not Scripture.";
const char* kFixtureAuthority = "The fixture source files in content/fixtures/sources of this project.";
const char* kFixtureRights = "Invented test text written for this project; no rights are claimed.";

// Replaces only provenance texts and status. Ids, source folders, names, descriptions, addresses,
// scope, mapping notes and mapping rules stay as for the real sources, so fixture chapters are
// mapped the same way.
void make_fixture(ReleaseDescriptor& d) {
  d.edition_label = kFixtureLabel;
  d.authority = kFixtureAuthority;
  d.rights = kFixtureRights;
  d.attribution.clear();
  d.included = {"Invented fixture chapters covering the format's cases"};
  d.excluded = {"All real Scripture text"};
  d.status = "fixture";
  d.ot_disclosure.clear();
}

}  // namespace

const std::vector<RegistryEntry>& registry_nt_editions() {
  // A function-local static, built on first call; the returned reference stays valid for the rest
  // of the program. These ids match the release_id values set in scripture_releases, and MSB's
  // matches msb_ot.predecessor_nt_release. No descriptor below builds BLB or the MSB New
  // Testament.
  static const std::vector<RegistryEntry> list = {
      {"BSB", "bsb-2026-09-05-m2-v1"},     {"BLB", "blb-2026-09-05-m2-v1"},
      {"MSB", "msb-2026-09-05-m2-v2"},     {"YLT", "ylt-2026-09-05-m2-v1"},
      {"N1904", "n1904-2026-09-05-m2-v1"}, {"RP2018", "rp2018-2026-09-05-m2-v1"},
      {"TR-BOYD", "tr-boyd-2026-09-05-m2-v1"},
  };
  return list;
}

const std::vector<RegistryEntry>& registry_ot_editions() {
  // BSB, MSB and YLT match the Old Testament descriptors built below; BLB has none here.
  static const std::vector<RegistryEntry> list = {
      {"BSB", "bsb-ot-2026-10-07-v1"},
      {"BLB", "blb-ot-2026-10-07-v1"},
      {"MSB", "msb-ot-2026-10-07-v1"},
      {"YLT", "ylt-ot-2026-10-07-v1"},
  };
  return list;
}

std::string upstream_url(const std::string& relative_path) {
  struct Upstream {
    const char* folder;
    const char* base;
  };
  // Each folder ends in a slash, so only paths inside that folder match: "rp2018x/a.csv" matches
  // nothing.
  static const std::array<Upstream, 5> upstreams = {{
      {"bsb-usfm/", "https://github.com/BSB-publishing/bsb2usfm/blob/56564ef/results/"},
      {"ylt-json/", "https://github.com/jadenzaleski/BibleTranslations/blob/c87ab88/YLT/YLT_books/"},
      {"nestle1904-xml/", "https://github.com/biblicalhumanities/Nestle1904/blob/713f28a/xml/"},
      {"rp2018/", "https://github.com/byztxt/byzantine-majority-text/blob/27a45ff/csv-unicode/"},
      {"tr-robinson/", "https://github.com/byztxt/greektext-textus-receptus/blob/7fd4d02/parsed/"},
  }};
  for (const auto& u : upstreams) {
    const std::string folder = u.folder;
    if (relative_path.rfind(folder, 0) != 0) continue;
    std::string url = u.base;
    // Only spaces are percent-encoded; every other character is copied unchanged. A path such as
    // "ylt-json/1 John.json" yields the YLT base followed by "1%20John.json".
    for (char c : relative_path.substr(folder.size())) {
      if (c == ' ') url += "%20";
      else url.push_back(c);
    }
    return url;
  }
  // Also returned for a bare folder name without its slash.
  return "";
}

std::vector<ReleaseDescriptor> scripture_releases(bool fixtures) {
  std::vector<ReleaseDescriptor> list;

  // Fields not set below keep the struct defaults: new_testament and english true, strings and
  // lists empty.
  ReleaseDescriptor bsb;
  bsb.edition_id = "BSB";
  bsb.release_id = "bsb-2026-09-05-m2-v1";
  bsb.source_folder = "bsb-usfm";
  bsb.name = "Berean Standard Bible";
  bsb.language = "en";
  bsb.group = "Critical/Eclectic";
  bsb.description = "Readable contemporary English; the foundational reading edition.";
  bsb.edition_label =
      "Berean Standard Bible, USFM files of BSB-publishing/bsb2usfm at commit 56564ef (results/*.usfm).";
  bsb.authority =
      "The USFM files govern wording, paragraphs, poetry lines, headings and footnotes; canonical verses follow "
      "the reference registry with the explicit mappings of this manifest.";
  bsb.rights = "The Berean Standard Bible text is in the public domain, as its publisher states.";
  bsb.attribution = "The Holy Bible, Berean Standard Bible, BSB.";
  bsb.included = {"Scripture text of the 27 New Testament books", "Paragraph and poetry layout",
                  "Section headings and parallel-reference lines", "Footnotes",
                  "Words of Jesus and cross-reference marks"};
  bsb.excluded = {"Old Testament (a release of its own)", "Strong's numbers and interlinear data",
                  "Cross-references outside the footnotes"};
  bsb.url = "https://github.com/BSB-publishing/bsb2usfm";
  bsb.rights_url = "https://berean.bible/";
  bsb.scope = kNtScope;
  bsb.status = "Built from the public source files listed under artifacts.";
  // The last note describes the absent state that resolve_coverage gives a verse no segment
  // carries. Notes whose mentions_verses include that number are attached to it.
  bsb.mapping_notes = {
      "Romans 14:24–26: printed at Romans 16:25–27 (relocated).",
      "3 John 1:15: printed within source verse 14 (join).",
      "Revelation 12:18: printed as a paragraph at the end of source verse 12:17 (join), not with 13:1.",
      "Verses the source never numbers are absent, with the footnote that reports them."};
  // Unlike the shared revelation_with_13_1, this rule puts 12:18 on segment REV.12.17. That
  // carrier lies in chapter 12 with mapping "join", so 12:18 comes out present rather than
  // relocated.
  bsb.mapping_rules = concat(doxology_at_romans_16(),
                             {third_john_join(),
                              {"REV.12.17", {at("REV.12.17", "join"), at("REV.12.18", "join")}, "join",
                               "Revelation 12:18 is printed as a paragraph at the end of source verse 12:17."}});

  // Old Testament descriptors set no mapping_rules, so every source verse keeps its own anchors.
  // predecessor_nt_release names the New Testament release of the same edition.
  ReleaseDescriptor bsb_ot;
  bsb_ot.edition_id = "BSB";
  bsb_ot.release_id = "bsb-ot-2026-10-07-v1";
  bsb_ot.new_testament = false;
  bsb_ot.source_folder = "bsb-usfm";
  bsb_ot.edition_label = bsb.edition_label;
  bsb_ot.authority =
      "The USFM files govern wording, paragraphs, poetry lines, headings, Psalm titles and footnotes; every "
      "source verse is one canonical verse.";
  bsb_ot.rights = bsb.rights;
  bsb_ot.included = {"Scripture text of the 39 Old Testament books", "Paragraph and poetry layout",
                     "Section headings, parallel-reference lines and Psalm titles", "Footnotes"};
  bsb_ot.excluded = {"New Testament (a release of its own)", "Strong's numbers and interlinear data"};
  bsb_ot.url = bsb.url;
  bsb_ot.rights_url = bsb.rights_url;
  bsb_ot.scope = kOtScope;
  bsb_ot.status = "English OT source/display release built from the public source files listed under artifacts.";
  bsb_ot.predecessor_nt_release = bsb.release_id;

  // Copied whole from bsb_ot, so source_folder stays bsb-usfm, and rights, scope, included,
  // excluded and status stay too. Only the ids, label, authority, predecessor and ot_disclosure
  // are replaced.
  ReleaseDescriptor msb_ot = bsb_ot;
  msb_ot.edition_id = "MSB";
  msb_ot.release_id = "msb-ot-2026-10-07-v1";
  msb_ot.edition_label =
      "Majority Standard Bible Old Testament, whose wording is the Berean Standard Bible's: built from the BSB "
      "USFM files of BSB-publishing/bsb2usfm at commit 56564ef (results/*.usfm).";
  msb_ot.authority =
      "The BSB USFM files govern wording, layout, headings and footnotes; no separate MSB Old Testament file was "
      "used.";
  msb_ot.predecessor_nt_release = "msb-2026-09-05-m2-v2";
  msb_ot.ot_disclosure =
      "The MSB Old Testament wording is the BSB's; this release is built from the BSB source files under the "
      "MSB release id.";

  ReleaseDescriptor ylt;
  ylt.edition_id = "YLT";
  ylt.release_id = "ylt-2026-09-05-m2-v1";
  ylt.source_folder = "ylt-json";
  ylt.name = "Young’s Literal Translation (1898)";
  ylt.language = "en";
  ylt.group = "Textus Receptus";
  ylt.description =
      "Literal, archaic British English. Not a translation of the Textus Receptus transcription offered here.";
  ylt.edition_label =
      "Young’s Literal Translation (1898), JSON verse lists of jadenzaleski/BibleTranslations at commit c87ab88 "
      "(YLT/YLT_books).";
  ylt.authority =
      "The JSON verse lists govern wording; the source has no paragraphs, headings or notes, so every verse is "
      "its own block.";
  ylt.rights = "Young’s Literal Translation (1898) is in the public domain.";
  ylt.included = {"Scripture text of the 27 New Testament books, verse by verse"};
  ylt.excluded = {"Paragraphs and headings (not in the source)", "Notes (not in the source)",
                  "Old Testament (a release of its own)"};
  ylt.url = "https://github.com/jadenzaleski/BibleTranslations";
  ylt.rights_url = "https://github.com/jadenzaleski/BibleTranslations";
  ylt.scope = kNtScope;
  ylt.status = bsb.status;
  ylt.mapping_notes = {"Romans 14:24–26: printed at Romans 16:25–27 (relocated).",
                       "3 John 1:15: printed within source verse 14 (join).",
                       "Revelation 12:18: printed at the beginning of source verse 13:1 (join)."};
  // ylt, rp and tr share revelation_with_13_1, so 12:18 is relocated in their coverage, unlike in
  // bsb.
  ylt.mapping_rules = concat(doxology_at_romans_16(), {third_john_join(), revelation_with_13_1()});

  // Copies label, rights and addresses from ylt and status from bsb_ot.
  ReleaseDescriptor ylt_ot;
  ylt_ot.edition_id = "YLT";
  ylt_ot.release_id = "ylt-ot-2026-10-07-v1";
  ylt_ot.new_testament = false;
  ylt_ot.source_folder = "ylt-json";
  ylt_ot.edition_label = ylt.edition_label;
  ylt_ot.authority = "The JSON verse lists govern wording; Psalm titles stand inside verse 1 as in the source.";
  ylt_ot.rights = ylt.rights;
  ylt_ot.included = {"Scripture text of the 39 Old Testament books, verse by verse"};
  ylt_ot.excluded = {"Paragraphs, headings and notes (not in the source)", "New Testament (a release of its own)"};
  ylt_ot.url = ylt.url;
  ylt_ot.rights_url = ylt.rights_url;
  ylt_ot.scope = kOtScope;
  ylt_ot.status = bsb_ot.status;
  ylt_ot.predecessor_nt_release = ylt.release_id;

  ReleaseDescriptor n1904;
  n1904.edition_id = "N1904";
  n1904.release_id = "n1904-2026-09-05-m2-v1";
  n1904.source_folder = "nestle1904-xml";
  // Set to false for the three Greek releases, which then ship no search list.
  n1904.english = false;
  n1904.name = "Nestle 1904 — historical critical Greek";
  n1904.language = "grc";
  n1904.group = "Critical/Eclectic";
  n1904.description =
      "Historical critical Greek edition, using the dos Santos transcription. It is not the exact Greek behind BSB "
      "or BLB.";
  n1904.edition_label =
      "Nestle 1904 Greek New Testament, XML of biblicalhumanities/Nestle1904 at commit 713f28a (xml/*.xml).";
  n1904.authority =
      "The XML files govern wording, paragraphs, verse milestones and the editor's brackets; canonical verses "
      "follow the reference registry with the explicit mappings of this manifest.";
  n1904.rights = "The Nestle 1904 text is in the public domain.";
  n1904.included = {"Greek text of the 27 New Testament books", "Paragraphs and quoted poetry lines",
                    "Double brackets of the edition", "The shorter ending of Mark, appended after Mark 16:20"};
  n1904.excluded = {"Word analysis (a release of its own)", "Critical apparatus (not in the source)",
                    "Notes (not in the source)"};
  n1904.url = "https://github.com/biblicalhumanities/Nestle1904";
  n1904.rights_url = "https://github.com/biblicalhumanities/Nestle1904";
  n1904.scope = kNtScope;
  n1904.status = bsb.status;
  n1904.mapping_notes = {
      "Romans 14:24–26: printed at Romans 16:25–27 (relocated).",
      "2 Corinthians 13:12–13: one source verse 13:12 (join); source verse 13:13 is canonical 13:14 (renumbered).",
      "Acts 19:40–41: one source verse 19:40 (join).",
      "Verses wholly within the edition's brackets are bracketed (for example John 5:4, John 7:53–8:11, "
      "Mark 16:9–20).",
      "Revelation 12:18 is its own source verse, so no split is recorded: the source does not support it.",
      "The source has no notes; the release has none."};
  // Tracing the 2 Corinthians rules: segment 2CO.13.12 carries canonical 13:12 and 13:13, and
  // segment 2CO.13.13 is re-anchored to 13:14 alone. Canonical 13:13 thus has one carrier and
  // raises no duplicate error. The bracketed verses in the notes need no rule, because
  // resolve_coverage reads each segment's bracketed flag.
  n1904.mapping_rules = concat(
      doxology_at_romans_16(),
      {{"2CO.13.12", {at("2CO.13.12", "join"), at("2CO.13.13", "join")}, "join",
        "2 Corinthians 13:12–13 are one source verse 13:12."},
       {"2CO.13.13", {at("2CO.13.14", "renumbered")}, "renumbered", "Source verse 13:13 is canonical 13:14."},
       {"ACT.19.40", {at("ACT.19.40", "join"), at("ACT.19.41", "join")}, "join",
        "Acts 19:40–41 are one source verse 19:40."}});

  ReleaseDescriptor rp;
  rp.edition_id = "RP2018";
  rp.release_id = "rp2018-2026-09-05-m2-v1";
  rp.source_folder = "rp2018";
  rp.english = false;
  rp.name = "Robinson–Pierpont 2018";
  rp.language = "grc";
  rp.group = "Byzantine Majority";
  rp.description =
      "Named Byzantine Greek edition. Separate publisher alternatives are retained for John 7:53–8:11 and "
      "Acts 24:6–8.";
  rp.edition_label =
      "The New Testament in the Original Greek: Byzantine Textform 2018 (Robinson–Pierpont), Unicode CSV files of "
      "byztxt/byzantine-majority-text at commit 27a45ff (csv-unicode/ccat/no-variants).";
  rp.authority =
      "The CSV verse files govern wording, and their ¶ marks the paragraphs; PA.csv and ACT24.csv supply the "
      "alternative texts of John 7:53–8:11 and Acts 24:6–8.";
  rp.rights = "The Robinson–Pierpont Byzantine Textform is in the public domain.";
  rp.included = {"Greek text of the 27 New Testament books", "Paragraphs from the ¶ marks",
                 "Alternative texts of John 7:53–8:11 and Acts 24:6–8"};
  rp.excluded = {"Variant apparatus (the with-variants files are not used)", "Word analysis and Strong's numbers",
                 "Notes (not in the source)"};
  rp.url = "https://github.com/byztxt/byzantine-majority-text";
  rp.rights_url = "https://github.com/byztxt/byzantine-majority-text";
  rp.scope = kNtScope;
  rp.status = bsb.status;
  rp.mapping_notes = {"Romans 16:25–27: printed at Romans 14:24–26 (relocated).",
                      "3 John 1:15: printed within source verse 14 (join).",
                      "Revelation 12:18: printed at the beginning of source verse 13:1 (join)."};
  // The only descriptor built on doxology_at_romans_14, matching its note that the doxology is
  // printed in chapter 14.
  rp.mapping_rules = concat(doxology_at_romans_14(), {third_john_join(), revelation_with_13_1()});

  ReleaseDescriptor tr;
  tr.edition_id = "TR-BOYD";
  tr.release_id = "tr-boyd-2026-09-05-m2-v1";
  tr.source_folder = "tr-robinson";
  tr.english = false;
  tr.name = "Textus Receptus — Robinson transcription";
  tr.language = "grc";
  tr.group = "Textus Receptus";
  tr.description =
      "A Textus Receptus text as transcribed and parsed by Maurice A. Robinson, converted from unaccented beta "
      "code, so it has no accents or breathings. It is not Boyd’s 2022 compilation, which is not available here.";
  tr.edition_label =
      "Textus Receptus, Maurice A. Robinson's parsed beta-code files of byztxt/greektext-textus-receptus at commit "
      "7fd4d02 (parsed/*.UTR); this is not Boyd's compilation.";
  tr.authority =
      "Robinson's parsed files govern wording; where a file gives two readings between vertical bars, the first is "
      "printed and the second is kept in a note. The source has no paragraphs, so every verse is its own block.";
  tr.rights = "Robinson's Textus Receptus transcription is in the public domain.";
  tr.included = {"Greek text of the 27 New Testament books, verse by verse, without accents",
                 "Second readings of the source as notes", "Subscriptions of the epistles, as headings"};
  tr.excluded = {"Boyd's 2022 compilation (no source available)", "Accents and breathings (not in the source)",
                 "Strong's numbers and parsing (not used)"};
  tr.url = "https://github.com/byztxt/greektext-textus-receptus";
  tr.rights_url = "https://github.com/byztxt/greektext-textus-receptus";
  tr.scope = kNtScope;
  tr.status = bsb.status;
  tr.mapping_notes = {"Romans 14:24–26: printed at Romans 16:25–27 (relocated).",
                      "3 John 1:15: printed within source verse 14, marked (1:15) (join).",
                      "Revelation 12:18: printed at the beginning of source verse 13:1, marked (12:18) (join).",
                      "Other parenthesised verse numbers give another edition's numbering and are not printed."};
  // The same rules as ylt.
  tr.mapping_rules = concat(doxology_at_romans_16(), {third_john_join(), revelation_with_13_1()});

  // Build order puts each Old Testament release right after the New Testament release it names as
  // predecessor. The exception is msb_ot, whose predecessor has no descriptor in this list.
  list = {bsb, bsb_ot, msb_ot, ylt, ylt_ot, n1904, rp, tr};
  if (fixtures) {
    // Applied to all eight descriptors after the copies above are taken, so the copied Old
    // Testament descriptors are overwritten alike.
    for (auto& d : list) make_fixture(d);
  }
  return list;
}

}  // namespace tessera::content
