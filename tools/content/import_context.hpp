#pragma once
// What every importer is given: where the sources are, which books to build, and whether a book
// whose source file is missing may be skipped (fixture sources hold only a few books).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessera::content {

class ReleaseWriter;

struct ImportContext {
  std::filesystem::path sources;   // the sources root
  std::vector<std::string> books;  // book codes of the release's Testament, canonical order
  bool allow_missing = false;      // skip books (and optional files) the sources lack
};

// The bytes of the file `relative` under the sources root, recorded among the release's artifacts;
// nothing when it is missing and `ctx.allow_missing`, and std::runtime_error naming it when it is
// missing otherwise.
std::optional<std::string> read_source_artifact(const ImportContext& ctx, ReleaseWriter& writer,
                                                 const std::string& relative);

}  // namespace tessera::content
