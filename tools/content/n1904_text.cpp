/*
 * Turns one Nestle 1904 book file into verses and blocks, and then into chapter text.
 * `parse_nestle_book` reads the XmlReader events in a single pass. It keeps an element stack, the
 * current chapter, a pending block marker and pending punctuation, and it attaches each `<w>` word
 * to the latest verse milestone and, as a NestlePiece, to the current block. `nestle_book_text`
 * then lays the pieces into block runs in file order and builds one Segment per verse that is not
 * appended. The printed text keeps the edition's brackets and the segment text drops them. Book
 * codes are checked against a table of 27 entries, and markup that cannot be placed throws with
 * the file and line.
 */
#include "n1904_text.hpp"

#include "canon.hpp"
#include "coverage.hpp"
#include "text_util.hpp"
#include "xml_reader.hpp"

#include <array>
#include <map>
#include <stdexcept>

namespace tessera::content {

namespace {

// Links a book code to its OSIS prefix, which chapter and verse ids must start with, and to its
// file name.
struct NestleBookName {
  const char* code;
  const char* osis;
  const char* file;
};

constexpr std::array<NestleBookName, 27> kBooks = {{
    {"MAT", "Matt", "01-matthew.xml"},   {"MRK", "Mark", "02-mark.xml"},
    {"LUK", "Luke", "03-luke.xml"},      {"JHN", "John", "04-john.xml"},
    {"ACT", "Acts", "05-acts.xml"},      {"ROM", "Rom", "06-romans.xml"},
    {"1CO", "1Cor", "07-1corinthians.xml"}, {"2CO", "2Cor", "08-2corinthians.xml"},
    {"GAL", "Gal", "09-galatians.xml"},  {"EPH", "Eph", "10-ephesians.xml"},
    {"PHP", "Phil", "11-philippians.xml"}, {"COL", "Col", "12-colossians.xml"},
    {"1TH", "1Thess", "13-1thessalonians.xml"}, {"2TH", "2Thess", "14-2thessalonians.xml"},
    {"1TI", "1Tim", "15-1timothy.xml"},  {"2TI", "2Tim", "16-2timothy.xml"},
    {"TIT", "Titus", "17-titus.xml"},    {"PHM", "Phlm", "18-philemon.xml"},
    {"HEB", "Heb", "19-hebrews.xml"},    {"JAS", "Jas", "20-james.xml"},
    {"1PE", "1Pet", "21-1peter.xml"},    {"2PE", "2Pet", "22-2peter.xml"},
    {"1JN", "1John", "23-1john.xml"},    {"2JN", "2John", "24-2john.xml"},
    {"3JN", "3John", "25-3john.xml"},    {"JUD", "Jude", "26-jude.xml"},
    {"REV", "Rev", "27-revelation.xml"},
}};

// Linear search over the table. An unknown code throws, so `nestle_file_name` and
// `parse_nestle_book` both reject codes that are not listed.
const NestleBookName& book_name(const std::string& code) {
  for (const auto& b : kBooks) {
    if (code == b.code) return b;
  }
  throw std::runtime_error("the Nestle 1904 source has no book " + code);
}

// Empty input is rejected, so ids such as "John." or "John.3." fail here before std::stoi sees
// them.
bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "John.5.4" -> chapter 5, verse 4, checking the book part.
void split_osis(const std::string& id, const std::string& osis, int& chapter, int& verse, const std::string& where) {
  // For "John.5.4": first = 4 and second = 6, so the book part is "John", c = "5" and v = "4". A
  // third dot would leave "4.x" in v, which fails the digit check.
  const auto first = id.find('.');
  const auto second = id.find('.', first == std::string::npos ? 0 : first + 1);
  if (first == std::string::npos || second == std::string::npos || id.substr(0, first) != osis) {
    throw std::runtime_error(where + ": verse id '" + id + "' is not of " + osis);
  }
  const std::string c = id.substr(first + 1, second - first - 1);
  const std::string v = id.substr(second + 1);
  if (!all_digits(c) || !all_digits(v)) throw std::runtime_error(where + ": verse id '" + id + "'");
  chapter = std::stoi(c);
  verse = std::stoi(v);
}

// Words and punctuation as printed: `with_brackets` keeps the edition's brackets.
std::string join_words(const std::vector<NestleWord>& words, size_t first, size_t count, bool with_brackets,
                       const std::string& leading) {
  // `leading` starts the output. Every word after it is preceded by one space, and its before,
  // text and after parts are written with nothing between them, so before "(", text "ὁ" and after
  // "," give "(ὁ,".
  std::string out = leading;
  for (size_t i = first; i < first + count; ++i) {
    const NestleWord& w = words[i];
    if (!out.empty()) out.push_back(' ');
    for (const std::string* part : {&w.before, &w.text, &w.after}) {
      if (with_brackets) {
        out += *part;
        continue;
      }
      // Drops every [ ] < > character from each part, so "[[ὁ" gives "ὁ". Other punctuation stays.
      for (char c : *part) {
        if (c != '[' && c != ']' && c != '<' && c != '>') out.push_back(c);
      }
    }
  }
  return out;
}

}  // namespace

std::string nestle_file_name(const std::string& code) { return book_name(code).file; }

std::string nestle_verse_text(const NestleVerse& verse) {
  // Removes the same bracket characters from the leading text. collapse_whitespace then evens out
  // the spacing and nfc normalises the result, which gives the exact segment text.
  std::string leading;
  for (char c : verse.leading) {
    if (c != '[' && c != ']' && c != '<' && c != '>') leading.push_back(c);
  }
  return nfc(collapse_whitespace(join_words(verse.words, 0, verse.words.size(), false, leading)));
}

NestleBook parse_nestle_book(const std::string& code, std::string_view xml, const std::string& source_path) {
  const NestleBookName& name = book_name(code);
  NestleBook book;
  book.code = code;
  book.source_path = source_path;

  XmlReader reader(xml, source_path);
  int chapter = 0;
  bool appended = false;       // after a non-numeric title in this chapter
  bool in_paragraph = false;
  std::string word_id;
  std::string pending_marker;  // the block that starts at the next word
  int pending_line = 0;
  int bracket_depth = 0;
  std::string pending_before;  // punctuation or bracket waiting for the next word
  std::vector<std::string> open;  // element stack
  std::string text_buffer;
  // Points at the most recent word of the current verse. It is reset at each chapter and verse
  // start, so a closing mark that comes before a verse's first word goes into that verse's
  // `leading` and not onto the previous verse.
  NestleWord* last_word = nullptr;
  auto where = [&](int line) { return source_path + ":" + std::to_string(line); };

  for (XmlEvent e = reader.next(); e.kind != XmlEvent::Kind::eof; e = reader.next()) {
    if (e.kind == XmlEvent::Kind::text) {
      // Text is kept only while the innermost open element is w, pc or title. Their start tags
      // clear the buffer, and any other text is dropped.
      if (!open.empty() && (open.back() == "w" || open.back() == "pc" || open.back() == "title")) text_buffer += e.text;
      continue;
    }
    if (e.kind == XmlEvent::Kind::start) {
      if (e.name == "chapter") {
        const std::string* id = e.attribute("osisId");
        if (!id) throw std::runtime_error(where(e.line) + ": a chapter without osisId");
        const auto dot = id->find('.');
        // A chapter id must be "<osis>.<digits>", for example "Mark.16".
        if (dot == std::string::npos || id->substr(0, dot) != name.osis || !all_digits(id->substr(dot + 1))) {
          throw std::runtime_error(where(e.line) + ": chapter id '" + *id + "'");
        }
        chapter = std::stoi(id->substr(dot + 1));
        appended = false;
        // A chapter numbered past the book's end (Mark.99) holds material the edition appends
        // to the last chapter: the shorter ending of Mark.
        const Book* canon_book = Canon::get().find(code);
        // For example, "Mark.99" in a book of 16 canonical chapters becomes chapter 16 with
        // `appended` set. A book missing from the canon keeps its number.
        if (canon_book && chapter > canon_book->chapters()) {
          chapter = canon_book->chapters();
          appended = true;
        }
        last_word = nullptr;
      } else if (e.name == "p") {
        // A <p> only arms the marker. The block itself opens at the next word, with the <p>'s line
        // as its line.
        in_paragraph = true;
        pending_marker = "p";
        pending_line = e.line;
      } else if (e.name == "w") {
        const std::string* id = e.attribute("osisId");
        word_id = id ? *id : "";
      } else if (e.name == "l") {
        pending_marker = "q1";
        pending_line = e.line;
      } else if (e.name == "milestone") {
        const std::string* unit = e.attribute("unit");
        if (unit && *unit == "verse") {
          const std::string* id = e.attribute("id");
          if (!id) throw std::runtime_error(where(e.line) + ": a verse milestone without id");
          if (chapter == 0) throw std::runtime_error(where(e.line) + ": a verse before the first chapter");
          NestleVerse v;
          int c = 0;
          // The milestone must name the current chapter. Source verse Mark 16:99, inside the
          // clamped chapter 99, passes because both are 16.
          split_osis(*id, name.osis, c, v.verse, where(e.line));
          if (c != chapter) throw std::runtime_error(where(e.line) + ": verse " + *id + " outside its chapter");
          v.chapter = c;
          v.source_ref = make_anchor(code, c, v.verse);
          v.line = e.line;
          v.appended = appended;
          // The duplicate check scans every verse read so far in the book.
          for (const auto& existing : book.verses) {
            if (existing.source_ref == v.source_ref) throw std::runtime_error(where(e.line) + ": " + *id + " appears twice");
          }
          book.verses.push_back(std::move(v));
          last_word = nullptr;
        } else if (unit && *unit == "tc") {
          const std::string* type = e.attribute("type");
          const std::string* shown = e.attribute("display");
          const std::string mark = shown ? *shown : "";
          // Text-critical brackets: a start mark waits for the next word, and the depth tells each
          // word whether it is bracketed. An end mark goes after the last word, or into `leading`
          // when the verse has no word yet. An end without a matching start throws.
          if (type && *type == "start") {
            ++bracket_depth;
            pending_before += mark;
          } else if (type && *type == "end") {
            if (bracket_depth == 0) throw std::runtime_error(where(e.line) + ": a closing bracket without an opening one");
            --bracket_depth;
            if (last_word) last_word->after += mark;
            else if (!book.verses.empty()) book.verses.back().leading += mark;
          }
        }
      }
      // Self-closing elements such as milestones are never pushed, so end tags only need to match
      // elements that have content.
      if (!e.self_closing) {
        open.push_back(e.name);
        if (e.name == "w" || e.name == "pc" || e.name == "title") text_buffer.clear();
      }
      continue;
    }
    // End tag.
    if (open.empty() || open.back() != e.name) {
      throw std::runtime_error(where(e.line) + ": </" + e.name + "> does not close the open element");
    }
    open.pop_back();
    if (e.name == "title") {
      const std::string title = collapse_whitespace(text_buffer);
      // A title made only of digits is a chapter number and is skipped. Any other title inside a
      // chapter marks the rest of the chapter as appended and becomes an s1 heading block. Titles
      // before the first chapter are ignored.
      if (chapter > 0 && !all_digits(title)) {
        appended = true;
        NestleBlock block;
        block.chapter = chapter;
        block.marker = "s1";
        block.role = "publisher-alternative";
        block.line = e.line;
        block.heading = nfc(title);
        book.blocks.push_back(std::move(block));
      }
    } else if (e.name == "p") {
      in_paragraph = false;
      pending_marker.clear();
    } else if (e.name == "l") {
      pending_marker.clear();
    } else if (e.name == "lg") {
      // Closing a line group inside an open paragraph arms "m", so the words after the quoted
      // lines open a block that continues the paragraph.
      if (in_paragraph) {
        pending_marker = "m";  // the paragraph goes on after the quoted lines
        pending_line = e.line;
      }
    } else if (e.name == "w") {
      // The word belongs to the last verse, which must lie in the current chapter.
      if (book.verses.empty() || book.verses.back().chapter != chapter) {
        throw std::runtime_error(where(e.line) + ": a word outside any verse");
      }
      NestleVerse& verse = book.verses.back();
      // A new block opens when a marker is armed, when there are no blocks yet, or when the last
      // block belongs to an earlier chapter. Otherwise the word joins the last block.
      if (!pending_marker.empty() || book.blocks.empty() || book.blocks.back().chapter != chapter) {
        NestleBlock block;
        block.chapter = chapter;
        block.marker = pending_marker.empty() ? "p" : pending_marker;
        block.role = appended ? "publisher-alternative" : "scripture";
        block.line = pending_marker.empty() ? e.line : pending_line;
        book.blocks.push_back(std::move(block));
        pending_marker.clear();
      }
      NestleWord word;
      word.text = nfc(collapse_whitespace(text_buffer));
      word.before = pending_before;
      pending_before.clear();
      word.bracketed = bracket_depth > 0;
      word.line = e.line;
      word.id = word_id;
      verse.words.push_back(std::move(word));
      const int block_index = static_cast<int>(book.blocks.size()) - 1;
      // A new piece starts whenever the verse's words move into another block. For example, three
      // words in block 4 followed by two in block 5 give the pieces {4,0,3} and {5,3,2}.
      if (verse.pieces.empty() || verse.pieces.back().block != block_index) {
        verse.pieces.push_back({block_index, verse.words.size() - 1, 0});
      }
      ++verse.pieces.back().word_count;
      last_word = &verse.words.back();
    } else if (e.name == "pc") {
      const std::string mark = collapse_whitespace(text_buffer);
      // "(" waits for the next word. An em dash gets a space before it. Any other mark sticks
      // directly to the last word, or to the verse's `leading` when the verse has no word yet.
      if (mark == "(") {
        pending_before += mark;
      } else if (mark == "—") {
        if (last_word) last_word->after += " —";
        else if (!book.verses.empty()) book.verses.back().leading += "—";
      } else if (last_word) {
        last_word->after += mark;
      } else if (!book.verses.empty()) {
        book.verses.back().leading += mark;
      }
    }
  }
  // An element still open at the end of the input is an error.
  if (!open.empty()) throw std::runtime_error(source_path + ": <" + open.back() + "> is never closed");
  return book;
}

BookText nestle_book_text(const NestleBook& source, int& appended_blocks) {
  BookText book;
  book.code = source.code;
  std::map<int, size_t> chapter_index;
  // Creates each chapter on first request, keeping the order of first use. The map holds the index
  // rather than a pointer because `book.chapters` grows.
  auto chapter_for = [&](int number) -> Chapter& {
    auto found = chapter_index.find(number);
    if (found == chapter_index.end()) {
      Chapter c;
      c.book = source.code;
      c.number = number;
      book.chapters.push_back(std::move(c));
      found = chapter_index.emplace(number, book.chapters.size() - 1).first;
    }
    return book.chapters[found->second];
  };

  // Blocks in file order, each with the verse pieces laid out in it.
  std::vector<Block> blocks(source.blocks.size());
  for (size_t i = 0; i < source.blocks.size(); ++i) {
    blocks[i].marker = source.blocks[i].marker;
    blocks[i].role = source.blocks[i].role;
    blocks[i].source_id = source.source_path + ":" + std::to_string(source.blocks[i].line);
    // A heading block starts with its title as a text run.
    if (!source.blocks[i].heading.empty()) {
      Run title;
      title.text = source.blocks[i].heading;
      blocks[i].runs.push_back(std::move(title));
    }
  }
  for (const NestleVerse& verse : source.verses) {
    if (verse.words.empty()) {
      throw std::runtime_error(source.source_path + ":" + std::to_string(verse.line) + ": verse " + verse.source_ref +
                               " has no words");
    }
    for (size_t p = 0; p < verse.pieces.size(); ++p) {
      const NestlePiece& piece = verse.pieces[p];
      Block& block = blocks[static_cast<size_t>(piece.block)];
      // A piece that follows a text run in the same block is separated from it by one space.
      if (!block.runs.empty() && block.runs.back().kind == Run::Kind::text) block.runs.back().text += ' ';
      // Appended verses get no segment and no verse label: their words are printed but belong to
      // no segment.
      const std::string segment = verse.appended ? "" : verse.source_ref;
      if (p == 0 && !verse.appended) block.runs.push_back(Run::verse_label(std::to_string(verse.verse), segment));
      Run text;
      // Only a verse's first piece carries the verse's leading marks.
      text.text = nfc(join_words(verse.words, piece.first_word, piece.word_count, true, p == 0 ? verse.leading : ""));
      text.segment = segment;
      block.runs.push_back(std::move(text));
    }
    if (verse.appended) continue;
    Segment s;
    s.id = verse.source_ref;
    s.source_id = source.source_path + ":" + std::to_string(verse.line);
    s.source_label = std::to_string(verse.verse);
    // The anchor starts as the source address itself, marked "exact".
    s.anchors = {{s.id, "exact"}};
    s.text = nestle_verse_text(verse);
    s.original_text = nfc(join_words(verse.words, 0, verse.words.size(), true, verse.leading));
    // True only when every word is bracketed. The check above guarantees at least one word, so an
    // empty verse can never count as bracketed.
    bool bracketed = true;
    for (const auto& w : verse.words) bracketed = bracketed && w.bracketed;
    s.bracketed = bracketed;
    chapter_for(verse.chapter).segments.push_back(std::move(s));
  }
  // Blocks go into their chapters only after every verse has added its runs. The appended count
  // includes the s1 heading blocks.
  appended_blocks = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].role == "publisher-alternative") ++appended_blocks;
    chapter_for(source.blocks[i].chapter).blocks.push_back(std::move(blocks[i]));
  }
  return book;
}

}  // namespace tessera::content
