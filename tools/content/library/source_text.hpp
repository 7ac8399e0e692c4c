#pragma once
// The works' HTML reduced to paragraphs of plain text with their Scripture citations: `<p>`
// blocks, `<a class="ref" data-ref="Book C:V">shown</a>` links, other markup dropped.

#include "citations.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tessera::content::library {

// A piece of a paragraph: plain text, or the shown text of a reference link.
struct Run {
  std::string text;
  std::string data_ref;  // non-empty for a reference link
};

struct HtmlBlock {
  std::string cls;  // the <p>'s class attribute ("comm-heading"), empty when none
  std::vector<Run> runs;
};

// The <p> blocks of the markup in order; text outside any <p> is a block of its own.
std::vector<HtmlBlock> html_blocks(std::string_view html);

struct SourceParagraph {
  std::string text;
  std::vector<Citation> citations;
};

// The paragraph's text (white space collapsed) and its citations: the links' references and
// those written in the text. `book` carries the book named last (see find_citations). With
// `repairs`, a space left before punctuation where the source's markup was removed ("loved .")
// is taken out, and each one counted.
SourceParagraph annotate_runs(const std::vector<Run>& runs, std::string& book, int* repairs = nullptr);

// The same for plain text.
SourceParagraph annotate_text(std::string_view text, std::string& book, int* repairs = nullptr);

// Cuts a paragraph at the byte offsets given (ascending), trimming the white space around each
// cut; empty pieces are dropped. Citations move with their piece; one that a cut crosses is lost.
std::vector<SourceParagraph> split_paragraph(const SourceParagraph& paragraph, const std::vector<size_t>& cuts);

}  // namespace tessera::content::library
