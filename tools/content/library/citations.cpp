/*
 * Finds scripture citations in plain text and maps printed book names to canon codes. Names are
 * reduced by key_of to lower-case alphanumeric keys and looked up in a table built once from the
 * canon's codes, names and aliases, with the short forms applied last so they win any clash.
 * find_citations scans for "chapter:verse" digits, looks back with book_before for a printed book,
 * or falls back on the book carried in the caller's string, then reads ranges and comma or
 * semicolon lists. Each citation gets UTF-16 offsets from a forward-only Utf16Cursor and a range
 * checked by checked_range, which stays empty when the verse is not in the canon.
 */
#include "citations.hpp"

#include "canon.hpp"

#include <cctype>
#include <string>
#include <unordered_map>

namespace tessera::content::library {

namespace {

// Short forms the works use beyond the canon's names and aliases (SWORD's "Ge", "Mt", "1Ch";
// Easton's "Ex.", "1 Sam."; Barnes' "Mk", "Jn"). Keys are lower case without spaces or dots.
const std::pair<const char*, const char*> kShortForms[] = {
    {"ge", "GEN"},    {"gn", "GEN"},    {"ex", "EXO"},     {"exo", "EXO"},   {"le", "LEV"},    {"lv", "LEV"},
    {"nu", "NUM"},    {"nm", "NUM"},    {"numb", "NUM"},   {"de", "DEU"},    {"dt", "DEU"},    {"deu", "DEU"},
    {"jos", "JOS"},   {"josh", "JOS"},  {"jdg", "JDG"},    {"jg", "JDG"},    {"jud", "JDG"},   {"judg", "JDG"},
    {"ru", "RUT"},    {"1sa", "1SA"},   {"2sa", "2SA"},    {"1sam", "1SA"},  {"2sam", "2SA"},  {"1ki", "1KI"},
    {"2ki", "2KI"},   {"1kgs", "1KI"},  {"2kgs", "2KI"},   {"1kin", "1KI"},  {"2kin", "2KI"},  {"1ch", "1CH"},
    {"2ch", "2CH"},   {"1chr", "1CH"},  {"2chr", "2CH"},   {"1chron", "1CH"}, {"2chron", "2CH"}, {"ezr", "EZR"},
    {"ne", "NEH"},    {"neh", "NEH"},   {"es", "EST"},     {"est", "EST"},   {"esth", "EST"},  {"jb", "JOB"},
    {"ps", "PSA"},    {"psa", "PSA"},   {"pss", "PSA"},    {"psalm", "PSA"}, {"pr", "PRO"},    {"pro", "PRO"},
    {"prov", "PRO"},  {"ec", "ECC"},    {"ecc", "ECC"},    {"eccl", "ECC"},  {"eccles", "ECC"}, {"so", "SNG"},
    {"song", "SNG"},  {"cant", "SNG"},  {"songofsolomon", "SNG"}, {"songofsongs", "SNG"}, {"isa", "ISA"},
    {"is", "ISA"},    {"je", "JER"},    {"jer", "JER"},    {"la", "LAM"},    {"lam", "LAM"},   {"eze", "EZK"},
    {"ezek", "EZK"},  {"ezk", "EZK"},   {"da", "DAN"},     {"dan", "DAN"},   {"ho", "HOS"},    {"hos", "HOS"},
    {"joe", "JOL"},   {"jl", "JOL"},    {"am", "AMO"},     {"ob", "OBA"},    {"obad", "OBA"},  {"jon", "JON"},
    {"mic", "MIC"},   {"mi", "MIC"},    {"na", "NAM"},     {"nah", "NAM"},   {"hab", "HAB"},   {"zep", "ZEP"},
    {"zeph", "ZEP"},  {"hag", "HAG"},   {"zec", "ZEC"},    {"zech", "ZEC"},  {"mal", "MAL"},   {"mt", "MAT"},
    {"mat", "MAT"},   {"matt", "MAT"},  {"mr", "MRK"},     {"mk", "MRK"},    {"mar", "MRK"},   {"lu", "LUK"},
    {"lk", "LUK"},    {"luk", "LUK"},   {"joh", "JHN"},    {"jn", "JHN"},    {"jhn", "JHN"},   {"ac", "ACT"},
    {"act", "ACT"},   {"ro", "ROM"},    {"rom", "ROM"},    {"rm", "ROM"},    {"1co", "1CO"},   {"2co", "2CO"},
    {"1cor", "1CO"},  {"2cor", "2CO"},  {"ga", "GAL"},     {"gal", "GAL"},   {"eph", "EPH"},   {"ephes", "EPH"},
    {"php", "PHP"},   {"phil", "PHP"},  {"col", "COL"},    {"1th", "1TH"},   {"2th", "2TH"},   {"1thes", "1TH"},
    {"2thes", "2TH"}, {"1thess", "1TH"}, {"2thess", "2TH"}, {"1ti", "1TI"},  {"2ti", "2TI"},   {"1tim", "1TI"},
    {"2tim", "2TI"},  {"tit", "TIT"},   {"phm", "PHM"},    {"phlm", "PHM"},  {"philem", "PHM"}, {"heb", "HEB"},
    {"jas", "JAS"},   {"jam", "JAS"},   {"1pe", "1PE"},    {"2pe", "2PE"},   {"1pet", "1PE"},  {"2pet", "2PE"},
    {"1jo", "1JN"},   {"2jo", "2JN"},   {"3jo", "3JN"},    {"1jn", "1JN"},   {"2jn", "2JN"},   {"3jn", "3JN"},
    {"1joh", "1JN"},  {"2joh", "2JN"},  {"3joh", "3JN"},   {"re", "REV"},    {"rev", "REV"},   {"apoc", "REV"},
};

// Keeps only letters and digits, lower-cased, after turning a leading "I ", "II " or "III " into a
// digit. For example "1 Sam." gives "1sam", and "II Kings" gives "2kings".
std::string key_of(std::string_view printed) {
  std::string key;
  size_t i = 0;
  // Roman numerals before a book name ("II Kings") read as digits.
  if (printed.rfind("III ", 0) == 0) key = "3", i = 4;
  else if (printed.rfind("II ", 0) == 0) key = "2", i = 3;
  else if (printed.rfind("I ", 0) == 0) key = "1", i = 2;
  for (; i < printed.size(); ++i) {
    const auto c = static_cast<unsigned char>(printed[i]);
    if (std::isalnum(c)) key += static_cast<char>(std::tolower(c));
  }
  return key;
}

// Built on first use as a function-local static. Later insertions overwrite earlier ones, so a
// short form replaces any canon name or alias with the same key, and a later book replaces an
// earlier one.
const std::unordered_map<std::string, std::string>& book_keys() {
  static const auto table = [] {
    std::unordered_map<std::string, std::string> keys;
    for (const Book& book : Canon::get().books()) {
      keys[key_of(book.code)] = book.code;
      keys[key_of(book.name)] = book.code;
      for (const auto& alias : book.aliases) keys[key_of(alias)] = book.code;
    }
    for (const auto& [form, code] : kShortForms) keys[form] = code;
    return keys;
  }();
  return table;
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads digits at `i`; -1 when there are none (or too many to be a chapter or verse).
int read_number(std::string_view text, size_t& i) {
  size_t j = i;
  int value = 0;
  while (j < text.size() && digit(text[j]) && j - i < 4) value = value * 10 + (text[j++] - '0');
  // A fifth digit rejects the whole run ("12345" gives -1), and `i` is not moved on failure.
  if (j == i || (j < text.size() && digit(text[j]))) return -1;
  i = j;
  return value;
}

// Accepts an ASCII hyphen (width 1), or an en or em dash written as three UTF-8 bytes (width 3).
// The caller skips `width` bytes past the dash.
bool dash_at(std::string_view text, size_t i, size_t& width) {
  if (i < text.size() && text[i] == '-') return width = 1, true;
  if (text.substr(i, 3) == "\u2013" || text.substr(i, 3) == "\u2014") return width = 3, true;
  return false;
}

// The book name printed just before `end` (after at most one space): its start and code.
bool book_before(std::string_view text, size_t end, size_t& start, std::string& code) {
  size_t i = end;
  if (i > 0 && text[i - 1] == ' ') --i;
  const size_t name_end = i;
  if (i > 0 && text[i - 1] == '.') --i;
  size_t word = i;
  while (word > 0 && letter(text[word - 1])) --word;
  // The name needs at least one letter and must start with a capital, so a lower-case word such as
  // "see 3:4" names no book.
  if (word == i || !std::isupper(static_cast<unsigned char>(text[word]))) {
    return false;
  }
  // Two or more characters glued before the name, such as "12Ch", are not a numbered book prefix.
  if (word > 0 && (digit(text[word - 1]) && word >= 2 && (std::isalnum(static_cast<unsigned char>(text[word - 2]))))) return false;
  // "Song of Solomon", "Song of Songs": the two words before the last one.
  for (const char* lead : {"Song of ", "Song Of "}) {
    const size_t len = std::char_traits<char>::length(lead);
    // The lookup text runs to name_end and so keeps any trailing dot. "Song of Solomon." gives the
    // key "songofsolomon".
    if (word >= len && text.substr(word - len, len) == lead) {
      if (auto found = book_code(text.substr(word - len, name_end - (word - len)))) {
        start = word - len, code = *found;
        return true;
      }
    }
  }
  // A number before the name: "1 Sam.", "1Ch", "II Kings".
  size_t lead = word;
  if (lead > 0 && text[lead - 1] == ' ') --lead;
  size_t number = lead;
  while (number > 0 && (digit(text[number - 1]) || text[number - 1] == 'I')) --number;
  // The number must start the text or follow a non-alphanumeric character. When the numbered
  // lookup fails, the bare word is tried next.
  if (number < lead && (number == 0 || !std::isalnum(static_cast<unsigned char>(text[number - 1])))) {
    if (auto found = book_code(text.substr(number, name_end - number))) {
      start = number, code = *found;
      return true;
    }
  }
  // Only a digit can stand here, because letters were already walked over. A digit glued to a name
  // that formed no numbered book, such as "3Ex", stops the match.
  if (word > 0 && std::isalnum(static_cast<unsigned char>(text[word - 1]))) return false;
  if (auto found = book_code(text.substr(word, name_end - word))) {
    start = word, code = *found;
    return true;
  }
  return false;
}

// Advances a UTF-8 byte position to UTF-16 units, from a remembered earlier position.
class Utf16Cursor {
 public:
  explicit Utf16Cursor(std::string_view text) : text_(text) {}
  // Moves forward only, stepping whole UTF-8 sequences from lead bytes. A four-byte sequence
  // counts as two units (a surrogate pair), and every shorter one counts as one. Asking for an
  // earlier byte returns the count already reached, so callers must ask in non-decreasing order. A
  // position inside a sequence is rounded up to its end.
  int at(size_t byte) {
    while (byte_ < byte && byte_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[byte_]);
      const size_t width = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      units_ += width == 4 ? 2 : 1;
      byte_ += width;
    }
    return units_;
  }

 private:
  std::string_view text_;
  size_t byte_ = 0;
  int units_ = 0;
};

}  // namespace

std::optional<std::string> book_code(std::string_view printed) {
  const std::string key = key_of(printed);
  // Text with no letters or digits matches no book.
  if (key.empty()) return std::nullopt;
  const auto& keys = book_keys();
  if (auto it = keys.find(key); it != keys.end()) return it->second;
  return std::nullopt;
}

std::optional<VerseRange> checked_range(const std::string& book, int chapter, int verse, int end_chapter, int end_verse) {
  const Book* b = Canon::get().find(book);
  if (!b) return std::nullopt;
  // The start verse must lie within its chapter's verse count. The end may fall in a later chapter
  // ("3:16-4:2"), but it may not come before the start.
  if (verse < 1 || verse > b->verse_count(chapter)) return std::nullopt;
  if (end_chapter < chapter || (end_chapter == chapter && end_verse < verse)) return std::nullopt;
  if (end_verse < 1 || end_verse > b->verse_count(end_chapter)) return std::nullopt;
  return VerseRange{{book, chapter, verse}, {book, end_chapter, end_verse}};
}

std::optional<VerseRange> parse_reference(std::string_view text) {
  // Splits at the last colon and at the last space before it, so everything before that space is
  // the book, for example "1 Chronicles" in "1 Chronicles 6:1". Text after the verse, such as
  // "-18", fails the check that follows, so only single verses parse.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  size_t space = text.rfind(' ', colon);
  if (space == std::string_view::npos) return std::nullopt;
  const auto code = book_code(text.substr(0, space));
  if (!code) return std::nullopt;
  size_t i = space + 1;
  const int chapter = read_number(text, i);
  if (chapter < 0 || i != colon) return std::nullopt;
  ++i;
  const int verse = read_number(text, i);
  if (verse < 0 || i != text.size()) return std::nullopt;
  return checked_range(*code, chapter, verse, chapter, verse);
}

std::vector<Citation> find_citations(std::string_view text, std::string& book) {
  std::vector<Citation> out;
  Utf16Cursor units(text);
  std::string printed_book;  // the book as printed for the group being read
  // source_ref adds "-V" for a range inside one chapter and "-C:V" across chapters. Book "Rev."
  // with 1:8 to 1:11 gives "Rev. 1:8-11". A citation is emitted even when ref is empty.
  auto emit = [&](size_t from, size_t to, const std::string& code, int c1, int v1, int c2, int v2) {
    Citation cite;
    cite.start = units.at(from);
    cite.end = units.at(to);
    cite.text = std::string(text.substr(from, to - from));
    cite.source_ref = printed_book + " " + std::to_string(c1) + ":" + std::to_string(v1);
    if (c2 != c1) cite.source_ref += "-" + std::to_string(c2) + ":" + std::to_string(v2);
    else if (v2 != v1) cite.source_ref += "-" + std::to_string(v2);
    cite.ref = checked_range(code, c1, v1, c2, v2);
    out.push_back(std::move(cite));
  };
  // Reads "V", "V-V" or "V-C:V" after a chapter; fills the range's end.
  auto read_tail = [&](size_t& i, int chapter, int verse, int& end_chapter, int& end_verse) {
    end_chapter = chapter, end_verse = verse;
    size_t width = 0;
    // When no valid tail follows, `i` is left untouched and the range ends at its start verse.
    if (!dash_at(text, i, width)) return;
    size_t j = i + width;
    const int first = read_number(text, j);
    if (first < 0) return;
    if (j + 1 < text.size() && text[j] == ':' && digit(text[j + 1])) {
      size_t k = j + 1;
      const int second = read_number(text, k);
      if (second < 0) return;
      end_chapter = first, end_verse = second, i = k;
      return;
    }
    end_verse = first, i = j;
  };

  size_t i = 0;
  while (i < text.size()) {
    // Only digits that start a token are tried. A digit after a letter, a digit or a colon (such
    // as the "16" of "3:16") is skipped.
    if (!digit(text[i]) || (i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == ':'))) {
      ++i;
      continue;
    }
    size_t j = i;
    const int chapter = read_number(text, j);
    if (chapter < 0 || j + 1 >= text.size() || text[j] != ':' || !digit(text[j + 1])) {
      i = j > i ? j : i + 1;
      continue;
    }
    size_t k = j + 1;
    const int verse = read_number(text, k);
    if (verse < 0) {
      i = k;
      continue;
    }
    size_t from = i;
    std::string code;
    // A printed book also updates the caller's `book`, so later bare references in this or later
    // calls continue it. The slice up to `i` includes the space before the chapter, which is
    // trimmed next.
    if (size_t start = 0; book_before(text, i, start, code)) {
      from = start;
      book = code;
      printed_book = std::string(text.substr(start, i - start));
      while (!printed_book.empty() && printed_book.back() == ' ') printed_book.pop_back();
    } else if (!book.empty()) {
      // A bare "(2:1)" uses the carried book, and its source_ref prints the canon's full name.
      code = book;
      printed_book = Canon::get().find(book)->name;
    } else {
      // With no book known, the chapter and verse are passed over without a citation.
      i = k;
      continue;
    }
    int end_chapter = 0, end_verse = 0;
    read_tail(k, chapter, verse, end_chapter, end_verse);
    emit(from, k, code, chapter, verse, end_chapter, end_verse);

    // The list goes on in the same book: ", 11" (a verse of the last chapter), "; 21:6" or
    // ", 4:2" (another chapter); a book name after the separator starts a new group instead.
    int last_chapter = end_chapter;
    while (k < text.size() && (text[k] == ',' || text[k] == ';')) {
      size_t m = k + 1;
      while (m < text.size() && text[m] == ' ') ++m;
      size_t n = m;
      const int first = read_number(text, n);
      if (first < 0) break;
      // A bare number is a verse of the chapter last read. For "Rev. 1:8, 11; 21:6", "11" becomes
      // 1:11 and "21:6" starts chapter 21.
      int c = last_chapter, v = first;
      if (n + 1 < text.size() && text[n] == ':' && digit(text[n + 1])) {
        size_t p = n + 1;
        const int second = read_number(text, p);
        if (second < 0) break;
        c = first, v = second, n = p;
      } else if (text[k] == ';') {
        break;  // "; 12" names a chapter alone: not a verse citation
      }
      int c2 = 0, v2 = 0;
      read_tail(n, c, v, c2, v2);
      // A number glued to a letter, such as ", 4th", ends the list without a citation.
      if (n < text.size() && (digit(text[n]) || letter(text[n]))) break;
      // The citation covers only the number, starting after the separator and its spaces.
      emit(m, n, code, c, v, c2, v2);
      last_chapter = c2;
      k = n;
    }
    // Scanning resumes after the last character consumed, so nothing in the list is read twice.
    i = k;
  }
  return out;
}

}  // namespace tessera::content::library
