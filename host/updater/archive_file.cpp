/*
 * Implements ArchiveFile and ArchiveReader on a single unnamed temporary file descriptor. append
 * writes bytes at the running size and feeds them to a BLAKE2b state, and seal fixes the 64-byte
 * digest. An ArchiveReader then reads the same descriptor from offset 0 with its own hash state,
 * and finish compares the total length and digest against the sealed ones. The reader holds the
 * ArchiveFile by reference, so the file must outlive the reader.
 */
#include "archive_file.hpp"

#include <sodium.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace tessera::updater {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// sodium_init runs once through the function-local static. The state is unkeyed and gives the
// 64-byte maximum output, matching Digest.
std::unique_ptr<crypto_generichash_blake2b_state> new_hash() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();  // libsodium cannot run on this machine at all
  auto state = std::make_unique<crypto_generichash_blake2b_state>();
  crypto_generichash_blake2b_init(state.get(), nullptr, 0, crypto_generichash_blake2b_BYTES_MAX);
  return state;
}

}  // namespace

Result<ArchiveFile> ArchiveFile::create(const std::filesystem::path& directory) {
  std::string name = (directory / "tessera-update-XXXXXX").string();
  // mkostemp fills in the XXXXXX of name in place; O_CLOEXEC keeps the descriptor out of child
  // processes.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) {
    return make_error(ErrorCode::Install,
                      "cannot create a file for the download in " + directory.string() + ": " + std::strerror(errno));
  }
  ::unlink(name.c_str());
  // Once the name is unlinked, only fd reaches the file.
  return ArchiveFile(fd);
}

ArchiveFile::ArchiveFile(int fd) : fd_(fd), hash_(new_hash()) {}

// The source's fd becomes -1, so its destructor does not close the descriptor now owned here.
ArchiveFile::ArchiveFile(ArchiveFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      hash_(std::move(other.hash_)),
      digest_(other.digest_),
      sealed_(other.sealed_) {}

// The descriptor this object held is closed before the other's is taken, so it is not leaked.
ArchiveFile& ArchiveFile::operator=(ArchiveFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    hash_ = std::move(other.hash_);
    digest_ = other.digest_;
    sealed_ = other.sealed_;
  }
  return *this;
}

ArchiveFile::~ArchiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ArchiveFile::append(std::span<const std::uint8_t> bytes) {
  if (sealed_ || fd_ < 0) return false;
  crypto_generichash_blake2b_update(hash_.get(), bytes.data(), bytes.size());
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Writing at an explicit offset (size_ + done) does not rely on the file position; short
    // writes loop, EINTR retries, and a zero write ends the loop as a failure.
    const auto n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  size_ += done;
  return true;
}

// Calling seal again does nothing. The state is released after final, because it cannot be updated
// any more.
void ArchiveFile::seal() {
  if (sealed_) return;
  crypto_generichash_blake2b_final(hash_.get(), digest_.data(), digest_.size());
  hash_.reset();
  sealed_ = true;
}

ArchiveReader::ArchiveReader(const ArchiveFile& file)
    : file_(file), hash_(new_hash()), buffer_(std::make_unique<std::uint8_t[]>(kBlock)) {}

ArchiveReader::~ArchiveReader() = default;

// The returned span points into buffer_ and stays valid only until the next call; a zero-byte read
// gives the empty block that marks the end.
Result<std::span<const std::uint8_t>> ArchiveReader::next() {
  if (!file_.sealed()) return make_error(ErrorCode::Install, "the update archive was not finished");
  for (;;) {
    const auto n = ::pread(file_.fd(), buffer_.get(), kBlock, static_cast<off_t>(offset_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_error(ErrorCode::Install, std::string("cannot read the update archive: ") + std::strerror(errno));
    const std::span<const std::uint8_t> block(buffer_.get(), static_cast<std::size_t>(n));
    crypto_generichash_blake2b_update(hash_.get(), block.data(), block.size());
    offset_ += block.size();
    return block;
  }
}

// Example: sealed size 100000 gives blocks of 65536 and 34464 bytes, then an empty one, at offset
// 100000. sodium_memcmp compares the digests without stopping at the first difference.
Status ArchiveReader::finish() {
  for (;;) {
    auto block = next();
    if (!block) return block.error();
    if (block->empty() || offset_ > file_.size()) break;  // a file still growing is no longer the one verified
  }
  ArchiveFile::Digest digest{};
  crypto_generichash_blake2b_final(hash_.get(), digest.data(), digest.size());
  if (offset_ != file_.size() || sodium_memcmp(digest.data(), file_.digest().data(), digest.size()) != 0) {
    return make_error(ErrorCode::Verification, "the update archive changed after it was verified");
  }
  return Ok{};
}

}  // namespace tessera::updater
