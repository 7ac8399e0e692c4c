#pragma once
// minisign public keys and signatures, and their verification with libsodium.
//
// Public key file, two lines:
//   untrusted comment: <text>
//   base64( "Ed" | key id (8) | Ed25519 public key (32) )
// Signature file, four lines:
//   untrusted comment: <text>                       (not authenticated)
//   base64( "Ed" or "ED" | key id (8) | signature (64) )
//   trusted comment: <text>
//   base64( global signature (64) )                 Ed25519 over signature | trusted comment text
// "Ed" signs the file itself (legacy); "ED" signs the BLAKE2b-512 hash of the file (prehashed).

#include "result.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct crypto_generichash_blake2b_state;

namespace tessera::updater::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = true;  // "ED"; false for legacy "Ed"
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

// The key id as minisign prints it: 16 upper-case hex digits, most significant byte first.
std::string format_key_id(const KeyId& id);

// The two-line key file text.
Result<PublicKey> parse_public_key(std::string_view file_text);
// The updater setting: Base64 (standard alphabet, padded) of the key file text.
Result<PublicKey> parse_public_key_setting(std::string_view base64_text);
// The four-line signature file text.
Result<Signature> parse_signature(std::string_view file_text);

// Incremental verification, so that an archive is checked while it streams to disk. The legacy
// form needs the whole message in memory; the prehashed form keeps only the hash state.
class Verifier {
 public:
  Verifier(const PublicKey& key, const Signature& signature);
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;
  ~Verifier();

  void update(std::span<const std::uint8_t> bytes);
  // Checks key id, the file signature and then the trusted comment's global signature.
  Status finish();

 private:
  PublicKey key_;
  Signature signature_;
  std::unique_ptr<crypto_generichash_blake2b_state> hash_;
  std::vector<std::uint8_t> message_;          // legacy form only
  bool finished_ = false;
};

Status verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> message);

// An update's signature is bound to its offer: the (signed) trusted comment holds tab-separated
// `key:value` fields, among them `version:<the offered version>` and `file:<the archive's file
// name>`. Ok only when both are there and match, so that no other release's signed archive (an
// older one replayed, another platform's file) passes for this offer.
Status check_trusted_comment(std::string_view comment, std::string_view version, std::string_view file);
Status verify_file(const PublicKey& key, const Signature& signature, const std::filesystem::path& path);

}  // namespace tessera::updater::minisign
