/*
 * Turns the OSHB's OSIS book XML, its WLC-to-KJV verse catalogue and the Vulgate's "C:V text"
 * files into the header's structures, and derives each Hebrew verse's English references from the
 * catalogue. A BookParser pulls events from one XmlReader: parse walks the book and hands each
 * verse start to verse, which hands words to word and notes to note. Each of these consumes events
 * up to its element's end, so the shared reader stays in step. parse_catalogue_ref is the one
 * place OSIS book names become anchor codes, for verse ids, "KJV:" notes and catalogue rows alike.
 * Malformed input throws std::runtime_error naming the source and, mostly, the line.
 */
#include "oshb_source.hpp"

#include "canon.hpp"
#include "text_util.hpp"
#include "xml_reader.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <stdexcept>

namespace tessera::content {

namespace {

// Drops every '/', the source's separator between word parts; all other bytes keep their order.
std::string without_slashes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '/') out.push_back(c);
  }
  return out;
}

// Also true for an empty string, since all_of over no characters holds; the Vulgate reader relies
// on that to skip empty lines.
bool only_space(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return is_space(c); });
}

// The seg types a verse may print as marks; verse() fails on any other type rather than passing it
// through. Built once, on first use.
const std::set<std::string>& verse_marks() {
  static const std::set<std::string> marks = {"x-maqqef", "x-sof-pasuq", "x-paseq", "x-samekh", "x-pe", "x-reversednun"};
  return marks;
}

// Reads the text of an element whose start event was just read, up to its end, with the text of
// any elements inside.
std::string element_text(XmlReader& reader, const std::string& name, const std::string& source) {
  std::string text;
  // Depth starts at 1 for the element whose start was already read; a self-closing start opens
  // nothing, so only the matching end brings depth back to zero.
  int depth = 1;
  while (true) {
    XmlEvent e = reader.next();
    switch (e.kind) {
      case XmlEvent::Kind::text: text += e.text; break;
      case XmlEvent::Kind::start:
        if (!e.self_closing) ++depth;
        break;
      case XmlEvent::Kind::end:
        if (--depth == 0) return text;
        break;
      // Running out of input before the matching end is an error, not a short text.
      case XmlEvent::Kind::eof: throw std::runtime_error(source + ": <" + name + "> is not closed");
    }
  }
}

// Parses one book in a single forward pass and is used once. It keeps the whole XML beside the
// reader so that a note's exact markup can be cut out of it by offset.
class BookParser {
 public:
  BookParser(std::string_view xml, const std::string& source) : xml_(xml), reader_(xml, source), source_(source) {}

  HebrewBook parse() {
    HebrewBook book;
    while (true) {
      XmlEvent e = reader_.next();
      if (e.kind == XmlEvent::Kind::eof) break;
      // A div carrying osisID names the book; if several do, the last one read wins.
      if (e.kind == XmlEvent::Kind::start && e.name == "div" && e.attribute("osisID")) {
        book.osis = *e.attribute("osisID");
      }
      // A self-closing verse has no content and is skipped.
      if (e.kind == XmlEvent::Kind::start && e.name == "verse" && !e.self_closing) {
        book.verses.push_back(verse(e));
      }
    }
    // A file without any named div leaves osis empty and fails here as an unknown book.
    const auto& books = oshb_books();
    const auto it = std::find_if(books.begin(), books.end(), [&](const auto& b) { return b.first == book.osis; });
    if (it == books.end()) throw std::runtime_error(source_ + ": unknown book '" + book.osis + "'");
    book.code = it->second;
    return book;
  }

 private:
  [[noreturn]] void fail(int line, const std::string& what) const {
    throw std::runtime_error(source_ + ":" + std::to_string(line) + ": " + what);
  }

  HebrewVerse verse(const XmlEvent& start) {
    HebrewVerse v;
    const std::string* id = start.attribute("osisID");
    if (!id) fail(start.line, "a verse without osisID");
    // The id goes through parse_catalogue_ref first, so "Gen.1.1" becomes "GEN.1.1" and any "!a"
    // half is cut off. The chapter lies between the first and last dot: d1 = 3, d2 = 5, chapter
    // "1", verse "1".
    const CatalogueRef ref = parse_catalogue_ref(*id);
    const size_t d1 = ref.anchor.find('.'), d2 = ref.anchor.rfind('.');
    if (d1 == std::string::npos || d1 == d2 || !parse_positive(ref.anchor.substr(d1 + 1, d2 - d1 - 1), v.chapter) ||
        !parse_positive(ref.anchor.substr(d2 + 1), v.verse)) {
      fail(start.line, "verse osisID '" + *id + "' is not Book.C.V");
    }
    // Whitespace is not stored as a part; it only marks that the next part gets a leading space.
    // The first part never gets one, and whitespace before a note carries over to the next part,
    // because notes leave the flag alone.
    bool pending_space = false;
    auto add_part = [&](SourcePart part) {
      part.prefix = pending_space && !v.parts.empty() ? " " : "";
      pending_space = false;
      v.parts.push_back(std::move(part));
    };
    while (true) {
      // The offset before this event is read is where a note's start tag begins; note() needs it
      // to copy the note's markup.
      const size_t begin = reader_.offset();
      XmlEvent e = reader_.next();
      if (e.kind == XmlEvent::Kind::eof) fail(e.line, "verse " + *id + " is not closed");
      if (e.kind == XmlEvent::Kind::end) {
        // Any end tag other than the verse's own means nesting the parser does not accept.
        if (e.name != "verse") fail(e.line, "unexpected </" + e.name + "> in verse " + *id);
        return v;
      }
      if (e.kind == XmlEvent::Kind::text) {
        // Only whitespace may sit between words, marks and notes.
        if (!only_space(e.text)) fail(e.line, "text outside a word in verse " + *id);
        pending_space = true;
        continue;
      }
      if (e.name == "w") {
        HebrewToken token = word(e);
        // The fields are kind, text, prefix and token. The part prints the slash-free surface and
        // points at the token by id; add_part fills in the prefix.
        SourcePart part{"word", token.surface, "", token.id};
        add_part(std::move(part));
        v.tokens.push_back(std::move(token));
      } else if (e.name == "seg") {
        const std::string* type = e.attribute("type");
        // A self-closing mark prints as an empty part; otherwise all its content, nested text
        // included, is the part's text.
        if (!type || !verse_marks().count(*type)) fail(e.line, "unknown mark <seg type=\"" + (type ? *type : "") + "\">");
        add_part({*type, e.self_closing ? "" : element_text(reader_, "seg", source_), "", ""});
      } else if (e.name == "note") {
        // Notes print nothing in the verse. They are kept apart and may add qere words and KJV
        // anchors to the verse.
        v.notes.push_back(note(e, begin, v));
      } else {
        fail(e.line, "unexpected <" + e.name + "> in verse " + *id);
      }
    }
  }

  HebrewToken word(const XmlEvent& e) {
    HebrewToken t;
    // Missing attributes read as empty strings, so lemma and morph may be empty; an empty id fails
    // below.
    auto attr = [&](const char* key) { return e.attribute(key) ? *e.attribute(key) : std::string(); };
    t.id = attr("id");
    t.lemma = attr("lemma");
    t.morph = attr("morph");
    t.ketiv = attr("type") == "x-ketiv";
    // Aramaic when the morph tag's language letter is 'A'; an empty morph counts as Hebrew.
    t.aramaic = !t.morph.empty() && t.morph[0] == 'A';
    if (t.id.empty()) fail(e.line, "a word without an id");
    // A self-closing w has no surface. Otherwise the text of everything inside is taken with its
    // slashes, and surface is that text without them.
    t.source_surface = e.self_closing ? "" : element_text(reader_, "w", source_);
    t.surface = without_slashes(t.source_surface);
    return t;
  }

  // Reads one note whose start was just read and leaves the reader after its end. begin is the
  // offset of the start tag, so source_xml spans the start tag through the end of the note exactly
  // as written.
  SourceNote note(const XmlEvent& start, size_t begin, HebrewVerse& v) {
    SourceNote n;
    const std::string* type = start.attribute("type");
    // A note without a type counts as a source note; only the four known kinds pass.
    n.kind = type ? *type : "source";
    if (n.kind != "variant" && n.kind != "alternative" && n.kind != "exegesis" && n.kind != "source") {
      fail(start.line, "unknown note type '" + n.kind + "'");
    }
    // A self-closing note keeps only its kind and markup; text, catch word and readings stay
    // empty.
    if (start.self_closing) {
      n.source_xml = std::string(xml_.substr(begin, reader_.offset() - begin));
      return n;
    }
    // Inside a note: a catch word, readings (which may hold qere words and marks) and plain text.
    int depth = 1;
    // in tells which part of the note the next text belongs to. reading_depth is the depth of an
    // open rdg's content: inside the note depth is 1, an rdg start sets both to 2, a nested
    // element goes to 3 and back, and only </rdg> drops depth to 1 and ends the reading.
    enum class In { note, catch_word, reading } in = In::note;
    int reading_depth = 0;
    while (depth > 0) {
      XmlEvent e = reader_.next();
      switch (e.kind) {
        // fail never returns, so this case cannot fall through into the text case.
        case XmlEvent::Kind::eof: fail(start.line, "a note that is not closed");
        case XmlEvent::Kind::text:
          // Catch-word text goes only to catch_word. Any other text goes to the note text and,
          // inside a reading, to the latest reading as well.
          if (in == In::catch_word) n.catch_word += e.text;
          else {
            n.text += e.text;
            if (in == In::reading) n.readings.back().text += e.text;
          }
          break;
        case XmlEvent::Kind::start:
          if (e.name == "catchWord" && !e.self_closing) in = In::catch_word;
          if (e.name == "rdg") {
            const std::string* rtype = e.attribute("type");
            // Every rdg adds a reading, even a self-closing one, which stays empty; its type is ""
            // when the attribute is absent.
            n.readings.push_back({rtype ? *rtype : "", ""});
            if (!e.self_closing) {
              in = In::reading;
              reading_depth = depth + 1;
            }
          }
          // A w with an id is a qere word: it is recorded on the verse, not among the tokens, and
          // its slashed text joins the note text and the current reading. A w without an id is
          // handled like any other element, and its text is read as plain note text.
          if (e.name == "w" && e.attribute("id")) {
            QereWord q;
            q.id = *e.attribute("id");
            q.morph = e.attribute("morph") ? *e.attribute("morph") : "";
            if (!e.self_closing) {
              q.source_surface = element_text(reader_, "w", source_);
              n.text += q.source_surface;
              if (in == In::reading) n.readings.back().text += q.source_surface;
            }
            v.qere_words.push_back(std::move(q));
            break;  // element_text consumed the end tag
          }
          // Any other start that is not self-closing opens a level, which its end closes.
          if (!e.self_closing) ++depth;
          break;
        case XmlEvent::Kind::end:
          --depth;
          if (in == In::catch_word && e.name == "catchWord") in = In::note;
          if (in == In::reading && depth < reading_depth) in = In::note;
          break;
      }
    }
    n.source_xml = std::string(xml_.substr(begin, reader_.offset() - begin));
    // Whitespace is collapsed only after the loop, so text from separate events is joined first.
    // Readings also lose their slashes, while the note text keeps them.
    n.text = collapse_whitespace(n.text);
    n.catch_word = collapse_whitespace(n.catch_word);
    for (auto& r : n.readings) r.text = without_slashes(collapse_whitespace(r.text));
    // A source note beginning "KJV:" names the English verse of this Hebrew verse: "KJV:Gen.31.55"
    // yields "GEN.31.55", and any half is dropped.
    if (n.kind == "source" && n.text.rfind("KJV:", 0) == 0) {
      v.kjv_notes.push_back(parse_catalogue_ref(n.text.substr(4)).anchor);
    }
    return n;
  }

  // xml_ is declared before reader_, and both view the same text, so the reader's offsets index
  // into xml_. The caller's text must outlive the parser.
  std::string_view xml_;
  XmlReader reader_;
  std::string source_;
};

}  // namespace

std::string HebrewVerse::text() const {
  std::string out;
  // The parts in order, so the verse prints a single space wherever the source had whitespace
  // between parts, and none before the first.
  for (const auto& p : parts) out += p.prefix + p.text;
  return out;
}

// Searched linearly by OSIS name, both to name a parsed book and to turn references into anchors.
const std::vector<std::pair<std::string, std::string>>& oshb_books() {
  static const std::vector<std::pair<std::string, std::string>> books = {
      {"Gen", "GEN"},   {"Exod", "EXO"}, {"Lev", "LEV"},  {"Num", "NUM"},  {"Deut", "DEU"},  {"Josh", "JOS"},
      {"Judg", "JDG"},  {"Ruth", "RUT"}, {"1Sam", "1SA"}, {"2Sam", "2SA"}, {"1Kgs", "1KI"},  {"2Kgs", "2KI"},
      {"1Chr", "1CH"},  {"2Chr", "2CH"}, {"Ezra", "EZR"}, {"Neh", "NEH"},  {"Esth", "EST"},  {"Job", "JOB"},
      {"Ps", "PSA"},    {"Prov", "PRO"}, {"Eccl", "ECC"}, {"Song", "SNG"}, {"Isa", "ISA"},   {"Jer", "JER"},
      {"Lam", "LAM"},   {"Ezek", "EZK"}, {"Dan", "DAN"},  {"Hos", "HOS"},  {"Joel", "JOL"},  {"Amos", "AMO"},
      {"Obad", "OBA"},  {"Jonah", "JON"}, {"Mic", "MIC"}, {"Nah", "NAM"},  {"Hab", "HAB"},   {"Zeph", "ZEP"},
      {"Hag", "HAG"},   {"Zech", "ZEC"}, {"Mal", "MAL"},
  };
  return books;
}

HebrewBook parse_oshb_book(std::string_view xml, const std::string& source_name) {
  return BookParser(xml, source_name).parse();
}

// Splits at the first '!' for the half, then maps the text before the first dot. Example:
// "1Kgs.18.34!a" gives half "a", book "1Kgs" and anchor "1KI.18.34". An unknown book name is kept
// as written, and a string with no dot maps as a bare book ("Gen" -> "GEN").
CatalogueRef parse_catalogue_ref(std::string_view osis) {
  CatalogueRef ref;
  std::string_view base = osis;
  if (const size_t bang = osis.find('!'); bang != std::string_view::npos) {
    ref.half = std::string(osis.substr(bang + 1));
    base = osis.substr(0, bang);
  }
  const size_t dot = base.find('.');
  const std::string book(base.substr(0, dot));
  const auto& books = oshb_books();
  const auto it = std::find_if(books.begin(), books.end(), [&](const auto& b) { return b.first == book; });
  ref.anchor = (it == books.end() ? book : it->second) + (dot == std::string_view::npos ? "" : std::string(base.substr(dot)));
  return ref;
}

// Every verse start, self-closing or not, is a row. A row lacking wlc, kjv or type, or with a type
// other than full or partial, ends the read with an error. Other elements are ignored, and rows
// keep file order.
std::vector<VerseMapRow> parse_verse_map(std::string_view xml, const std::string& source_name) {
  std::vector<VerseMapRow> rows;
  XmlReader reader(xml, source_name);
  while (true) {
    XmlEvent e = reader.next();
    if (e.kind == XmlEvent::Kind::eof) break;
    if (e.kind != XmlEvent::Kind::start || e.name != "verse") continue;
    const std::string *wlc = e.attribute("wlc"), *kjv = e.attribute("kjv"), *type = e.attribute("type");
    if (!wlc || !kjv || !type || (*type != "full" && *type != "partial")) {
      throw std::runtime_error(source_name + ":" + std::to_string(e.line) + ": a verse row without wlc, kjv and type");
    }
    rows.push_back({*wlc, *kjv, *type});
  }
  return rows;
}

namespace {

// True only for a Book.C.V anchor whose book the canon has and whose verse is no greater than that
// chapter's verse count.
bool in_canon(const std::string& anchor) {
  const size_t d1 = anchor.find('.'), d2 = anchor.rfind('.');
  if (d1 == std::string::npos || d1 == d2) return false;
  const Book* book = Canon::get().find(anchor.substr(0, d1));
  int chapter = 0, verse = 0;
  return book && parse_positive(anchor.substr(d1 + 1, d2 - d1 - 1), chapter) &&
         parse_positive(anchor.substr(d2 + 1), verse) && verse <= book->verse_count(chapter);
}

// Book order, chapter and verse of an anchor, for sorting.
std::tuple<int, int, int> canonical_key(const std::string& anchor) {
  const size_t d1 = anchor.find('.'), d2 = anchor.rfind('.');
  const Book* book = Canon::get().find(anchor.substr(0, d1));
  int chapter = 0, verse = 0;
  if (d1 != std::string::npos && d2 != d1) {
    parse_positive(anchor.substr(d1 + 1, d2 - d1 - 1), chapter);
    parse_positive(anchor.substr(d2 + 1), verse);
  }
  // Books the canon lacks sort after all others; a chapter or verse that does not parse sorts as
  // 0.
  return {book ? book->order : 999, chapter, verse};
}

}  // namespace

// Works in three passes. It drops heading rows, then records which English verses the kept full
// rows claim, then builds each WLC verse's references from its rows and, where those rows do not
// cover the whole verse, from the English verse of the same number. The result can also hold
// heading verses that carry only catalogue rows.
std::map<std::string, VerseRelationships> derive_english_references(
    const std::vector<std::string>& wlc_anchors, const std::vector<VerseMapRow>& catalogue,
    const std::map<std::string, std::vector<std::string>>& kjv_notes, RelationshipReport& report) {
  std::map<std::string, VerseRelationships> out;
  // English verse -> the Hebrew verses the catalogue maps onto it in full.
  std::map<std::string, std::vector<std::string>> full_sources;
  for (const auto& row : catalogue) {
    if (row.type == "full") full_sources[parse_catalogue_ref(row.kjv).anchor].push_back(parse_catalogue_ref(row.wlc).anchor);
  }
  // True when the source's KJV: notes for this Hebrew verse name this English verse.
  auto names = [&](const std::string& wlc, const std::string& kjv) {
    const auto it = kjv_notes.find(wlc);
    return it != kjv_notes.end() && std::find(it->second.begin(), it->second.end(), kjv) != it->second.end();
  };
  std::set<std::string> split_english;  // English verses the catalogue divides between Hebrew verses
  std::map<std::string, std::vector<const VerseMapRow*>> rows_of;
  for (const auto& row : catalogue) {
    const CatalogueRef wlc = parse_catalogue_ref(row.wlc), kjv = parse_catalogue_ref(row.kjv);
    if (row.type == "full") {
      const auto& sources = full_sources[kjv.anchor];
      // Example: two Hebrew verses map in full onto one English verse, and only the second's KJV:
      // note names it. The first's row goes to report.headings and is kept only in that verse's
      // catalogue list, never among its English references. If no source's note names the English
      // verse, every row is kept.
      if (sources.size() > 1 && !names(wlc.anchor, kjv.anchor) &&
          std::any_of(sources.begin(), sources.end(), [&](const std::string& s) { return names(s, kjv.anchor); })) {
        report.headings.push_back(wlc.anchor + " -> " + kjv.anchor);
        out[wlc.anchor].catalogue.push_back(row);
        continue;
      }
    } else {
      // Partial rows are never dropped; they mark their English verse as split.
      split_english.insert(kjv.anchor);
    }
    rows_of[wlc.anchor].push_back(&row);
  }
  // Only the kept rows claim an English verse in full.
  std::map<std::string, std::string> claimed;
  // When several kept full rows claim one English verse, the last one in map order (by WLC anchor)
  // is recorded; the test below only asks whether that owner is some other verse.
  for (const auto& [wlc, rows] : rows_of) {
    for (const VerseMapRow* row : rows) {
      if (row->type == "full") claimed[parse_catalogue_ref(row->kjv).anchor] = wlc;
    }
  }
  for (const auto& anchor : wlc_anchors) {
    // operator[] gives an entry even to a verse with no rows, and a heading verse keeps the
    // catalogue row added above.
    VerseRelationships& rel = out[anchor];
    std::set<std::string> halves;
    if (const auto it = rows_of.find(anchor); it != rows_of.end()) {
      for (const VerseMapRow* row : it->second) {
        rel.catalogue.push_back(*row);
        const CatalogueRef wlc = parse_catalogue_ref(row->wlc), kjv = parse_catalogue_ref(row->kjv);
        // Only WLC-side halves are collected; they decide below whether the rows cover the whole
        // verse.
        if (!wlc.half.empty()) halves.insert(wlc.half);
        // An English verse already referenced is not added again, so the first row's type wins for
        // it.
        const bool seen = std::any_of(rel.english.begin(), rel.english.end(),
                                      [&](const EnglishReference& r) { return r.reference == kjv.anchor; });
        if (!seen) rel.english.push_back({kjv.anchor, row->type});
      }
    }
    // The rows cover the whole verse when none names a half or they name two or more. Rows for
    // only one half, such as "Ps.13.6!a" alone, leave the rest of the verse to the same-number
    // fallback.
    const bool whole_mapped = rows_of.count(anchor) && halves.size() != 1;
    if (!whole_mapped) {
      const auto owner = claimed.find(anchor);
      const bool taken = owner != claimed.end() && owner->second != anchor;
      const bool seen = std::any_of(rel.english.begin(), rel.english.end(),
                                    [&](const EnglishReference& r) { return r.reference == anchor; });
      // The catalogue names the Psalm headings as if they were verses; elsewhere an English verse that
      // another Hebrew verse maps onto in full begins in that verse and ends in this one.
      const bool heading = taken && anchor.rfind("PSA.", 0) == 0;
      // A verse already referring to its own number adds nothing. A same number outside the canon
      // is only reported, which can leave the verse with no reference.
      if (!heading && !seen) {
        if (!in_canon(anchor)) {
          report.outside_canon.push_back(anchor);
        } else {
          rel.english.push_back(
              {anchor, taken || split_english.count(anchor) || !halves.empty() ? "partial" : "same-number"});
        }
      }
    }
    // Canonical order puts chapters by number, not by string ("PSA.9.1" before "PSA.10.1"); the
    // stable sort keeps equal keys in insertion order.
    std::stable_sort(rel.english.begin(), rel.english.end(), [](const EnglishReference& a, const EnglishReference& b) {
      return canonical_key(a.reference) < canonical_key(b.reference);
    });
    // Report counts are per reference, not per verse; a verse with no reference counts once as
    // without.
    for (const auto& r : rel.english) {
      if (r.type == "full") ++report.full;
      else if (r.type == "partial") ++report.partial;
      else ++report.same_number;
    }
    if (rel.english.empty()) ++report.without;
  }
  return out;
}

// Built once on first use and returned by reference, like oshb_books.
const std::vector<VulgateBook>& vulgate_books() {
  static const std::vector<VulgateBook> books = {
      {"Gn", "GEN", "Genesis"},       {"Ex", "EXO", "Exodus"},         {"Lv", "LEV", "Leviticus"},
      {"Nm", "NUM", "Numbers"},       {"Dt", "DEU", "Deuteronomy"},    {"Jos", "JOS", "Joshua"},
      {"Jdc", "JDG", "Judges"},       {"Rt", "RUT", "Ruth"},           {"1Rg", "1SA", "1 Samuel"},
      {"2Rg", "2SA", "2 Samuel"},     {"3Rg", "1KI", "1 Kings"},       {"4Rg", "2KI", "2 Kings"},
      {"1Par", "1CH", "1 Chronicles"}, {"2Par", "2CH", "2 Chronicles"}, {"Esr", "EZR", "Ezra"},
      {"Neh", "NEH", "Nehemiah"},     {"Tob", "TOB", "Tobit"},         {"Jdt", "JDT", "Judith"},
      {"Est", "EST", "Esther"},       {"Job", "JOB", "Job"},           {"Ps", "PSA", "Psalms"},
      {"Pr", "PRO", "Proverbs"},      {"Ecl", "ECC", "Ecclesiastes"},  {"Ct", "SNG", "Song of Solomon"},
      {"Sap", "WIS", "Wisdom"},       {"Sir", "SIR", "Sirach"},        {"Is", "ISA", "Isaiah"},
      {"Jr", "JER", "Jeremiah"},      {"Lam", "LAM", "Lamentations"},  {"Bar", "BAR", "Baruch"},
      {"Ez", "EZK", "Ezekiel"},       {"Dn", "DAN", "Daniel"},         {"Os", "HOS", "Hosea"},
      {"Joel", "JOL", "Joel"},        {"Am", "AMO", "Amos"},           {"Abd", "OBA", "Obadiah"},
      {"Jon", "JON", "Jonah"},        {"Mch", "MIC", "Micah"},         {"Nah", "NAM", "Nahum"},
      {"Hab", "HAB", "Habakkuk"},     {"Soph", "ZEP", "Zephaniah"},    {"Agg", "HAG", "Haggai"},
      {"Zach", "ZEC", "Zechariah"},   {"Mal", "MAL", "Malachi"},       {"1Mcc", "1MA", "1 Maccabees"},
      {"2Mcc", "2MA", "2 Maccabees"}, {"Mt", "MAT", "Matthew"},        {"Mc", "MRK", "Mark"},
      {"Lc", "LUK", "Luke"},          {"Jo", "JHN", "John"},           {"Act", "ACT", "Acts"},
      {"Rom", "ROM", "Romans"},       {"1Cor", "1CO", "1 Corinthians"}, {"2Cor", "2CO", "2 Corinthians"},
      {"Gal", "GAL", "Galatians"},    {"Eph", "EPH", "Ephesians"},     {"Phlp", "PHP", "Philippians"},
      {"Col", "COL", "Colossians"},   {"1Thes", "1TH", "1 Thessalonians"}, {"2Thes", "2TH", "2 Thessalonians"},
      {"1Tim", "1TI", "1 Timothy"},   {"2Tim", "2TI", "2 Timothy"},    {"Tit", "TIT", "Titus"},
      {"Phlm", "PHM", "Philemon"},    {"Hbr", "HEB", "Hebrews"},       {"Jac", "JAS", "James"},
      {"1Ptr", "1PE", "1 Peter"},     {"2Ptr", "2PE", "2 Peter"},      {"1Jo", "1JN", "1 John"},
      {"2Jo", "2JN", "2 John"},       {"3Jo", "3JN", "3 John"},        {"Jud", "JUD", "Jude"},
      {"Apc", "REV", "Revelation"},
  };
  return books;
}

std::vector<LatinVerse> parse_vulgate_book(std::string_view text, const std::string& source_name) {
  std::vector<LatinVerse> verses;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t pos = 0;
  int line_number = 0;
  // Lines are split on '\n' and lose a trailing '\r'; a final newline ends the loop without an
  // empty line. line_number counts blank lines too, so errors name the file's real line.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (only_space(line)) continue;
    const std::string where = source_name + ":" + std::to_string(line_number);
    // The reference is the text before the first space, and the colon must come before that space:
    // "3:16 Sic" gives colon 1, space 4, chapter "3", verse "16", and text from offset 5.
    const size_t colon = line.find(':'), space = line.find(' ');
    LatinVerse v;
    if (colon == std::string_view::npos || space == std::string_view::npos || colon > space ||
        !parse_positive(line.substr(0, colon), v.chapter) || !parse_positive(line.substr(colon + 1, space - colon - 1), v.verse)) {
      throw std::runtime_error(where + ": not a 'C:V text' line");
    }
    std::string plain;
    // '/' and '>' become spaces, so "<Dominus>dixit" keeps "Dominus dixit"; '\\', '[', ']' and '<'
    // are dropped. The doubled spaces this can leave are collapsed afterwards.
    for (char c : line.substr(space + 1)) {
      if (c == '/') plain.push_back(' ');
      else if (c == '>') plain.push_back(' ');
      else if (c != '\\' && c != '[' && c != ']' && c != '<') plain.push_back(c);
    }
    v.text = collapse_whitespace(plain);
    // The UTF-8 check runs on the text that is kept, after the marks are removed.
    if (!valid_utf8(v.text)) throw std::runtime_error(where + ": not UTF-8");
    verses.push_back(std::move(v));
  }
  return verses;
}

}  // namespace tessera::content
