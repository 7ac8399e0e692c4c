#pragma once
// The Scripture releases this build makes, with the provenance texts of their manifests (which the
// registry and the pins copy), and the explicit verse mappings of each edition. Texts say what the
// build really used; a fixture build swaps in texts that say the words are invented.

#include "chapter_model.hpp"

#include <string>
#include <vector>

namespace tessera::content {

struct ReleaseDescriptor {
  std::string edition_id;
  std::string release_id;
  bool new_testament = true;
  std::string source_folder;  // under the sources root
  // Registry texts (manifest fields of the same names).
  std::string name;
  std::string language;
  std::string group;
  std::string description;
  std::string edition_label;
  std::string authority;
  std::string rights;
  std::string attribution;
  std::vector<std::string> included;
  std::vector<std::string> excluded;
  std::string url;
  std::string rights_url;
  std::string scope;
  std::string status;
  // Old Testament manifest fields.
  std::string predecessor_nt_release;
  std::string ot_disclosure;
  // Which mapping cases the source prints and which it does not (written to the manifest).
  std::vector<std::string> mapping_notes;
  std::vector<MappingRule> mapping_rules;
  bool english = true;  // English releases ship a search list
};

// The releases built from the sources, in build order. `fixtures` selects the texts of a build from
// the invented fixture sources.
std::vector<ReleaseDescriptor> scripture_releases(bool fixtures);

// The registry's New Testament editions and English Old Testament releases, in registry order.
struct RegistryEntry {
  std::string edition_id;
  std::string release_id;
};
const std::vector<RegistryEntry>& registry_nt_editions();
const std::vector<RegistryEntry>& registry_ot_editions();

// The public address of a source file, for the manifest's artifact list ("" when unknown).
std::string upstream_url(const std::string& relative_path);

}  // namespace tessera::content
