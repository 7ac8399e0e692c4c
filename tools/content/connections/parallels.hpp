#pragma once
// Gospel parallels from the BSB's Gospel headings: a heading followed by a reference line (`\r`)
// that cites other Gospel passages becomes a publisher section, running from the first verse after
// the heading through the verse before the next heading. Citations outside the four Gospels stay
// in the printed line but are not kept as ranges. Sections whose sorted passage lists are equal
// form one group; each group is checked against the Eusebian canon tables, which add nothing.

#include "chapter_model.hpp"
#include "connections/connections_index.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content {

inline constexpr const char* kParallelsRelease = "bsb-gospel-parallels-2026-10-14-v1";

struct ParallelReference {
  std::string text;  // as printed
  std::string path;  // runs/<n> within the heading's reference line
  VerseRange range;
};

struct ParallelSection {
  std::string id;  // 24 lowercase hex digits
  std::string title;
  std::string source_id;  // the heading's file and line in the source
  VerseRange source;
  std::vector<VerseRange> targets;
  std::string publisher_reference;  // the reference line as printed
  std::vector<ParallelReference> references;
};

// A heading with a reference line that cites no Gospel passage, or has no verse after it.
struct LeftHeading {
  std::string source_id;
  std::string title;
  std::string publisher_reference;
  std::string reason;
};

struct ParallelSections {
  std::vector<ParallelSection> sections;  // canonical order of their source ranges
  std::vector<LeftHeading> left;
};

// The sections of the given Gospel books (MAT, MRK, LUK, JHN in canonical order; others ignored).
ParallelSections gospel_sections(const std::vector<BookText>& books);

// A section's passages: its source range and its targets, sorted by start in canonical order.
std::vector<VerseRange> section_passages(const ParallelSection& section);

// Groups of sections with equal passage lists, in the order of their first section.
std::vector<std::vector<std::size_t>> parallel_groups(const std::vector<ParallelSection>& sections);

// One Eusebian section: its Gospel, number, canon and verses.
struct EusebianSection {
  std::string book;
  int number = 0;
  int canon = 0;
  VerseRange range;
};

struct EusebianTables {
  std::vector<EusebianSection> sections;
  // canon rows: section number per Gospel (0 where absent), in MAT, MRK, LUK, JHN order
  std::vector<std::array<int, 4>> rows;
  std::vector<int> row_canons;
};

// Reads data/<BOOK>-sections-aligned.txt and json/canons.json; throws naming the file at fault.
EusebianTables read_eusebian_tables(const std::filesystem::path& folder);

// Whether the canons link two passages of different Gospels: some canon row names a section
// overlapping each. Returns the canon numbers of the linking rows (empty: not linked).
std::vector<int> canons_linking(const EusebianTables& tables, const VerseRange& a, const VerseRange& b);

struct ParallelsOptions {
  std::filesystem::path sources;  // holds bsb-usfm/ and, for the check, eusebian-canons/
  std::filesystem::path tree;
  std::string bsb_release;  // the BSB New Testament release the sections cite
  bool fixtures = false;
};

struct ParallelsReport {
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::string descriptor_json;
  bool built = false;
};

// Writes gospel-parallels/<release>/index.json and canon-check.json.
ParallelsReport build_gospel_parallels(const ParallelsOptions& options);

}  // namespace tessera::content
