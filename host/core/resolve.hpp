#pragma once
// One request path → one response, the same for the desktop window's private scheme and the
// loopback server: path resolution, decompression, content type and the security header.

#include "store.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tessera::host {

// Decodes %XX escapes; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text);
// Replaces every byte sequence that is not valid UTF-8 with U+FFFD, one per maximal subpart.
std::string utf8_lossy(std::string_view bytes);

// The store keys tried for a request path, in order (each with its leading "/"). The path is
// the address's path only; a query or fragment, when present, is ignored.
struct Candidates {
  std::string key;  // the decoded key ("/index.html" for an empty path)
  std::string keys[4];
};
Candidates candidate_keys(std::string_view request_path);

// The first candidate present in the store.
std::optional<StoreEntry> resolve(const Store& store, std::string_view request_path);

// Content type of a served file: from its leading bytes when they identify an image or a font,
// else from the extension of its key.
std::string_view content_type(std::string_view key, std::string_view leading_bytes);

// Built interface files carry a content hash in their names and the interface fonts a versioned
// folder, so a browser may keep them; without this every navigation fetches the script again.
inline constexpr std::string_view kImmutableCaching = "public, max-age=31536000, immutable";
bool is_immutable_key(std::string_view key);

// Files in a release folder (a folder named by its release id, which ends in "-v<n>") do not change
// while a store serves them, so the next documents may reuse them: the reader's neighbouring
// chapters fetched in advance, the indexes every chapter reads. Kept for a while rather than for
// good, because a rebuilt store may serve other bytes under the same release id at the same address.
inline constexpr std::string_view kReleaseCaching = "public, max-age=600";
bool is_release_key(std::string_view key);

// A Link header value asking for every interface font (the .woff2 files under /fonts/) as a
// preload, for the document's response: fonts the page asks for only at its first layout hold
// WebKit's first paint of text until they arrive. Empty when the store has none. Keys with
// characters a Link value would need to escape are left out.
std::string font_preload_links(const Store& store);

struct Response {
  int status = 500;
  std::string_view content_type;
  bool security_policy = false;  // send the Content-Security-Policy header
  std::string_view cache_control;  // kImmutableCaching, kReleaseCaching or none (always fetched again)
  std::string key;               // the entry served, empty on error
  Bytes body;
  std::string error;             // why the status is 500
};

// Status 200 with the resolved file, or 500 when the store has no user-interface document or the
// entry does not decompress (a faulty build; the caller keeps serving).
Response respond(const Store& store, std::string_view request_path);

}  // namespace tessera::host
