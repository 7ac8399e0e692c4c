/*
 * Reads four dictionary XML files into small element trees and turns them into lists of
 * StrongsHebrewEntry, BdbEntry and LexicalIndexEntry, plus a map from aug keys.
 * build_hebrew_lexicon then writes an index.json row for every lemma key it is given, one file per
 * parsed StrongsHebrewEntry and BdbEntry, and notice, readme and count files. Each key is resolved
 * through the aug map to a lexical entry, which is accepted only when its language equals the
 * key's. From that entry it goes on to a BDB id that must exist among the parsed entries. All
 * parsing ends before any output file is written, so a malformed source throws first.
 */
#include "hebrew_lexicon.hpp"

#include "file_util.hpp"
#include "json_out.hpp"
#include "text_util.hpp"
#include "xml_reader.hpp"

#include <memory>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

// A small element tree: these dictionaries mix text and inline elements, so entries are read whole.
struct Node {
  // An empty name marks a text node, and only such a node uses text.
  std::string name;  // "" for a text node
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<std::unique_ptr<Node>> children;

  // Linear search that returns the first attribute with the key; attr turns a missing attribute
  // into an empty string.
  const std::string* attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes) {
      if (k == key) return &v;
    }
    return nullptr;
  }
  std::string attr(std::string_view key) const {
    const std::string* v = attribute(key);
    return v ? *v : "";
  }
  // Looks only at direct children and returns the first with that name, so an element nested
  // deeper is not found.
  const Node* child(std::string_view n) const {
    for (const auto& c : children) {
      if (c->name == n) return c.get();
    }
    return nullptr;
  }
};

// Keeps a stack of open elements. Text and start events attach to the top of the stack, a start
// that is not self-closing becomes the new top, and an end pops the top after checking its name.
// The #document root at the bottom can never be popped, so a stray end tag throws, and any element
// still open at the end throws too.
std::unique_ptr<Node> parse_tree(std::string_view xml, const std::string& source) {
  XmlReader reader(xml, source);
  auto root = std::make_unique<Node>();
  root->name = "#document";
  std::vector<Node*> stack{root.get()};
  while (true) {
    XmlEvent e = reader.next();
    if (e.kind == XmlEvent::Kind::eof) break;
    if (e.kind == XmlEvent::Kind::text) {
      auto t = std::make_unique<Node>();
      t->text = std::move(e.text);
      stack.back()->children.push_back(std::move(t));
    } else if (e.kind == XmlEvent::Kind::start) {
      auto n = std::make_unique<Node>();
      n->name = e.name;
      n->attributes = std::move(e.attributes);
      Node* raw = n.get();
      stack.back()->children.push_back(std::move(n));
      // A self-closing element is attached but not pushed, so the siblings after it do not become
      // its children.
      if (!e.self_closing) stack.push_back(raw);
    } else {
      if (stack.size() < 2 || stack.back()->name != e.name) {
        throw std::runtime_error(source + ":" + std::to_string(e.line) + ": unexpected </" + e.name + ">");
      }
      stack.pop_back();
    }
  }
  if (stack.size() != 1) throw std::runtime_error(source + ": <" + stack.back()->name + "> is not closed");
  return root;
}

// The text of a node with the text of its elements, leaving out the elements named in `skip`.
void gather(const Node& n, const std::set<std::string_view>& skip, std::string& out) {
  // A text node appends its text. An element adds only its children's text, and skip is tested on
  // each child, not on the node itself. text_of(&sense, {"sense"}) therefore reads the sense's own
  // text but leaves out its nested senses.
  if (n.name.empty()) {
    out += n.text;
    return;
  }
  for (const auto& c : n.children) {
    if (!c->name.empty() && skip.count(c->name)) continue;
    gather(*c, skip, out);
  }
}

// A null node gives an empty string, so an optional child missing from an entry becomes an empty
// field.
std::string text_of(const Node* n, const std::set<std::string_view>& skip = {}) {
  if (!n) return "";
  std::string out;
  gather(*n, skip, out);
  return collapse_unicode_whitespace(out);
}

// Depth-first over elements, skipping text nodes. It does not descend into a match, so an element
// nested inside another of the same name is not visited on its own.
template <typename F>
void each_element(const Node& n, std::string_view name, F f) {
  for (const auto& c : n.children) {
    if (c->name == name) f(*c);
    else if (!c->name.empty()) each_element(*c, name, f);
  }
}

void collect_notes(const Node& n, std::vector<std::string>& notes) {
  each_element(n, "note", [&](const Node& note) { notes.push_back(text_of(&note)); });
}

// ASCII digits only: "12" is a number, while "b", "1a" and an empty string are not.
bool is_number(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Each sense gives one paragraph of its own text, without nested senses, status or page elements.
// The paragraph is prefixed "2. " for a numeric n and "(b) " otherwise. Nested senses follow in
// document order. A labelled sense with no text still yields a paragraph that holds only its
// label.
void sense_paragraphs(const Node& sense, std::vector<std::string>& out) {
  std::string label = sense.attr("n");
  std::string text = text_of(&sense, {"sense", "status", "page"});
  if (!label.empty()) text = (is_number(label) ? label + ". " : "(" + label + ") ") + text;
  if (!text.empty()) out.push_back(text);
  for (const auto& c : sense.children) {
    if (c->name == "sense") sense_paragraphs(*c, out);
  }
}

}  // namespace

// Entries may sit at any depth. A w child and an id are required. Notes are cut out of derivation,
// definition and usage but collected from the whole entry into notes.
std::vector<StrongsHebrewEntry> parse_strongs_hebrew(std::string_view xml, const std::string& source) {
  const auto root = parse_tree(xml, source);
  std::vector<StrongsHebrewEntry> out;
  each_element(*root, "entry", [&](const Node& e) {
    StrongsHebrewEntry s;
    s.id = e.attr("id");
    const Node* w = e.child("w");
    if (s.id.empty() || !w) throw std::runtime_error(source + ": an entry without id or headword");
    s.headword = text_of(w);
    s.language = w->attr("xml:lang");
    s.transliteration = w->attr("xlit");
    s.pronunciation = w->attr("pron");
    s.derivation = text_of(e.child("source"), {"note"});
    s.definition = text_of(e.child("meaning"), {"note"});
    s.usage = text_of(e.child("usage"), {"note"});
    collect_notes(e, s.notes);
    out.push_back(std::move(s));
  });
  return out;
}

// The lead paragraph is the entry's text without its senses, status and page elements. It includes
// the headword text, which is also kept in headwords. Direct sense children then add their
// numbered paragraphs.
std::vector<BdbEntry> parse_bdb(std::string_view xml, const std::string& source) {
  const auto root = parse_tree(xml, source);
  std::vector<BdbEntry> out;
  each_element(*root, "entry", [&](const Node& e) {
    BdbEntry b;
    b.id = e.attr("id");
    if (b.id.empty()) throw std::runtime_error(source + ": an entry without id");
    if (const Node* w = e.child("w")) b.headwords.push_back(text_of(w));
    const std::string lead = text_of(&e, {"sense", "status", "page"});
    if (!lead.empty()) b.paragraphs.push_back(lead);
    for (const auto& c : e.children) {
      if (c->name == "sense") sense_paragraphs(*c, b.paragraphs);
    }
    out.push_back(std::move(b));
  });
  return out;
}

// Each entry takes the xml:lang of the part that encloses it. An entry without w keeps an empty
// headword, and only the first xref supplies the BDB id.
std::vector<LexicalIndexEntry> parse_lexical_index(std::string_view xml, const std::string& source) {
  const auto root = parse_tree(xml, source);
  std::vector<LexicalIndexEntry> out;
  each_element(*root, "part", [&](const Node& part) {
    const std::string language = part.attr("xml:lang");
    each_element(part, "entry", [&](const Node& e) {
      LexicalIndexEntry l;
      l.id = e.attr("id");
      l.language = language;
      if (const Node* w = e.child("w")) {
        l.headword = text_of(w);
        l.transliteration = w->attr("xlit");
      }
      l.gloss = text_of(e.child("def"));
      if (const Node* x = e.child("xref")) l.bdb = x->attr("bdb");
      out.push_back(std::move(l));
    });
  });
  return out;
}

// Maps each w's aug attribute to its text; a later w with the same aug replaces the earlier one.
std::map<std::string, std::string> parse_aug_index(std::string_view xml, const std::string& source) {
  const auto root = parse_tree(xml, source);
  std::map<std::string, std::string> out;
  each_element(*root, "w", [&](const Node& w) { out[w.attr("aug")] = text_of(&w); });
  return out;
}

namespace {

// mappingNote values: the conflict note counts as a language conflict, and the other note counts
// as unmapped, so the two counts never overlap.
constexpr const char* kConflict = "The lexical index language conflicts with the OSHB token language.";
constexpr const char* kUnmapped = "No exact augmented-key mapping in the supplied lexical index.";

// An empty value is written as JSON null rather than "", so readers can tell a missing link from a
// present one.
void put_optional(CompactJson& json, const char* key, const std::string& value) {
  json.key(key);
  if (value.empty()) json.null();
  else json.str(value);
}

}  // namespace

// Removes the previous output, and returns nothing only when the source folder is absent. Once the
// folder exists, all four files must be readable, or read_source_file throws.
std::optional<HebrewLexiconResult> build_hebrew_lexicon(const fs::path& sources_dir, const fs::path& tree_dir,
                                                        const std::map<std::string, std::string>& keys, bool fixtures) {
  const fs::path dir = sources_dir / "hebrew-lexicon";
  const fs::path out = tree_dir / "lexical" / std::string(kHebrewLexiconReleaseId);
  std::error_code ec;
  fs::remove_all(out, ec);
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  const char* names[] = {"HebrewStrong.xml", "BrownDriverBriggs.xml", "LexicalIndex.xml", "AugIndex.xml"};
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, std::string>> artifacts;
  for (const char* name : names) {
    texts.push_back(read_source_file(dir / name));
    artifacts.emplace_back(name, sha256_digest(texts.back()));
  }
  const auto strongs = parse_strongs_hebrew(texts[0], (dir / names[0]).string());
  const auto bdb = parse_bdb(texts[1], (dir / names[1]).string());
  const auto lexical = parse_lexical_index(texts[2], (dir / names[2]).string());
  const auto aug = parse_aug_index(texts[3], (dir / names[3]).string());
  // The pointers point into vectors that are not changed afterwards; a duplicate id keeps its last
  // entry.
  std::map<std::string, const StrongsHebrewEntry*> strongs_by_id;
  for (const auto& s : strongs) strongs_by_id[s.id] = &s;
  std::map<std::string, const LexicalIndexEntry*> lexical_by_id;
  for (const auto& l : lexical) lexical_by_id[l.id] = &l;
  std::set<std::string> bdb_ids;
  for (const auto& b : bdb) bdb_ids.insert(b.id);

  const std::string sample = fixtures ? "Sample: built from a few entries copied for the test suite; not the whole dictionaries." : "";
  HebrewLexiconResult result;
  CompactJson index;
  index.begin_object().field("releaseId", kHebrewLexiconReleaseId);
  if (!sample.empty()) index.field("sample", sample);
  index.key("entries").begin_array();
  for (const auto& [key, form] : keys) {
    // The first letter gives the language and the digits after it the number; augmented drops only
    // the first letter. Key "H1234a" gives heb, number "1234", augmented "1234a" and Strongs id
    // "H1234". Key "A1234" gives arc.
    const bool aramaic = key[0] == 'A';
    const std::string language = aramaic ? "arc" : "heb";
    size_t digits = 1;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
    const std::string number = key.substr(1, digits - 1);
    const std::string augmented = key.substr(1);
    const StrongsHebrewEntry* strong = nullptr;
    // strong must match the key's language and supplies both the link and the fallback gloss.
    // any_strong ignores language and only supplies the headword and transliteration fallbacks.
    if (const auto it = strongs_by_id.find("H" + number); it != strongs_by_id.end() && it->second->language == language) {
      strong = it->second;
    }
    const StrongsHebrewEntry* any_strong = nullptr;
    if (const auto it = strongs_by_id.find("H" + number); it != strongs_by_id.end()) any_strong = it->second;
    const LexicalIndexEntry* lex = nullptr;
    std::string note;
    // The aug key leads to a lexical id. An id absent from the lexical index, or an aug key that
    // is not found, gives the unmapped note. A lexical entry of the other language gives the
    // conflict note and no link.
    if (const auto a = aug.find(augmented); a != aug.end()) {
      const auto l = lexical_by_id.find(a->second);
      if (l == lexical_by_id.end()) {
        note = kUnmapped;
      } else if (l->second->language != language) {
        note = kConflict;
        ++result.language_conflicts;
      } else {
        lex = l->second;
      }
    } else {
      note = kUnmapped;
    }
    if (!note.empty() && note != kConflict) ++result.unmapped;
    // The BDB id is kept only when an entry with that id was parsed.
    std::string bdb_id = lex && bdb_ids.count(lex->bdb) ? lex->bdb : "";
    // Fallbacks run lexical entry, then any_strong, then the corpus form; an empty lexical
    // headword also falls through.
    std::string headword = lex && !lex->headword.empty() ? lex->headword : any_strong ? any_strong->headword : form;
    std::string translit = lex && !lex->transliteration.empty() ? lex->transliteration
                                                                 : any_strong ? any_strong->transliteration : "";
    // A mapped lexical entry's gloss is used even when empty; the Strongs definition is used only
    // when there is no lexical entry.
    std::string gloss = lex ? lex->gloss : strong ? strong->definition : "";
    index.begin_object().field("key", key);
    put_optional(index, "strong", strong ? strong->id : "");
    put_optional(index, "lexical", lex ? lex->id : "");
    put_optional(index, "bdb", bdb_id);
    index.field("headword", headword).field("transliteration", translit).field("gloss", gloss).field("language", language);
    index.field("mappingNote", note).end_object();
    ++result.entries;
    result.with_strong += strong != nullptr;
    result.with_lexical += lex != nullptr;
    result.with_bdb += !bdb_id.empty();
  }
  index.end_array().end_object();
  write_output_file(out / "index.json", index.text());

  // Every parsed StrongsHebrewEntry gets a file named by its id, whether or not any key points to
  // it; the same holds for each BdbEntry below.
  for (const auto& s : strongs) {
    CompactJson json;
    json.begin_object()
        .field("releaseId", kHebrewLexiconReleaseId)
        .field("id", s.id)
        .field("headword", s.headword)
        .field("language", s.language)
        .field("transliteration", s.transliteration)
        .field("pronunciation", s.pronunciation)
        .field("derivation", s.derivation)
        .field("definition", s.definition)
        .field("usage", s.usage)
        .key("notes")
        .strings(s.notes)
        .end_object();
    write_output_file(out / "strongs" / (s.id + ".json"), json.text());
    ++result.strongs_files;
  }
  for (const auto& b : bdb) {
    CompactJson json;
    json.begin_object()
        .field("releaseId", kHebrewLexiconReleaseId)
        .field("id", b.id)
        .key("headwords")
        .strings(b.headwords)
        .key("paragraphs")
        .strings(b.paragraphs)
        .end_object();
    write_output_file(out / "bdb" / (b.id + ".json"), json.text());
    ++result.bdb_files;
  }

  const std::string notice =
      (sample.empty() ? std::string() : sample + "\n\n") +
      "Hebrew dictionaries of Tessera\n\n"
      "Strong's Hebrew Dictionary (James Strong, 1890) and Brown-Driver-Briggs, A Hebrew and English Lexicon of "
      "the Old Testament (1906), in the electronic texts and lexical mappings of the Open Scriptures HebrewLexicon "
      "project (https://github.com/openscriptures/HebrewLexicon, commit 21c9add). Markup and mappings: CC BY 4.0 "
      "(https://creativecommons.org/licenses/by/4.0/). Historical dictionary text: public domain. The BDB "
      "transcription is abridged and in progress.\n\n"
      "Tessera derives the key lookup (augmented Strong's index -> lexical index -> BDB) and the display without "
      "endorsement by the source project. Citations keep their source notation and numbering. No editor reviewed "
      "this build.\n";
  write_output_file(out / "NOTICE.txt", notice);
  write_output_file(out / "SOURCE-README.md",
                    "# Source\n\nopenscriptures/HebrewLexicon @ 21c9add: `HebrewStrong.xml` (Strong's Hebrew Dictionary), "
                    "`BrownDriverBriggs.xml` (BDB, abridged transcription), `LexicalIndex.xml` (lexical index: headword, "
                    "transliteration, gloss and BDB id per lexical entry), `AugIndex.xml` (augmented Strong's numbers of "
                    "the OSHB lemmas -> lexical index ids). CC BY 4.0 markup; texts public domain.\n");
  write_output_file(out / "SOURCE-APP-README.md",
                    "# How Tessera reads the source\n\nOne index row per lemma key of the original-language corpus. The "
                    "key without its language letter is looked up in the augmented Strong's index; its lexical entry "
                    "must be of the key's language (Hebrew or Aramaic), else the row records the conflict and no "
                    "mapping. The BDB id is the lexical entry's cross-reference. The Strong's entry is the one numbered "
                    "like the key whose language equals the key's (proper names, marked as their own language in the "
                    "source, have none). The gloss is the lexical entry's definition, else the Strong's meaning.\n");
  // Records the digests of the four source files read and the counts of the index rows.
  PrettyJson reviewed(2);
  reviewed.begin_object().field("releaseId", kHebrewLexiconReleaseId).key("reviewed").boolean(false);
  reviewed.field("statement", "No editor reviewed this build; it was written mechanically from the files below.");
  reviewed.key("artifacts").begin_array();
  for (const auto& [path, sha] : artifacts) reviewed.begin_object().field("path", path).field("sha256", sha).end_object();
  reviewed.end_array()
      .key("counts")
      .begin_object()
      .field("entries", result.entries)
      .field("withStrong", result.with_strong)
      .field("withLexical", result.with_lexical)
      .field("withBdb", result.with_bdb)
      .field("languageConflicts", result.language_conflicts)
      .field("withoutMapping", result.unmapped)
      .end_object()
      .end_object();
  write_output_file(out / "reviewed-differences.json", reviewed.text());

  // Summary line; withoutMapping in the file is the same unmapped count.
  result.lines.push_back(std::to_string(result.entries) + " index rows (" + std::to_string(result.with_strong) +
                         " with a Strong's entry, " + std::to_string(result.with_lexical) + " mapped, " +
                         std::to_string(result.with_bdb) + " with BDB, " + std::to_string(result.language_conflicts) +
                         " language conflicts, " + std::to_string(result.unmapped) + " without mapping), " +
                         std::to_string(result.strongs_files) + " Strong's files, " + std::to_string(result.bdb_files) +
                         " BDB files");
  return result;
}

}  // namespace tessera::content
