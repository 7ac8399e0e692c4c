/*
 * Parses minisign key and signature text into fixed-size structures and checks them with
 * libsodium's Ed25519 and BLAKE2b. The parsers split text with lines_of, decode each Base64 line
 * to an exact byte count with decode_exact, and peel off the two algorithm bytes and the
 * eight-byte key id. A Verifier then takes in the signed data: it hashes the data for the
 * prehashed form and buffers it for the legacy form. Its finish checks the key id, the data
 * signature and the global signature, in that order. check_trusted_comment only reads the comment
 * text, which counts as signed only once finish has accepted the global signature over it.
 */
#include "minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace tessera::updater::minisign {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Decoded sizes are two algorithm bytes, then the eight-byte key id, then a 32-byte key or a
// 64-byte signature, giving 42 and 74 bytes.
constexpr std::size_t kKeyBytes = 2 + 8 + 32;
constexpr std::size_t kSignatureBytes = 2 + 8 + 64;
constexpr std::size_t kGlobalSignatureBytes = 64;
// Generous bound for a signature file; anything larger is not one.
constexpr std::size_t kMaxFileText = 16 * 1024;

void ensure_sodium() {
  // The static local runs sodium_init once, even across threads; a return of 1 means it was
  // already set up and also counts as ready.
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();  // libsodium cannot run on this machine at all
}

Error bad(std::string message) { return make_error(ErrorCode::InvalidSignature, std::move(message)); }

// Splits into lines on '\n' (dropping a trailing '\r' from each); a final newline is optional.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  // Empty text gives no lines, and "a\n" gives just {"a"}, but "a\n\n" gives {"a", ""}, so an
  // extra blank line changes the line counts the parsers require.
  while (!text.empty()) {
    const auto nl = text.find('\n');
    auto line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// Decodes standard padded Base64 that must come to exactly `size` bytes.
std::optional<std::vector<std::uint8_t>> decode_exact(std::string_view b64, std::size_t size) {
  // The longest valid text for `size` bytes; refusing longer input keeps the buffer bounded.
  if (b64.size() != (size + 2) / 3 * 4) return std::nullopt;
  // Room is left beyond size, and len and end then confirm that exactly size bytes came from the
  // whole text: 56 characters for a 42-byte key, 100 for a 74-byte signature, 88 for 64 bytes.
  std::vector<std::uint8_t> out(size + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), b64.data(), b64.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != b64.data() + b64.size() || len != size) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

bool has_prefix(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string format_key_id(const KeyId& id) {
  std::string out;
  char buf[3];
  // Bytes are printed from last to first, so the key id {01 02 03 04 05 06 07 08} prints as
  // 0807060504030201; the three-byte buffer holds two digits and the terminator.
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    std::snprintf(buf, sizeof buf, "%02X", *it);
    out += buf;
  }
  return out;
}

Result<PublicKey> parse_public_key(std::string_view file_text) {
  ensure_sodium();
  // The length cap is checked before any splitting or decoding.
  if (file_text.size() > kMaxFileText) return bad("the public key text is too long");
  const auto lines = lines_of(file_text);
  if (lines.size() != 2) return bad("a public key has a comment line and a key line");
  if (!has_prefix(lines[0], kUntrustedPrefix)) return bad("the public key's comment line is missing");
  const auto bytes = decode_exact(lines[1], kKeyBytes);
  if (!bytes) return bad("the public key line is not a minisign key");
  // Only the "Ed" tag is accepted for keys; the decoded bytes 2-9 become the key id and bytes
  // 10-41 the key.
  if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd') return bad("the public key is not an Ed25519 key");
  PublicKey key;
  std::copy(bytes->begin() + 2, bytes->begin() + 10, key.key_id.begin());
  std::copy(bytes->begin() + 10, bytes->end(), key.key.begin());
  return key;
}

Result<PublicKey> parse_public_key_setting(std::string_view base64_text) {
  ensure_sodium();
  // Whitespace around the setting, such as a trailing newline, is trimmed; whitespace inside the
  // Base64 is not skipped and fails the decode.
  while (!base64_text.empty() && std::isspace(static_cast<unsigned char>(base64_text.front()))) {
    base64_text.remove_prefix(1);
  }
  while (!base64_text.empty() && std::isspace(static_cast<unsigned char>(base64_text.back()))) {
    base64_text.remove_suffix(1);
  }
  if (base64_text.size() > kMaxFileText) return bad("the public key setting is too long");
  // Decoded bytes are never more than the Base64 characters, so a buffer the size of the input
  // suffices; the decoded text then goes through every check of parse_public_key.
  std::vector<char> text(base64_text.size());
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(text.data()), text.size(), base64_text.data(),
                        base64_text.size(), nullptr, &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != base64_text.data() + base64_text.size()) {
    return bad("the public key setting is not Base64");
  }
  return parse_public_key(std::string_view(text.data(), len));
}

Result<Signature> parse_signature(std::string_view file_text) {
  ensure_sodium();
  if (file_text.size() > kMaxFileText) return bad("the signature text is too long");
  const auto lines = lines_of(file_text);
  // The untrusted comment line is checked only for its prefix, and its text is dropped.
  if (lines.size() != 4) return bad("a signature has four lines");
  if (!has_prefix(lines[0], kUntrustedPrefix)) return bad("the signature's untrusted comment line is missing");
  if (!has_prefix(lines[2], kTrustedPrefix)) return bad("the signature's trusted comment line is missing");
  const auto sig = decode_exact(lines[1], kSignatureBytes);
  if (!sig) return bad("the signature line is not a minisign signature");
  const auto global = decode_exact(lines[3], kGlobalSignatureBytes);
  if (!global) return bad("the trusted comment signature is not a minisign signature");

  Signature out;
  // The tag decides how Verifier takes in the data: "ED" hashes it, while "Ed" keeps it whole.
  if ((*sig)[0] == 'E' && (*sig)[1] == 'D') {
    out.prehashed = true;
  } else if ((*sig)[0] == 'E' && (*sig)[1] == 'd') {
    out.prehashed = false;
  } else {
    return bad("the signature algorithm is not Ed25519");
  }
  std::copy(sig->begin() + 2, sig->begin() + 10, out.key_id.begin());
  std::copy(sig->begin() + 10, sig->end(), out.signature.begin());
  // Everything after the prefix is kept, tabs included, since the global signature covers exactly
  // this text.
  out.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  std::copy(global->begin(), global->end(), out.global_signature.begin());
  return out;
}

Verifier::Verifier(const PublicKey& key, const Signature& signature)
    : key_(key), signature_(signature), hash_(std::make_unique<crypto_generichash_blake2b_state>()) {
  ensure_sodium();
  // An unkeyed 64-byte BLAKE2b state is set up for both forms, though only the prehashed form uses
  // it.
  crypto_generichash_blake2b_init(hash_.get(), nullptr, 0, crypto_generichash_blake2b_BYTES_MAX);
}

Verifier::~Verifier() = default;

void Verifier::update(std::span<const std::uint8_t> bytes) {
  if (signature_.prehashed) {
    crypto_generichash_blake2b_update(hash_.get(), bytes.data(), bytes.size());
  } else {
    // The legacy form buffers every byte, so memory grows with the size of the data until finish.
    message_.insert(message_.end(), bytes.begin(), bytes.end());
  }
}

Status Verifier::finish() {
  if (finished_) return make_error(ErrorCode::Verification, "the verifier was already used");
  // The verifier is marked used before any check, so a second call is refused even after a failed
  // first one.
  finished_ = true;
  // A key id mismatch is reported, with both ids, before any signature work.
  if (signature_.key_id != key_.key_id) {
    return make_error(ErrorCode::Verification, "the signature was made with another key (key id " +
                                                   format_key_id(signature_.key_id) + ", expected " +
                                                   format_key_id(key_.key_id) + ")");
  }
  int file_ok;
  if (signature_.prehashed) {
    unsigned char digest[crypto_generichash_blake2b_BYTES_MAX];
    // The prehashed form verifies the signature against the 64-byte digest, not the data itself.
    crypto_generichash_blake2b_final(hash_.get(), digest, sizeof digest);
    file_ok = crypto_sign_verify_detached(signature_.signature.data(), digest, sizeof digest, key_.key.data());
  } else {
    file_ok = crypto_sign_verify_detached(signature_.signature.data(), message_.data(), message_.size(),
                                          key_.key.data());
    // The buffered message is released as soon as it has been checked.
    message_.clear();
    message_.shrink_to_fit();
  }
  if (file_ok != 0) return make_error(ErrorCode::Verification, "the signature does not match the file");

  // The global message is the 64 signature bytes followed by the trusted comment text, which ties
  // the comment to this one signature.
  std::vector<std::uint8_t> global_message(signature_.signature.begin(), signature_.signature.end());
  global_message.insert(global_message.end(), signature_.trusted_comment.begin(), signature_.trusted_comment.end());
  if (crypto_sign_verify_detached(signature_.global_signature.data(), global_message.data(), global_message.size(),
                                  key_.key.data()) != 0) {
    return make_error(ErrorCode::Verification, "the trusted comment signature does not match");
  }
  return Ok{};
}

Status check_trusted_comment(std::string_view comment, std::string_view version, std::string_view file) {
  std::optional<std::string_view> signed_version, signed_file;
  // Fields are split on tabs and matched by prefix, and a later field with the same prefix
  // replaces an earlier one; for example, "file:tessera-4.7.2-linux-x86_64.tar.gz\tversion:4.7.2"
  // gives both values.
  while (!comment.empty()) {
    const auto tab = comment.find('\t');
    const std::string_view field = comment.substr(0, tab);
    comment.remove_prefix(tab == std::string_view::npos ? comment.size() : tab + 1);
    if (field.starts_with("version:")) signed_version = field.substr(8);
    if (field.starts_with("file:")) signed_file = field.substr(5);
  }
  if (!signed_version || !signed_file) {
    return make_error(ErrorCode::Verification, "the signature does not name the version and file it was made for");
  }
  // Both comparisons are exact, with no case folding or trimming.
  if (*signed_version != version) {
    return make_error(ErrorCode::Verification, "the signature was made for version " + std::string(*signed_version) +
                                                   ", not the offered " + std::string(version));
  }
  if (*signed_file != file) {
    return make_error(ErrorCode::Verification, "the signature was made for the file " + std::string(*signed_file) +
                                                   ", not " + std::string(file));
  }
  return Ok{};
}

Status verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> message) {
  Verifier verifier(key, signature);
  verifier.update(message);
  return verifier.finish();
}

Status verify_file(const PublicKey& key, const Signature& signature, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return make_error(ErrorCode::Verification, "cannot open " + path.string());
  Verifier verifier(key, signature);
  // The file streams through a single Verifier in 64 KiB reads, so the prehashed form holds only
  // this buffer and the hash state.
  std::vector<char> buffer(1 << 16);
  // The final read is usually short and sets eofbit and failbit, but gcount still passes its bytes
  // on before the loop ends; an update of zero bytes adds nothing.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    verifier.update({reinterpret_cast<const std::uint8_t*>(buffer.data()), n});
  }
  // bad() tells a read error apart from the normal end of the file, which also leaves the stream
  // failed.
  if (in.bad()) return make_error(ErrorCode::Verification, "cannot read " + path.string());
  return verifier.finish();
}

}  // namespace tessera::updater::minisign
