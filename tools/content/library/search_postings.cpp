/*
 * Converts term posting lists to and from base64 text. Encoding checks the order of the pairs and
 * delta-codes each (block, position) pair as two varints, then base64-encodes the bytes with
 * libsodium. Decoding reverses this and rejects malformed text and block numbers past the
 * collection's count.
 */
#include "search_postings.hpp"

#include <sodium.h>

namespace tessera::content {
namespace {

constexpr int kMaxVarintBytes = 5;

// Emits seven bits per byte, low bits first, with the high bit set on every byte but the last; for
// example, 300 becomes 0xAC 0x02.
void put_varint(std::string& out, std::uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

}  // namespace

std::string encode_search_postings(const std::vector<SearchPosting>& postings) {
  std::string bytes;
  // previous starts at (0,0), so the first step is the block itself and the first position is
  // absolute.
  SearchPosting previous;
  for (std::size_t i = 0; i < postings.size(); ++i) {
    const SearchPosting& posting = postings[i];
    if (i > 0 && (posting.block < previous.block ||
                  (posting.block == previous.block && posting.position <= previous.position))) {
      throw std::invalid_argument("search postings out of order");
    }
    const std::uint32_t step = posting.block - previous.block;
    put_varint(bytes, step);
    // For example, (3,5),(3,9),(7,2) is written as (3,5),(0,4),(4,2).
    put_varint(bytes, step > 0 || i == 0 ? posting.position : posting.position - previous.position);
    previous = posting;
  }
  // The encoded length counts a terminating NUL, which is cut below.
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

std::vector<SearchPosting> decode_search_postings(std::string_view base64, std::uint64_t block_count) {
  // Decoded data is never longer than its base64 text, so this buffer is large enough.
  std::string bytes(base64.size(), '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), base64.data(), base64.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != base64.data() + base64.size()) {
    throw SearchPostingsError("Invalid search postings.");
  }
  bytes.resize(length);

  std::size_t offset = 0;
  const auto read_varint = [&]() -> std::uint64_t {
    std::uint64_t value = 0;
    // Five bytes give at most 35 bits, which fits in uint64 without overflow; the range of the
    // value is checked by the caller.
    for (int i = 0; i < kMaxVarintBytes; ++i) {
      if (offset >= bytes.size()) throw SearchPostingsError("Invalid search postings.");
      const auto byte = static_cast<unsigned char>(bytes[offset++]);
      value |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * i);
      if (byte < 0x80) return value;
    }
    throw SearchPostingsError("Invalid search postings.");
  };
  std::vector<SearchPosting> postings;
  std::uint64_t block = 0;
  std::uint64_t position = 0;
  while (offset < bytes.size()) {
    const std::uint64_t step = read_varint();
    const std::uint64_t position_step = read_varint();
    block += step;
    position = step > 0 ? position_step : position + position_step;
    // Each step is checked against block_count at once, so the running block sum stays small.
    if (block >= block_count) throw SearchPostingsError("Invalid search block.");
    if (position > UINT32_MAX) throw SearchPostingsError("Invalid search postings.");
    postings.push_back({static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(position)});
  }
  return postings;
}

}  // namespace tessera::content
