#pragma once
// The hook through which `tessera-content build` makes the Greek releases: the New Testament
// analysis (which reads the N1904 edition back from the tree, so it must run after that edition
// is written), Dodson and Abbott-Smith. Each release whose source folder is missing is skipped and
// reported; a malformed source throws std::runtime_error.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content {

struct GreekReleasesOptions {
  std::filesystem::path sources_dir;  // holds nestle1904-tf/, strongs-greek/, dodson/, abbott-smith/
  std::filesystem::path tree_dir;     // the content tree being built
  bool fixtures = false;              // the sources are our invented fixtures
};

// What the pins file records about one release.
struct GreekReleasePin {
  std::string release_id;
  std::string family;  // "analysis" or "lexical"
  std::string kind;    // "greek-analysis" or "greek-lexicon"
  std::string path;    // "/analysis/<id>/"
  bool from_fixtures = false;
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::vector<std::pair<std::string, std::string>> digests;  // file name -> hex SHA-256
  // Serialised JSON object for the analysis ({releaseId, textReleaseId, editionId, coverage}); "" otherwise.
  std::string descriptor_json;
};

struct GreekReleasesReport {
  std::vector<GreekReleasePin> pins;
  std::vector<std::string> lines;  // one line per release for the build's summary
};

GreekReleasesReport build_greek_releases(const GreekReleasesOptions& options);

}  // namespace tessera::content
