#pragma once
// Reader for Text-Fabric feature files (`*.tf`): a header of `@key=value` lines, a blank line, then
// one value per line for consecutive nodes starting at node 1. A line may begin with a node number
// or range and a tab (`N<tab>value`, `N-M<tab>value`) to jump; an empty line means "no value".

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

class TextFabricFeature {
 public:
  // Throws std::runtime_error naming the file and line on malformed input.
  static TextFabricFeature parse(std::string_view text, const std::string& name);
  static TextFabricFeature read(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  const std::map<std::string, std::string>& header() const { return header_; }
  // The node's value, or nullptr when the node has none.
  const std::string* find(int node) const;
  // The node's value, or an empty string when it has none.
  std::string_view value(int node) const;
  // Highest node with a value (0 when the feature is empty).
  int max_node() const { return static_cast<int>(values_.size()) - 1; }

 private:
  std::string name_;
  std::map<std::string, std::string> header_;
  std::vector<std::string> values_;  // index = node; [0] unused
  std::vector<bool> present_;
};

// The node ranges of each object type, from `otype.tf` (for example "w" → 1..137779).
struct NodeRange {
  int first = 0;
  int last = -1;
};
std::map<std::string, NodeRange> text_fabric_object_types(const TextFabricFeature& otype);

}  // namespace tessera::content
