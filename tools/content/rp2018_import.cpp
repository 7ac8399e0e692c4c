/*
 * Turns the RP2018 per-book CSV files into BookText for ReleaseWriter. import_rp2018 hands
 * import_books a path builder and a book builder. The book builder parses the file with parse_csv,
 * turns each chapter,verse,text row into a segment and into paragraph blocks split at ¶ marks,
 * then, for John and Acts only, reads the matching separate file and attaches its rows to those
 * chapters as alternatives. Block and run order follows row order in the file.
 */
#include "rp2018_import.hpp"

#include "canon.hpp"
#include "coverage.hpp"
#include "text_util.hpp"

#include <array>
#include <map>
#include <stdexcept>

namespace tessera::content {

namespace {

// Maps each book code this import accepts to the stem of its CSV file; any other code makes
// file_stem throw.
constexpr std::array<std::pair<const char*, const char*>, 27> kFiles = {{
    {"MAT", "MAT"}, {"MRK", "MAR"}, {"LUK", "LUK"}, {"JHN", "JOH"}, {"ACT", "ACT"}, {"ROM", "ROM"},
    {"1CO", "1CO"}, {"2CO", "2CO"}, {"GAL", "GAL"}, {"EPH", "EPH"}, {"PHP", "PHP"}, {"COL", "COL"},
    {"1TH", "1TH"}, {"2TH", "2TH"}, {"1TI", "1TI"}, {"2TI", "2TI"}, {"TIT", "TIT"}, {"PHM", "PHM"},
    {"HEB", "HEB"}, {"JAS", "JAM"}, {"1PE", "1PE"}, {"2PE", "2PE"}, {"1JN", "1JO"}, {"2JN", "2JO"},
    {"3JN", "3JO"}, {"JUD", "JUD"}, {"REV", "REV"},
}};

const char* kFolder = "rp2018/ccat/no-variants/";
const char* kParagraph = "¶";

std::string file_stem(const std::string& code) {
  for (const auto& [c, stem] : kFiles) {
    if (code == c) return stem;
  }
  throw std::runtime_error("the RP2018 source has no book " + code);
}

int number(const std::string& s, const std::string& where) {
  return source_number(s, where, "a chapter or verse number");
}

// A row of a chapter,verse,text file, checked: where it stands (for messages), its numbers, its text.
struct VerseRow {
  std::string where;
  int chapter;
  int verse;
  // A reference into the CsvRow's field, so the rows must outlive the VerseRow; both loops that
  // use it keep their row vector alive throughout.
  const std::string& text;
};

VerseRow verse_row(const CsvRow& row, const std::string& source_path) {
  std::string where = source_path + ":" + std::to_string(row.line);
  if (row.fields.size() != 3) throw std::runtime_error(where + ": expected chapter,verse,text");
  const int chapter = number(row.fields[0], where);
  const int verse = number(row.fields[1], where);
  return {std::move(where), chapter, verse, row.fields[2]};
}

// Each ¶ becomes a space before whitespace is collapsed and the text NFC-normalised, so "and¶then"
// reads "and then".
std::string without_paragraph_marks(const std::string& text) {
  std::string out;
  size_t i = 0;
  const std::string mark = kParagraph;
  while (i < text.size()) {
    if (text.compare(i, mark.size(), mark) == 0) {
      out.push_back(' ');
      i += mark.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return nfc(collapse_whitespace(out));
}

struct Alternatives {
  const char* file;
  const char* label;
};
constexpr std::array<Alternatives, 2> kAlternatives = {{
    {"PA.csv", "Byzantine alternative: John 7:53–8:11"},
    {"ACT24.csv", "Byzantine alternative: Acts 24:6–8"},
}};

}  // namespace

std::vector<CsvRow> parse_csv(std::string_view text, const std::string& source_path) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  // field_started marks a field that has content or opened with a quote; it lets an empty quoted
  // field still count and keeps a later quote literal.
  bool quoted = false;
  bool field_started = false;
  int line = 1;
  row.line = 1;
  size_t i = 0;
  // Skips a UTF-8 byte order mark at the very start.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        // A newline inside quotes stays in the field; the line counter advances but row.line keeps
        // the row's first line for messages.
        if (c == '\n') ++line;
        field.push_back(c);
      }
      continue;
    }
    // A quote opens a quoted field only as the field's first character; elsewhere it is kept as
    // text, and characters after a closing quote join the same field.
    if (c == '"' && !field_started) {
      quoted = true;
      field_started = true;
    } else if (c == ',') {
      row.fields.push_back(std::move(field));
      field.clear();
      field_started = false;
    } else if (c == '\n' || c == '\r') {
      // CRLF counts as one line break, as does a lone CR.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // Blank lines produce no row.
      if (field_started || !row.fields.empty() || !field.empty()) {
        row.fields.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      field.clear();
      field_started = false;
      row = CsvRow{};
      ++line;
      row.line = line;
    } else {
      field.push_back(c);
      field_started = true;
    }
  }
  // The reported line is where the row holding the open quote began.
  if (quoted) throw std::runtime_error(source_path + ":" + std::to_string(row.line) + ": an unterminated quote");
  // A last row without a final newline is still kept.
  if (field_started || !row.fields.empty()) {
    row.fields.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

BookText rp2018_book(const std::string& code, std::string_view csv, const std::string& source_path) {
  BookText book;
  book.code = code;
  const auto rows = parse_csv(csv, source_path);
  // Only the first header field is checked by name; the header row is skipped below.
  if (rows.empty() || rows.front().fields.size() != 3 || rows.front().fields[0] != "chapter") {
    throw std::runtime_error(source_path + ": no chapter,verse,text header");
  }
  // Chapter number to its index in book.chapters; chapters are appended in first-seen order, and
  // ReleaseWriter::add_book sorts them later.
  std::map<int, size_t> chapters;
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto [where, c, v, verse_text] = verse_row(rows[r], source_path);
    auto found = chapters.find(c);
    if (found == chapters.end()) {
      Chapter chapter;
      chapter.book = code;
      chapter.number = c;
      book.chapters.push_back(std::move(chapter));
      found = chapters.emplace(c, book.chapters.size() - 1).first;
    }
    Chapter& chapter = book.chapters[found->second];
    Segment s;
    s.id = make_anchor(code, c, v);
    // Duplicate verse anchors are found by a linear scan of the chapter's segments so far.
    for (const auto& existing : chapter.segments) {
      if (existing.id == s.id) throw std::runtime_error(where + ": " + s.id + " appears twice");
    }
    s.source_id = where;
    s.source_label = std::to_string(v);
    s.anchors = {{s.id, "exact"}};
    s.original_text = verse_text;
    // Segment text drops the ¶ marks, while original_text keeps the source as it was.
    s.text = without_paragraph_marks(verse_text);
    if (s.text.empty()) throw std::runtime_error(where + ": " + s.id + " has no text");

    // A ¶ starts a paragraph, also in the middle of a verse.
    std::vector<std::string> pieces;
    const std::string raw = verse_text;
    const std::string mark = kParagraph;
    // Splits on every ¶: "a¶b" gives "a" and "b", "¶a" gives "" and "a", and "a¶" gives "a" and
    // "".
    for (size_t pos = 0;;) {
      const size_t next = raw.find(mark, pos);
      pieces.push_back(raw.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
      if (next == std::string::npos) break;
      pos = next + mark.size();
    }
    bool labelled = false;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const std::string shown = nfc(collapse_whitespace(pieces[k]));
      // The first piece joins the chapter's current last block unless the chapter has none yet;
      // each later piece follows a ¶ and opens a new block.
      if (k > 0 || chapter.blocks.empty()) {
        if (k == 0 && shown.empty()) continue;  // the verse opens with ¶
        Block block;
        // A chapter that opens without ¶ goes on with the paragraph of the chapter before; the
        // book's first chapter has none before it.
        block.marker = k > 0 || chapter.number == 1 ? "p" : "m";
        block.role = "scripture";
        block.source_id = where;
        chapter.blocks.push_back(std::move(block));
      }
      // After a trailing ¶ the new block stays empty here, and the next verse's first piece fills
      // it.
      if (shown.empty()) continue;
      auto& runs = chapter.blocks.back().runs;
      // A space separates this text from earlier text in the same block; none is added after a
      // verse label.
      if (!runs.empty() && runs.back().kind == Run::Kind::text) runs.back().text += ' ';
      // The verse label goes only before the verse's first non-empty piece, so a verse split by ¶
      // is labelled once.
      if (!labelled) {
        runs.push_back(Run::verse_label(s.source_label, s.id));
        labelled = true;
      }
      Run text;
      text.text = shown;
      text.segment = s.id;
      runs.push_back(std::move(text));
    }
    chapter.segments.push_back(std::move(s));
  }
  return book;
}

namespace {

// The separate alternative texts of the book, when it has any, become its chapters' alternatives.
void add_alternatives(const ImportContext& ctx, ReleaseWriter& writer, const std::string& code, BookText& book) {
  for (const auto& alt : kAlternatives) {
    const std::string alt_relative = std::string(kFolder) + alt.file;
    // PA.csv belongs to JHN and ACT24.csv to ACT; every other book skips both.
    const bool for_this_book = (code == "JHN" && std::string(alt.file) == "PA.csv") ||
                               (code == "ACT" && std::string(alt.file) == "ACT24.csv");
    if (!for_this_book) continue;
    const auto alt_csv = read_source_artifact(ctx, writer, alt_relative);
    // When read_source_artifact returns nothing, the book goes without this file's alternatives.
    if (!alt_csv) continue;
    const auto rows = parse_csv(*alt_csv, alt_relative);
    // Starts at row 1, skipping the first row as a header without checking it.
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto [where, c, v, verse_text] = verse_row(rows[r], alt_relative);
      Chapter* chapter = nullptr;
      for (auto& ch : book.chapters) {
        if (ch.number == c) chapter = &ch;
      }
      if (!chapter) {
        // With allow_missing set, rows for chapters the book lacks are dropped instead of failing.
        if (ctx.allow_missing) continue;
        throw std::runtime_error(where + ": the book has no chapter " + std::to_string(c));
      }
      Alternative a;
      a.label = alt.label;
      a.source_id = where;
      a.source_ref = make_anchor(code, c, v);
      a.text = without_paragraph_marks(verse_text);
      a.original_text = verse_text;
      chapter->alternatives.push_back(std::move(a));
      chapter->has_alternatives = true;
    }
  }
}

}  // namespace

void import_rp2018(const ImportContext& ctx, ReleaseWriter& writer) {
  // Each book's path is the folder plus the stem from kFiles plus ".csv".
  import_books(ctx, writer, [](const std::string& code) { return kFolder + file_stem(code) + ".csv"; },
               [&](const std::string& code, std::string_view csv, const std::string& relative) {
                 BookText book = rp2018_book(code, csv, relative);
                 add_alternatives(ctx, writer, code, book);
                 return book;
               });
}

}  // namespace tessera::content
