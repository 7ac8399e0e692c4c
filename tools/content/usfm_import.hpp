#pragma once
// Reads one book of USFM (the BSB's files) into chapters: paragraph and poetry blocks with their
// markers and roles, text/verse/note runs with character marks, one segment per \v, footnotes
// with their styled tree. Old Testament books get line-break runs between poetry lines.

#include "chapter_model.hpp"

#include <string>
#include <string_view>

namespace tessera::content {

// `source_path` is the file's path under the sources root (for sourceId values); `code` the book.
// Throws std::runtime_error naming the file and line on markup it cannot place.
BookText import_usfm_book(const std::string& code, std::string_view usfm, const std::string& source_path);

// The role of a USFM paragraph marker's block: headings and parallel-reference lines are the
// publisher's, Psalm titles (\d) are Scripture titles, the rest is Scripture.
std::string usfm_block_role(const std::string& marker);

}  // namespace tessera::content
