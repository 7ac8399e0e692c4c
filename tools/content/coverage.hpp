#pragma once
// Derives every chapter's coverage from what the source holds: a canonical verse is where some
// segment's anchors name it. Explicit mapping rules (relocations, joins, renumberings) are applied
// to the segments first, so the same rules feed the chapter files and the manifest.

#include "chapter_model.hpp"

#include <string>
#include <vector>

namespace tessera::content {

// Applies `rules` whose segment lies in a chapter of `book` the source holds, then fills
// `coverage` of every chapter. Throws std::runtime_error naming the segment or anchor when a rule
// does not fit the source or a segment names a verse outside the canon.
// Returns the rules that were applied.
std::vector<MappingRule> resolve_coverage(BookText& book, const std::vector<MappingRule>& rules);

// "BOOK.C.V"
std::string make_anchor(const std::string& book, int chapter, int verse);

}  // namespace tessera::content
