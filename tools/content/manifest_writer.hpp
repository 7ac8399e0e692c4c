#pragma once
// Writes a Scripture release's manifest.json: its provenance texts, the input files with their
// digests, the verse mappings it applied, the verses it lacks and what it holds.

#include "chapter_model.hpp"
#include "editions.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tessera::content {

struct Artifact {
  std::string path;  // under the sources root
  std::string sha256;
  std::uint64_t bytes = 0;
};

struct ReleaseInventory {
  std::int64_t books = 0;
  std::int64_t chapters = 0;
  std::int64_t segments = 0;
  std::int64_t notes = 0;
  std::int64_t alternatives = 0;
  std::int64_t gaps = 0;
  std::map<std::string, std::int64_t> structure_roles;  // Old Testament: heading and title blocks
};

struct ManifestInput {
  const ReleaseDescriptor* descriptor = nullptr;
  bool fixtures = false;
  std::vector<Artifact> artifacts;
  std::vector<MappingRule> applied_rules;
  std::vector<std::string> gaps;
  ReleaseInventory inventory;
};

// The manifest's JSON text (two-space indentation, ending in a newline).
std::string manifest_to_json(const ManifestInput& input);

}  // namespace tessera::content
