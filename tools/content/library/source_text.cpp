/*
 * Turns commentary HTML into paragraphs that carry their citations. html_blocks scans only p, a
 * with data-ref, and br tags, and groups the text into blocks of runs. annotate_runs joins runs
 * into whitespace-collapsed text through ParagraphText, turns link byte spans into UTF-16
 * citations and merges them with the citations found in the plain text. split_paragraph cuts a
 * paragraph at byte offsets and rebases the citations onto each piece.
 */
#include "source_text.hpp"

#include "text_util.hpp"

#include <algorithm>
#include <cstring>

namespace tessera::content::library {

namespace {

// Returns the text up to the next quote after the first `name="`; for example, `p class="x"` with
// "class" gives "x". A missing or unterminated attribute gives an empty string.
std::string attribute(std::string_view tag, std::string_view name) {
  const std::string key = std::string(name) + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const size_t from = at + key.size();
  const size_t to = tag.find('"', from);
  return to == std::string_view::npos ? std::string() : std::string(tag.substr(from, to - from));
}

// Named entities are replaced first and numeric references afterwards; any other named entity
// passes through unchanged.
std::string decode_entities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  static const std::pair<const char*, const char*> named[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&nbsp;", " "}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, value] : named) {
        if (text.substr(i, std::strlen(entity)) == entity) {
          out += value;
          i += std::strlen(entity);
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return decode_numeric_references(out);
}

bool punctuation(char c) { return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')'; }

// Collects a paragraph's text with white space collapsed, link spans and the repairs.
class ParagraphText {
 public:
  explicit ParagraphText(int* repairs) : repairs_(repairs) {}

  // A whitespace run becomes one pending space, written only before the next character and never
  // at the start. When repairs is given, a space before punctuation (unless it follows
  // punctuation) or after "(" is dropped and counted; for example, "word ," becomes "word," with
  // one repair.
  void plain(std::string_view piece) {
    for (char c : piece) {
      if (is_space(c)) {
        pending_space_ = !text_.empty();
        continue;
      }
      if (repairs_ && pending_space_ && punctuation(c) && !text_.empty() && !punctuation(text_.back())) {
        pending_space_ = false;
        ++*repairs_;
      } else if (repairs_ && pending_space_ && !text_.empty() && text_.back() == '(') {
        pending_space_ = false;
        ++*repairs_;
      }
      flush_space();
      text_ += c;
    }
  }

  // Returns the byte span of the link's text.
  std::pair<size_t, size_t> link(std::string_view shown) {
    const std::string collapsed = collapse_whitespace(shown);
    if (!collapsed.empty() && (is_space(shown.front()))) pending_space_ = !text_.empty();
    flush_space();
    const size_t from = text_.size();
    text_ += collapsed;
    if (!shown.empty() && is_space(shown.back())) pending_space_ = true;
    return {from, text_.size()};
  }

  std::string& text() { return text_; }

 private:
  void flush_space() {
    if (pending_space_) text_ += ' ';
    pending_space_ = false;
  }
  std::string text_;
  bool pending_space_ = false;
  int* repairs_;
};

}  // namespace

// Text outside any paragraph joins the current block and is closed with it. An `a` tag without
// data-ref is skipped, so its text stays plain. A block is kept only if some run has non-space
// text.
std::vector<HtmlBlock> html_blocks(std::string_view html) {
  std::vector<HtmlBlock> blocks;
  HtmlBlock current;
  bool in_link = false;
  std::string link_ref;
  std::string link_text;
  auto close_block = [&] {
    bool content = false;
    for (const Run& run : current.runs) {
      if (run.text.find_first_not_of(" \t\r\n") != std::string::npos) content = true;
    }
    if (content) blocks.push_back(std::move(current));
    current = HtmlBlock{};
  };
  auto add_text = [&](std::string_view piece) {
    std::string text = decode_entities(piece);
    // Any NUL in the text or a decoded reference is removed.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    if (in_link) {
      link_text += text;
    } else if (!current.runs.empty() && current.runs.back().data_ref.empty()) {
      current.runs.back().text += text;
    } else {
      current.runs.push_back({text, {}});
    }
  };
  size_t i = 0;
  while (i < html.size()) {
    const size_t lt = html.find('<', i);
    add_text(html.substr(i, (lt == std::string_view::npos ? html.size() : lt) - i));
    if (lt == std::string_view::npos) break;
    const size_t gt = html.find('>', lt);
    // An unclosed `<` ends the scan, and everything after it is dropped.
    if (gt == std::string_view::npos) break;
    const std::string_view tag = html.substr(lt + 1, gt - lt - 1);
    i = gt + 1;
    if (tag == "p" || tag.rfind("p ", 0) == 0) {
      close_block();
      current.cls = attribute(tag, "class");
    } else if (tag == "/p") {
      close_block();
    } else if (tag.rfind("a ", 0) == 0) {
      const std::string ref = attribute(tag, "data-ref");
      if (!ref.empty()) in_link = true, link_ref = ref, link_text.clear();
    } else if (tag == "/a" && in_link) {
      in_link = false;
      current.runs.push_back({link_text, link_ref});
    } else if (tag == "br" || tag == "br/" || tag == "br /") {
      add_text(" ");
    }
  }
  close_block();
  return blocks;
}

// `book` is passed by reference to find_citations for the written and the shown text.
SourceParagraph annotate_runs(const std::vector<Run>& runs, std::string& book, int* repairs) {
  ParagraphText text(repairs);
  struct Link {
    size_t from, to;
    std::string ref;
  };
  std::vector<Link> links;
  for (const Run& run : runs) {
    if (run.data_ref.empty()) {
      text.plain(run.text);
    } else {
      auto [from, to] = text.link(run.text);
      if (to > from) links.push_back({from, to, run.data_ref});
    }
  }
  SourceParagraph out;
  out.text = std::move(text.text());
  while (!out.text.empty() && out.text.back() == ' ') out.text.pop_back();

  const std::vector<Citation> written = find_citations(out.text, book);
  std::vector<Citation> linked;
  for (const Link& link : links) {
    Citation cite;
    // Link spans are bytes, while citations count UTF-16 units.
    cite.start = utf16_length(std::string_view(out.text).substr(0, link.from));
    cite.text = out.text.substr(link.from, link.to - link.from);
    cite.end = cite.start + utf16_length(cite.text);
    cite.source_ref = link.ref;
    cite.ref = parse_reference(link.ref);
    if (cite.ref) {
      // The link names the first verse; the shown text may give the range ("Ex 6:16-20").
      std::string shown_book = cite.ref->start.book;
      // Only the first citation found in the link text is compared; when it starts at the linked
      // verse, its end becomes the range end.
      for (const Citation& shown : find_citations(cite.text, shown_book)) {
        if (shown.ref && shown.ref->start == cite.ref->start) cite.ref->end = shown.ref->end;
        break;
      }
    }
    linked.push_back(std::move(cite));
  }
  // Written references inside a link are the link's own.
  for (const Citation& cite : written) {
    // Ranges are half-open, so a citation ending exactly where a link starts is kept.
    const bool inside = std::any_of(linked.begin(), linked.end(), [&](const Citation& link) {
      return cite.start < link.end && link.start < cite.end;
    });
    if (!inside) out.citations.push_back(cite);
  }
  out.citations.insert(out.citations.end(), linked.begin(), linked.end());
  std::sort(out.citations.begin(), out.citations.end(),
            [](const Citation& a, const Citation& b) { return a.start < b.start; });
  return out;
}

SourceParagraph annotate_text(std::string_view text, std::string& book, int* repairs) {
  return annotate_runs({Run{std::string(text), {}}}, book, repairs);
}

// Each piece is trimmed of white space, and empty pieces are skipped. A citation is kept only when
// it lies wholly inside a piece, shifted to the piece's UTF-16 start. For example, "Ab. Cd" cut at
// 3 gives "Ab." and "Cd", and a citation at 4..6 becomes 0..2.
std::vector<SourceParagraph> split_paragraph(const SourceParagraph& paragraph, const std::vector<size_t>& cuts) {
  std::vector<SourceParagraph> pieces;
  size_t from = 0;
  std::vector<size_t> ends = cuts;
  ends.push_back(paragraph.text.size());
  for (size_t end : ends) {
    size_t a = from, b = std::min(end, paragraph.text.size());
    while (a < b && is_space(paragraph.text[a])) ++a;
    while (b > a && is_space(paragraph.text[b - 1])) --b;
    // A cut below the previous one never moves `from` backwards, so that piece comes out empty and
    // is skipped.
    from = std::max(from, end);
    if (a >= b) continue;
    SourceParagraph piece;
    piece.text = paragraph.text.substr(a, b - a);
    const int ua = utf16_length(std::string_view(paragraph.text).substr(0, a));
    const int ub = ua + utf16_length(piece.text);
    for (const Citation& cite : paragraph.citations) {
      if (cite.start >= ua && cite.end <= ub) {
        Citation moved = cite;
        moved.start -= ua;
        moved.end -= ua;
        piece.citations.push_back(std::move(moved));
      }
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace tessera::content::library
