#pragma once
// The reference annotations one text carries (a commentary chapter or an encyclopedia article):
// what each paragraph is, and where its citations and "see" references stand.

#include "citations.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tessera::content::library {

struct Block {
  std::string kind = "para";  // para, heading, run-in, outline, signature, translation
  std::optional<std::string> heading;
  int heading_end = 0;  // UTF-16 units
  int level = 0;
  bool byline_null = false;  // signature: byline is null (the full name is not known)
};

struct ParagraphCitation {
  int paragraph = 0;
  Citation citation;
};

struct SeeReference {
  int paragraph = 0;
  int start = 0;
  int end = 0;
  std::string text;
  std::string work;
  std::string id;
};

struct RelatedEntry {
  std::string work;
  std::string id;
  std::string label;
};

struct TextAnnotations {
  std::string path;  // relative to the release: "articles/isbe/aaron.json", "barnes/JHN.3.json"
  std::string source_sha256;
  std::vector<Block> blocks;
  std::vector<ParagraphCitation> citations;
  std::vector<SeeReference> see;
  std::vector<RelatedEntry> related;
  bool article = false;  // articles carry see and related; commentaries carry joins
};

// SHA-256 naming a text: the digest of its paragraphs joined by line feeds.
std::string text_digest(const std::vector<std::string>& paragraphs);

}  // namespace tessera::content::library
