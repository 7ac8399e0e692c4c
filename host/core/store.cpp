/*
 * Opens a content store over caller-owned memory or a read-only file mapping, checks its header
 * and section layout in parse, then answers lookups straight from those bytes. find hashes a key
 * to one perfect-hash slot and confirms it through entry, which bounds-checks each record when
 * used; read decompresses an entry into a new buffer. A StoreEntry points into the store's bytes,
 * so it is usable only while those bytes, or the mapping held by some copy of the Store, remain.
 */
#include "store.hpp"

#include "store_format.hpp"

#include <brotli/decode.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tessera::host {

namespace sf = tessera::store_format;

Store Store::from_memory(std::span<const std::uint8_t> bytes) {
  Store store;
  // No owner_ is set, so the caller keeps the bytes alive while any copy of this store or its
  // entries is in use.
  store.bytes_ = bytes;
  store.parse();
  return store;
}

Store Store::open_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw StoreError("cannot open store " + path.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw StoreError("store " + path.string() + " is not a regular file");
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  // An empty file is refused here because mmap cannot map zero bytes.
  if (size == 0) {
    ::close(fd);
    throw StoreError("store " + path.string() + " is empty");
  }
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // errno is saved first because close may overwrite it.
  const int map_errno = errno;
  ::close(fd);  // the mapping stays valid without the descriptor
  if (map == MAP_FAILED) {
    throw StoreError("cannot map store " + path.string() + ": " + std::strerror(map_errno));
  }
  Store store;
  // Copies of the store share this mapping; if parse throws below, the local store is destroyed
  // and the mapping is unmapped.
  store.owner_ = std::shared_ptr<const void>(map, [size](const void* p) {
    ::munmap(const_cast<void*>(p), size);
  });
  store.bytes_ = {static_cast<const std::uint8_t*>(map), size};
  store.parse();
  return store;
}

// Checks only what is constant-time: the header and that every section fits. Entry records are
// checked when they are used, so opening costs nothing per file.
void Store::parse() {
  const std::uint8_t* p = bytes_.data();
  const std::uint64_t n = bytes_.size();
  if (n < sf::kHeaderSize || std::memcmp(p, sf::kMagic, sizeof sf::kMagic) != 0) {
    throw StoreError("not a Tessera content store");
  }
  if (sf::load_u32(p + 8) != sf::kVersion || sf::load_u32(p + 12) != sf::kHeaderSize) {
    throw StoreError("unsupported content store version");
  }
  entry_count_ = sf::load_u32(p + 16);
  bucket_count_ = sf::load_u32(p + 20);
  slot_count_ = sf::load_u32(p + 24);
  seed_ = sf::load_u64(p + 32);
  const std::uint64_t keys_size = sf::load_u64(p + 40);
  const std::uint64_t data_size = sf::load_u64(p + 48);
  if (sf::load_u64(p + 56) != n) throw StoreError("content store is truncated or has trailing bytes");
  // Bounding both sizes by the file size first keeps the sums in layout from overflowing u64, so
  // the l.end comparison is meaningful.
  if (bucket_count_ == 0 || slot_count_ == 0 || slot_count_ < entry_count_ || keys_size > n ||
      data_size > n) {
    throw StoreError("content store header is inconsistent");
  }
  const sf::Layout l =
      sf::layout(entry_count_, bucket_count_, slot_count_, keys_size, data_size);
  if (l.end != n) throw StoreError("content store sections do not fit the file");
  pilots_ = p + l.pilots;
  slots_ = p + l.slots;
  entries_ = p + l.entries;
  keys_ = bytes_.subspan(l.keys, keys_size);
  data_ = bytes_.subspan(l.data, data_size);
}

std::optional<StoreEntry> Store::entry(std::size_t i) const {
  if (i >= entry_count_) return std::nullopt;
  const std::uint8_t* e = entries_ + i * sf::kEntrySize;
  const std::uint64_t data_offset = sf::load_u64(e);
  const std::uint64_t compressed_size = sf::load_u64(e + 8);
  const std::uint64_t size = sf::load_u64(e + 16);
  const std::uint64_t key_offset = sf::load_u32(e + 24);
  const std::uint64_t key_size = sf::load_u32(e + 28);
  // Written as size > limit - offset so offset + size cannot overflow; a record pointing outside
  // its section gives nullopt.
  if (key_offset > keys_.size() || key_size > keys_.size() - key_offset) return std::nullopt;
  if (data_offset > data_.size() || compressed_size > data_.size() - data_offset) {
    return std::nullopt;
  }
  StoreEntry out;
  out.key = {reinterpret_cast<const char*>(keys_.data() + key_offset), key_size};
  out.compressed = data_.subspan(data_offset, compressed_size);
  out.size = size;
  return out;
}

std::optional<StoreEntry> Store::find(std::string_view key) const {
  if (entry_count_ == 0) return std::nullopt;
  const std::uint64_t h = sf::hash64(key, seed_);
  const std::uint16_t pilot = sf::load_u16(pilots_ + 2 * sf::fastrange(h, bucket_count_));
  // Every key lands on exactly one slot; an absent key usually finds another entry's index there,
  // which the key comparison below rejects.
  const std::uint32_t index = sf::load_u32(slots_ + 4 * sf::slot_of(h, pilot, slot_count_));
  if (index == sf::kEmptySlot) return std::nullopt;
  auto e = entry(index);
  if (!e || e->key != key) return std::nullopt;
  return e;
}

std::optional<Bytes> Store::read(const StoreEntry& entry) {
  // The recorded size is bounded by kMaxEntrySize before it is allocated; a zero size still
  // allocates one byte inside Bytes.
  if (entry.size > sf::kMaxEntrySize || entry.compressed.empty()) return std::nullopt;
  Bytes out(static_cast<std::size_t>(entry.size));
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (decoder == nullptr) return std::nullopt;
  std::size_t available_in = entry.compressed.size();
  const std::uint8_t* next_in = entry.compressed.data();
  std::size_t available_out = out.size();
  std::uint8_t* next_out = out.data();
  // One call with the whole input and an output buffer of exactly the recorded size.
  const auto result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in,
                                                    &available_out, &next_out, nullptr);
  BrotliDecoderDestroyInstance(decoder);
  // The stream must end exactly at the end of both buffers: more output than `size`, fewer
  // bytes, or input left after the stream's end all mean a broken entry.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0 || available_out != 0) {
    return std::nullopt;
  }
  return out;
}

}  // namespace tessera::host
