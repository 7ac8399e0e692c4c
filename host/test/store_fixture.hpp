#pragma once
// Builds small stores in memory for the tests, through the packer's own writer.

#include "pack.hpp"
#include "store.hpp"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tessera::host::testing {

// The bytes of a store holding `files` (key → contents), each compressed at quality 5.
inline std::vector<std::uint8_t> store_bytes(const std::map<std::string, std::string>& files) {
  std::vector<content::StoreInput> inputs;
  for (const auto& [key, data] : files) {
    inputs.push_back({key, content::brotli_compress(data, 5), data.size()});
  }
  std::ostringstream out;
  content::write_store(out, std::move(inputs));
  const std::string s = out.str();
  return {s.begin(), s.end()};
}

// A store together with the bytes it reads from.
struct OwnedStore {
  explicit OwnedStore(const std::map<std::string, std::string>& files)
      : bytes(store_bytes(files)), store(Store::from_memory(bytes)) {}
  struct Raw {
    explicit Raw(std::vector<std::uint8_t> b) : bytes(std::move(b)) {}
    std::vector<std::uint8_t> bytes;
  };
  explicit OwnedStore(Raw raw) : bytes(std::move(raw.bytes)), store(Store::from_memory(bytes)) {}
  OwnedStore(const OwnedStore&) = delete;
  OwnedStore& operator=(const OwnedStore&) = delete;
  std::vector<std::uint8_t> bytes;
  Store store;
};

}  // namespace tessera::host::testing
