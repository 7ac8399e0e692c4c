/*
 * Reads two encyclopedias into EncyclopediaWork values: one from two JSON-lines article files plus
 * an optional index, the other from a single JSON array of headword and definition entries. Each
 * reader turns an article's markup or text into paragraphs with their citations and drops articles
 * left without text. It then numbers repeated titles and calls link_see_references, which must
 * follow the numbering because it indexes the final titles and ids. Last, it appends a
 * front-matter article. isbe_blocks classifies outline headings, run-in headings and a closing
 * signature per paragraph, while see_headings finds capitalised headings printed after "See" and
 * resolves them through a title table built from the work's own articles.
 */
#include "encyclopedias.hpp"

#include "file_util.hpp"
#include "source_text.hpp"
#include "text_util.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace tessera::content::library {

namespace fs = std::filesystem;

namespace {

// ASCII-only letter tests; alnum goes through an unsigned cast so bytes above 0x7F never reach
// isalnum as negative values.
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Upper-cases byte by byte and is used to build case-insensitive keys for heading lookup on both
// the title side and the printed side.
std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Makes every title unique within the work: a repeated heading becomes "Kadesh (1)", "Kadesh (2)",
// and its id gains the same number.
void number_repeats(std::vector<Article>& articles) {
  // First pass counts each title, so a title seen once is left untouched and numbering touches
  // only true repeats, in article order.
  std::map<std::string, int> seen;
  for (const Article& a : articles) ++seen[a.title];
  std::map<std::string, int> next;
  for (Article& a : articles) {
    if (seen[a.title] < 2) continue;
    // Example: two articles titled "Kadesh" with id "kadesh" become "kadesh-1" / "Kadesh (1)" and
    // "kadesh-2" / "Kadesh (2)"; the suffix is appended to the existing id, not re-slugged.
    const int n = ++next[a.title];
    a.id += "-" + std::to_string(n);
    a.title += " (" + std::to_string(n) + ")";
  }
}

// A heading printed after "See": capitals, digits, hyphens and apostrophes, words joined by
// spaces or ", ".
size_t heading_end(const std::string& text, size_t from) {
  // Returns the byte position just past the last accepted word, or `from` when no word qualifies.
  // Example: in "ALTAR; GATE" starting at the A, the run stops at ';', which joins neither by a
  // space nor by ", ", so the result is the position of ';'.
  size_t end = from;
  size_t i = from;
  while (i < text.size()) {
    size_t j = i;
    bool letters = false;
    while (j < text.size() && (upper(text[j]) || std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '-' || text[j] == '\'')) {
      letters = letters || upper(text[j]);
      ++j;
    }
    // A word must be non-empty, hold at least one capital and not run into a lower-case letter.
    // For "Jesus" the run is "J" followed by 'e', so the scan stops and a mixed-case name is never
    // taken as a heading.
    if (j == i || !letters || (j < text.size() && lower(text[j]))) break;
    end = j;
    // Words continue only through a single space or ", " followed by a capital; trailing
    // punctuation ends the heading without being included in it.
    if (j + 1 < text.size() && text[j] == ' ' && upper(text[j + 1])) i = j + 1;
    else if (j + 2 < text.size() && text[j] == ',' && text[j + 1] == ' ' && upper(text[j + 2])) i = j + 2;
    else break;
  }
  return end;
}

// Maps from upper-cased title to articles; the values are vectors because several articles may
// share a key, which callers treat as ambiguous.
struct Headings {
  std::unordered_map<std::string, std::vector<const Article*>> exact;  // upper-cased title
  std::unordered_map<std::string, std::vector<const Article*>> base;   // without "(n)" or "(…)"
};

// Strips a final " (…)" only when the title ends in ')': "Kadesh (2)" gives "Kadesh", while a
// title whose last " (" is not closed at the very end stays whole.
std::string without_parenthesis(const std::string& title) {
  const size_t open = title.rfind(" (");
  return open != std::string::npos && title.back() == ')' ? title.substr(0, open) : title;
}

// Exact titles win over base titles, so a printed "KADESH (2)" picks the one numbered article
// while a bare "KADESH" returns every numbered Kadesh. An empty result means unresolved.
std::vector<const Article*> resolve(const Headings& headings, const std::string& printed) {
  const std::string key = upper_ascii(printed);
  if (auto it = headings.exact.find(key); it != headings.exact.end()) return it->second;
  if (auto it = headings.base.find(key); it != headings.base.end()) return it->second;
  return {};
}

// One heading found after "See"; targets may be empty (unresolved) or hold several articles
// (ambiguous).
struct SeeMatch {
  size_t from, to;  // bytes of the printed heading
  std::vector<const Article*> targets;
};

// The headings printed after "See"/"see" in a paragraph, resolved where the work has them.
std::vector<SeeMatch> see_headings(const std::string& text, const Headings& headings) {
  std::vector<SeeMatch> out;
  // Searches for "ee " and checks backwards, so both "See" and "see" match; the byte before the S
  // must be absent or non-alphanumeric, which rejects a "see" ending a longer word.
  for (size_t s = 0; (s = text.find("ee ", s)) != std::string::npos; s += 3) {
    if (s == 0 || (text[s - 1] != 'S' && text[s - 1] != 's') || (s >= 2 && alnum(text[s - 2]))) continue;
    // i walks a list of headings joined by "; " or " and ", so "See ALTAR; ALTARS and GATE" yields
    // three matches.
    size_t i = s + 3;
    while (i < text.size()) {
      const size_t end = heading_end(text, i);
      // No heading starts here (for example "see below"), so this list ends.
      if (end == i) break;
      std::string printed = text.substr(i, end - i);
      // "ABISUE (Apocrypha)": the parenthesis may belong to the heading.
      size_t to = end;
      std::vector<const Article*> targets;
      // Tried first: the heading plus a parenthesis closing fewer than 40 bytes after it, as in
      // "ABISUE (Apocrypha)"; the match is extended over the parenthesis only if that longer form
      // resolves.
      if (end + 2 < text.size() && text[end] == ' ' && text[end + 1] == '(') {
        const size_t close = text.find(')', end);
        if (close != std::string::npos && close - end < 40) {
          targets = resolve(headings, text.substr(i, close + 1 - i));
          if (!targets.empty()) to = close + 1;
        }
      }
      if (targets.empty()) targets = resolve(headings, printed);
      // The comma split runs only when the whole comma-joined run failed. Each part is pushed even
      // if it resolves to nothing, so unresolved parts still appear as printed labels.
      if (targets.empty() && printed.find(", ") != std::string::npos) {
        // "ALEPH, ALPHABET": two headings rather than one with a comma.
        size_t a = i;
        while (a < end) {
          size_t comma = text.find(", ", a);
          // The last part ends at the heading's end; a ", " beyond it belongs to the surrounding
          // text.
          if (comma == std::string::npos || comma > end) comma = end;
          out.push_back({a, comma, resolve(headings, text.substr(a, comma - a))});
          a = comma + 2;
        }
      } else {
        out.push_back({i, to, std::move(targets)});
      }
      // Continue after "; " or " and "; any other text ends this list and the outer scan resumes
      // past the "ee ".
      i = to;
      if (text.compare(i, 2, "; ") == 0) i += 2;
      else if (text.compare(i, 5, " and ") == 0) i += 5;
      else break;
    }
  }
  return out;
}

// Outline depth from the marker: any parenthesised marker is 3, Arabic numerals 2, markers made
// only of I, V, X and L are 1, and anything else, such as a single lower-case letter, is 3.
int heading_level(std::string_view marker) {
  if (!marker.empty() && marker.front() == '(') return 3;
  if (std::all_of(marker.begin(), marker.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) return 2;
  if (std::all_of(marker.begin(), marker.end(), [](char c) { return c == 'I' || c == 'V' || c == 'X' || c == 'L'; })) return 1;
  return 3;
}

// "1. Family:", "II. BOOKS", "(a) Name:" — the marker and the position after its ". " or ") ".
bool outline_marker(const std::string& text, std::string& marker, size_t& after) {
  // Example: "II. BOOKS" gives marker "II" with after 4; "(a) Name:" gives "(a)" with after 4; "a.
  // word" gives "a". The parenthesised form needs its ')' within the first seven bytes and a space
  // right after it.
  size_t i = 0;
  if (!text.empty() && text[0] == '(') {
    const size_t close = text.find(')');
    if (close == std::string::npos || close > 6 || close + 1 >= text.size() || text[close + 1] != ' ') return false;
    marker = text.substr(0, close + 1);
    after = close + 2;
    return true;
  }
  while (i < text.size() && i < 6 && (std::isdigit(static_cast<unsigned char>(text[i])) || std::string_view("IVXL").find(text[i]) != std::string_view::npos)) ++i;
  // A single lower-case letter counts as a marker only when the digit and Roman scan found
  // nothing.
  if (i == 0 && !text.empty() && lower(text[0])) i = 1;
  // Without ". " right after the marker (as in "1 Kings" or "II.BOOKS") the paragraph is not an
  // outline line.
  if (i == 0 || i + 1 >= text.size() || text[i] != '.' || text[i + 1] != ' ') return false;
  marker = text.substr(0, i);
  after = i + 2;
  return true;
}

// A closing byline must be 4–60 bytes with at least two words that start with a capital and hold
// only letters and . - ' ,. The particles and, de, von, van and der are allowed but not counted.
// Example: "J. E. Harry" has three names and passes; "See above" fails on "above".
bool signature_line(const std::string& text) {
  if (text.size() < 4 || text.size() > 60) return false;
  std::istringstream words(text);
  std::string word;
  int names = 0;
  while (words >> word) {
    if (word == "and" || word == "de" || word == "von" || word == "van" || word == "der") continue;
    if (!upper(word[0])) return false;
    for (char c : word) {
      if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '\'' || c == ',')) return false;
    }
    ++names;
  }
  return names >= 2;
}

std::string collapse(const std::string& text) { return collapse_whitespace(text); }

// The front matter gets one default Block per paragraph so its block list lines up with its
// paragraphs; its kind keeps link_see_references from indexing or scanning it.
Article front_matter(const std::vector<std::string>& paragraphs) {
  Article a;
  a.id = "front-matter";
  a.title = "Front matter";
  a.label = "Front matter";
  a.kind = "front-matter";
  a.paragraphs = paragraphs;
  a.annotations.blocks.resize(paragraphs.size());
  return a;
}

}  // namespace

// Lower-cases ASCII letters and digits and turns each run of other bytes, every UTF-8 byte
// included, into one hyphen, dropping leading and trailing hyphens. Example: "Aaron's Rod" →
// "aaron-s-rod"; a heading with no ASCII letter or digit gives "entry".
std::string entry_slug(std::string_view heading) {
  std::string slug;
  for (char c : heading) {
    if (alnum(c) && static_cast<unsigned char>(c) < 0x80) slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!slug.empty() && slug.back() != '-') slug += '-';
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? "entry" : slug;
}

// Each paragraph is classified on its own. One without an outline marker keeps the default block
// unless it is the last of several and reads as a signature.
std::vector<Block> isbe_blocks(const std::vector<std::string>& paragraphs) {
  std::vector<Block> blocks(paragraphs.size());
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    const std::string& text = paragraphs[p];
    Block& block = blocks[p];
    std::string marker;
    size_t after = 0;
    if (outline_marker(text, marker, after)) {
      const size_t colon = text.find(':', after);
      const bool capitals = std::none_of(text.begin(), text.end(), lower);
      // Heading: a line of at most 120 bytes whose first colon after the marker is its last byte,
      // as in "1. Family:". The heading text excludes the colon, and heading_end is its UTF-16
      // length.
      if (text.size() <= 120 && colon == text.size() - 1) {
        block.kind = "heading";
        block.heading = text.substr(0, colon);
        block.heading_end = utf16_length(*block.heading);
        block.level = heading_level(marker);
      } else if (colon != std::string::npos && colon < 100 && colon + 1 < text.size() && text[colon + 1] == ' ' &&
                 text.substr(after, colon - after).find_first_of(".;!?") == std::string::npos) {
        block.kind = "run-in";
        block.heading = text.substr(0, colon);
        block.heading_end = utf16_length(std::string_view(text).substr(0, colon + 1));
        block.level = heading_level(marker);
      } else if (capitals && text.size() <= 120) {
        block.kind = "outline";
        block.level = heading_level(marker);
      }
      // A marked paragraph is never tested as a signature.
      continue;
    }
    // Only the last paragraph of an article with at least two paragraphs can be a signature.
    if (p + 1 == paragraphs.size() && p > 0 && signature_line(text)) {
      block.kind = "signature";
      block.byline_null = true;
    }
  }
  return blocks;
}

// The first pass indexes each article's title, plus its base when it ends in a parenthesis; the
// second pass scans every paragraph. The index holds pointers into work.articles, so the vector
// must not grow or move during this call; the readers append the front matter only afterwards.
void link_see_references(EncyclopediaWork& work) {
  Headings headings;
  for (const Article& a : work.articles) {
    if (a.kind != "article") continue;
    headings.exact[upper_ascii(a.title)].push_back(&a);
    const std::string base = upper_ascii(without_parenthesis(a.title));
    // Only titles that end in a parenthesis get a base entry, so a bare title is found through
    // exact alone.
    if (base != upper_ascii(a.title)) headings.base[base].push_back(&a);
  }
  for (Article& a : work.articles) {
    if (a.kind != "article") continue;
    std::set<std::string> related;
    std::vector<std::string> printed_labels;
    std::vector<std::string> targets;
    bool ambiguous = false;
    size_t last_end = 0;
    // related collects every distinct target across all paragraphs. printed_labels, targets and
    // last_end come from the first paragraph only, since only a one-paragraph article can become a
    // redirect.
    for (size_t p = 0; p < a.paragraphs.size(); ++p) {
      const std::string& text = a.paragraphs[p];
      for (const SeeMatch& m : see_headings(text, headings)) {
        if (p == 0) printed_labels.push_back(text.substr(m.from, m.to - m.from)), last_end = m.to;
        if (m.targets.size() > 1) ambiguous = true;
        for (const Article* target : m.targets) {
          // A pointer to the article's own heading never counts as related or as a link.
          if (target == &a) continue;
          if (p == 0) targets.push_back(target->id);
          if (related.insert(target->id).second) a.annotations.related.push_back({work.id, target->id, target->label});
        }
        // An inline see link is recorded only when the heading resolves to exactly one other
        // article; start and end are UTF-16 offsets within the paragraph.
        if (m.targets.size() == 1 && m.targets.front() != &a) {
          SeeReference see;
          see.paragraph = static_cast<int>(p);
          see.start = utf16_length(std::string_view(text).substr(0, m.from));
          see.text = text.substr(m.from, m.to - m.from);
          see.end = see.start + utf16_length(see.text);
          see.work = work.id;
          see.id = m.targets.front()->id;
          a.annotations.see.push_back(std::move(see));
        }
      }
    }
    // A one-paragraph article that is only a pointer ("a'-a-lar. See ALTAR.") is a redirect.
    if (a.paragraphs.size() == 1 && !printed_labels.empty() && a.paragraphs[0].size() <= 240) {
      // Example: "a'-a-lar. See ALTAR." has one ". " before "See ", only "." after the last
      // heading, and "See " at byte 10, so it becomes a redirect labelled "ALTAR".
      const std::string& text = a.paragraphs[0];
      // Only periods, parentheses and spaces may follow the last heading found; any further text
      // means the article says more than the pointer.
      const bool tail_only = text.find_first_not_of(".) ", last_end) == std::string::npos;
      // Before "See" at most a pronunciation or a short gloss: one sentence.
      const size_t see = text.find("See ");
      int sentences = 0;
      for (size_t at = text.find(". "); at != std::string::npos && at < see; at = text.find(". ", at + 2)) ++sentences;
      if (tail_only && see != std::string::npos && see <= 160 && sentences <= 1) {
        Redirect r;
        for (size_t k = 0; k < printed_labels.size(); ++k) r.label += (k ? "; " : "") + printed_labels[k];
        std::set<std::string> unique;
        for (const auto& t : targets) {
          if (unique.insert(t).second) r.targets.push_back(t);
        }
        // No target other than the article itself gives unresolved; any match in the article with
        // several candidates gives ambiguous; otherwise resolved. Targets keep first-seen order
        // without repeats.
        r.status = r.targets.empty() ? "unresolved" : ambiguous ? "ambiguous" : "resolved";
        a.redirect = std::move(r);
      }
    }
  }
}

// Reads the two JSON-lines files in order, one article per non-empty line; line numbers in errors
// count blank lines too. Every id must be unique after slugging, even for an article later dropped
// as empty.
EncyclopediaWork read_isbe(const fs::path& folder) {
  EncyclopediaWork work;
  work.id = "isbe";
  work.title = "International Standard Bible Encyclopaedia";
  work.short_title = "ISBE";
  work.year = "1915";
  work.editors = "James Orr, general editor";
  std::set<std::string> ids;
  std::map<std::string, std::string> terms;  // id -> term of the article kept under it
  for (const char* name : {"entries-1.jsonl", "entries-2.jsonl"}) {
    const std::string text = read_source_file(folder / name);
    work.artifacts.emplace_back(std::string("isbe-json/") + name, sha256_digest(text));
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      if (line.empty()) continue;
      const std::string where = (folder / name).string() + ":" + std::to_string(number);
      rapidjson::Document doc;
      doc.Parse(line.data(), line.size());
      if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("id") || !doc["id"].IsString() ||
          !doc.HasMember("term") || !doc["term"].IsString() || !doc.HasMember("html") || !doc["html"].IsString()) {
        throw std::runtime_error(where + ": not an article with id, term and html");
      }
      // The first line that carries a string "source" sets the work's source statement; later
      // values are ignored.
      if (work.source.empty() && doc.HasMember("source") && doc["source"].IsString()) work.source = doc["source"].GetString();
      Article a;
      a.id = entry_slug(doc["id"].GetString());
      a.title = collapse(doc["term"].GetString());
      a.label = a.title;
      if (!ids.insert(a.id).second) throw std::runtime_error(where + ": repeated id " + a.id);
      // terms also records articles dropped below for lacking text, so the index check treats
      // their ids as kept.
      terms[a.id] = a.title;
      std::string book;
      // Built with the explicit length so bytes after an embedded NUL are not cut off.
      const std::string html(doc["html"].GetString(), doc["html"].GetStringLength());  // the NUL goes with the markup
      // book starts empty for each article and is passed by reference to annotate_runs across all
      // of that article's blocks.
      for (const HtmlBlock& block : html_blocks(html)) {
        SourceParagraph paragraph = annotate_runs(block.runs, book);
        // Empty paragraphs are dropped before numbering, so each citation's paragraph index is its
        // position among kept paragraphs.
        if (paragraph.text.empty()) continue;
        const int index = static_cast<int>(a.paragraphs.size());
        for (Citation& c : paragraph.citations) a.annotations.citations.push_back({index, std::move(c)});
        a.paragraphs.push_back(std::move(paragraph.text));
      }
      if (a.paragraphs.empty()) {
        work.empty.push_back(a.id);
        continue;
      }
      a.annotations.blocks = isbe_blocks(a.paragraphs);
      work.articles.push_back(std::move(a));
    }
  }
  // The index names every heading; a row whose id holds another heading's article lost its own.
  if (fs::is_regular_file(folder / "index.json")) {
    const std::string text = read_source_file(folder / "index.json");
    work.artifacts.emplace_back("isbe-json/index.json", sha256_digest(text));
    rapidjson::Document index;
    index.Parse(text.data(), text.size());
    if (index.HasParseError() || !index.IsArray()) throw std::runtime_error((folder / "index.json").string() + ": not a list");
    for (const auto& row : index.GetArray()) {
      if (!row.IsObject() || !row.HasMember("id") || !row.HasMember("term") || !row["id"].IsString() || !row["term"].IsString()) continue;
      const auto kept = terms.find(entry_slug(row["id"].GetString()));
      const std::string term = collapse(row["term"].GetString());
      if (kept != terms.end() && kept->second != term) work.collisions.push_back(term + " (lost to " + kept->second + ")");
    }
  }
  // Numbering runs before labels are reset and before linking, so labels carry the "(n)" suffix
  // and see headings resolve against numbered titles.
  number_repeats(work.articles);
  for (Article& a : work.articles) a.label = a.title;
  link_see_references(work);
  // Appended after linking, so it takes no part in resolution and stays last in catalog order.
  work.articles.push_back(front_matter({
      work.title,
      work.editors + ", " + work.year + ".",
      "This edition: the text of the CrossWire SWORD module ISBE (version 2.2), one file per article as kept in the "
      "seriousd6/Seriousd6.github.io repository (commit 1f15b2c). Hebrew and Greek words appear in transliteration. "
      "Illustrations, maps, indexes and the printed front matter are not part of that transcription.",
      "Changes made for this program: the markup is reduced to paragraphs and the trailing NUL of every article is "
      "removed; " + std::to_string(work.empty.size()) + " articles without text and " +
          std::to_string(work.collisions.size()) +
          " headings whose articles the transcription lost are left out; articles that only point to another heading "
          "are kept as references to it.",
  }));
  return work;
}

// Reads one JSON array; each entry needs string "mot" and "definition", else the whole read
// throws. The slug comes from the collapsed title.
EncyclopediaWork read_easton(const fs::path& folder) {
  EncyclopediaWork work;
  work.id = "easton";
  work.title = "Easton's Bible Dictionary";
  work.short_title = "Easton";
  work.year = "1897";
  work.editors = "M. G. Easton";
  work.source = "Easton's Bible Dictionary (M. G. Easton, 1897)";
  const fs::path file = folder / "eastons.json";
  const std::string text = read_source_file(file);
  work.artifacts.emplace_back("easton-json/eastons.json", sha256_digest(text));
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsArray()) throw std::runtime_error(file.string() + ": not a list of entries");
  for (const auto& entry : doc.GetArray()) {
    if (!entry.IsObject() || !entry.HasMember("mot") || !entry["mot"].IsString() || !entry.HasMember("definition") ||
        !entry["definition"].IsString()) {
      throw std::runtime_error(file.string() + ": an entry lacks mot or definition");
    }
    Article a;
    a.title = collapse(entry["mot"].GetString());
    a.label = a.title;
    a.id = entry_slug(a.title);
    // "(See [1]MOSES.)": the "[N]" marks a link the conversion lost; the heading stays.
    std::string definition = entry["definition"].GetString();
    std::string cleaned;
    // Removes each "[digits]" mark and counts it, turning "(See [1]MOSES.)" into "(See MOSES.)"; a
    // '[' not followed by at least one digit and a ']' stays as text.
    for (size_t i = 0; i < definition.size(); ++i) {
      if (definition[i] == '[') {
        size_t j = i + 1;
        while (j < definition.size() && std::isdigit(static_cast<unsigned char>(definition[j]))) ++j;
        if (j > i + 1 && j < definition.size() && definition[j] == ']') {
          ++work.cross_reference_marks;
          i = j;
          continue;
        }
      }
      cleaned += definition[i];
    }
    std::string book;
    size_t from = 0;
    // Splits on blank lines; the loop also visits the empty piece after a trailing separator,
    // which the empty-text check drops. Example: "A\n\nB" gives paragraphs "A" and "B".
    while (from <= cleaned.size()) {
      size_t end = cleaned.find("\n\n", from);
      if (end == std::string::npos) end = cleaned.size();
      SourceParagraph paragraph = annotate_text(std::string_view(cleaned).substr(from, end - from), book);
      if (!paragraph.text.empty()) {
        const int index = static_cast<int>(a.paragraphs.size());
        for (Citation& c : paragraph.citations) a.annotations.citations.push_back({index, std::move(c)});
        a.paragraphs.push_back(std::move(paragraph.text));
      }
      from = end + 2;
    }
    if (a.paragraphs.empty()) {
      work.empty.push_back(a.id);
      continue;
    }
    // No outline detection for this work: one default block per paragraph.
    a.annotations.blocks.resize(a.paragraphs.size());
    work.articles.push_back(std::move(a));
  }
  number_repeats(work.articles);
  link_see_references(work);
  work.articles.push_back(front_matter({
      work.title,
      work.editors + ", " + work.year + ".",
      "This edition: eastons.json of the Figuier7/dictionnaire-biblique repository (commit 469b460), plain text "
      "without the printed illustrations.",
      "Changes made for this program: " + std::to_string(work.cross_reference_marks) +
          " link marks \"[N]\" left by an earlier conversion are removed; repeated headings are numbered.",
  }));
  return work;
}

}  // namespace tessera::content::library
