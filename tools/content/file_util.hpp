#pragma once
// File access for the edition build: reading sources, writing the tree, SHA-256 digests.

#include <filesystem>
#include <string>
#include <string_view>

namespace tessera::content {

// The whole file; throws std::runtime_error naming the file when it cannot be read.
std::string read_source_file(const std::filesystem::path& file);

// Writes `bytes` to `file`, creating parent folders; throws std::runtime_error naming the file.
void write_output_file(const std::filesystem::path& file, std::string_view bytes);

// SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
std::string sha256_digest(std::string_view bytes);

}  // namespace tessera::content
