#pragma once
// The content store file format: the one place where it is defined. The packer
// (tools/content/pack.cpp) writes it and the host (store.cpp) reads it.
//
// A store is one read-only blob, used in place (mapped from a file or linked into the
// executable): nothing is unpacked at start and nothing in it is ever written.
//
// All integers are little-endian. Sections follow the header in this order, each starting at a
// multiple of 8 bytes (zero padding between them):
//
//   header   64 bytes
//     0  magic         8 bytes, "TSTORE\x00\x01"
//     8  version       u32, 1
//    12  header_size   u32, 64
//    16  entry_count   u32  number of files (n)
//    20  bucket_count  u32  displacement buckets of the perfect hash (b >= 1)
//    24  slot_count    u32  slots of the perfect hash (m >= 1)
//    28  reserved      u32, 0
//    32  seed          u64  seed of hash64 that made the perfect hash collision-free
//    40  keys_size     u64  bytes in the key section
//    48  data_size     u64  bytes in the data section
//    56  file_size     u64  the whole store, header included
//   pilots   u16[b]   pilot (displacement) of each bucket
//   slots    u32[m]   entry number for each slot, or kEmptySlot
//   entries  n x 32 bytes, sorted by key (path segments, bytewise):
//     0  data_offset      u64  into the data section
//     8  compressed_size  u64
//    16  size             u64  decompressed size
//    24  key_offset       u32  into the key section
//    28  key_size         u32
//   keys     the keys, back to back: each the file's path with a leading "/" ("/index.html")
//   data     the files, each one complete Brotli stream (RFC 7932)
//
// Lookup of key k (constant time, one slot, always one key comparison):
//   h = hash64(k, seed); p = pilots[fastrange(h, b)];
//   i = slots[fastrange(mix64(h ^ mix64(p)), m)];
//   found when i != kEmptySlot and the key of entry i equals k.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessera::store_format {

inline constexpr char kMagic[8] = {'T', 'S', 'T', 'O', 'R', 'E', '\x00', '\x01'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint32_t kHeaderSize = 64;
inline constexpr std::uint32_t kEntrySize = 32;
inline constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;
// A file larger than this is refused when read: the largest shipped file is a few tens of MB,
// and a damaged size field must not turn into a huge allocation.
inline constexpr std::uint64_t kMaxEntrySize = std::uint64_t{1} << 30;

inline constexpr std::uint64_t align8(std::uint64_t n) { return (n + 7) & ~std::uint64_t{7}; }

inline std::uint64_t load_u64(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}
inline std::uint32_t load_u32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}
inline std::uint16_t load_u16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The splitmix64 finaliser: every input bit affects every output bit.
inline constexpr std::uint64_t mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Seeded 64-bit hash of a key, 8 bytes per step.
inline std::uint64_t hash64(std::string_view key, std::uint64_t seed) {
  const auto* p = reinterpret_cast<const unsigned char*>(key.data());
  std::size_t n = key.size();
  std::uint64_t h = seed ^ (static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ULL);
  for (; n >= 8; n -= 8, p += 8) h = mix64(h ^ load_u64(p));
  std::uint64_t tail = static_cast<std::uint64_t>(n) << 56;
  for (std::size_t i = 0; i < n; ++i) tail |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return mix64(h ^ tail);
}

__extension__ using uint128 = unsigned __int128;

// Maps a 64-bit hash onto [0, n) without a division.
inline constexpr std::uint32_t fastrange(std::uint64_t h, std::uint32_t n) {
  return static_cast<std::uint32_t>((static_cast<uint128>(h) * n) >> 64);
}

inline std::uint32_t slot_of(std::uint64_t h, std::uint16_t pilot, std::uint32_t slot_count) {
  return fastrange(mix64(h ^ mix64(pilot)), slot_count);
}

// Section offsets, computed from the header's counts; the reader checks they fit the file.
struct Layout {
  std::uint64_t pilots, slots, entries, keys, data, end;
};

inline constexpr Layout layout(std::uint32_t entry_count, std::uint32_t bucket_count,
                               std::uint32_t slot_count, std::uint64_t keys_size,
                               std::uint64_t data_size) {
  Layout l{};
  l.pilots = kHeaderSize;
  l.slots = align8(l.pilots + std::uint64_t{bucket_count} * 2);
  l.entries = align8(l.slots + std::uint64_t{slot_count} * 4);
  l.keys = l.entries + std::uint64_t{entry_count} * kEntrySize;
  l.data = align8(l.keys + keys_size);
  l.end = l.data + data_size;
  return l;
}

}  // namespace tessera::store_format
