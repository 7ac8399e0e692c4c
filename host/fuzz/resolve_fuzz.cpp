// Fuzzes request-path resolution: any path must resolve to one of its candidate keys with a
// content type, only HTML carries the policy, and decoding always yields valid UTF-8.
#include "pack.hpp"
#include "resolve.hpp"
#include "store.hpp"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Builds the fixture once, on the first call, and reuses it for every input. There are six
// entries: a key with a space, a non-ASCII directory, a replacement-character name and binary
// bytes. Each entry is compressed with brotli_compress(data, 1) and written with write_store into
// one string. That string is static too, so the span given to from_memory stays valid for the
// whole run.
const tessera::host::Store& fixture_store() {
  static const std::string bytes = [] {
    std::vector<tessera::content::StoreInput> inputs;
    for (const auto& [key, data] : std::initializer_list<std::pair<std::string, std::string>>{
             {"/index.html", "<!doctype html>"},
             {"/a b.json", "{}"},
             {"/\xCE\xB1/index.html", "<p>alpha</p>"},
             {"/guide.html", "<p>guide</p>"},
             {"/\xEF\xBF\xBD.txt", "replacement"},
             {"/img.bin", "\x89PNG\r\n\x1A\n"},
         }) {
      inputs.push_back({key, tessera::content::brotli_compress(data, 1), data.size()});
    }
    std::ostringstream out;
    tessera::content::write_store(out, std::move(inputs));
    return out.str();
  }();
  static const auto store = tessera::host::Store::from_memory(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  // Running utf8_lossy again on its own output must give the same string; any change means the
  // first pass let invalid UTF-8 through.
  const std::string decoded = tessera::host::utf8_lossy(tessera::host::percent_decode(path));
  if (tessera::host::utf8_lossy(decoded) != decoded) std::abort();

  const auto candidates = tessera::host::candidate_keys(path);
  const auto r = tessera::host::respond(fixture_store(), path);
  // Against this fixture, respond must answer every input, however malformed, with 200.
  if (r.status != 200) std::abort();
  bool candidate = false;
  // The key that was served must be one of candidate_keys for the same raw path.
  for (const auto& key : candidates.keys) candidate = candidate || key == r.key;
  if (!candidate || r.content_type.empty()) std::abort();
  // The policy flag must be set exactly when the type is "text/html", and never for any other
  // type.
  if (r.security_policy != (r.content_type == "text/html")) std::abort();
  return 0;
}
