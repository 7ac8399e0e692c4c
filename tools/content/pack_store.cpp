// Writing the store file: the perfect hash over the keys and the sections of the format.

#include "pack.hpp"

#include "store_format.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <ostream>
#include <stdexcept>

namespace tessera::content {

namespace sf = tessera::store_format;

// Compares one segment at a time: for "catalog/isbe/Z.json" against "catalog/isbe.json", "catalog"
// ties, then "isbe" is less than "isbe.json", so the first sorts earlier. Equal paths compare
// false both ways.
bool path_segments_less(std::string_view a, std::string_view b) {
  while (true) {
    const std::size_t ea = a.find('/'), eb = b.find('/');
    const std::string_view sa = a.substr(0, ea), sb = b.substr(0, eb);
    if (sa != sb) return sa < sb;
    if (ea == std::string_view::npos || eb == std::string_view::npos) {
      // Equal so far: the one that ends here is the shorter path.
      return ea == std::string_view::npos && eb != std::string_view::npos;
    }
    a.remove_prefix(ea + 1);
    b.remove_prefix(eb + 1);
  }
}

std::vector<std::uint8_t> brotli_compress(std::string_view data, int quality) {
  // A 16 MiB window (the decoder's standard maximum) lets large files find distant repeats.
  const int lgwin = data.size() > (std::size_t{4} << 20) ? BROTLI_MAX_WINDOW_BITS
                                                         : BROTLI_DEFAULT_WINDOW;
  // The bound covers the worst-case stream; when it comes back 0, input size plus 1024 bytes is
  // used instead. BrotliEncoderCompress then stores the real length in size, which trims the
  // buffer below.
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::vector<std::uint8_t> out(size);
  if (!BrotliEncoderCompress(quality, lgwin, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                             out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

namespace {

// The perfect hash stored in the file: the seed for hash64, one pilot per bucket, and for each
// slot the index of the sorted entry it holds or kEmptySlot.
struct Index {
  std::uint64_t seed = 0;
  std::uint32_t bucket_count = 1, slot_count = 1;
  std::vector<std::uint16_t> pilots;
  std::vector<std::uint32_t> slots;
};

// Hash and displace: keys fall into buckets of about five; buckets are placed largest first, each
// with the smallest pilot that sends all its keys to free slots. A seed whose hashes collide or
// that leaves a bucket without a pilot is replaced by the next one.
Index build_index(const std::vector<StoreInput>& entries) {
  const auto n = static_cast<std::uint32_t>(entries.size());
  Index index;
  // About five keys per bucket, rounded up, and about one spare slot per 99 keys: 100 keys give 20
  // buckets and 102 slots, and no keys still give one of each.
  index.bucket_count = std::max<std::uint32_t>(1, (n + 4) / 5);
  index.slot_count = std::max<std::uint32_t>(1, n + (n + 98) / 99);
  std::vector<std::uint64_t> hashes(n);
  for (std::uint64_t seed = 0x7465737365726101ULL; seed < 0x7465737365726101ULL + 1000; ++seed) {
    for (std::uint32_t i = 0; i < n; ++i) hashes[i] = sf::hash64(entries[i].key, seed);
    std::vector<std::uint64_t> sorted = hashes;
    std::sort(sorted.begin(), sorted.end());
    // Two keys with the same 64-bit hash land in the same slot under every pilot, so that seed can
    // never succeed.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) continue;

    std::vector<std::vector<std::uint32_t>> buckets(index.bucket_count);
    for (std::uint32_t i = 0; i < n; ++i) {
      buckets[sf::fastrange(hashes[i], index.bucket_count)].push_back(i);
    }
    std::vector<std::uint32_t> order(index.bucket_count);
    std::iota(order.begin(), order.end(), 0u);
    // Largest buckets go first while most slots are free; stable_sort keeps ties in bucket-number
    // order, so the same keys always give the same index.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return buckets[a].size() > buckets[b].size();
    });

    // Pilots and slots are reset for each seed, so a failed attempt leaves nothing behind.
    index.seed = seed;
    index.pilots.assign(index.bucket_count, 0);
    index.slots.assign(index.slot_count, sf::kEmptySlot);
    std::vector<std::uint32_t> positions;
    bool placed_all = true;
    for (const std::uint32_t b : order) {
      const auto& bucket = buckets[b];
      // Buckets are ordered by size, so the first empty one means every later one is empty too.
      if (bucket.empty()) break;
      bool placed = false;
      // The counter is 32-bit so the loop can try pilot 65535 and then end, which a 16-bit counter
      // could not do.
      for (std::uint32_t pilot = 0; pilot <= std::numeric_limits<std::uint16_t>::max(); ++pilot) {
        positions.clear();
        bool free = true;
        for (const std::uint32_t i : bucket) {
          const std::uint32_t pos =
              sf::slot_of(hashes[i], static_cast<std::uint16_t>(pilot), index.slot_count);
          if (index.slots[pos] != sf::kEmptySlot ||
              std::find(positions.begin(), positions.end(), pos) != positions.end()) {
            free = false;
            break;
          }
          positions.push_back(pos);
        }
        if (!free) continue;
        for (std::size_t k = 0; k < bucket.size(); ++k) index.slots[positions[k]] = bucket[k];
        index.pilots[b] = static_cast<std::uint16_t>(pilot);
        placed = true;
        break;
      }
      if (!placed) {
        placed_all = false;
        break;
      }
    }
    if (placed_all) return index;
  }
  // Reached only after 1000 consecutive seeds have all failed.
  throw std::runtime_error("no perfect hash found for the store's keys");
}

// The put_ helpers append values little-endian, lowest byte first.
void put_u64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_u16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// Zero-fills up to an absolute offset taken from the layout; it assumes everything written so far
// fits before that offset.
void pad_to(std::string& out, std::uint64_t size) { out.resize(size, '\0'); }

}  // namespace

void write_store(std::ostream& out, std::vector<StoreInput> entries) {
  // Sorting first puts equal keys next to each other, which the duplicate check relies on, and
  // fixes the entry order that the index, the records and the key section share.
  std::sort(entries.begin(), entries.end(), [](const StoreInput& a, const StoreInput& b) {
    return path_segments_less(a.key, b.key);
  });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key.empty() || entries[i].key.front() != '/') {
      throw std::runtime_error("store key without a leading \"/\": " + entries[i].key);
    }
    if (i > 0 && entries[i].key == entries[i - 1].key) {
      throw std::runtime_error("duplicate store key: " + entries[i].key);
    }
    if (entries[i].size > sf::kMaxEntrySize) {
      throw std::runtime_error("file too large for the store: " + entries[i].key);
    }
  }
  // Slot values are entry indexes, so the entry count must stay below the empty-slot marker.
  if (entries.size() >= sf::kEmptySlot) throw std::runtime_error("too many files for one store");
  const auto n = static_cast<std::uint32_t>(entries.size());
  const Index index = build_index(entries);

  std::uint64_t keys_size = 0, data_size = 0;
  for (const auto& e : entries) {
    keys_size += e.key.size();
    data_size += e.compressed.size();
  }
  // Key offsets and lengths are written as 32-bit fields.
  if (keys_size > std::numeric_limits<std::uint32_t>::max()) {
    throw std::runtime_error("the store's keys exceed 4 GiB");
  }
  const sf::Layout l = sf::layout(n, index.bucket_count, index.slot_count, keys_size, data_size);

  // Everything before the data section is built in memory; the data is streamed after it.
  std::string head;
  head.reserve(l.data);
  // Header fields follow in this order: magic, version, header size, entry count, bucket and slot
  // counts, a zero 32-bit field, seed, total key bytes, total data bytes, and the file's end
  // offset from the layout.
  head.append(sf::kMagic, sizeof sf::kMagic);
  put_u32(head, sf::kVersion);
  put_u32(head, sf::kHeaderSize);
  put_u32(head, n);
  put_u32(head, index.bucket_count);
  put_u32(head, index.slot_count);
  put_u32(head, 0);
  put_u64(head, index.seed);
  put_u64(head, keys_size);
  put_u64(head, data_size);
  put_u64(head, l.end);
  for (const auto p : index.pilots) put_u16(head, p);
  pad_to(head, l.slots);
  for (const auto s : index.slots) put_u32(head, s);
  pad_to(head, l.entries);
  std::uint64_t key_offset = 0, data_offset = 0;
  // Each entry record holds data offset, compressed size, decompressed size, key offset and key
  // length; offsets accumulate over the entries in sorted order.
  for (const auto& e : entries) {
    put_u64(head, data_offset);
    put_u64(head, e.compressed.size());
    put_u64(head, e.size);
    put_u32(head, static_cast<std::uint32_t>(key_offset));
    put_u32(head, static_cast<std::uint32_t>(e.key.size()));
    key_offset += e.key.size();
    data_offset += e.compressed.size();
  }
  // Keys are concatenated without separators; the records locate each one by offset and length.
  for (const auto& e : entries) head += e.key;
  pad_to(head, l.data);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  for (const auto& e : entries) {
    out.write(reinterpret_cast<const char*>(e.compressed.data()),
              static_cast<std::streamsize>(e.compressed.size()));
  }
  // The stream state is checked once after all writes, so a failure in any earlier write is
  // reported here.
  if (!out) throw std::runtime_error("writing the store failed");
}

}  // namespace tessera::content
