#pragma once
// Writes one Scripture release: every chapter through the shared chapter writer, each checked by
// the chapter validator before it is kept, then the search list and the manifest, and finally the
// release's entry for the pins file.

#include "chapter_model.hpp"
#include "chapter_writer.hpp"
#include "editions.hpp"
#include "manifest_writer.hpp"
#include "pins.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tessera::content {

class ReleaseWriter {
 public:
  // `tree` is the content tree root; the release goes to tree/corpus/<release id>/.
  ReleaseWriter(ReleaseDescriptor descriptor, std::filesystem::path tree, bool fixtures, bool allow_partial);

  // Records an input file for the manifest's artifact list.
  void add_artifact(const std::string& path, std::string_view bytes);

  // Resolves the book's coverage with the release's mapping rules, then writes and checks every
  // chapter. Throws std::runtime_error with a message naming the file on any failure.
  void add_book(BookText book);

  // Blocks appended to the release that are not Scripture of any verse (counted as alternatives).
  void count_appended_blocks(int n) { appended_blocks_ += n; }

  // Writes search.json (English releases) and manifest.json; returns the release's pins entry.
  PinnedRelease finish();

  const ReleaseDescriptor& descriptor() const { return d_; }

 private:
  std::filesystem::path dir() const;
  // The scope of what was built: the descriptor's when every book and chapter is there.
  std::string built_scope() const;

  ReleaseDescriptor d_;
  std::filesystem::path tree_;
  bool fixtures_;
  bool allow_partial_;
  std::vector<Artifact> artifacts_;
  std::vector<MappingRule> applied_rules_;
  std::vector<std::pair<std::string, std::vector<int>>> chapters_;
  std::vector<std::string> gaps_;
  std::map<std::string, std::int64_t> structure_roles_;
  std::vector<SearchEntry> search_;
  std::int64_t segments_ = 0;
  std::int64_t notes_ = 0;
  std::int64_t alternatives_ = 0;
  std::int64_t books_ = 0;
  int appended_blocks_ = 0;
};

}  // namespace tessera::content
