#pragma once
// The downloaded update archive, held so that the bytes installed are the bytes verified: an open
// file with no name (created and unlinked at once, so nothing can replace or edit it by path), and
// the length and BLAKE2b-512 digest of everything written to it. Installing reads the same file
// again and uses what it read only when that still comes to the same length and digest.

#include "result.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

struct crypto_generichash_blake2b_state;

namespace tessera::updater {

class ArchiveFile {
 public:
  using Digest = std::array<std::uint8_t, 64>;

  // A new empty file in `directory`, readable and writable by this process only.
  static Result<ArchiveFile> create(const std::filesystem::path& directory);

  ArchiveFile(ArchiveFile&& other) noexcept;
  ArchiveFile& operator=(ArchiveFile&& other) noexcept;
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile();

  // Appends and hashes; false when the file cannot take the bytes. Only before seal().
  bool append(std::span<const std::uint8_t> bytes);
  // Ends writing: from now on size() and digest() stand for the archive to install.
  void seal();

  bool sealed() const { return sealed_; }
  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }
  const Digest& digest() const { return digest_; }

 private:
  explicit ArchiveFile(int fd);

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::unique_ptr<crypto_generichash_blake2b_state> hash_;
  Digest digest_{};
  bool sealed_ = false;
};

// Reads a sealed archive from its start, block by block, hashing every block it hands out; finish()
// then says whether the whole file still comes to the sealed length and digest, so a caller that
// used the blocks knows it used exactly the verified bytes.
class ArchiveReader {
 public:
  explicit ArchiveReader(const ArchiveFile& file);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // The next block (empty at the end of the file), or an error when the file cannot be read.
  Result<std::span<const std::uint8_t>> next();
  // Reads what is left and compares the whole with the sealed length and digest.
  Status finish();

 private:
  const ArchiveFile& file_;
  std::uint64_t offset_ = 0;
  std::unique_ptr<crypto_generichash_blake2b_state> hash_;
  std::unique_ptr<std::uint8_t[]> buffer_;
};

}  // namespace tessera::updater
