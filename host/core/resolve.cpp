/*
 * Turns a request path into a Response. candidate_keys cuts the query, percent-decodes and repairs
 * the path into UTF-8, and lists four store keys. resolve returns the first key the store holds,
 * and respond decompresses it, types it with content_type and picks its cache header from the two
 * key predicates. font_preload_links separately walks the key-ordered entries to build a Link
 * header value.
 */
#include "resolve.hpp"

#include <array>
#include <cstring>

namespace tessera::host {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Only `text` is lowered, so `suffix` must be lower case, as every entry of the extension table
// is.
bool ends_with_ci(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

bool starts_with(std::string_view bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound checks that both digits exist, so a "%4" at the end or "%zz" copies the "%"
    // unchanged. Output is not decoded again: "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// The decoder of the WHATWG Encoding standard: a sequence is cut at the first byte that cannot
// continue it, and that byte starts the next sequence.
std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // `lower` and `upper` narrow only the first continuation byte, excluding overlong forms after
    // E0 and F0, surrogates after ED and values past U+10FFFF after F4; lead bytes 80–C1 and F5–FF
    // take the else branch.
    std::size_t need = 0;
    unsigned char lower = 0x80, upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lower = 0xA0;
      if (b == 0xED) upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lower = 0x90;
      if (b == 0xF4) upper = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::size_t got = 0;
    while (got < need && j < n) {
      const unsigned char c = p[j];
      // A byte outside the range ends the sequence unconsumed. ED A0 80 gives three replacements:
      // A0 is above ED's upper bound, so ED alone is replaced, then A0 and 80 each fail as lead
      // bytes.
      if (c < lower || c > upper) break;
      lower = 0x80;
      upper = 0xBF;
      ++got;
      ++j;
    }
    if (got == need) {
      out.append(bytes.substr(i, j - i));
    } else {
      out += kReplacement;
    }
    // On failure `j` stops at the offending byte, which is read again as a new lead: E2 82 41
    // yields U+FFFD then "A".
    i = j;
  }
  return out;
}

Candidates candidate_keys(std::string_view path) {
  // With no "?" or "#", find_first_of gives npos and substr keeps the whole path. Only one
  // trailing slash is dropped, so "/guide/" and "/guide" give the same keys.
  path = path.substr(0, path.find_first_of("?#"));
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // Decoding comes after the cut, so an escaped "%3F" stays part of the key.
  std::string decoded = utf8_lossy(percent_decode(path));
  std::string key;
  // "" and "/" both end here. "guide" becomes "/guide", giving "/guide", "/guide.html",
  // "/guide/index.html" and last "/index.html", so any unmatched path falls back to the main
  // document.
  if (decoded.empty()) {
    key = "/index.html";
  } else {
    key = decoded.front() == '/' ? decoded : "/" + decoded;
  }
  Candidates c;
  c.key = key;
  c.keys[0] = key;
  c.keys[1] = key + ".html";
  c.keys[2] = key + "/index.html";
  c.keys[3] = "/index.html";
  return c;
}

std::optional<StoreEntry> resolve(const Store& store, std::string_view request_path) {
  const Candidates c = candidate_keys(request_path);
  for (const auto& key : c.keys) {
    if (auto e = store.find(key)) return e;
  }
  return std::nullopt;
}

std::string_view content_type(std::string_view key, std::string_view lead) {
  // Leading bytes first: an image or font is typed by what it is, whatever its name says.
  if (starts_with(lead, "\xFF\xD8\xFF")) return "image/jpeg";
  if (starts_with(lead, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (starts_with(lead, "GIF87a") || starts_with(lead, "GIF89a")) return "image/gif";
  if (lead.size() >= 12 && starts_with(lead, "RIFF") && lead.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  if (starts_with(lead, "wOF2")) return "font/woff2";
  if (starts_with(lead, "wOFF")) return "font/woff";
  if (starts_with(lead, "OTTO")) return "font/otf";
  // The four-byte string_view is needed because the literal starts with a NUL, where the plain
  // literal would end.
  if (starts_with(lead, std::string_view("\x00\x01\x00\x00", 4)) ||
      starts_with(lead, "true")) {
    return "font/ttf";
  }

  struct Extension {
    std::string_view suffix, type;
  };
  static constexpr std::array<Extension, 20> kExtensions{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".bin", "application/octet-stream"},
      // Notices are UTF-8; without the charset a browser would guess another encoding.
      {".txt", "text/plain; charset=utf-8"},
      {".md", "text/markdown; charset=utf-8"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".png", "image/png"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".wasm", "application/wasm"},
  }};
  // Case in the key is ignored, so "/A.PNG" is image/png; an unlisted extension falls through to
  // application/octet-stream.
  for (const auto& e : kExtensions) {
    if (ends_with_ci(key, e.suffix)) return e.type;
  }
  return "application/octet-stream";
}

bool is_immutable_key(std::string_view key) {
  return key.starts_with("/assets/") || key.starts_with("/fonts/tessera-ui-v1/");
}

bool is_release_key(std::string_view key) {
  // Every folder of the key, the file name excepted.
  const auto last = key.rfind('/');
  if (last == std::string_view::npos) return false;
  std::string_view folders = key.substr(0, last);
  // Walks from the innermost folder outward. For "/books/john-v12/3.html" it tests "john-v12",
  // which matches; "x-v" and "x-v1a" fail because "-v" must be followed by digits up to the
  // folder's end. The file name is never tested, so "/x-v3" is false.
  while (!folders.empty()) {
    const auto slash = folders.rfind('/');
    const std::string_view folder = folders.substr(slash == std::string_view::npos ? 0 : slash + 1);
    const auto v = folder.rfind("-v");
    if (v != std::string_view::npos && v + 2 < folder.size() &&
        folder.find_first_not_of("0123456789", v + 2) == std::string_view::npos) {
      return true;
    }
    if (slash == std::string_view::npos) break;
    folders = folders.substr(0, slash);
  }
  return false;
}

std::string font_preload_links(const Store& store) {
  constexpr std::string_view prefix = "/fonts/";
  constexpr std::string_view suffix = ".woff2";
  // Entries are in key order: find the first key at or after the prefix, then walk while it holds.
  std::size_t low = 0, high = store.size();
  // Lower-bound search: `low` ends at the first entry not ordered before "/fonts/", or size() when
  // none is. An unreadable record counts as not before the prefix.
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const auto e = store.entry(mid);
    if (e && e->key < prefix) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  std::string links;
  for (std::size_t i = low; i < store.size(); ++i) {
    const auto e = store.entry(i);
    if (!e) continue;
    const std::string_view key = e->key;
    // In key order, the first key without the prefix means no later key has it either.
    if (key.substr(0, prefix.size()) != prefix) break;
    if (key.size() <= suffix.size() || key.substr(key.size() - suffix.size()) != suffix) continue;
    if (key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-/") !=
        std::string_view::npos) {
      continue;
    }
    if (!links.empty()) links += ", ";
    links += "<";
    links += key;
    links += ">; rel=preload; as=font; type=\"font/woff2\"; crossorigin";
  }
  return links;
}

Response respond(const Store& store, std::string_view request_path) {
  Response r;
  const auto entry = resolve(store, request_path);
  // status keeps its default of 500 on both error paths.
  if (!entry) {
    r.error = "the content store has no user-interface document";
    return r;
  }
  auto body = Store::read(*entry);
  if (!body) {
    r.error = "the content store entry " + std::string(entry->key) + " is damaged";
    return r;
  }
  r.status = 200;
  r.key = std::string(entry->key);
  // Sixteen bytes cover the longest signature tested, the 12-byte WebP check.
  r.content_type = content_type(entry->key, body->view().substr(0, 16));
  // Typed by the content type rather than the key alone, so no HTML ever goes out without it.
  r.security_policy = r.content_type == "text/html";
  // An immutable key wins when a key is also a release key.
  r.cache_control = is_immutable_key(r.key) ? kImmutableCaching : is_release_key(r.key) ? kReleaseCaching : "";
  r.body = std::move(*body);
  return r;
}

}  // namespace tessera::host
