#pragma once
// The library search release of `tessera-content build`: the prose of the works this build ships
// — the textual comparisons, the two commentaries and the two encyclopedias — read back from the
// releases just written into the tree and indexed under `/library/search/<release id>/`.
//
// Collections, in this order, each present only when its release was built in this run:
//   comparisons  "Textual comparisons"               /editorial/variants.json, one document per unit
//   barnes       "Barnes' Notes"                     one document per commentary chapter
//   clarke       "Clarke's Commentary"               one document per commentary chapter
//   isbe         "ISBE (1915)"                       one document per article, the front matter apart
//   easton       "Easton's Bible Dictionary (1897)"  one document per article
// The publisher's word studies are not part of any build, so their collections are absent.
// Text shards: `comparisons`, `<commentary>-<BOOK>`, `isbe-v-<initial>` (articles by the first
// letter of their id), `isbe-f` (the front matter), `easton-<initial>`.
//
// `inputs` of the manifest digests every tree file a document was read from (chapter files,
// article files, the units file); `implementation` digests the builder's own sources.

#include "library/search_index.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessera::content {

inline constexpr const char* kLibrarySearchReleaseId = "library-search-2026-11-08-v11";

struct LibrarySearchOptions {
  std::filesystem::path tree;
  std::filesystem::path out;  // the tree the release is written into; empty: `tree`
  bool fixtures = false;
  // Releases built in this run: a release left in the tree by an earlier run is not indexed.
  std::vector<std::string> commentary_releases;  // commentary release ids, in build order
  std::string encyclopedias_release;             // empty: none
  std::string textual_units_release;             // empty: none
};

struct LibrarySearchCollection {
  SearchCollection collection;
  std::string label;
};

// The collections of the releases named in `options`, read from the tree, with the content path
// and SHA-256 of every file read into `inputs`. A malformed file throws std::runtime_error naming it.
std::vector<LibrarySearchCollection> read_library_search_collections(const LibrarySearchOptions& options,
                                                                     std::map<std::string, std::string>& inputs);

struct LibrarySearchReport {
  bool built = false;
  std::string line;  // for the build log
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::string descriptor_json;  // the pins descriptor: release, base path, manifest digest, collections
};

// Writes the release (replacing any earlier one); with no collection at all, removes it.
LibrarySearchReport build_library_search(const LibrarySearchOptions& options);

// `text` percent-encoded as the interface's encodeURIComponent does it, for in-app addresses.
std::string uri_component(std::string_view text);

}  // namespace tessera::content
