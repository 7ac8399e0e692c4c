/*
 * Builds the library index file from three optional inputs in the output tree: the lemma files of
 * the Greek analysis release, the lexicon lookup file and the editorial comparisons file. Each
 * reader returns an empty list when its input is absent, but throws naming the file when the input
 * exists and breaks the expected shape. write_library_index reads all three, then writes the
 * comparisons, an empty article list and one word entry per lemma with the definitions found under
 * its lexicon key, tallying lemmas with none, one or several. comparison_summary and
 * explanation_plain_text split text into paragraphs and strip bracketed source lists.
 */
#include "library/library_index.hpp"

#include "analysis/greek_analysis.hpp"
#include "analysis/greek_text.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "lexicons/dodson.hpp"
#include "text_util.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <regex>
#include <stdexcept>
#include <vector>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

// One lexicon entry as written into a word's definitions.
struct Definition {
  std::string strongs;
  std::string brief;
  std::string source_id;
};

// One lemma of the analysis release: its hit count and its first hit, which becomes the word's
// first occurrence.
struct Word {
  std::string lemma_id;
  std::string lemma;
  std::int64_t occurrences = 0;
  std::string anchor;
  std::string token_id;
  std::string surface;
};

// One comparison unit; presentation and status are each reduced to one of two values when read.
struct Comparison {
  std::string id;
  std::string title;
  std::vector<std::pair<std::string, std::string>> ranges;
  std::string presentation;
  // "approved" for a reviewed explanation, "publisher-note" for a unit made from a publisher's footnote.
  std::string status;
  std::int64_t publisher_notes = 0;
  std::vector<std::string> related;
  std::string summary;
  std::string search_text;
};

// A file that fails to parse or whose top level is not an object throws with the file's path.
rapidjson::Document parse_file(const fs::path& file) {
  const std::string text = read_source_file(file);
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error(file.string() + ": not a JSON object");
  return doc;
}

// Throws when object is not an object or lacks name, so callers can chain lookups on nested values
// without their own checks.
const rapidjson::Value& member(const rapidjson::Value& object, const char* name, const fs::path& file) {
  if (!object.IsObject() || !object.HasMember(name)) throw std::runtime_error(file.string() + ": no \"" + name + "\"");
  return object[name];
}

// Copied with its explicit length, so embedded NUL bytes are kept.
std::string string_member(const rapidjson::Value& object, const char* name, const fs::path& file) {
  const rapidjson::Value& value = member(object, name, file);
  if (!value.IsString()) throw std::runtime_error(file.string() + ": \"" + name + "\" is not a string");
  return std::string(value.GetString(), value.GetStringLength());
}

// One entry per lemma file of the analysis release, in lemma id order.
std::vector<Word> read_words(const fs::path& tree) {
  const fs::path dir = tree / "analysis" / std::string(kGreekAnalysisReleaseId) / "lemmas";
  std::vector<Word> words;
  std::error_code ec;
  // A missing directory yields no words rather than an error; files other than .json are ignored.
  if (!fs::is_directory(dir, ec)) return words;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const fs::path& file = entry.path();
    const rapidjson::Document doc = parse_file(file);
    Word word;
    word.lemma_id = string_member(doc, "lemmaId", file);
    word.lemma = string_member(doc, "lemma", file);
    // Each file must name itself: "lemmaId" equals the file name without extension, and
    // "releaseId" equals the analysis release constant.
    if (word.lemma_id != file.stem().string()) throw std::runtime_error(file.string() + ": lemmaId differs from the file name");
    if (string_member(doc, "releaseId", file) != kGreekAnalysisReleaseId) {
      throw std::runtime_error(file.string() + ": releaseId is not " + std::string(kGreekAnalysisReleaseId));
    }
    const rapidjson::Value& hits = member(doc, "hits", file);
    // At least one hit is required, since the first one becomes the word's first occurrence.
    if (!hits.IsArray() || hits.Empty()) throw std::runtime_error(file.string() + ": \"hits\" is not a list of occurrences");
    word.occurrences = hits.Size();
    const rapidjson::Value& first = hits[0];
    word.anchor = string_member(first, "anchor", file);
    word.token_id = string_member(first, "tokenId", file);
    word.surface = string_member(first, "surface", file);
    words.push_back(std::move(word));
  }
  // Directory iteration order is unspecified, so the words are sorted by lemma id to keep the
  // output stable.
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.lemma_id < b.lemma_id; });
  return words;
}

// The Dodson entries by lexicon key (NFC, lower-cased headword), as the lookup file holds them.
std::map<std::string, std::vector<Definition>> read_dodson(const fs::path& tree) {
  // Keys are kept as the file spells them; lookups must use the same normalisation, which
  // write_library_index gets from lemma_key.
  std::map<std::string, std::vector<Definition>> by_key;
  const fs::path file = tree / "lexical" / std::string(kDodsonReleaseId) / "lookup.json";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return by_key;
  const rapidjson::Document doc = parse_file(file);
  const rapidjson::Value& entries = member(doc, "entries", file);
  if (!entries.IsObject()) throw std::runtime_error(file.string() + ": \"entries\" is not an object");
  for (const auto& key : entries.GetObject()) {
    if (!key.value.IsArray()) throw std::runtime_error(file.string() + ": an entry list is not a list");
    auto& list = by_key[std::string(key.name.GetString(), key.name.GetStringLength())];
    for (const auto& entry : key.value.GetArray()) {
      list.push_back({string_member(entry, "strongs", file), string_member(entry, "brief", file),
                      string_member(entry, "sourceId", file)});
    }
  }
  return by_key;
}

// The units of the textual comparisons, in file order.
std::vector<Comparison> read_comparisons(const fs::path& tree) {
  std::vector<Comparison> comparisons;
  const fs::path file = tree / "editorial" / "variants.json";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return comparisons;
  const rapidjson::Document doc = parse_file(file);
  const rapidjson::Value& units = member(doc, "units", file);
  if (!units.IsArray()) throw std::runtime_error(file.string() + ": \"units\" is not a list");
  for (const auto& unit : units.GetArray()) {
    Comparison c;
    c.id = string_member(unit, "id", file);
    c.title = string_member(unit, "title", file);
    const rapidjson::Value& ranges = member(unit, "ranges", file);
    // A unit needs at least one range, each with string start and end.
    if (!ranges.IsArray() || ranges.Empty()) throw std::runtime_error(file.string() + ": unit " + c.id + " has no ranges");
    for (const auto& range : ranges.GetArray()) {
      c.ranges.emplace_back(string_member(range, "start", file), string_member(range, "end", file));
    }
    // Any presentation other than "publisher-note", a missing one included, becomes "comparison";
    // likewise any status other than "publisher-note" becomes "approved".
    c.presentation = unit.HasMember("presentation") && unit["presentation"].IsString() &&
                             std::string_view(unit["presentation"].GetString()) == "publisher-note"
                         ? "publisher-note"
                         : "comparison";
    c.status = unit.HasMember("status") && unit["status"].IsString() &&
                       std::string_view(unit["status"].GetString()) == "publisher-note"
                   ? "publisher-note"
                   : "approved";
    // Only the number of publisher notes is kept, and only when the member is an array; related
    // ids that are not strings are skipped.
    if (unit.HasMember("publisherNotes") && unit["publisherNotes"].IsArray()) {
      c.publisher_notes = unit["publisherNotes"].Size();
    }
    if (unit.HasMember("relatedUnits") && unit["relatedUnits"].IsArray()) {
      for (const auto& id : unit["relatedUnits"].GetArray()) {
        if (id.IsString()) c.related.emplace_back(id.GetString(), id.GetStringLength());
      }
    }
    // significance is required with both strings, though either may be empty.
    const rapidjson::Value& significance = member(unit, "significance", file);
    const std::string observation = string_member(significance, "sourceObservation", file);
    const std::string interpretation = string_member(significance, "interpretation", file);
    // A footnote unit has no interpretation; its summary is the footnote it quotes.
    c.summary = comparison_summary(interpretation.empty() ? observation : interpretation);
    // Joined by a blank line so paragraphs() keeps the two apart, then re-joined with a space; an
    // empty interpretation leaves only the observation.
    c.search_text = explanation_plain_text(interpretation + "\n\n" + observation);
    comparisons.push_back(std::move(c));
  }
  return comparisons;
}

// Compiled once on first use and shared. The optional leading space goes with the bracket, so
// "word [S3]." becomes "word.".
const std::regex& source_list() {
  // "[S3, S4]" or "[C1]": source ids separated by a comma and optional spaces. Any other
  // bracket is plain text.
  static const std::regex pattern(R"( ?\[[SC][0-9]+(?:, *[SC][0-9]+)*\])");
  return pattern;
}

// Splits on newlines, collapses each line's whitespace and joins consecutive non-blank lines with
// one space; a blank or whitespace-only line ends a paragraph. Example: "a\n b\n\n\nc" → ["a b",
// "c"].
std::vector<std::string> paragraphs(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  size_t pos = 0;
  // Uses <= so the last line is processed even without a trailing newline; pos then passes the end
  // and the loop stops.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = collapse_whitespace(text.substr(pos, end - pos));
    if (line.empty()) {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += current.empty() ? line : " " + line;
    }
    pos = end + 1;
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

}  // namespace

// Keeps only the first paragraph, removes its source lists and collapses the gaps they leave;
// empty input gives an empty summary.
std::string comparison_summary(std::string_view interpretation) {
  const auto parts = paragraphs(interpretation);
  if (parts.empty()) return "";
  return collapse_whitespace(std::regex_replace(parts.front(), source_list(), ""));
}

// Unlike the summary, this keeps every paragraph, joined with spaces, and also removes every '*'
// byte.
std::string explanation_plain_text(std::string_view markup) {
  std::string joined;
  for (const std::string& part : paragraphs(markup)) {
    if (!joined.empty()) joined += ' ';
    joined += part;
  }
  std::string text = std::regex_replace(joined, source_list(), "");
  text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
  return collapse_whitespace(text);
}

// All three inputs are read before anything is written, so a malformed input throws before the
// index file is written.
LibraryIndexCounts write_library_index(const fs::path& tree) {
  const std::vector<Word> words = read_words(tree);
  const auto dodson = read_dodson(tree);
  const std::vector<Comparison> comparisons = read_comparisons(tree);

  LibraryIndexCounts counts;
  counts.comparisons = static_cast<std::int64_t>(comparisons.size());
  counts.lemmas = static_cast<std::int64_t>(words.size());

  CompactJson out;
  out.begin_object()
      .field("schemaVersion", 1)
      .field("comparisonCount", counts.comparisons)
      .field("articleCount", counts.articles)
      .field("lemmaCount", counts.lemmas)
      .field("analysisReleaseId", kGreekAnalysisReleaseId)
      .field("textReleaseId", kN1904ReleaseId)
      .field("lexicalReleaseId", kDodsonReleaseId)
      .field("articleReleaseId", kGreekStudiesReleaseId);
  out.key("comparisons").begin_array();
  for (const Comparison& c : comparisons) {
    out.begin_object().field("id", c.id).field("title", c.title).key("ranges").begin_array();
    for (const auto& [start, end] : c.ranges) out.begin_object().field("start", start).field("end", end).end_object();
    out.end_array()
        .field("presentation", c.presentation)
        .field("status", c.status)
        .field("publisherNoteCount", c.publisher_notes)
        .key("relatedUnits")
        .strings(c.related)
        .field("summary", c.summary)
        .field("searchText", c.search_text)
        .end_object();
  }
  out.end_array();
  out.key("articles").begin_array().end_array();
  out.key("words").begin_array();
  // Shared empty list for lemmas the lexicon lacks, so one reference can bind in both cases.
  static const std::vector<Definition> kNone;
  for (const Word& word : words) {
    // The lemma is normalised with lemma_key to match the lookup's keys; a missing key and an
    // empty list under a key both count as no definition.
    const auto found = dodson.find(lemma_key(word.lemma));
    const std::vector<Definition>& definitions = found == dodson.end() ? kNone : found->second;
    if (definitions.empty()) ++counts.no_definition;
    else if (definitions.size() == 1) ++counts.one_definition;
    else ++counts.several_definitions;
    out.begin_object()
        .field("lemmaId", word.lemma_id)
        .field("lemma", word.lemma)
        .field("occurrenceCount", word.occurrences)
        .key("firstOccurrence")
        .begin_object()
        .field("anchor", word.anchor)
        .field("tokenId", word.token_id)
        .field("surface", word.surface)
        .end_object()
        .key("definitions")
        .begin_array();
    for (const Definition& d : definitions) {
      out.begin_object().field("strongs", d.strongs).field("brief", d.brief).field("sourceId", d.source_id).end_object();
    }
    // Article slugs are always written as an empty list.
    out.end_array().key("articleSlugs").begin_array().end_array().end_object();
  }
  out.end_array().end_object();
  write_output_file(tree / "library" / "index.json", out.text());
  return counts;
}

}  // namespace tessera::content
