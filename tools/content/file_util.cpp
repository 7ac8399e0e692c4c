/*
 * Reads whole files, writes files after creating their parent folders, and turns libsodium SHA-256
 * hashes into lowercase hex. DigestingFileStream gathers characters through Put into a buffer of
 * kChunk bytes. Each Flush feeds that buffer to the running hash and then to the file, so the
 * digest stays in step with the bytes on disk. Callers must call finish once at the end, both to
 * get the digest and to learn of a write failure.
 */
#include "file_util.hpp"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tessera::content {

std::string read_source_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // bad() after the copy catches a read error partway through the file, which the check on opening
  // cannot see.
  if (in.bad()) throw std::runtime_error("cannot read " + file.string());
  return std::move(bytes).str();
}

void write_output_file(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) throw std::runtime_error("cannot create " + file.parent_path().string() + ": " + ec.message());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so a failure to open, write or flush shows up in the one check
  // below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

namespace {

std::string hex_of(const unsigned char (&hash)[crypto_hash_sha256_BYTES]) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * sizeof hash);
  for (unsigned char b : hash) {
    // Each byte becomes two digits, high nibble first: 0xA7 gives 'a' then '7', so a 32-byte hash
    // gives 64 characters.
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 15]);
  }
  return hex;
}

}  // namespace

std::string sha256_digest(std::string_view bytes) {
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hex_of(hash);
}

struct DigestingFileStream::Digest {
  crypto_hash_sha256_state state;
};

DigestingFileStream::DigestingFileStream(const std::filesystem::path& file) : file_(file), digest_(new Digest) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (ec || !out_) throw std::runtime_error("cannot write " + file.string());
  crypto_hash_sha256_init(&digest_->state);
  buffer_.reserve(kChunk);
}

DigestingFileStream::~DigestingFileStream() = default;

void DigestingFileStream::Flush() {
  if (buffer_.empty()) return;
  // The buffer is hashed before it is written, so the digest finish returns covers exactly the
  // bytes passed to the file, in the same order.
  crypto_hash_sha256_update(&digest_->state, reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size());
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

std::string DigestingFileStream::finish() {
  Flush();
  out_.close();
  if (!out_) throw std::runtime_error("cannot write " + file_.string());
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&digest_->state, hash);
  return hex_of(hash);
}

}  // namespace tessera::content
