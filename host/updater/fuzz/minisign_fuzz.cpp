// Feeds arbitrary text to the minisign key and signature parsers, and verifies a short message
// with whatever parses, so that decoding and verification never read out of bounds or crash.
#include "minisign.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace ms = tessera::updater::minisign;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto key = ms::parse_public_key(text);
  const auto setting = ms::parse_public_key_setting(text);
  const auto signature = ms::parse_signature(text);
  // The seed signatures sign this message, so that the whole verification path is reached.
  static const std::uint8_t message[] = {'t', 'e', 's', 's', 'e', 'r', 'a'};
  if (signature) {
    const ms::PublicKey fallback{};
    const auto& k = key ? key.value() : (setting ? setting.value() : fallback);
    (void)ms::verify(k, signature.value(), message);
  }
  // A form feed splits an input into a key and a signature, so that matching pairs get verified.
  if (const auto ff = text.find('\f'); ff != std::string_view::npos) {
    const auto pk = ms::parse_public_key(text.substr(0, ff));
    const auto sig = ms::parse_signature(text.substr(ff + 1));
    if (pk && sig) (void)ms::verify(pk.value(), sig.value(), message);
  }
  return 0;
}
