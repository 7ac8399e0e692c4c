#pragma once
// Where the public source data lives: TESSERA_SOURCES, else ./sources, else ../shared/sources,
// each relative to the project root.

#include <filesystem>
#include <optional>

namespace tessera::content {

std::optional<std::filesystem::path> find_sources_dir(const std::filesystem::path& project_root);

}  // namespace tessera::content
