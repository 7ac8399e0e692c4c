/*
 * Turns the TEI lexicon into a release. parse_abbott_smith numbers every entryFree element in
 * document order, and read_entry derives each entry's id, Strong's identifiers, indexed headwords,
 * reviewer notes and paragraph text. write_abbott_smith then writes the entries in shards of 100,
 * a headword index that points each lemma key at entry ids and shards, a pretty-printed list of
 * the entries that carry notes, and the NOTICE and README texts with shared counts. read_entry
 * applies the headword rules in abbott_smith_primary_headword and remove_compound_hyphens to the
 * bold forms. shard_of and entry_id both take the 1-based entry number, so shard files and index
 * references agree.
 */
#include "abbott_smith.hpp"

#include "../analysis/greek_text.hpp"
#include "json_out.hpp"
#include "file_util.hpp"
#include "text_util.hpp"
#include "xml_text.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace {

// A final elision mark belongs to the word (καθ᾽).
bool is_elision_mark(char32_t c) { return c == 0x1FBD || c == 0x2019; }

// Maps a 1-based entry number to its shard name: entries 1–100 give "00" and 101–200 give "01";
// %02d only pads, so entry 10001 would give "100".
std::string shard_of(int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", (number - 1) / 100);
  return buffer;
}

// Zero-padded to five digits, e.g. 7 gives "a00007"; larger numbers just grow longer.
std::string entry_id(int number) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "a%05d", number);
  return buffer;
}

// Paragraphs break at every numbered or lettered sense (its label starts the paragraph) and at
// explicit paragraphs; everything else runs on as in the printed column.
class ParagraphBuilder {
 public:
  // Appends text and CDATA to the open paragraph and recurses into elements; comments and other
  // node types add nothing. A labelled sense and any p are closed off on both sides by flush, so
  // their text never merges with the text around them.
  void walk(const xmlNode* node) {
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        if (child->content) current_ += reinterpret_cast<const char*>(child->content);
        continue;
      }
      if (child->type != XML_ELEMENT_NODE) continue;
      const std::string_view name = local_name(child);
      bool has_label = false;
      // The label is read only for sense elements; has_label separates a missing n, where the
      // sense then runs on like any other element, from a present one.
      const std::string label = name == "sense" ? attribute(child, "n", &has_label) : std::string();
      if (name == "sense" && has_label) {
        flush();
        // Starts the new paragraph with the label and a space, e.g. n="2" gives "2 " followed by
        // the sense's own text.
        current_ = collapse_unicode_whitespace(label) + " ";
        walk(child);
        flush();
      } else if (name == "p") {
        flush();
        walk(child);
        flush();
      } else if (name == "lb") {
        // A line break becomes a space so the last word of one printed line and the first of the
        // next stay apart; flush later collapses any doubled spaces.
        current_ += ' ';
      } else {
        walk(child);
      }
    }
  }

  // Closes the last open paragraph; call it once after walk, since it moves the paragraphs out and
  // leaves the builder empty.
  std::vector<std::string> finish() {
    flush();
    return std::move(paragraphs_);
  }

 private:
  // Collapsing here reduces labels, line-break spaces and source indentation to single spaces, and
  // a paragraph that is only white space is dropped rather than emitted empty.
  void flush() {
    std::string text = collapse_unicode_whitespace(current_);
    current_.clear();
    if (!text.empty()) paragraphs_.push_back(std::move(text));
  }

  std::string current_;
  std::vector<std::string> paragraphs_;
};

// The first hi with rend="bold" anywhere below the node, in document order, or null.
const xmlNode* first_bold(const xmlNode* node) {
  for (const xmlNode* hi : descendants(node, "hi")) {
    if (attribute(hi, "rend") == "bold") return hi;
  }
  return nullptr;
}

// Checks both an xml:lang and a plain lang attribute for "grc"; returns null when no descendant
// foreign element matches either.
const xmlNode* first_greek_foreign(const xmlNode* node) {
  for (const xmlNode* foreign : descendants(node, "foreign")) {
    if (attribute(foreign, "xml:lang") == "grc" || attribute(foreign, "lang") == "grc") return foreign;
  }
  return nullptr;
}

// Splits the n attribute at each '|' and keeps each part that parses as a positive number, as "G"
// plus the number. Other parts, such as a Greek word key, are skipped, and repeats are dropped in
// first-seen order, e.g. "976|976|1234" gives G976, G1234.
std::vector<std::string> strongs_identifiers(std::string_view n) {
  std::vector<std::string> ids;
  size_t pos = 0;
  // The <= lets the part after the final bar, or the whole string when there is no bar, be
  // examined; pos then passes size and the loop ends.
  while (pos <= n.size()) {
    size_t bar = n.find('|', pos);
    if (bar == std::string_view::npos) bar = n.size();
    const std::string_view part = n.substr(pos, bar - pos);
    int number = 0;
    if (parse_positive(part, number)) {
      // The id is rebuilt from the parsed int, so it carries none of the source's zero padding.
      const std::string id = "G" + std::to_string(number);
      bool seen = false;
      for (const auto& existing : ids) seen = seen || existing == id;
      if (!seen) ids.push_back(id);
    }
    pos = bar + 1;
  }
  return ids;
}

// Builds one entry numbered by its position. The headword comes from the first bold hi in the
// first form child. Without one, the first Greek foreign element is used, taken from the form or,
// when there is no form, from the whole entry, and a note records the fallback.
AbbottSmithEntry read_entry(const xmlNode* node, int number) {
  AbbottSmithEntry entry;
  entry.id = entry_id(number);
  entry.source_n = attribute(node, "n");
  entry.strongs = strongs_identifiers(entry.source_n);

  const auto forms = child_elements(node, "form");
  const xmlNode* form = forms.empty() ? nullptr : forms.front();
  std::string printed;
  std::vector<std::string> other_printed;
  if (const xmlNode* bold = form ? first_bold(form) : nullptr) {
    printed = collapse_unicode_whitespace(text_content(bold));
    bool first = true;
    for (const xmlNode* hi : descendants(form, "hi")) {
      if (attribute(hi, "rend") != "bold") continue;
      // Every bold form after the first becomes a further candidate; the first one is already in
      // printed.
      if (!first) other_printed.push_back(collapse_unicode_whitespace(text_content(hi)));
      first = false;
    }
  } else if (const xmlNode* foreign = first_greek_foreign(form ? form : node)) {
    printed = collapse_unicode_whitespace(text_content(foreign));
    entry.notes.push_back("no bold headword; taken from the first Greek word of the entry");
  }

  std::vector<std::string> candidates;
  // The primary form and its hyphen-free variant are always pushed first, so the displayed
  // headword, when one exists, derives from the first bold form.
  const std::string primary = abbott_smith_primary_headword(printed);
  candidates.push_back(primary);
  candidates.push_back(remove_compound_hyphens(primary));
  // A note is written only when the cut removed more than trimming alone would, i.e. when a stop
  // string or an ending was dropped.
  if (!primary.empty() && primary != trim_to_word(printed, is_elision_mark)) {
    entry.notes.push_back("printed headword \"" + printed + "\" indexed as \"" + primary + "\"");
  }
  // A Greek n key without bars is itself a headword spelling; a key with bars holds Strong's
  // numbers and is not used here.
  if (has_greek_letter(entry.source_n) && entry.source_n.find('|') == std::string::npos) {
    candidates.push_back(collapse_unicode_whitespace(entry.source_n));
  }
  for (const std::string& other : other_printed) {
    const std::string cleaned = collapse_unicode_whitespace(other);
    // Forms starting with a hyphen are printed endings rather than words, so they are not indexed.
    if (cleaned.empty() || cleaned.front() == '-') continue;
    candidates.push_back(abbott_smith_primary_headword(cleaned));
    candidates.push_back(remove_compound_hyphens(candidates.back()));
  }
  std::set<std::string> keys;
  for (const std::string& candidate : candidates) {
    // Deduplicating by lemma key keeps the first candidate for each key; empty candidates and
    // those without a Greek letter never become headwords.
    if (candidate.empty() || !has_greek_letter(candidate)) continue;
    if (keys.insert(lemma_key(candidate)).second) entry.headwords.push_back(candidate);
  }
  if (entry.headwords.empty()) entry.notes.push_back("no Greek headword found");
  if (entry.strongs.empty()) entry.notes.push_back("no Strong's identifier in the source key \"" + entry.source_n + "\"");

  // E.g. headword "ἀγαθός" with G18 gives "ἀγαθός|G18"; with no headword the key starts with the
  // bar.
  entry.source_key = entry.headwords.empty() ? std::string() : entry.headwords.front();
  for (const auto& id : entry.strongs) entry.source_key += "|" + id;

  ParagraphBuilder paragraphs;
  // Walks the whole entryFree, so the headword text of the form also lands in the first paragraph.
  paragraphs.walk(node);
  entry.paragraphs = paragraphs.finish();
  return entry;
}

// Recurses until an entryFree is found and does not look inside it, so an entryFree nested in
// another is not collected as a separate entry.
void collect_entries(const xmlNode* node, std::vector<const xmlNode*>& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (local_name(child) == "entryFree") {
      out.push_back(child);
    } else {
      collect_entries(child, out);
    }
  }
}

}  // namespace

// Cuts at the earliest stop string; find returns npos for an absent one, which leaves cut
// unchanged. Only the first " -" in what remains is then examined. Example: "ἀγαθός, -ή, -όν" is
// cut at the comma to "ἀγαθός".
std::string abbott_smith_primary_headword(std::string_view printed) {
  std::string text = collapse_unicode_whitespace(printed);
  size_t cut = text.size();
  for (const std::string_view stop : {",", "(", "=", ";", ":", " and "}) {
    cut = std::min(cut, text.find(stop));
  }
  text.resize(cut);
  // " -ης" after the headword is an ending, not part of the word; but a "word" after " -" longer
  // than the word before it is the rest of a compound printed with a stray space ("ἐξ -απατάω").
  if (const size_t ending = text.find(" -"); ending != std::string::npos && has_greek_letter(text.substr(0, ending))) {
    // The word before " -" starts after the previous space, or at the start of the text; the
    // Greek-letter test guarantees ending is past 0, so ending - 1 cannot underflow.
    const size_t word_start = text.rfind(' ', ending - 1);
    const std::string before = text.substr(word_start == std::string::npos ? 0 : word_start + 1,
                                           ending - (word_start == std::string::npos ? 0 : word_start + 1));
    const size_t after_end = text.find(' ', ending + 2);
    const std::string after = text.substr(ending + 2, after_end == std::string::npos ? std::string::npos : after_end - ending - 2);
    // Code points are compared, not bytes. "ἐξ -απατάω": before "ἐξ" has 2 and after "απατάω" has
    // 6, so the space is erased, giving "ἐξ-απατάω"; "λόγος -ου" has 5 against 2, so the text is
    // cut to "λόγος".
    if (utf16(after).countChar32() > utf16(before).countChar32()) {
      text.erase(ending, 1);
    } else {
      text.resize(ending);
    }
  }
  // trim_to_word gets the elision predicate so that a final elision mark stays with the word.
  return trim_to_word(text, is_elision_mark);
}

// Works on UTF-16 code points. A hyphen is removed, together with the spaces on either side, only
// when a word character precedes and follows it; a leading "-ης" or a hyphen next to punctuation
// is copied unchanged.
std::string remove_compound_hyphens(std::string_view form) {
  const icu::UnicodeString text = utf16(form);
  icu::UnicodeString out;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (c == '-') {
      // Drop the hyphen and the spaces around it when letters stand on both sides.
      int32_t before = out.length();
      while (before > 0 && out.char32At(out.moveIndex32(before, -1)) == ' ') before = out.moveIndex32(before, -1);
      // before is the output length with trailing spaces backed off; after skips the spaces that
      // follow the hyphen in the input.
      int32_t after = text.moveIndex32(i, 1);
      while (after < text.length() && text.char32At(after) == ' ') after = text.moveIndex32(after, 1);
      if (before > 0 && after < text.length() && is_word_char(static_cast<char32_t>(out.char32At(out.moveIndex32(before, -1)))) &&
          is_word_char(static_cast<char32_t>(text.char32At(after)))) {
        out.truncate(before);
        // Sets i to the code point before after, so the loop's step lands exactly on the next
        // letter and the skipped spaces are never copied.
        i = text.moveIndex32(after, -1);
        continue;
      }
    }
    out.append(c);
  }
  return utf8(out);
}

// parse_xml throws on malformed bytes, and this throws when no entryFree exists. Entries are
// numbered 1, 2, … in the order collect_entries found them, which fixes both ids and shard
// membership.
std::vector<AbbottSmithEntry> parse_abbott_smith(std::string_view xml) {
  XmlDocument doc = parse_xml(xml, "abbottsmithstrongs.xml");
  std::vector<const xmlNode*> nodes;
  collect_entries(xmlDocGetRootElement(doc.get()), nodes);
  if (nodes.empty()) throw std::runtime_error("abbottsmithstrongs.xml: no entryFree elements");
  std::vector<AbbottSmithEntry> entries;
  entries.reserve(nodes.size());
  int number = 0;
  for (const xmlNode* node : nodes) entries.push_back(read_entry(node, ++number));
  return entries;
}

// Writes every file with keys and entries in a fixed order, so identical input gives identical
// files; result is filled as the files are written, and its counts are reused in both text files.
AbbottSmithResult write_abbott_smith(const std::vector<AbbottSmithEntry>& entries,
                                     const std::vector<SourceArtifact>& artifacts,
                                     const std::filesystem::path& release_dir, const std::string& sample_notice) {
  AbbottSmithResult result;
  result.entries = static_cast<long long>(entries.size());

  // Shards of 100 entries, named by two digits.
  for (size_t first = 0; first < entries.size(); first += 100) {
    // One shard covers indices first to first+99, with its entries object keyed by entry id; notes
    // and source_n are left out of the entry files.
    CompactJson shard;
    shard.begin_object().field("releaseId", kAbbottSmithReleaseId).key("entries").begin_object();
    for (size_t i = first; i < std::min(entries.size(), first + 100); ++i) {
      const AbbottSmithEntry& entry = entries[i];
      shard.key(entry.id)
          .begin_object()
          .field("id", entry.id)
          .field("sourceKey", entry.source_key)
          .key("headwords")
          .strings(entry.headwords)
          .key("strongs")
          .strings(entry.strongs)
          .key("paragraphs")
          .strings(entry.paragraphs)
          .key("historicalNtCounts")
          .strings(entry.historical_nt_counts)
          .end_object();
    }
    shard.end_object().end_object();
    // first is a 0-based index, so +1 gives the entry number shard_of expects, e.g. first 200
    // gives entry 201 and file "02.json".
    write_output_file(release_dir / "entries" / (shard_of(static_cast<int>(first) + 1) + ".json"), shard.text());
    ++result.shards;
  }

  std::vector<std::string> key_order;
  // by_key finds the list for a key, and key_order keeps keys in first-seen order, since std::map
  // alone would write them sorted.
  std::map<std::string, std::vector<size_t>> by_key;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].strongs.empty()) ++result.with_strongs;
    // An entry with any note counts as one difference, however many notes it has.
    if (!entries[i].notes.empty()) ++result.differences;
    for (const std::string& headword : entries[i].headwords) {
      const std::string key = lemma_key(headword);
      auto [it, inserted] = by_key.try_emplace(key);
      if (inserted) key_order.push_back(key);
      // Lists an entry only once under a key even if two of its headwords share that key; since i
      // only grows, checking the last element suffices.
      if (it->second.empty() || it->second.back() != i) it->second.push_back(i);
    }
  }
  CompactJson index;
  index.begin_object()
      .field("releaseId", kAbbottSmithReleaseId)
      .field("entryCount", result.entries)
      .key("headwords")
      .begin_object();
  for (const std::string& key : key_order) {
    index.key(key).begin_array();
    // Only entries with at least one headword reach by_key, so headwords.front() exists;
    // references counts each key–entry pair.
    for (size_t i : by_key.at(key)) {
      const AbbottSmithEntry& entry = entries[i];
      index.begin_object()
          .field("id", entry.id)
          .field("shard", shard_of(static_cast<int>(i) + 1))
          .field("headword", entry.headwords.front())
          .key("strongs")
          .strings(entry.strongs)
          .end_object();
      ++result.references;
    }
    index.end_array();
  }
  index.end_object().end_object();
  write_output_file(release_dir / "index.json", index.text());
  result.keys = static_cast<long long>(key_order.size());

  PrettyJson differences(2);
  differences.begin_object()
      .field("releaseId", kAbbottSmithReleaseId);
  // The sample field appears only when a sample notice is given.
  if (!sample_notice.empty()) differences.field("sample", sample_notice);
  differences.field("status",
             "Generated by the build and not yet reviewed by an editor: every entry whose source record needed a "
             "decision (headword cut from a longer printed form, fallback headword, missing Strong's identifier).")
      .key("differences")
      .begin_array();
  // Only entries with notes are listed, each with its raw n attribute so the source record can be
  // found.
  for (const AbbottSmithEntry& entry : entries) {
    if (entry.notes.empty()) continue;
    differences.begin_object().field("id", entry.id).field("sourceN", entry.source_n).key("notes").strings(entry.notes).end_object();
  }
  differences.end_array().end_object();
  write_output_file(release_dir / "reviewed-differences.json", differences.text());

  // One counts sentence is shared by NOTICE.txt and SOURCE-README.md, so the two files state the
  // same numbers.
  const std::string counts = std::to_string(result.entries) + " entries (" + std::to_string(result.with_strongs) +
                             " with Strong's identifiers), indexed under " + std::to_string(result.keys) +
                             " headword keys with " + std::to_string(result.references) + " references";
  std::string notice =
      (sample_notice.empty() ? std::string() : sample_notice + "\n\n") +
      "Abbott-Smith · Greek Lexicon (1922)\n\n"
      "G. Abbott-Smith, A Manual Greek Lexicon of the New Testament, first edition (New York: Charles Scribner's "
      "Sons, 1922). The text is in the public domain; the TEI markup of the Abbott-Smith project "
      "(https://github.com/translatable-exegetical-tools/Abbott-Smith) is public domain as stated by the project.\n\n"
      "Source: the project's module edition AbbottSmithStrongs of 2017-02-10 (abbottsmithstrongs.xml).\n"
      "Coverage: " + counts + ".\n\n"
      "An entry is offered for a word only when one of its headwords equals the word's lemma exactly (Unicode NFC, "
      "lower case) and, where both carry them, a Strong's number agrees. Printed compound divisions "
      "(ἀγαθο-ποιέω) are also indexed without the hyphen; spelling and accent differences are not guessed.\n"
      "This edition does not mark the lexicon's own New Testament frequency notes, so no entry carries one.\n"
      "Historical definitions describe a meaning range; they do not select the sense of a word in a passage.\n";
  write_output_file(release_dir / "NOTICE.txt", notice);

  std::string readme =
      "# Abbott-Smith release " + std::string(kAbbottSmithReleaseId) + "\n\n" +
      (sample_notice.empty() ? std::string() : sample_notice + "\n\n") +
      "Built by `tessera-content` from the TEI edition of G. Abbott-Smith, *A Manual Greek Lexicon of the New "
      "Testament* (1922), as published by translatable-exegetical-tools/Abbott-Smith (commit 8c00cb2, "
      "`module-making/AbbottSmithStrongs-2017-02-10.zip`).\n\n"
      "## Method\n\n"
      "- Every `entryFree` element, in document order, is one entry `a00001`, `a00002`, …; entry n lives in shard "
      "floor((n − 1) / 100).\n"
      "- Strong's identifiers come from the element's `n` attribute (numbers separated by `|`); an entry keyed by a "
      "Greek word has none.\n"
      "- Headwords: the first bold form of the entry's `form`, cut before commas, parentheses, `=` and endings "
      "such as ` -ης`; the same without compound hyphens; a Greek `n` key; further bold forms.\n"
      "- Paragraphs: the entry's text with markup removed; each numbered or lettered sense starts a paragraph with "
      "its label.\n"
      "- `reviewed-differences.json` lists the entries where one of these rules had to decide something.\n\n"
      "## Counts\n\n" + counts + ".\n\n## Artifacts\n\n| Path | SHA-256 |\n|---|---|\n";
  // One table row per artifact, path and SHA-256, in the order given.
  for (const auto& artifact : artifacts) readme += "| `" + artifact.path + "` | `" + artifact.sha256 + "` |\n";
  write_output_file(release_dir / "SOURCE-README.md", readme);
  return result;
}

}  // namespace tessera::content
