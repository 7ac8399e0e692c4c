/*
 * Turns one Robinson Textus Receptus .UTR book into BookText in two passes. The first pass splits
 * lines into VerseSource records: a line that starts with "C:V" plus any indented lines after it.
 * The second pass tokenises each verse, dropping brace parsing codes, numbers and parenthesised
 * references, and converts beta-code words to Greek. It tracks "|" variant readings and bracketed
 * subscriptions as it goes. The emit_word lambda builds the block's text runs and the segment's
 * text together. Variant notes go into the chapter's notes, and subscriptions become heading
 * blocks after the verse.
 */
#include "tr_import.hpp"

#include "coverage.hpp"
#include "text_util.hpp"

#include <array>
#include <cctype>
#include <stdexcept>

namespace tessera::content {

namespace {

// Pairs each book code with its file stem for tr_file_name's linear lookup.
constexpr std::array<std::pair<const char*, const char*>, 27> kFiles = {{
    {"MAT", "MT"},  {"MRK", "MR"},  {"LUK", "LU"},  {"JHN", "JOH"}, {"ACT", "AC"},   {"ROM", "RO"},
    {"1CO", "1CO"}, {"2CO", "2CO"}, {"GAL", "GA"},  {"EPH", "EPH"}, {"PHP", "PHP"},  {"COL", "COL"},
    {"1TH", "1TH"}, {"2TH", "2TH"}, {"1TI", "1TI"}, {"2TI", "2TI"}, {"TIT", "TIT"},  {"PHM", "PHM"},
    {"HEB", "HEB"}, {"JAS", "JAS"}, {"1PE", "1PE"}, {"2PE", "2PE"}, {"1JN", "1JO"},  {"2JN", "2JO"},
    {"3JN", "3JO"}, {"JUD", "JUDE"}, {"REV", "RE"},
}};

// 'v' gives final sigma directly, and beta_to_greek also turns a word-final 's' into ς. Any other
// character gives nullptr.
const char* letter(char c) {
  switch (c) {
    case 'a': return "α";
    case 'b': return "β";
    case 'g': return "γ";
    case 'd': return "δ";
    case 'e': return "ε";
    case 'z': return "ζ";
    case 'h': return "η";
    case 'q': return "θ";
    case 'i': return "ι";
    case 'k': return "κ";
    case 'l': return "λ";
    case 'm': return "μ";
    case 'n': return "ν";
    case 'x': return "ξ";
    case 'o': return "ο";
    case 'p': return "π";
    case 'r': return "ρ";
    case 's': return "σ";
    case 'v': return "ς";
    case 't': return "τ";
    case 'u': return "υ";
    case 'f': return "φ";
    case 'c': return "χ";
    case 'y': return "ψ";
    case 'w': return "ω";
    default: return nullptr;
  }
}

// "C:V" at the start of a verse line, or "(C:V)".
bool parse_reference(std::string_view s, int& chapter, int& verse) {
  // Exactly one colon with digits on both sides: only the colon's index is exempt from the digit
  // check, so a second colon fails. "1:" and ":1" fail too.
  const auto colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i != colon && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  chapter = std::stoi(std::string(s.substr(0, colon)));
  verse = std::stoi(std::string(s.substr(colon + 1)));
  return true;
}

struct VerseSource {
  int chapter = 0;
  int verse = 0;
  int line = 0;
  std::string label;
  // Continuation lines are joined with '\n'; this text becomes the segment's original_text.
  std::string raw;  // the verse's lines as in the file
};

}  // namespace

std::string beta_to_greek(std::string_view word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    // Lower-cases first, so upper-case beta code gives the same lower-case Greek.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    // For example, "logos" becomes λογος with a final ς, while "logov" reaches the same result
    // through 'v'. An empty word gives an empty string.
    const char* g = (c == 's' && i + 1 == word.size()) ? "ς" : letter(c);
    if (!g) throw std::invalid_argument("not a beta-code letter: " + std::string(1, word[i]));
    out += g;
  }
  return out;
}

std::string tr_file_name(const std::string& code) {
  for (const auto& [c, stem] : kFiles) {
    if (code == c) return std::string(stem) + ".UTR";
  }
  throw std::runtime_error("the Textus Receptus source has no book " + code);
}

BookText tr_book(const std::string& code, std::string_view utr, const std::string& source_path) {
  // Split the file into verses: a verse starts with "C:V" at the start of a line.
  std::vector<VerseSource> verses;
  int line_number = 0;
  for (size_t pos = 0; pos < utr.size();) {
    size_t end = utr.find('\n', pos);
    if (end == std::string_view::npos) end = utr.size();
    std::string_view line = utr.substr(pos, end - pos);
    pos = end + 1;
    // Blank lines are skipped below but still counted, so error positions match the file.
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (collapse_whitespace(line).empty()) continue;
    // A line that starts with a non-space character begins a verse. Its label is the text up to
    // the first space, or the whole line if there is none.
    if (!is_space(line.front())) {
      const auto space = line.find(' ');
      VerseSource v;
      v.label = std::string(line.substr(0, space));
      if (!parse_reference(v.label, v.chapter, v.verse)) {
        throw std::runtime_error(source_path + ":" + std::to_string(line_number) + ": a line that starts no verse");
      }
      v.line = line_number;
      v.raw = std::string(line);
      verses.push_back(std::move(v));
    } else {
      if (verses.empty()) throw std::runtime_error(source_path + ":" + std::to_string(line_number) + ": text before the first verse");
      // An indented line continues the last verse.
      verses.back().raw += "\n" + std::string(line);
    }
  }

  BookText book;
  book.code = code;
  int notes_in_book = 0;
  for (const VerseSource& v : verses) {
    const std::string where = source_path + ":" + std::to_string(v.line);
    // A new chapter begins when the number changes. A number seen before, other than the current
    // one, means a chapter resumes after another and is an error.
    if (book.chapters.empty() || book.chapters.back().number != v.chapter) {
      for (const auto& c : book.chapters) {
        if (c.number == v.chapter) throw std::runtime_error(where + ": chapter " + std::to_string(v.chapter) + " resumes");
      }
      Chapter c;
      c.book = code;
      c.number = v.chapter;
      book.chapters.push_back(std::move(c));
    }
    Chapter& chapter = book.chapters.back();
    Segment s;
    s.id = make_anchor(code, v.chapter, v.verse);
    for (const auto& existing : chapter.segments) {
      if (existing.id == s.id) throw std::runtime_error(where + ": " + s.id + " appears twice");
    }
    s.source_id = where;
    s.source_label = std::to_string(v.verse);
    s.anchors = {{s.id, "exact"}};
    s.original_text = v.raw;

    Block block;
    block.marker = "verse";
    block.role = "scripture";
    // Each verse block opens with its label run, so runs.back() always exists inside emit_word.
    block.runs.push_back(Run::verse_label(s.source_label, s.id));
    std::vector<Block> headings;  // subscriptions follow the verse

    // Readings: 0 outside a variant, 1 in the first reading, 2 in the second.
    int reading = 0;
    std::vector<std::string> first, second;
    std::string subscription;
    bool in_subscription = false;
    std::string verse_text;
    auto emit_word = [&](const std::string& greek) {
      // Subscription words go only into the heading text, never into the verse's runs or its
      // segment text.
      if (in_subscription) {
        if (!subscription.empty()) subscription.push_back(' ');
        subscription += greek;
        return;
      }
      if (!verse_text.empty()) verse_text.push_back(' ');
      verse_text += greek;
      auto& runs = block.runs;
      // A new text run starts after the label or a note. After a note it begins with a space,
      // which separates the word from the note caller.
      if (runs.back().kind != Run::Kind::text) {
        Run text;
        text.segment = s.id;
        if (runs.back().kind == Run::Kind::note) text.text = " ";  // the word after a note caller
        runs.push_back(std::move(text));
      } else if (!runs.back().text.empty()) {
        runs.back().text.push_back(' ');
      }
      runs.back().text += greek;
    };
    // The heading run has no segment, so the subscription is not part of any verse.
    auto close_subscription = [&]() {
      Block heading;
      heading.marker = "verse";
      heading.role = "publisher-heading";
      Run run;
      run.text = subscription;
      heading.runs.push_back(std::move(run));
      headings.push_back(std::move(heading));
      subscription.clear();
      in_subscription = false;
    };
    // The first reading is printed and the second is quoted. If the second is empty, the other
    // reading omits the first's words; if the first is empty, it adds the second's words. The id
    // uses a book-wide counter under the chapter number, for example the third note of the book in
    // chapter 5 of MAT is "MAT.5.note.3".
    auto add_variant_note = [&]() {
      if (first.empty() && second.empty()) return;
      auto join = [](const std::vector<std::string>& words) {
        std::string out;
        for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
        return out;
      };
      const std::string ref = std::to_string(v.chapter) + ":" + std::to_string(v.verse) + " ";
      std::string lead, quoted;
      if (second.empty()) {
        lead = "The source's other reading omits ";
        quoted = join(first);
      } else if (first.empty()) {
        lead = "The source's other reading adds ";
        quoted = join(second);
      } else {
        lead = "Other reading in the source: ";
        quoted = join(second);
      }
      Note note;
      note.id = code + "." + std::to_string(v.chapter) + ".note." + std::to_string(++notes_in_book);
      note.anchor = s.id;
      note.source_id = where;
      note.body = ref + lead + quoted;
      NoteNode fr, ft, fqa;
      fr.marker = "fr";
      fr.content.push_back(NoteNode::str(ref));
      ft.marker = "ft";
      ft.content.push_back(NoteNode::str(lead));
      fqa.marker = "fqa";
      fqa.content.push_back(NoteNode::str(quoted));
      note.original.marker = "f";
      note.original.content = {fr, ft, fqa};
      Run run;
      run.kind = Run::Kind::note;
      run.note_id = note.id;
      // The note run is placed at the current end of the block, after the first reading's words;
      // inside a subscription it has no segment.
      run.segment = in_subscription ? "" : s.id;
      block.runs.push_back(std::move(run));
      chapter.notes.push_back(std::move(note));
      first.clear();
      second.clear();
    };

    // Tokens after the verse label.
    std::string_view rest = v.raw;
    // Drops the label. Tokens are split on any whitespace, including the newlines of continuation
    // lines.
    rest.remove_prefix(v.label.size());
    size_t i = 0;
    while (i < rest.size()) {
      while (i < rest.size() && is_space(rest[i])) ++i;
      if (i == rest.size()) break;
      size_t j = i;
      // A parsing code such as "{N-NSF}" is skipped up to its '}', even if it contains spaces.
      if (rest[i] == '{') {
        j = rest.find('}', i);
        if (j == std::string_view::npos) throw std::runtime_error(where + ": an unclosed parsing code");
        i = j + 1;
        continue;
      }
      while (j < rest.size() && !is_space(rest[j])) ++j;
      std::string token(rest.substr(i, j - i));
      i = j;
      if (token == "|") {
        reading = (reading + 1) % 3;
        if (reading == 0) add_variant_note();
        continue;
      }
      if (token.size() > 2 && token.front() == '(' && token.back() == ')') {
        int c = 0, vv = 0;
        // A parenthesised token that is not a reference falls through, and its '(' then fails in
        // beta_to_greek.
        if (parse_reference(std::string_view(token).substr(1, token.size() - 2), c, vv)) continue;
      }
      // Any token that starts with a digit is dropped.
      if (std::isdigit(static_cast<unsigned char>(token.front()))) continue;  // Strong's and tense numbers
      bool opens = false, closes = false;
      // '[' opens a subscription and ']' closes it; one token such as "[word]" can do both.
      if (token.front() == '[') {
        opens = true;
        token.erase(0, 1);
      }
      if (!token.empty() && token.back() == ']') {
        closes = true;
        token.pop_back();
      }
      std::string greek;
      try {
        greek = beta_to_greek(token);
      } catch (const std::invalid_argument& e) {
        throw std::runtime_error(where + ": " + e.what());
      }
      if (opens) in_subscription = true;
      // Second-reading words are kept only for the note; first-reading words are printed and also
      // kept.
      if (reading == 2) {
        second.push_back(greek);
      } else {
        if (reading == 1) first.push_back(greek);
        // A bare "[" or "]" token leaves greek empty, and nothing is emitted for it.
        if (!greek.empty()) emit_word(greek);
      }
      if (closes && in_subscription) close_subscription();
    }
    // The bars in a verse must come in complete sets of three.
    if (reading != 0) throw std::runtime_error(where + ": a reading between vertical bars is not closed");
    if (in_subscription) close_subscription();
    s.text = nfc(verse_text);
    // The verse has no printed words, because it exists only in the second reading.
    if (s.text.empty()) {
      // Only the second reading has this verse (Luke 17:36): the printed text lacks it, and the
      // note that carries the other reading goes to the end of the verse before.
      if (chapter.notes.empty() || chapter.notes.back().anchor != s.id) {
        throw std::runtime_error(where + ": " + s.id + " has no text");
      }
      std::vector<Run> note_runs;
      for (auto& r : block.runs) {
        if (r.kind == Run::Kind::note) note_runs.push_back(r);
      }
      Block* previous = nullptr;
      // Finds the last scripture block in the chapter, passing over heading blocks.
      for (auto it = chapter.blocks.rbegin(); it != chapter.blocks.rend() && !previous; ++it) {
        if (it->role == "scripture") previous = &*it;
      }
      // With no earlier verse in the chapter, an empty block holds the note runs, which then get
      // no segment.
      if (!previous) {
        Block holder;
        holder.marker = "verse";
        holder.role = "scripture";
        chapter.blocks.push_back(std::move(holder));
        previous = &chapter.blocks.back();
        for (auto& r : note_runs) r.segment.clear();
      } else {
        // The note runs take the segment of the earlier block's first run, its verse label. This
        // verse gets no block and no segment of its own.
        const std::string previous_segment = previous->runs.empty() ? "" : previous->runs.front().segment;
        for (auto& r : note_runs) r.segment = previous_segment;
      }
      for (auto& r : note_runs) previous->runs.push_back(std::move(r));
      for (auto& h : headings) chapter.blocks.push_back(std::move(h));
      continue;
    }
    for (auto& r : block.runs) {
      // Each text run is normalised separately, in the same way as the segment text.
      if (r.kind == Run::Kind::text) r.text = nfc(r.text);
    }
    chapter.blocks.push_back(std::move(block));
    for (auto& h : headings) chapter.blocks.push_back(std::move(h));
    chapter.segments.push_back(std::move(s));
  }
  return book;
}

void import_tr(const ImportContext& ctx, ReleaseWriter& writer) {
  // Passes import_books the path of each book's source file and tr_book as the parser of its
  // contents.
  import_books(ctx, writer, [](const std::string& code) { return "tr-robinson/" + tr_file_name(code); }, tr_book);
}

}  // namespace tessera::content
