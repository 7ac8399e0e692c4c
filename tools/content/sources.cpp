/*
 * Finds the source data folder: a non-empty TESSERA_SOURCES wins outright; otherwise the first
 * existing candidate under the project root is returned, canonicalised.
 */
#include "sources.hpp"

#include <cstdlib>

namespace tessera::content {

std::optional<std::filesystem::path> find_sources_dir(const std::filesystem::path& project_root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* env = std::getenv("TESSERA_SOURCES"); env && *env) {
    fs::path dir(env);
    if (fs::is_directory(dir, ec)) return dir;
    return std::nullopt;  // a named but missing folder is not silently replaced
  }
  for (const fs::path& candidate : {project_root / "sources", project_root / ".." / "shared" / "sources"}) {
    if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
  }
  return std::nullopt;
}

}  // namespace tessera::content
