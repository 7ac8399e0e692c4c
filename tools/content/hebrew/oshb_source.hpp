#pragma once
// Readers of the public Hebrew and Latin sources: the Open Scriptures Hebrew Bible's OSIS books
// of the Westminster Leningrad Codex (morphhb-wlc/*.xml), its WLC-to-KJV numbering catalogue
// (VerseMap.xml) and the Clementine Vulgate's plain-text books (clementine-vulgate/*.lat).

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

// One printed piece of a verse: a word (with the id of its analysed token) or a mark.
struct SourcePart {
  std::string kind;    // "word", "x-maqqef", "x-sof-pasuq", "x-paseq", "x-samekh", "x-pe", "x-reversednun"; "text" (Latin)
  std::string text;
  std::string prefix;  // "" or " ": what is printed before the part
  std::string token;   // words only
};

struct SourceReading {
  std::string type;  // "x-qere", "x-accent" or ""
  std::string text;  // with the word-part separators removed
};

struct SourceNote {
  std::string kind;        // "source", "variant", "alternative" or "exegesis"
  std::string text;        // the note's text outside its catch word, separators kept
  std::string catch_word;  // the written form a variant refers to ("" when none)
  std::vector<SourceReading> readings;
  std::string source_xml;  // the note element as the source writes it
};

// One written word of the OSHB text (qere words live only in the notes).
struct HebrewToken {
  std::string id;
  std::string surface;         // the word as printed
  std::string source_surface;  // with the source's "/" between word parts
  std::string lemma;
  std::string morph;
  bool aramaic = false;
  bool ketiv = false;  // type="x-ketiv"
};

// A word inside a qere reading: not part of the written text, but the gloss source has rows for it.
struct QereWord {
  std::string id;
  std::string source_surface;
  std::string morph;
};

struct HebrewVerse {
  int chapter = 0;
  int verse = 0;
  std::vector<SourcePart> parts;
  std::vector<SourceNote> notes;
  std::vector<HebrewToken> tokens;
  std::vector<QereWord> qere_words;
  std::vector<std::string> kjv_notes;  // "KJV:Gen.31.55" notes of the source, as anchors ("GEN.31.55")

  std::string text() const;  // every part's prefix and text
};

struct HebrewBook {
  std::string code;  // GEN
  std::string osis;  // Gen
  std::vector<HebrewVerse> verses;  // in source order
};

// The 39 OSHB book names in canonical order, with their codes ("Gen" -> "GEN").
const std::vector<std::pair<std::string, std::string>>& oshb_books();

// Parses one OSHB book file; throws std::runtime_error naming `source_name` and the line.
HebrewBook parse_oshb_book(std::string_view xml, const std::string& source_name);

// A source OSIS reference ("1Kgs.18.34!a") as an anchor ("1KI.18.34") and its half ("a", "b" or "").
struct CatalogueRef {
  std::string anchor;
  std::string half;
};
CatalogueRef parse_catalogue_ref(std::string_view osis);

struct VerseMapRow {
  std::string wlc;  // as written: "Ps.13.6!a"
  std::string kjv;
  std::string type;  // "full" or "partial"
};

std::vector<VerseMapRow> parse_verse_map(std::string_view xml, const std::string& source_name);

struct EnglishReference {
  std::string reference;  // anchor, "GEN.31.55"
  std::string type;       // "same-number", "full" or "partial"
};

struct VerseRelationships {
  std::vector<EnglishReference> english;       // what the edition uses
  std::vector<VerseMapRow> catalogue;          // the catalogue's own rows for the verse
};

// What the relationship derivation left aside, for the provenance record.
struct RelationshipReport {
  std::vector<std::string> headings;        // catalogue rows dropped as numbered headings ("PSA.51.2 -> PSA.51.1")
  std::vector<std::string> outside_canon;   // same-number references with no English verse ("MAL.3.24")
  long long same_number = 0, full = 0, partial = 0, without = 0;
};

// English references of every WLC verse (anchors in WLC numbering, in order):
//  - the catalogue's rows for the verse give `full` or `partial` references to their KJV verse;
//  - where the catalogue maps two Hebrew verses in full onto one English verse, the verse that the
//    source's own "KJV:" note does not name is a numbered heading, and its row is dropped;
//  - a verse without a row of its own (or with a row for only one half of it) refers to the English
//    verse of the same number, unless that is a Psalm verse another Hebrew verse maps onto in full
//    (the Hebrew verse is a numbered heading), or the canon has no such verse; the reference is
//    `partial` when the catalogue gives that English verse to another Hebrew verse too or splits it,
//    else `same-number`.
std::map<std::string, VerseRelationships> derive_english_references(
    const std::vector<std::string>& wlc_anchors, const std::vector<VerseMapRow>& catalogue,
    const std::map<std::string, std::vector<std::string>>& kjv_notes, RelationshipReport& report);

// One Clementine Vulgate book.
struct LatinVerse {
  int chapter = 0;
  int verse = 0;
  std::string text;
};

// The 73 Vulgate file names in canonical order, with the codes and names the edition uses.
struct VulgateBook {
  const char* file;  // "Gn" (Gn.lat)
  const char* code;  // "GEN"
  const char* name;  // "Genesis"
};
const std::vector<VulgateBook>& vulgate_books();

// Parses "C:V text" lines. The source's marks are printed as plain text: "/" (line break) becomes a
// space, "\" (paragraph end), "[" and "]" (poetry) are removed, and a speaker or title in "<…>"
// keeps its words followed by a space. Throws on a line that is not "C:V text".
std::vector<LatinVerse> parse_vulgate_book(std::string_view text, const std::string& source_name);

}  // namespace tessera::content
