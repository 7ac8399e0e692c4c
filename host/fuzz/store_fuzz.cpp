// Fuzzes opening a damaged store: either the header is refused, or every lookup, entry and read
// stays inside the bytes and fails cleanly.
#include "resolve.hpp"
#include "store.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tessera::host::Store;
  std::optional<Store> store;
  try {
    store = Store::from_memory({data, size});
  } catch (const tessera::host::StoreError&) {
    return 0;
  }
  const auto inside = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return b >= data && b + n <= data + size;
  };
  for (std::size_t i = 0; i < store->size() && i < 64; ++i) {
    const auto e = store->entry(i);
    if (!e) continue;
    if (!inside(e->key.data(), e->key.size()) || !inside(e->compressed.data(), e->compressed.size())) {
      std::abort();
    }
    const auto found = store->find(e->key);
    if (found && found->key != e->key) std::abort();
    // Large declared sizes only cost time here; the reader refuses absurd ones itself.
    if (e->size <= (1u << 20)) {
      if (const auto bytes = Store::read(*e); bytes && bytes->size() != e->size) std::abort();
    }
  }
  for (const char* path : {"/", "/index.html", "/read/GEN/1", "/a.json"}) {
    const auto r = tessera::host::respond(*store, path);
    if (r.status != 200 && r.status != 500) std::abort();
  }
  return 0;
}
