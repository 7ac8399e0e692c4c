#pragma once
// The hook through which `tessera-content build` makes the library releases: the two commentaries
// (Barnes' Notes for the New Testament, Adam Clarke for the Old), the encyclopedias (ISBE and
// Easton's Bible Dictionary) and the reference annotations over all of them (citations,
// headings, "see" references, the encyclopedia catalogs and the background files). A release
// whose source folder is missing is skipped and reported; a malformed source throws.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content {

inline constexpr const char* kBarnesReleaseId = "barnes-2026-12-13-v1";
inline constexpr const char* kClarkeReleaseId = "clarke-2026-12-13-v1";
inline constexpr const char* kEncyclopediasReleaseId = "encyclopedias-2026-12-13-v1";
inline constexpr const char* kReferenceReleaseId = "reference-integration-2026-12-13-v1";

struct LibraryReleasesOptions {
  std::filesystem::path sources_dir;
  std::filesystem::path tree_dir;
  bool fixtures = false;
  std::vector<std::string> books;  // the --books subset; empty: all
};

struct LibraryReleasePin {
  std::string release_id;
  std::string family;  // "commentaries", "library/encyclopedias", "library/reference"
  std::string kind;    // "commentary", "encyclopedias", "reference-annotations"
  bool from_fixtures = false;
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::string descriptor_json;
};

struct LibraryReleasesReport {
  std::vector<LibraryReleasePin> pins;
  std::vector<std::string> lines;
};

LibraryReleasesReport build_library_releases(const LibraryReleasesOptions& options);

}  // namespace tessera::content
