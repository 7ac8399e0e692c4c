#pragma once
// The hook through which `tessera-content build` makes the Hebrew and Latin releases: the
// original-language corpus (WLC with its analysis, CVUL), the Hebrew dictionaries and the
// contextual glosses matched against the analysis just built. A release whose source folder is
// missing is skipped and reported; a malformed source throws std::runtime_error.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content {

struct HebrewReleasesOptions {
  std::filesystem::path sources_dir;
  std::filesystem::path tree_dir;
  std::set<std::string> books;  // a subset of book codes; empty: all
  bool fixtures = false;
};

struct HebrewReleasePin {
  std::string release_id;
  std::string family;  // "corpus", "lexical" or "analysis"
  std::string kind;    // "original-languages", "hebrew-lexicon" or "hebrew-glosses"
  bool from_fixtures = false;
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::vector<std::pair<std::string, std::string>> digests;  // file -> SHA-256
};

struct HebrewReleasesReport {
  std::vector<HebrewReleasePin> pins;
  std::vector<std::string> lines;
};

HebrewReleasesReport build_hebrew_releases(const HebrewReleasesOptions& options);

}  // namespace tessera::content
