#pragma once
// `tessera-content pack`: packs the built interface and a content tree into one read-only content
// store (format: host/core/store_format.hpp) and writes the content manifest
// `/desktop-content.json` into it.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

// Orders paths by their "/"-separated segments, each compared bytewise, so a directory's files
// sort together: "catalog/isbe/Z.json" precedes "catalog/isbe.json".
bool path_segments_less(std::string_view a, std::string_view b);

// One file of the store: its key (with the leading "/"), its Brotli stream and decompressed size.
struct StoreInput {
  std::string key;
  std::vector<std::uint8_t> compressed;
  std::uint64_t size = 0;
};

// Writes a complete store. Keys must be unique; entries are sorted into key order. Throws
// std::runtime_error when the keys do not fit the format.
void write_store(std::ostream& out, std::vector<StoreInput> entries);

// Brotli stream of `data` at `quality` (0-11).
std::vector<std::uint8_t> brotli_compress(std::string_view data, int quality);

// A file of the content tree as the manifest sees it: its path without the leading "/" and the
// lowercase hex SHA-256 of its bytes.
struct ManifestFile {
  std::string path;
  std::string sha256;
};

// The manifest text for a content tree on disk (release directories are found in it) and the
// digests of its files (ordered by path segments here).
std::string content_manifest(const std::filesystem::path& tree, std::vector<ManifestFile> files);

std::string manifest_digest(std::string_view data);

struct PackOptions {
  std::filesystem::path ui;       // built interface (index.html, assets/); may be empty
  std::filesystem::path content;  // content tree; may be empty
  std::filesystem::path out;
  std::filesystem::path manifest;  // also write the manifest here when set
  int quality = 11;
  unsigned jobs = 0;  // 0: one per processor
};

struct PackReport {
  std::size_t files = 0;
  std::uint64_t input_bytes = 0;
  std::uint64_t store_bytes = 0;
};

// Throws std::runtime_error with a message naming the offending file.
PackReport pack(const PackOptions& options);

// The command line: tessera-content pack --out FILE [--ui DIR] [--content DIR] [--manifest FILE]
// [--quality N] [--jobs N]. Returns the exit status.
int pack_main(int argc, char** argv);

}  // namespace tessera::content
