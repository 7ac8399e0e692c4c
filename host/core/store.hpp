#pragma once
// Read access to a content store (format in store_format.hpp). A Store is immutable and safe to
// use from any number of threads at once.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace tessera::host {

// A store that cannot be used at all (wrong magic, truncated, sections out of bounds).
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An owned byte buffer that is not zero-filled before use, so decompression writes it once.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::size_t size) : data_(new std::uint8_t[size == 0 ? 1 : size]), size_(size) {}

  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(data_.get()), size_};
  }
  // Hands the buffer to a caller who frees it with delete[].
  std::uint8_t* release() {
    size_ = 0;
    return data_.release();
  }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
};

struct StoreEntry {
  std::string_view key;  // with its leading "/"
  std::span<const std::uint8_t> compressed;
  std::uint64_t size = 0;  // decompressed
};

class Store {
 public:
  // Uses bytes that outlive the store (for example linked into the executable).
  static Store from_memory(std::span<const std::uint8_t> bytes);
  // Maps a store file read-only.
  static Store open_file(const std::filesystem::path& path);

  std::size_t size() const { return entry_count_; }
  // The i-th entry in key order; nullopt when its record points outside the store.
  std::optional<StoreEntry> entry(std::size_t i) const;
  // Constant-time lookup of a key with its leading "/".
  std::optional<StoreEntry> find(std::string_view key) const;
  // The entry's complete contents; nullopt when its Brotli stream is broken or its size is wrong.
  static std::optional<Bytes> read(const StoreEntry& entry);

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  Store() = default;
  void parse();

  std::shared_ptr<const void> owner_;  // keeps a file mapping alive
  std::span<const std::uint8_t> bytes_;
  std::uint32_t entry_count_ = 0, bucket_count_ = 0, slot_count_ = 0;
  std::uint64_t seed_ = 0;
  const std::uint8_t* pilots_ = nullptr;
  const std::uint8_t* slots_ = nullptr;
  const std::uint8_t* entries_ = nullptr;
  std::span<const std::uint8_t> keys_, data_;
};

}  // namespace tessera::host
