#pragma once
// File helpers shared by the Greek release builders: reading inputs, SHA-256 digests for the
// manifests' artifact lists, and writing output files (parent folders created on the way).

#include <filesystem>
#include <string>
#include <string_view>

namespace tessera::content {

// The whole file as bytes; throws std::runtime_error naming the file when it cannot be read.
std::string read_file(const std::filesystem::path& file);

// SHA-256 as 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);

// Replaces `file` with `bytes`, creating missing parent folders; throws on failure.
void write_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tessera::content
