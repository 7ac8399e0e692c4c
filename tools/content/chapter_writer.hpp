#pragma once
// The one writer of the edition chapter format (and of the search list built from the same
// segments). New Testament files carry anchors lists, source anchors, placements and evidence;
// Old Testament files leave them out because the reader derives them.

#include "chapter_model.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace tessera::content {

inline constexpr const char* kCoverageEvidence =
    "Source inventory and explicit mappings in the release manifest.";

// The chapter file's JSON text (compact, ending in a newline). Throws std::runtime_error when a
// run names a segment the chapter does not have.
std::string chapter_to_json(const Chapter& chapter, const std::string& release_id);

struct SearchEntry {
  std::string anchor;
  std::string book;
  std::string text;
};

// Writes search.json (one entry per segment, in the given order) to `file`, streaming; returns the
// file's SHA-256.
std::string write_search_list(const std::filesystem::path& file, const std::vector<SearchEntry>& entries);

}  // namespace tessera::content
