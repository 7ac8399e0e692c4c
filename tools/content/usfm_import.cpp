/*
 * Parses one USFM book into BookText through UsfmReader. read() splits the text into lines.
 * read_line decides by each line's first marker, and inline_content walks the markers within a
 * line. Together they share the state of the open chapter, whether a block is open, the index of
 * the current verse segment, the stack of open character marks, and the accumulator for the
 * verse's display text. Runs collect raw text and are normalised when their block closes. A
 * verse's text is flushed into its segment when the next verse or chapter starts, or at the end.
 * Notes are numbered per verse in Old Testament books and per book in the others.
 */
#include "usfm_import.hpp"

#include "canon.hpp"
#include "coverage.hpp"
#include "text_util.hpp"

#include <cctype>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace {

// Text in these blocks is a publisher heading and is not attached to any verse.
const std::set<std::string> kHeadingMarkers = {"s", "s1", "s2", "s3", "s4", "r", "ms", "ms1", "ms2",
                                               "ms3", "mr", "sr", "sp", "qa", "cl"};
const std::set<std::string> kParagraphMarkers = {
    "p",  "m",  "nb", "pmo", "pm", "pmc", "pmr", "pc", "pi", "pi1", "pi2", "mi", "q", "q1", "q2",  "q3",
    "q4", "qr", "qc", "qm",  "qm1", "qm2", "li", "li1", "li2", "li3", "lf", "b", "d", "po", "cls", "pr"};
// Markers whose line is book-level matter, not chapter content.
const std::set<std::string> kSkippedMarkers = {"id",  "usfm", "ide", "h",   "toc1", "toc2", "toc3", "mt",
                                               "mt1", "mt2",  "mt3", "mt4", "rem",  "sts",  "imt", "ip"};
// In a footnote, these start a top-level styled part of the note, and each one ends the part
// before it.
const std::set<std::string> kNoteParagraphMarkers = {"fr", "ft", "fq", "fqa", "fk", "fl", "fw", "fp", "fdc"};

bool is_poetry(const std::string& marker) {
  if (marker == "qa") return false;  // an acrostic letter is a heading
  // Lines marked q… or li… are poetry; in Old Testament books they get a line-break run.
  return marker.rfind("q", 0) == 0 || marker.rfind("li", 0) == 0;
}

// One whitespace run becomes one space; ends are kept as a single space.
std::string soft_collapse(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (is_space(c)) {
      space = true;
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  if (space) out.push_back(' ');
  return out;
}

// References are decoded before NFC, so the characters they produce are normalised too.
std::string display(std::string_view raw) { return nfc(decode_numeric_references(raw)); }

struct Marker {
  std::string name;
  bool closing = false;
};

// Reads a marker at text[i] == '\\'; advances i past it and the one space that ends an opening marker.
Marker read_marker(std::string_view text, size_t& i) {
  Marker m;
  size_t j = i + 1;
  while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '+')) ++j;
  m.name = std::string(text.substr(i + 1, j - i - 1));
  if (j < text.size() && text[j] == '*') {
    m.closing = true;
    ++j;
  } else if (j < text.size() && text[j] == ' ') {
    ++j;
  }
  if (!m.name.empty() && m.name[0] == '+') m.name.erase(0, 1);
  i = j;
  return m;
}

// "Display text|target" of a \ref; the target may be written ref="X".
void split_ref(std::string_view inner, std::string& shown, std::string& target) {
  const auto bar = inner.find('|');
  shown = std::string(inner.substr(0, bar));
  if (bar == std::string_view::npos) return;
  std::string t(inner.substr(bar + 1));
  // Strips the ref="…" wrapper, so `ref="MRK 1:2"` gives MRK 1:2. Without a '|', target keeps
  // whatever the caller passed in.
  if (t.rfind("ref=\"", 0) == 0 && t.size() >= 6 && t.back() == '"') t = t.substr(5, t.size() - 6);
  target = t;
}

class UsfmReader {
 public:
  UsfmReader(std::string code, std::string source_path) : source_path_(std::move(source_path)) {
    book_.code = std::move(code);
    const Book* b = Canon::get().find(book_.code);
    if (!b) throw std::runtime_error(source_path_ + ": unknown book " + book_.code);
    // Decides the note numbering scheme and whether poetry lines get break runs.
    old_testament_ = b->old_testament();
  }

  BookText read(std::string_view usfm) {
    size_t pos = 0;
    int line_number = 0;
    // The <= and the break let a final line without a newline be read once. A trailing newline
    // gives one empty last line, which does nothing.
    while (pos <= usfm.size()) {
      size_t end = usfm.find('\n', pos);
      if (end == std::string_view::npos) end = usfm.size();
      std::string_view line = usfm.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++line_number;
      // Set before read_line so that where() and fail() report this line.
      line_ = line_number;
      read_line(line);
      if (end == usfm.size()) break;
      pos = end + 1;
    }
    finish_chapter();
    return std::move(book_);
  }

 private:
  std::string where() const { return source_path_ + ":" + std::to_string(line_); }
  [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(where() + ": " + what); }

  void read_line(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && is_space(line[i])) ++i;
    if (i == line.size()) return;
    if (line[i] != '\\') {
      inline_content(line.substr(i));  // a continuation of the open paragraph
      return;
    }
    size_t after = i;
    const Marker m = read_marker(line, after);
    // The whole line of a skipped marker is dropped, text included.
    if (kSkippedMarkers.count(m.name)) return;
    if (m.name == "c") {
      start_chapter(line.substr(after));
      return;
    }
    if (kHeadingMarkers.count(m.name) || kParagraphMarkers.count(m.name)) {
      // A heading or paragraph before the first \c is dropped along with its text.
      if (!chapter_) return;  // headings before chapter 1 belong to the book, not to a chapter
      start_block(m.name);
      inline_content(line.substr(after));
      return;
    }
    // Any other marker at the start of a line, such as \v, is handled inline from its backslash.
    inline_content(line.substr(i));
  }

  void start_chapter(std::string_view rest) {
    finish_chapter();
    const std::string number = collapse_whitespace(rest);
    int n = 0;
    try {
      // std::stoi reads the leading digits and ignores the rest, so "3a" gives 3. A repeated
      // chapter number is not checked.
      n = std::stoi(number);
    } catch (const std::exception&) {
      fail("chapter number '" + number + "'");
    }
    book_.chapters.push_back(Chapter{});
    // chapter_ points into book_.chapters. It is set again after every push_back, which is the
    // only place the vector grows.
    chapter_ = &book_.chapters.back();
    chapter_->book = book_.code;
    chapter_->number = n;
    // Text before the chapter's first \v has no segment.
    segment_ = -1;
    block_open_ = false;
  }

  void finish_chapter() {
    // The block is normalised before the verse text is flushed. marks_ is cleared so that an
    // unclosed \wj or \add does not carry into the next chapter.
    close_block();
    flush_segment_text();
    chapter_ = nullptr;
    segment_ = -1;
    marks_.clear();
  }

  void start_block(const std::string& marker) {
    close_block();
    Block block;
    block.marker = marker;
    block.role = usfm_block_role(marker);
    // The BSB writes the range of a Psalter book ("Psalms 90–106") as \d right after \ms: it is
    // the division's heading (USFM \mr), not a Psalm title.
    if (marker == "d" && !chapter_->blocks.empty() && chapter_->blocks.back().marker.rfind("ms", 0) == 0) {
      // The \d then gets the heading role instead of scripture-title.
      block.role = "publisher-heading";
    }
    block.source_id = where();
    chapter_->blocks.push_back(std::move(block));
    block_open_ = true;
    // A block boundary separates words in the verse text and starts a new line in the verse's
    // original_text.
    accumulator_space();
    // Old Testament poetry lines begin with a line-break run that belongs to the verse in progress.
    if (old_testament_ && is_poetry(marker) && segment_ >= 0) {
      Run sep;
      sep.kind = Run::Kind::text;
      sep.text = " ";
      sep.segment = current_segment().id;
      // normalise_runs leaves this " " as it is and treats it like a space before the next run.
      sep.layout_separator = true;
      current_block().runs.push_back(std::move(sep));
    }
  }

  Block& current_block() { return chapter_->blocks.back(); }
  Segment& current_segment() { return chapter_->segments[static_cast<size_t>(segment_)]; }
  bool in_heading() const { return block_open_ && chapter_->blocks.back().role == "publisher-heading"; }

  void accumulator_space() {
    if (segment_ >= 0) {
      text_.space();
      raw_pending_newline_ = true;
    }
  }

  void close_block() {
    if (!block_open_) return;
    normalise_runs(current_block());
    block_open_ = false;
  }

  // Runs were filled with raw text; make their display text: one space between words, no space at
  // the block's ends, none doubled across run boundaries.
  static void normalise_runs(Block& block) {
    // Notes and verse labels leave space_before unchanged, and layout separators set it. So "x "
    // followed by " a" becomes "x " followed by "a".
    bool space_before = true;  // block start counts as a space
    for (Run& run : block.runs) {
      if (run.kind != Run::Kind::text || run.layout_separator) {
        if (run.kind == Run::Kind::text) space_before = true;
        continue;
      }
      std::string t = soft_collapse(run.text);
      if (space_before && !t.empty() && t.front() == ' ') t.erase(0, 1);
      if (!t.empty()) space_before = t.back() == ' ';
      run.text = std::move(t);
    }
    // Trims the trailing space of the last non-empty text run. It stops at a note, a verse label
    // or a separator, so spaces before them are kept.
    for (auto it = block.runs.rbegin(); it != block.runs.rend(); ++it) {
      if (it->kind == Run::Kind::note || it->kind == Run::Kind::verse || it->layout_separator) break;
      if (!it->text.empty() && it->text.back() == ' ') it->text.pop_back();
      if (!it->text.empty()) break;
    }
    // Drops text runs that trimming left empty, but keeps layout separators.
    std::erase_if(block.runs, [](const Run& r) { return r.kind == Run::Kind::text && r.text.empty() && !r.layout_separator; });
  }

  void need_block() {
    if (!chapter_) fail("text before the first chapter");
    // Text with no open block goes into an implied \p paragraph.
    if (!block_open_) start_block("p");
  }

  void add_text(std::string_view raw) {
    if (raw.empty()) return;
    need_block();
    const bool heading = in_heading();
    const std::string segment = heading || segment_ < 0 ? "" : current_segment().id;
    auto& runs = current_block().runs;
    // A new run starts when the marks or the segment change, when the last run is not plain text,
    // or when a \ref forces one.
    if (separate_run_ || runs.empty() || runs.back().kind != Run::Kind::text || runs.back().layout_separator ||
        runs.back().marks != marks_ || runs.back().segment != segment) {
      Run run;
      run.kind = Run::Kind::text;
      run.segment = segment;
      run.marks = marks_;
      runs.push_back(std::move(run));
    }
    // The run's text is decoded and in NFC, while its original_text keeps the raw source.
    const std::string shown = display(raw);
    runs.back().text += shown;
    runs.back().original_text += std::string(raw);
    // Only verse text outside headings reaches the segment. A newline goes into original_text
    // between lines or blocks of the same verse.
    if (!heading && segment_ >= 0) {
      text_.append(shown);
      Segment& s = current_segment();
      if (raw_pending_newline_ && !s.original_text.empty()) s.original_text.push_back('\n');
      raw_pending_newline_ = false;
      s.original_text += std::string(raw);
    }
  }

  void start_verse(const std::string& label) {
    need_block();
    if (in_heading()) fail("verse " + label + " inside a heading");
    // The previous verse's text is stored before the new segment replaces it.
    flush_segment_text();
    int verse = 0;
    try {
      size_t used = 0;
      verse = std::stoi(label, &used);
      // The whole label must be a number, so "3a" fails. The label is kept as source_label just as
      // written.
      if (used != label.size()) throw std::invalid_argument(label);
    } catch (const std::exception&) {
      fail("verse number '" + label + "'");
    }
    Segment s;
    s.id = make_anchor(book_.code, chapter_->number, verse);
    for (const auto& existing : chapter_->segments) {
      if (existing.id == s.id) fail("verse " + label + " appears twice");
    }
    s.source_id = where();
    s.source_label = label;
    s.anchors = {{s.id, "exact"}};
    chapter_->segments.push_back(std::move(s));
    segment_ = static_cast<int>(chapter_->segments.size()) - 1;
    notes_in_verse_ = 0;
    text_ = TextAccumulator{};
    raw_pending_newline_ = false;
    // The label run goes into the current block, which may belong to the paragraph before.
    current_block().runs.push_back(Run::verse_label(label, current_segment().id));
  }

  void flush_segment_text() {
    if (segment_ >= 0) current_segment().text = text_.text();
  }

  void inline_content(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      const size_t slash = text.find('\\', i);
      if (slash == std::string_view::npos) {
        add_text(text.substr(i));
        break;
      }
      add_text(text.substr(i, slash - i));
      i = slash;
      const Marker m = read_marker(text, i);
      if (m.name == "v" && !m.closing) {
        size_t end = i;
        while (end < text.size() && !is_space(text[end])) ++end;
        start_verse(std::string(text.substr(i, end - i)));
        // The label ends at whitespace, and one whitespace character after it is consumed.
        i = end < text.size() ? end + 1 : end;
      } else if (m.name == "f" && !m.closing) {
        const size_t close = text.find("\\f*", i);
        if (close == std::string_view::npos) fail("footnote without \\f*");
        // Everything between the opening marker and \f* becomes the note; i then skips the three
        // characters of "\f*".
        add_note(text.substr(i, close - i));
        i = close + 3;
      } else if (m.name == "x" && !m.closing) {
        const size_t close = text.find("\\x*", i);  // cross-reference callers are not carried
        if (close == std::string_view::npos) fail("cross reference without \\x*");
        i = close + 3;
      } else if (m.name == "ref" && !m.closing) {
        const size_t close = text.find("\\ref*", i);
        if (close == std::string_view::npos) fail("\\ref without \\ref*");
        std::string shown, target;
        split_ref(text.substr(i, close - i), shown, target);
        marks_.push_back("ref");
        // Forces a new run even when the last run has the same "ref" mark.
        separate_run_ = true;  // each reference keeps its own run, and so its own target
        add_text(shown);
        separate_run_ = false;
        // add_text makes no run for empty text, so the target is attached only if one was made.
        if (!shown.empty()) current_block().runs.back().ref_target = target;
        marks_.pop_back();
        i = close + 5;
      } else if (m.name == "wj" || m.name == "add") {
        if (m.closing) {
          // \wj and \add nest on marks_, and a closing marker must match the innermost open one.
          if (!marks_.empty() && marks_.back() == m.name) marks_.pop_back();
          else fail("\\" + m.name + "* without its opening marker");
        } else {
          marks_.push_back(m.name);
        }
      } else if (kParagraphMarkers.count(m.name) || kHeadingMarkers.count(m.name)) {
        if (!chapter_) fail("paragraph before the first chapter");
        // A paragraph marker in the middle of a line opens a block, and the rest of the line
        // continues in it.
        start_block(m.name);
      } else if (m.name.empty()) {
        fail("a lone backslash");
      } else {
        // Character styles we do not carry (\nd, \sc, \it, …) keep their text.
      }
    }
  }

  void add_note(std::string_view raw) {
    need_block();
    Note note;
    // A note before the chapter's first verse is anchored to verse 1.
    const std::string anchor_segment = segment_ >= 0 ? current_segment().id : make_anchor(book_.code, chapter_->number, 1);
    note.anchor = anchor_segment;
    note.source_id = where();
    ++notes_in_book_;
    ++notes_in_verse_;
    if (old_testament_) {
      // The counter restarts with each verse. text_offset is the UTF-16 length of the verse's
      // display text so far, the offset the interface measures.
      note.id = note.anchor + ".note." + std::to_string(notes_in_verse_);
      note.text_offset = segment_ >= 0 ? utf16_length(text_.text()) : 0;
    } else {
      // notes_in_book_ is never reset at a chapter, so the number counts across the whole book
      // even though the id names the chapter.
      note.id = book_.code + "." + std::to_string(chapter_->number) + ".note." + std::to_string(notes_in_book_);
      note.marker = "f";
    }
    parse_note(raw, note);
    Run run;
    run.kind = Run::Kind::note;
    run.note_id = note.id;
    // In a heading, or before any verse, the note run has no segment.
    run.segment = in_heading() || segment_ < 0 ? "" : current_segment().id;
    current_block().runs.push_back(std::move(run));
    chapter_->notes.push_back(std::move(note));
  }

  void parse_note(std::string_view raw, Note& note) {
    NoteNode root;
    root.type = "note";
    root.marker = "f";
    size_t i = 0;
    while (i < raw.size() && is_space(raw[i])) ++i;
    size_t caller_end = i;
    while (caller_end < raw.size() && !is_space(raw[caller_end]) && raw[caller_end] != '\\') ++caller_end;
    // The caller is the first token, for example "+" in "\f + \fr 1:1 …".
    root.caller = std::string(raw.substr(i, caller_end - i));
    i = caller_end;
    if (i < raw.size() && raw[i] == ' ') ++i;

    // stack[0] is the root, stack[1] is the open note paragraph node, and deeper entries are
    // nested character styles.
    std::vector<NoteNode*> stack = {&root};  // open nodes; [1] is the current note paragraph style
    std::string plain;
    auto add_string = [&](std::string_view piece) {
      if (piece.empty()) return;
      const std::string shown = soft_collapse(display(piece));
      plain += shown;
      auto& content = stack.back()->content;
      // Adjacent text pieces are merged into one string node.
      if (!content.empty() && content.back().is_text) content.back().text += shown;
      else content.push_back(NoteNode::str(shown));
    };
    while (i < raw.size()) {
      const size_t slash = raw.find('\\', i);
      if (slash == std::string_view::npos) {
        add_string(raw.substr(i));
        break;
      }
      add_string(raw.substr(i, slash - i));
      i = slash;
      const Marker m = read_marker(raw, i);
      if (m.name == "ref" && !m.closing) {
        const size_t close = raw.find("\\ref*", i);
        if (close == std::string_view::npos) fail("\\ref without \\ref* in a footnote");
        std::string shown, target;
        split_ref(raw.substr(i, close - i), shown, target);
        NoteNode ref;
        ref.type = "ref";
        ref.loc = target;
        const std::string text = soft_collapse(display(shown));
        ref.content.push_back(NoteNode::str(text));
        plain += text;
        stack.back()->content.push_back(std::move(ref));
        if (!target.empty()) note.original_references.push_back(target);
        i = close + 5;
      } else if (kNoteParagraphMarkers.count(m.name)) {
        // A closing note paragraph marker returns to the root, so any text after it goes directly
        // into the root.
        if (m.closing) {
          while (stack.size() > 1) stack.pop_back();
          continue;
        }
        while (stack.size() > 1) stack.pop_back();
        NoteNode node;
        node.type = "char";
        node.marker = m.name;
        root.content.push_back(std::move(node));
        stack.push_back(&root.content.back());
      } else if (m.closing) {
        // A closing marker pops only if it matches the innermost style and that style is deeper
        // than the paragraph node; otherwise it is ignored.
        if (stack.size() > 2 && stack.back()->marker == m.name) stack.pop_back();
        if (m.name == "fv") plain += ' ';  // a verse number is printed apart from the text after it
      } else {
        NoteNode node;
        node.type = "char";
        node.marker = m.name;
        stack.back()->content.push_back(std::move(node));
        stack.push_back(&stack[stack.size() - 1]->content.back());
        if (m.name == "fv") {
          size_t end = i;
          while (end < raw.size() && std::isdigit(static_cast<unsigned char>(raw[end]))) ++end;
          // The digits right after \fv are recorded, so "\fv 5\fv*" adds 5.
          if (end > i) note.mentions_verses.push_back(std::stoi(std::string(raw.substr(i, end - i))));
        }
      }
    }
    // body is the note's plain text with its whitespace collapsed and trimmed.
    note.body = collapse_whitespace(plain);
    note.original = std::move(root);
  }

  std::string source_path_;
  BookText book_;
  bool old_testament_ = false;
  Chapter* chapter_ = nullptr;
  bool block_open_ = false;
  int segment_ = -1;
  int line_ = 0;
  int notes_in_book_ = 0;
  int notes_in_verse_ = 0;
  std::vector<std::string> marks_;
  TextAccumulator text_;
  bool raw_pending_newline_ = false;
  bool separate_run_ = false;
};

}  // namespace

std::string usfm_block_role(const std::string& marker) {
  // A \d directly after \ms is given the heading role in start_block instead.
  if (marker == "d") return "scripture-title";
  if (kHeadingMarkers.count(marker)) return "publisher-heading";
  return "scripture";
}

BookText import_usfm_book(const std::string& code, std::string_view usfm, const std::string& source_path) {
  UsfmReader reader(code, source_path);
  return reader.read(usfm);
}

}  // namespace tessera::content
