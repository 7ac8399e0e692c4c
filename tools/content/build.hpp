#pragma once
// `tessera-content build`: the Scripture editions (and, through their hook, the Greek releases)
// from the source folders into a content tree, plus the pins file the interface compiles in.

#include "pins.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tessera::content {

struct BuildOptions {
  std::filesystem::path sources;  // the sources root
  std::filesystem::path tree;     // the content tree root to write
  std::filesystem::path pins;     // the pins file to write
  std::optional<std::vector<std::string>> books;  // a subset of book codes; all when empty
  bool greek = true;              // also build the Greek analysis and lexicon releases
  bool hebrew = true;             // also build the Hebrew and Latin releases
  bool library = true;            // also build the commentaries, encyclopedias and reference annotations
  // The reader's list of categorised notes ({releaseId, noteId, anchor, …}); empty: none.
  std::filesystem::path note_categories;
};

// A sources folder holding this file is our invented fixture set, not real text.
inline constexpr const char* kFixtureMarker = "FIXTURE-SOURCES.md";

// Builds everything; progress lines go to `log`. Throws std::runtime_error on any failure, with a
// message that names the file at fault.
Pins run_build(const BuildOptions& options, std::ostream& log);

// The bodies of the listed notes that the built releases hold, for the pins: a list entry counts
// only when the release has a note with its id and anchor. Throws on an unreadable list.
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> note_category_bodies(
    const std::filesystem::path& list, const std::filesystem::path& tree, const std::vector<PinnedRelease>& releases);

// The command line: tessera-content build --sources DIR --out TREE --pins FILE [--books A,B] [--no-greek] [--no-hebrew]
//                   [--note-categories FILE]
int build_main(int argc, char** argv);

}  // namespace tessera::content
