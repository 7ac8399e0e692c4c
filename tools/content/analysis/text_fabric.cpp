/*
 * Parses Text-Fabric feature files into a vector indexed by node number, with a parallel presence
 * flag so an empty value and a missing one stay distinct. parse reads header lines up to the first
 * blank line, then walks value lines while tracking the next implicit node. find and value read
 * those vectors, and text_fabric_object_types turns otype values into one contiguous range per
 * type.
 */
#include "text_fabric.hpp"

#include "file_util.hpp"
#include "text_util.hpp"

#include <stdexcept>

namespace tessera::content {

namespace {

std::string unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size()) {
      const char next = raw[i + 1];
      if (next == 't') { out += '\t'; ++i; continue; }
      if (next == 'n') { out += '\n'; ++i; continue; }
      if (next == '\\') { out += '\\'; ++i; continue; }
    }
    out += raw[i];
  }
  return out;
}

}  // namespace

TextFabricFeature TextFabricFeature::parse(std::string_view text, const std::string& name) {
  TextFabricFeature feature;
  feature.name_ = name;
  // Slot 0 is a placeholder so node n lives at index n.
  feature.values_.emplace_back();
  feature.present_.push_back(false);

  size_t pos = 0;
  int line_number = 0;
  auto next_line = [&](std::string_view& line) {
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    // Drops a trailing CR so CRLF files parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    ++line_number;
    return true;
  };
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(name + ":" + std::to_string(line_number) + ": " + why);
  };

  std::string_view line;
  bool header_done = false;
  while (next_line(line)) {
    if (line.empty()) {
      header_done = true;
      break;
    }
    if (line.front() != '@') fail("header line without @");
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      // A key without = is stored with an empty value.
      feature.header_[std::string(line.substr(1))] = "";
    } else {
      feature.header_[std::string(line.substr(1, eq - 1))] = std::string(line.substr(eq + 1));
    }
  }
  // A file that ends inside the header, including an empty file, is rejected.
  if (!header_done) fail("no blank line after the header");

  int node = 1;
  while (next_line(line)) {
    int first = node;
    int last = node;
    // Without a tab, the whole line is the value of the next implicit node.
    std::string_view value = line;
    const auto tab = line.find('\t');
    if (tab != std::string_view::npos) {
      const std::string_view nodes = line.substr(0, tab);
      value = line.substr(tab + 1);
      const auto dash = nodes.find('-');
      if (dash == std::string_view::npos) {
        if (!parse_positive(nodes, first)) fail("bad node number");
        last = first;
      } else if (!parse_positive(nodes.substr(0, dash), first) || !parse_positive(nodes.substr(dash + 1), last) || last < first) {
        fail("bad node range");
      }
      // Jumps may skip forward but never revisit a node: after a line for node 5, either "5\tx" or
      // "3\tx" fails.
      if (first < node) fail("node numbers go backwards");
    }
    // Both vectors grow together, so present_ can be indexed by any node that values_ covers.
    if (static_cast<size_t>(last) + 1 > feature.values_.size()) {
      feature.values_.resize(static_cast<size_t>(last) + 1);
      feature.present_.resize(static_cast<size_t>(last) + 1, false);
    }
    // An empty value leaves the nodes absent, but node still advances past them.
    if (!value.empty()) {
      const std::string unescaped = unescape(value);
      for (int n = first; n <= last; ++n) {
        feature.values_[static_cast<size_t>(n)] = unescaped;
        feature.present_[static_cast<size_t>(n)] = true;
      }
    }
    node = last + 1;
  }
  // Trailing nodes without values do not extend the feature.
  while (feature.values_.size() > 1 && !feature.present_.back()) {
    feature.values_.pop_back();
    feature.present_.pop_back();
  }
  return feature;
}

TextFabricFeature TextFabricFeature::read(const std::filesystem::path& file) {
  return parse(read_source_file(file), file.filename().string());
}

const std::string* TextFabricFeature::find(int node) const {
  // max_node is checked first, so present_ is only indexed within range.
  if (node < 1 || node > max_node() || !present_[static_cast<size_t>(node)]) return nullptr;
  return &values_[static_cast<size_t>(node)];
}

std::string_view TextFabricFeature::value(int node) const {
  const std::string* found = find(node);
  return found ? std::string_view(*found) : std::string_view();
}

std::map<std::string, NodeRange> text_fabric_object_types(const TextFabricFeature& otype) {
  std::map<std::string, NodeRange> ranges;
  for (int node = 1; node <= otype.max_node(); ++node) {
    const std::string* type = otype.find(node);
    if (!type) continue;
    // Each type must fill one unbroken run of nodes: w on 1..3, x on 4, then w on 5 throws,
    // because w's last is 3 rather than 4; a node with no value also breaks a run.
    auto [it, inserted] = ranges.try_emplace(*type, NodeRange{node, node});
    if (!inserted) {
      if (it->second.last != node - 1) {
        throw std::runtime_error(otype.name() + ": object type " + *type + " is not one node range");
      }
      it->second.last = node;
    }
  }
  return ranges;
}

}  // namespace tessera::content
