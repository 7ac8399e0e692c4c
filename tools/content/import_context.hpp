#pragma once
// What every importer is given: where the sources are, which books to build, and whether a book
// whose source file is missing may be skipped (fixture sources hold only a few books).

#include <filesystem>
#include <string>
#include <vector>

namespace tessera::content {

class ReleaseWriter;

struct ImportContext {
  std::filesystem::path sources;   // the sources root
  std::vector<std::string> books;  // book codes of the release's Testament, canonical order
  bool allow_missing = false;      // skip books (and optional files) the sources lack
};

// The file `relative` under the sources root, or an empty path when it is missing and
// `ctx.allow_missing`; throws std::runtime_error naming it when it is missing otherwise.
std::filesystem::path source_file(const ImportContext& ctx, const std::string& relative);

}  // namespace tessera::content
