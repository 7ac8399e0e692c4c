/*
 * Turns the BSB's New Testament footnotes, read from chapter files already in the tree, into
 * textual units in editorial/variants.json, and lists every note kept or left in
 * variants-provenance.json. Each note has its leading verse reference stripped by footnote_text,
 * is classified by whole-word sigla and words, and if kept is widened to quoted later verses of
 * the same chapter. For each kept note, every configured edition's chapter file is read through
 * one shared Chapters cache, and its segments and coverage over the passage become a reading and a
 * sentence of the observation. The build ends by writing both files and returning a descriptor
 * holding the units file's SHA-256, plus an inventory.
 */
#include "connections/textual_units.hpp"

#include "canon.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "text_util.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

// Sigla are compared case-sensitively as whole words, so "TRumpet" and "TRUE" never match TR;
// their order here does not affect the output, which is sorted by position.
constexpr std::array<std::string_view, 9> kSigla = {"BYZ", "TR", "NA", "SBL", "ECM", "NE", "WH", "HF", "PT"};
// Only the first letter of these words is folded, so "Manuscripts" matches but "MANUSCRIPTS" does
// not; the singular "manuscript" never matches.
constexpr std::array<std::string_view, 4> kWords = {"Tischendorf", "manuscripts", "copies", "texts"};
// A quoted verse number farther than this from the footnote's own verse is a cross-reference.
constexpr int kQuotedVerseReach = 3;

// Written verbatim into the provenance file, so it must describe what the classifier and the verse
// reach actually do.
constexpr const char* kRule =
    "A BSB New Testament footnote becomes a textual unit when it names a Greek text edition by its "
    "siglum (BYZ, TR, NA, SBL, ECM, NE, WH, HF, PT) or Tischendorf as whole words, or speaks of "
    "manuscripts, copies or texts. The unit covers the footnote's verse and any following verse of the same "
    "chapter that the footnote quotes by number (at most three verses on). Every other New Testament "
    "footnote is left out.";

// Letters and digits count as word characters; punctuation and spaces bound a word.
bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Whole-word occurrences of `word` in `text`; `fold` compares the first letter case-insensitively.
std::size_t find_word(std::string_view text, std::string_view word, bool fold) {
  // Tries every start position and returns the first whole-word match, or npos when there is none.
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      char a = text[at + i];
      char b = word[i];
      // With fold, only the first character is lowered on both sides, so "Copies" matches
      // "copies".
      if (fold && i == 0) {
        a = static_cast<char>(std::tolower(static_cast<unsigned char>(a)));
        b = static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
      }
      same = a == b;
    }
    if (!same) continue;
    // A match counts only when bounded by text edges or non-word characters; "NE" in "NEar" fails
    // here and the scan moves on.
    const bool starts = at == 0 || !word_char(text[at - 1]);
    const bool ends = at + word.size() == text.size() || !word_char(text[at + word.size()]);
    if (starts && ends) return at;
  }
  return std::string_view::npos;
}

struct Verse {
  int chapter = 0;
  int verse = 0;
};

// Builds "BOOK.chapter.verse", for example MAT.17.20.
std::string anchor_of(const std::string& book, int chapter, int verse) {
  return book + "." + std::to_string(chapter) + "." + std::to_string(verse);
}

// Splits at the first two dots and parses chapter and verse as positive numbers, for example
// MAT.17.20 gives 17 and 20; the book part is not checked, and a missing dot or bad number gives
// nullopt.
std::optional<Verse> parse_anchor(std::string_view anchor) {
  const auto first = anchor.find('.');
  const auto second = anchor.find('.', first == std::string_view::npos ? 0 : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  Verse v;
  if (!parse_positive(anchor.substr(first + 1, second - first - 1), v.chapter) ||
      !parse_positive(anchor.substr(second + 1), v.verse)) {
    return std::nullopt;
  }
  return v;
}

// Prints "Matthew 17:20–21" with an en dash, or just "Matthew 17:20" when first equals last.
std::string display(const Book& book, int chapter, int first, int last) {
  std::string text = book.name + " " + std::to_string(chapter) + ":" + std::to_string(first);
  if (last != first) text += "–" + std::to_string(last);
  return text;
}

std::string str(const rapidjson::Value& value, const char* key) {
  // A non-object value, missing key or non-string value gives an empty string instead of throwing.
  if (!value.IsObject() || !value.HasMember(key) || !value[key].IsString()) return {};
  return std::string(value[key].GetString(), value[key].GetStringLength());
}

// A headline from the footnote: its first words, cut at a word end.
std::string headline(const std::string& text) {
  // Text over 64 bytes is cut at its last space at or before byte 64, or at 64 itself when that
  // space falls before byte 32.
  constexpr std::size_t kMax = 64;
  if (text.size() <= kMax) return text;
  std::size_t cut = text.rfind(' ', kMax);
  if (cut == std::string::npos || cut < kMax / 2) cut = kMax;
  while (cut > 0 && (text[cut - 1] == ',' || text[cut - 1] == ';' || text[cut - 1] == ' ')) --cut;
  // Never split a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "…";
}

// Chapter files read back from the tree, each parsed once.
class Chapters {
 public:
  explicit Chapters(fs::path tree) : tree_(std::move(tree)) {}

  // Caches by release, book and chapter; a missing file is cached as null, so later lookups also
  // return null without touching the disk.
  const rapidjson::Document* get(const std::string& release, const std::string& book, int chapter) {
    const std::string key = release + "/" + book + "/" + std::to_string(chapter);
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second.get();
    const fs::path file = tree_ / "corpus" / release / book / (std::to_string(chapter) + ".json");
    std::unique_ptr<rapidjson::Document> doc;
    std::error_code ec;
    // A status error counts as a missing file here.
    if (fs::is_regular_file(file, ec)) {
      const std::string text = read_source_file(file);
      doc = std::make_unique<rapidjson::Document>();
      doc->Parse(text.data(), text.size());
      // A file that exists but lacks segments, coverage or notes throws instead of being treated
      // as absent.
      if (doc->HasParseError() || !doc->IsObject() || !doc->HasMember("segments") || !doc->HasMember("coverage") ||
          !doc->HasMember("notes")) {
        throw std::runtime_error(file.string() + ": not a chapter file");
      }
    }
    return cache_.emplace(key, std::move(doc)).first->second.get();
  }

 private:
  fs::path tree_;
  // The cache owns every document; returned pointers stay valid as long as this object does.
  std::map<std::string, std::unique_ptr<rapidjson::Document>> cache_;
};

struct Reading {
  std::string edition_id;
  std::string release_id;
  std::string state;  // present, absent, bracketed, relocated, mixed, not-installed
  struct Span {
    std::string segment_id;
    std::string source_id;
    // The UTF-16 length of text, used as the span's end; spans always start at 0.
    int end = 0;
    std::string text;
  };
  std::vector<Span> spans;
  std::vector<std::pair<std::string, std::string>> coverage;  // anchor, textState
};

// An edition not installed, or with no chapter file, is reported as not-installed with no spans or
// coverage.
Reading read_edition(Chapters& chapters, const UnitEdition& edition, const std::string& book, int chapter, int first,
                     int last) {
  Reading r;
  r.edition_id = edition.edition_id;
  r.release_id = edition.release_id;
  const rapidjson::Document* doc = edition.installed ? chapters.get(edition.release_id, book, chapter) : nullptr;
  if (!doc) {
    r.state = "not-installed";
    return r;
  }
  std::set<std::string> verses;
  for (int v = first; v <= last; ++v) verses.insert(anchor_of(book, chapter, v));
  for (const auto& segment : (*doc)["segments"].GetArray()) {
    bool inside = false;
    // A segment belongs to the passage if any of its anchors is one of the passage's verses.
    for (const auto& anchor : segment["anchors"].GetArray()) inside = inside || verses.count(anchor.GetString()) > 0;
    if (!inside) continue;
    const std::string text = str(segment, "text");
    r.spans.push_back({str(segment, "id"), str(segment, "sourceId"), utf16_length(text), text});
  }
  std::set<std::string> states;
  for (const auto& entry : (*doc)["coverage"].GetArray()) {
    const std::string anchor = str(entry, "anchor");
    if (!verses.count(anchor)) continue;
    const std::string state = str(entry, "textState");
    r.coverage.emplace_back(anchor, state);
    states.insert(state);
  }
  // The reading takes the one text state shared by its covered verses; any other count of states
  // gives mixed.
  r.state = states.size() == 1 ? *states.begin() : "mixed";
  return r;
}

// Walks content arrays recursively; only strings directly inside an fv node are read, their digits
// kept and parsed, so "21" gives 21.
void collect_fv(const rapidjson::Value& node, std::vector<int>& out) {
  if (!node.IsObject()) return;
  const bool fv = str(node, "marker") == "fv";
  if (!node.HasMember("content") || !node["content"].IsArray()) return;
  for (const auto& child : node["content"].GetArray()) {
    if (fv && child.IsString()) {
      int n = 0;
      std::string digits;
      for (const char* c = child.GetString(); *c; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c))) digits += *c;
      }
      if (parse_positive(digits, n)) out.push_back(n);
    } else {
      collect_fv(child, out);
    }
  }
}

// States without a verb, such as present, give no clause in the editions sentence.
const char* state_verb(const std::string& state) {
  if (state == "absent") return "omits";
  if (state == "bracketed") return "brackets";
  if (state == "relocated") return "prints elsewhere";
  return nullptr;
}

// What the installed editions print over the passage, verse by verse, from their coverage.
std::string editions_sentence(const std::vector<Reading>& readings, const std::vector<UnitEdition>& editions,
                              const Book& book) {
  std::vector<std::string> clauses;
  std::vector<std::string> sources;
  bool all_present = true;
  int installed = 0;
  // Readings and options.editions are parallel, so S<i+1> here matches the explanation source ids
  // the build writes.
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Reading& r = readings[i];
    if (r.state == "not-installed") continue;
    ++installed;
    std::map<std::string, std::vector<std::string>> by_state;
    for (const auto& [anchor, state] : r.coverage) {
      if (state == "present") continue;
      all_present = false;
      const auto v = parse_anchor(anchor);
      if (v) by_state[state].push_back(display(book, v->chapter, v->verse, v->verse));
    }
    bool named = false;
    for (const auto& [state, verses] : by_state) {
      const char* verb = state_verb(state);
      if (!verb) continue;
      std::string joined;
      for (const auto& v : verses) joined += (joined.empty() ? "" : ", ") + v;
      clauses.push_back(editions[i].edition_id + " " + verb + " " + joined);
      named = true;
    }
    if (named) sources.push_back("S" + std::to_string(i + 1));
  }
  // With no installed edition there is nothing to say, and the observation gets no second
  // paragraph.
  if (installed == 0) return {};
  if (all_present) {
    return "Every installed edition prints text at every verse of this passage; compare their words under "
           "Edition readings.";
  }
  // For example: "In the main text of the installed editions: BSB omits Matthew 17:21. [S1]".
  std::string sentence = "In the main text of the installed editions: ";
  for (std::size_t i = 0; i < clauses.size(); ++i) sentence += (i ? "; " : "") + clauses[i];
  sentence += ".";
  if (!sources.empty()) {
    sentence += " [";
    for (std::size_t i = 0; i < sources.size(); ++i) sentence += (i ? ", " : "") + sources[i];
    sentence += "]";
  }
  return sentence;
}

}  // namespace

// Records the first whole-word position of each siglum and word, then sorts by position; for words
// the spelling found in the body is kept, for example "Manuscripts".
FootnoteVerdict classify_textual_footnote(std::string_view body) {
  FootnoteVerdict verdict;
  std::vector<std::pair<std::size_t, std::string>> found;
  for (const auto siglum : kSigla) {
    const auto at = find_word(body, siglum, false);
    if (at != std::string_view::npos) found.emplace_back(at, std::string(siglum));
  }
  for (const auto word : kWords) {
    const auto at = find_word(body, word, true);
    if (at != std::string_view::npos) found.emplace_back(at, std::string(body.substr(at, word.size())));
  }
  std::sort(found.begin(), found.end());
  for (auto& [at, word] : found) verdict.matched.push_back(std::move(word));
  verdict.kept = !verdict.matched.empty();
  return verdict;
}

std::string footnote_text(std::string_view body) {
  std::size_t i = 0;
  while (i < body.size() && (std::isdigit(static_cast<unsigned char>(body[i])) || body[i] == ':' || body[i] == '-')) ++i;
  // An en dash in a verse span ("5:3–4 ").
  while (i + 2 < body.size() && body.substr(i, 3) == "–") {
    i += 3;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i;
  }
  // With no prefix, nothing after it, or no space after it, the body is returned whole.
  if (i == 0 || i >= body.size() || body[i] != ' ') return std::string(body);
  return std::string(body.substr(i + 1));
}

std::vector<int> quoted_verse_numbers(const rapidjson::Value& original) {
  std::vector<int> numbers;
  // Numbers come back in document order, duplicates included.
  collect_fv(original, numbers);
  return numbers;
}

TextualUnitsReport build_textual_units(const TextualUnitsOptions& options) {
  TextualUnitsReport report;
  std::error_code ec;
  const fs::path bsb_dir = options.tree / "corpus" / options.bsb_release;
  const fs::path out_dir = options.tree / "editorial";
  // Old outputs are removed first, so when the BSB release folder is missing the report stays
  // unbuilt and neither file exists.
  fs::remove(options.tree / "editorial" / "variants.json", ec);
  fs::remove(options.tree / "editorial" / "variants-provenance.json", ec);
  if (!fs::is_directory(bsb_dir, ec)) return report;

  Chapters chapters(options.tree);
  CompactJson units;
  PrettyJson provenance(1);
  units.begin_object().field("schemaVersion", 1).key("units").begin_array();
  provenance.begin_object()
      .field("schemaVersion", 1)
      .field("releaseId", kTextualUnitsRelease)
      .field("sourceEdition", "BSB")
      .field("sourceRelease", options.bsb_release)
      .field("rule", kRule)
      .key("kept")
      .begin_array();
  struct Left {
    std::string note_id, anchor, body;
  };
  std::vector<Left> left;
  int kept = 0;

  // Canon order of books, chapters ascending and notes in file order fix the order of units and
  // provenance entries.
  for (const Book& book : Canon::get().books()) {
    if (book.old_testament()) continue;
    for (int chapter = 1; chapter <= book.chapters(); ++chapter) {
      const rapidjson::Document* doc = chapters.get(options.bsb_release, book.code, chapter);
      if (!doc) continue;
      std::map<std::string, int> at_anchor;
      for (const auto& note : (*doc)["notes"].GetArray()) {
        const std::string note_id = str(note, "id");
        const std::string anchor = str(note, "anchor");
        const std::string body = str(note, "body");
        const std::string text = footnote_text(body);
        const FootnoteVerdict verdict = classify_textual_footnote(text);
        const auto verse = parse_anchor(anchor);
        // A note is left when it is not kept, its anchor does not parse, or its anchor lies in
        // another chapter.
        if (!verdict.kept || !verse || verse->chapter != chapter) {
          left.push_back({note_id, anchor, text});
          continue;
        }
        int last = verse->verse;
        if (note.HasMember("original")) {
          for (int quoted : quoted_verse_numbers(note["original"])) {
            // The passage ends at the farthest quoted verse above its own verse, no more than
            // three on and within the chapter; a note at 17:20 quoting 21 ends at 21, while a
            // quote of 25 is ignored.
            if (quoted > last && quoted <= verse->verse + kQuotedVerseReach && quoted <= book.verse_count(chapter)) last = quoted;
          }
        }
        const int nth = ++at_anchor[anchor];
        // Further kept notes on one anchor get suffixes: bsb-note-MAT.17.20, then
        // bsb-note-MAT.17.20-2.
        const std::string id = "bsb-note-" + anchor + (nth > 1 ? "-" + std::to_string(nth) : "");
        const std::string passage = display(book, chapter, verse->verse, last);
        const std::string start = anchor_of(book.code, chapter, verse->verse);
        const std::string end = anchor_of(book.code, chapter, last);

        std::vector<Reading> readings;
        for (const UnitEdition& edition : options.editions) {
          readings.push_back(read_edition(chapters, edition, book.code, chapter, verse->verse, last));
        }
        // [C1] refers to the explanation source C1 written below for this footnote.
        std::string observation = "The BSB footnote at " + passage + " reads: “" + text + "” [C1]";
        const std::string sentence = editions_sentence(readings, options.editions, book);
        if (!sentence.empty()) observation += "\n\n" + sentence;

        units.begin_object()
            .field("id", id)
            .field("title", passage + " · " + headline(text))
            .key("ranges")
            .begin_array()
            .begin_object()
            .field("start", start)
            .field("end", end)
            .end_object()
            .end_array()
            .field("status", "publisher-note")
            .field("contentType", "BSB textual footnote")
            .key("readings")
            .begin_array();
        for (const Reading& r : readings) {
          units.begin_object().field("editionId", r.edition_id).field("releaseId", r.release_id).field("state", r.state);
          units.key("spans").begin_array();
          for (const auto& span : r.spans) {
            units.begin_object()
                .field("segmentId", span.segment_id)
                .field("start", 0LL)
                .field("end", span.end)
                .field("text", span.text)
                .end_object();
          }
          units.end_array();
          // Per-verse coverage is written only for mixed readings, where one state cannot describe
          // the passage.
          if (r.state == "mixed") {
            units.key("coverage").begin_array();
            for (const auto& [a, state] : r.coverage) {
              units.begin_object().field("anchor", a).field("dataState", "available").field("textState", state).end_object();
            }
            units.end_array();
          }
          units.end_object();
        }
        units.end_array().key("citations").begin_array();
        // Citations skip editions not installed; sourceId comes from the first span, or is empty
        // when none matched.
        for (std::size_t i = 0; i < readings.size(); ++i) {
          const Reading& r = readings[i];
          if (r.state == "not-installed") continue;
          units.begin_object()
              .field("editionId", r.edition_id)
              .field("releaseId", r.release_id)
              .field("sourceId", r.spans.empty() ? std::string() : r.spans.front().source_id)
              .field("url", options.editions[i].url)
              .end_object();
        }
        units.end_array()
            .key("attestations")
            .begin_array()
            .end_array()
            .key("significance")
            .begin_object()
            .field("sourceObservation", observation)
            .field("interpretation", "")
            .end_object()
            .field("author", "Berean Standard Bible")
            .field("byline", "BSB footnote")
            .field("rights", "public-domain")
            .field("provenance", "Generated by tessera-content from the BSB footnote " + note_id +
                                     " and the installed editions' chapter files; not reviewed.")
            .key("explanationSources")
            .begin_array()
            .begin_object()
            .field("id", "C1")
            .field("label", "Berean Standard Bible footnote")
            .field("locator", note_id + " · " + str(note, "sourceId"))
            .end_object();
        // Source ids use the index into options.editions, so they skip not-installed editions but
        // match the S tags in the observation.
        for (std::size_t i = 0; i < readings.size(); ++i) {
          const Reading& r = readings[i];
          if (r.state == "not-installed") continue;
          std::string locator = r.release_id;
          if (!r.spans.empty()) {
            locator += " · " + r.spans.front().segment_id;
            // Several spans give a locator from the first segment to the last, joined by an en
            // dash.
            if (r.spans.size() > 1) locator += "–" + r.spans.back().segment_id;
          }
          units.begin_object()
              .field("id", "S" + std::to_string(i + 1))
              .field("label", options.editions[i].name)
              .field("locator", locator);
          if (!options.editions[i].url.empty()) units.field("url", options.editions[i].url);
          units.end_object();
        }
        units.end_array()
            .key("publisherNotes")
            .begin_array()
            .begin_object()
            .field("editionId", "BSB")
            .field("releaseId", options.bsb_release)
            .field("noteId", note_id)
            .field("body", text)
            .end_object()
            .end_array()
            .end_object();

        provenance.begin_object().field("noteId", note_id).field("anchor", anchor).field("unitId", id);
        provenance.key("matched").strings(verdict.matched);
        provenance.end_object();
        ++kept;
      }
    }
  }
  units.end_array().end_object();
  provenance.end_array().key("left").begin_array();
  for (const Left& l : left) {
    provenance.begin_object().field("noteId", l.note_id).field("anchor", l.anchor).field("body", l.body).end_object();
  }
  provenance.end_array().end_object();

  fs::create_directories(out_dir, ec);
  const std::string units_text = units.text();
  write_output_file(out_dir / "variants.json", units_text);
  write_output_file(out_dir / "variants-provenance.json", provenance.text());

  // The hash is taken over the exact units text written to disk.
  CompactJson descriptor;
  descriptor.begin_object()
      .field("file", kTextualUnitsFile)
      .field("provenance", kTextualUnitsProvenance)
      .field("sha256", sha256_digest(units_text))
      .field("sourceRelease", options.bsb_release)
      .end_object();
  std::string descriptor_text = descriptor.text();
  // Any trailing newline is removed so the descriptor can be embedded as a value.
  if (!descriptor_text.empty() && descriptor_text.back() == '\n') descriptor_text.pop_back();
  report.descriptor_json = descriptor_text;
  // Each kept note makes exactly one unit, so units and notesKept are always equal.
  report.inventory = {{"units", kept},
                      {"notesKept", kept},
                      {"notesLeft", static_cast<std::int64_t>(left.size())}};
  report.line = std::string("editorial ") + kTextualUnitsRelease + ": " + std::to_string(kept) +
                " textual units from the BSB's New Testament footnotes (" + std::to_string(left.size()) + " left out)";
  report.built = true;
  return report;
}

}  // namespace tessera::content
