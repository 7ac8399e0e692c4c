#pragma once
// File access for every release builder: reading inputs, writing the tree, SHA-256 digests.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace tessera::content {

// The whole file; throws std::runtime_error naming the file when it cannot be read.
std::string read_source_file(const std::filesystem::path& file);

// Writes `bytes` to `file`, creating parent folders; throws std::runtime_error naming the file.
void write_output_file(const std::filesystem::path& file, std::string_view bytes);

// SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
std::string sha256_digest(std::string_view bytes);

// A RapidJSON output stream that writes a file in large pieces and digests what it writes, so a
// large output is never held in memory whole.
class DigestingFileStream {
 public:
  using Ch = char;
  // Creates parent folders and opens `file`; throws std::runtime_error naming it on failure.
  explicit DigestingFileStream(const std::filesystem::path& file);
  ~DigestingFileStream();
  DigestingFileStream(const DigestingFileStream&) = delete;
  DigestingFileStream& operator=(const DigestingFileStream&) = delete;

  void Put(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kChunk) Flush();
  }
  void Flush();
  // Flushes, closes and returns the SHA-256 of everything written; throws on a write failure.
  std::string finish();

 private:
  static constexpr size_t kChunk = 1 << 16;
  struct Digest;
  std::filesystem::path file_;
  std::ofstream out_;
  std::string buffer_;
  std::unique_ptr<Digest> digest_;
};

}  // namespace tessera::content
