#pragma once
// The cross-Testament connection indexes: every `\ref` in a BSB footnote, and every `\ref` in a
// BSB heading reference line (`\r`), whose target lies in the other Testament. Records carry the
// note or heading they came from (its id in our chapter files, its printed text, the reference
// object and where it sits) so that the interface can show the publisher's own words beside the
// link. Nothing here classifies a link: a reference is only ever a publisher reference.

#include "chapter_model.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content {

inline constexpr const char* kBsbConnectionsReleaseId = "bsb-testament-connections-2026-10-07-v1";
inline constexpr const char* kHeadingConnectionsReleaseId = "publisher-heading-connections-2026-10-07-v2";

struct VerseRange {
  std::string start;  // BOOK.C.V
  std::string end;
};

struct ConnectionRecord {
  std::string id;    // 24 lowercase hex digits, a hash of where the reference stands
  std::string kind;  // publisher-cross-reference | publisher-heading-reference
  std::string source_edition;
  std::string source_release;
  VerseRange source;
  VerseRange target;
  std::string note_id;         // the footnote's id, or "heading:" + the heading's source id
  std::string note_source_id;  // file:line in the publisher's source
  std::string publisher_note;  // the whole printed note or heading line
  std::string loc;             // the reference as the source writes it
  std::vector<std::string> printed;  // the reference's printed text
  std::string path;            // where the reference object sits in the note or chapter file
};

// A `\ref` target that names no canonical verse ("1:9" of 1 Enoch, a verse past a chapter's end).
struct UnresolvedReference {
  std::string source_release;
  std::string where;  // note id or heading source id
  std::string loc;
};

// A heading line that cites the other Testament but has no verse after it in its chapter.
struct ExcludedHeading {
  std::string source_release;
  std::string source_id;
  std::string reference;
  std::string reason;
};

struct ChapterSource {
  std::string release_id;      // the edition release that carries these chapters
  std::string source_edition;  // BSB or MSB
  const std::vector<BookText>* books = nullptr;
};

struct ConnectionIndex {
  std::vector<ConnectionRecord> records;
  std::vector<UnresolvedReference> unresolved;
  std::vector<ExcludedHeading> excluded;
};

// A `\ref` target ("2CO 4:6", "HEB 11:1-3", "1CH 15:29-16:3", "JUD 3-16", "PSA 23") as a verse
// range of the canon; false when it names no book of the canon or no verse that exists.
bool parse_reference_target(const std::string& target, VerseRange& out);

// Footnote records of each source, in canonical order of the note's verse (then note order).
ConnectionIndex footnote_connections(const std::vector<ChapterSource>& sources);
// Heading records: one run per source in the order given, canonical order within each.
ConnectionIndex heading_connections(const std::vector<ChapterSource>& sources);

struct ConnectionReleasePin {
  std::string release_id;
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::string descriptor_json;
};

struct ConnectionReleasesReport {
  std::vector<ConnectionReleasePin> pins;
  std::vector<std::string> lines;
};

struct ConnectionReleasesOptions {
  std::filesystem::path sources_dir;  // holds bsb-usfm/
  std::filesystem::path tree_dir;
  std::vector<std::string> books;                  // canonical order; empty = every book
  std::vector<std::string> installed_releases;     // edition releases in the tree
  bool fixtures = false;
};

// Writes both releases (index.json and manifest.json) under tree/connections/.
ConnectionReleasesReport build_connection_releases(const ConnectionReleasesOptions& options);

}  // namespace tessera::content
