#pragma once
// The encyclopedia release: ISBE (1915) from its SWORD-derived article files and Easton's Bible
// Dictionary (1897) from its word list, as article files, with each article's annotations
// (headings, citations, "see" references) and catalog entry for the reference release.

#include "annotations.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content::library {

struct Redirect {
  std::string label;
  std::vector<std::string> targets;
  std::string status;  // resolved, unresolved, ambiguous
};

struct Article {
  std::string id;
  std::string title;  // unique within the work
  std::string label;
  std::string kind = "article";  // or front-matter
  std::vector<std::string> paragraphs;
  std::optional<Redirect> redirect;
  TextAnnotations annotations;  // path and digest filled when written
};

struct EncyclopediaWork {
  std::string id;       // "isbe"
  std::string title;    // "International Standard Bible Encyclopaedia"
  std::string short_title;  // "ISBE"
  std::string year;     // "1915"
  std::string editors;  // "James Orr, general editor"
  std::string source;   // edition statement
  std::vector<Article> articles;  // catalog order; the front matter last
  std::vector<std::pair<std::string, std::string>> artifacts;  // source path, SHA-256
  std::vector<std::string> empty;      // source articles without text, left out
  std::vector<std::string> collisions;  // headings whose article the source lost to another's slug
  std::int64_t cross_reference_marks = 0;  // Easton's "[N]" marks dropped
};

// Readers; a malformed source throws std::runtime_error naming the file.
EncyclopediaWork read_isbe(const std::filesystem::path& folder);
EncyclopediaWork read_easton(const std::filesystem::path& folder);

// The pieces exposed for the tests.
std::vector<Block> isbe_blocks(const std::vector<std::string>& paragraphs);
std::string entry_slug(std::string_view heading);
// Resolves the redirects and "see" references of every article against the work's headings.
void link_see_references(EncyclopediaWork& work);

}  // namespace tessera::content::library
