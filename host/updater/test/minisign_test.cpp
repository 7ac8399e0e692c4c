/*
 * Tests the minisign module, covering public keys in both forms. One form is the two-line key
 * file; the other is the Base64 of that whole file used as a build setting. The tests also cover
 * four-line signature files and verification of both prehashed and legacy signatures, whole, in
 * chunks and from files. Good keys and signatures come from test_support's TestKey. Bad inputs are
 * made by replacing or altering one line of a good text, so each case breaks one rule. The last
 * test checks agreement with the minisign command-line tool in both directions.
 */
#include "minisign.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <functional>
#include <string>
#include <vector>

namespace ms = tessera::updater::minisign;
namespace tt = tessera::updater::test;
using tessera::updater::ErrorCode;

namespace {

// Keeps only lines ended by '\n'; text after the last newline is dropped, so "a\nb" gives {"a"}.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(text.substr(start, nl - start));
  }
  return lines;
}

// Every line gets a '\n', including the last, as in the files TestKey writes.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// Flips one bit in the decoded bytes of a Base64 line at byte `index`, re-encoding it.
std::string flip_in_base64(const std::string& line, size_t index) {
  // Decoding never yields more bytes than there are Base64 characters, so line.size() is a large
  // enough buffer.
  std::vector<unsigned char> bytes(line.size());
  size_t len = 0;
  sodium_base642bin(bytes.data(), bytes.size(), line.data(), line.size(), nullptr, &len, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  // index must be below the decoded length len.
  bytes[index] ^= 0x01;
  // Re-encoding keeps the line's length, so only the changed byte differs.
  return tt::base64(bytes.data(), len);
}

// Throws instead of returning an error so that verification cases get a parsed Signature and test
// verify alone.
ms::Signature parse_or_die(const std::string& text) {
  auto sig = ms::parse_signature(text);
  if (!sig) throw std::runtime_error(sig.error().message);
  return sig.value();
}

// Made once for the test program with a fresh random key and id, so no key material is fixed in
// the source.
const tt::TestKey kKey = tt::TestKey::generate();
const std::string kMessage = "the update archive\n";

}  // namespace

TEST(Minisign, ParsesPublicKeysInBothForms) {
  const auto file = kKey.public_file();
  const auto key = ms::parse_public_key(file);
  ASSERT_TRUE(key) << key.error().message;
  EXPECT_EQ(key->key_id, kKey.id);
  EXPECT_EQ(key->key, kKey.public_key);
  const auto setting = ms::parse_public_key_setting(kKey.setting());
  ASSERT_TRUE(setting) << setting.error().message;
  EXPECT_EQ(setting->key, kKey.public_key);
  // The setting is the Base64 of the whole public key file, not of the key line alone.
  EXPECT_EQ(kKey.setting().size(), 152u);  // the length the configuration documents

  // lines[0] is the comment line and lines[1] the Base64 key line.
  const auto lines = split_lines(file);
  const std::string key_line = lines[1];
  const struct {
    const char* name;
    std::string text;
    bool ok;
  } cases[] = {
      {"CRLF line ends", lines[0] + "\r\n" + key_line + "\r\n", true},
      {"no final newline", lines[0] + "\n" + key_line, true},
      {"key line only", key_line + "\n", false},
      {"comment without its prefix", "minisign public key\n" + key_line + "\n", false},
      {"third line", file + "extra\n", false},
      {"blank line between", lines[0] + "\n\n" + key_line + "\n", false},
      {"key line cut short", lines[0] + "\n" + key_line.substr(0, 52) + "\n", false},
      {"key line too long", lines[0] + "\n" + key_line + "AAAA\n", false},
      {"not Base64", lines[0] + "\n" + std::string(56, '*') + "\n", false},
      {"space inside the key", lines[0] + "\n" + key_line.substr(0, 20) + " " + key_line.substr(21) + "\n", false},
      {"not an Ed25519 key", lines[0] + "\n" + flip_in_base64(key_line, 1) + "\n", false},
      {"empty", "", false},
  };
  // The cases show that CRLF and a missing final newline are accepted. Anything else fails:
  // exactly two lines are required, the first with its "untrusted comment: " prefix, and the key
  // line must be exact in length and alphabet. Flipping byte 1 changes the second letter of the
  // "Ed" algorithm tag.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = ms::parse_public_key(c.text);
    EXPECT_EQ(parsed.ok(), c.ok);
    if (!c.ok) {
      // Key parse errors use the same InvalidSignature code as signature parse errors.
      EXPECT_EQ(parsed.error().code, ErrorCode::InvalidSignature);
    }
  }
  // Surrounding whitespace is trimmed from a setting, but the setting must encode the whole file,
  // comment line included.
  EXPECT_FALSE(ms::parse_public_key_setting("not base64!"));
  EXPECT_FALSE(ms::parse_public_key_setting(tt::base64(key_line.data(), key_line.size())));  // key line alone
  EXPECT_TRUE(ms::parse_public_key_setting("  " + kKey.setting() + "\n"));
}

TEST(Minisign, ParsesSignatureFiles) {
  // With no third argument, sign makes a prehashed signature, as the next check confirms.
  const auto text = kKey.sign(kMessage, "timestamp:1700000000\tfile:tessera.tar.gz\tversion:4.7.2");
  const auto sig = ms::parse_signature(text);
  ASSERT_TRUE(sig) << sig.error().message;
  EXPECT_TRUE(sig->prehashed);
  EXPECT_EQ(sig->key_id, kKey.id);
  EXPECT_EQ(sig->trusted_comment, "timestamp:1700000000\tfile:tessera.tar.gz\tversion:4.7.2");
  EXPECT_FALSE(parse_or_die(kKey.sign(kMessage, "t", false)).prehashed);

  // The four lines are the untrusted comment, the signature line, the trusted comment and the
  // global signature.
  const auto lines = split_lines(text);
  // Copies the good lines with line i replaced, so each bad text differs from the good one in one
  // place.
  auto with = [&](size_t i, const std::string& replacement) {
    auto copy = lines;
    copy[i] = replacement;
    return join_lines(copy);
  };
  std::string unknown_algorithm = lines[1];
  {
    // 100 bytes is enough for the decoded signature line.
    std::vector<unsigned char> raw(100);
    size_t len = 0;
    sodium_base642bin(raw.data(), raw.size(), lines[1].data(), lines[1].size(), nullptr, &len, nullptr,
                      sodium_base64_VARIANT_ORIGINAL);
    // Overwrites the second byte of the algorithm tag, leaving the key id and signature intact, so
    // only the algorithm check can reject it.
    raw[1] = 'X';
    unknown_algorithm = tt::base64(raw.data(), len);
  }
  const struct {
    const char* name;
    std::string text;
  } bad[] = {
      {"three lines", join_lines({lines[0], lines[1], lines[2]})},
      {"five lines", text + "more\n"},
      {"untrusted prefix missing", with(0, "comment: x")},
      {"trusted prefix missing", with(2, "trusted: x")},
      {"trusted and untrusted swapped", join_lines({lines[2], lines[1], lines[0], lines[3]})},
      {"signature line short", with(1, lines[1].substr(0, 96))},
      {"signature line not Base64", with(1, std::string(100, '-'))},
      {"unknown algorithm", with(1, unknown_algorithm)},
      {"global signature short", with(3, lines[3].substr(0, 84))},
      {"global signature not Base64", with(3, std::string(88, '.'))},
      {"oversized", text + std::string(20000, 'A')},
      {"empty", ""},
  };
  // The cases show that exactly four lines are required, the first two in order with their
  // prefixes, and both Base64 lines of exact length; an oversized text is refused outright.
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    const auto parsed = ms::parse_signature(c.text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().code, ErrorCode::InvalidSignature);
  }
}

TEST(Minisign, VerifiesAndRejectsTampering) {
  const auto key = ms::parse_public_key(kKey.public_file()).value();
  // Views the string's bytes as the span verify takes, without copying.
  const auto bytes = [](const std::string& s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  // Prehashed signatures sign the BLAKE2b digest of the file; legacy ones sign the file itself.
  // Both must pass the same checks.
  for (bool prehashed : {true, false}) {
    SCOPED_TRACE(prehashed ? "prehashed" : "legacy");
    const auto text = kKey.sign(kMessage, "file:update.tar.gz", prehashed);
    const auto lines = split_lines(text);
    EXPECT_TRUE(ms::verify(key, parse_or_die(text), bytes(kMessage)));

    std::string tampered_message = kMessage;
    tampered_message[3] ^= 0x20;
    const auto other = tt::TestKey::generate();
    // A copy of another key with our id swapped in gets past the key id check, so it must fail at
    // the signature itself, not as "another key".
    auto spliced = other;  // another key that claims our key id
    spliced.id = kKey.id;
    const struct {
      const char* name;
      std::string signature;
      std::string message;
      const char* reason;
    } cases[] = {
        {"message byte changed", text, tampered_message, "does not match the file"},
        {"message extended", text, kMessage + "x", "does not match the file"},
        {"message empty", text, "", "does not match the file"},
        {"signature byte changed", join_lines({lines[0], flip_in_base64(lines[1], 40), lines[2], lines[3]}), kMessage,
         "does not match the file"},
        {"trusted comment changed", join_lines({lines[0], lines[1], "trusted comment: file:other.tar.gz", lines[3]}),
         kMessage, "trusted comment"},
        {"global signature changed", join_lines({lines[0], lines[1], lines[2], flip_in_base64(lines[3], 5)}), kMessage,
         "trusted comment"},
        {"key id changed", join_lines({lines[0], flip_in_base64(lines[1], 3), lines[2], lines[3]}), kMessage,
         "another key"},
        {"signed by another key", other.sign(kMessage, "file:update.tar.gz", prehashed), kMessage, "another key"},
        {"another key with our key id", spliced.sign(kMessage, "file:update.tar.gz", prehashed), kMessage,
         "does not match the file"},
    };
    // Changes to the file or signature fail as not matching the file; changes to the trusted
    // comment or global signature fail on the trusted comment; a different id fails as another
    // key. Byte 3 of the decoded signature line lies in the key id, past the two-byte tag.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // Every case parses, so each failure comes from verify.
      const auto result = ms::verify(key, parse_or_die(c.signature), bytes(c.message));
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().code, ErrorCode::Verification);
      EXPECT_NE(result.error().message.find(c.reason), std::string::npos) << result.error().message;
    }
    // The untrusted comment is not covered by any signature.
    EXPECT_TRUE(ms::verify(key, parse_or_die(join_lines({"untrusted comment: anything", lines[1], lines[2], lines[3]})),
                           bytes(kMessage)));
  }
}

TEST(Minisign, VerifiesInChunksAndFromFiles) {
  const auto key = ms::parse_public_key(kKey.public_file()).value();
  // The size is not a multiple of 7001: 42 chunks of 7001 bytes cover 294042 bytes, leaving a
  // final chunk of 5958.
  std::string big(300000, '\0');
  // The byte pattern varies from one offset to the next, so chunks fed out of order or twice would
  // not verify.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + 7);
  tt::ScratchDir dir;
  tt::write_file(dir.path() / "big.bin", big);
  for (bool prehashed : {true, false}) {
    const auto sig = parse_or_die(kKey.sign(big, "t", prehashed));
    ms::Verifier verifier(key, sig);
    for (size_t at = 0; at < big.size(); at += 7001) {
      // Clamps the last chunk to the 5958 bytes left.
      const auto n = std::min<size_t>(7001, big.size() - at);
      verifier.update({reinterpret_cast<const std::uint8_t*>(big.data()) + at, n});
    }
    EXPECT_TRUE(verifier.finish());
    // A Verifier answers once; a second finish fails even after a success.
    EXPECT_FALSE(verifier.finish());  // single use
    EXPECT_TRUE(ms::verify_file(key, sig, dir.path() / "big.bin"));
    // A file that cannot be read fails verification.
    EXPECT_FALSE(ms::verify_file(key, sig, dir.path() / "missing.bin"));
  }
}

// The real minisign tool and this code agree in both directions.
TEST(Minisign, AgreesWithTheMinisignTool) {
  tt::ScratchDir dir;
  const auto d = dir.path().string();
  // -G makes a key pair and -W skips the password; minisign must be on PATH.
  ASSERT_TRUE(tt::run("cd '" + d + "' && minisign -G -W -p k.pub -s k.key >/dev/null 2>&1"));
  tt::write_file(dir.path() / "archive.tar.gz", kMessage);
  // The first signing is renamed because the legacy (-l) signing writes the same
  // archive.tar.gz.minisig name.
  ASSERT_TRUE(tt::run("cd '" + d + "' && minisign -S -W -s k.key -m archive.tar.gz -t 'version:4.7.2' >/dev/null 2>&1 &&"
                      " mv archive.tar.gz.minisig prehashed.minisig &&"
                      " minisign -S -l -W -s k.key -m archive.tar.gz >/dev/null 2>&1"));
  const auto key = ms::parse_public_key(tt::read_file(dir.path() / "k.pub"));
  ASSERT_TRUE(key) << key.error().message;
  const auto prehashed = parse_or_die(tt::read_file(dir.path() / "prehashed.minisig"));
  const auto legacy = parse_or_die(tt::read_file(dir.path() / "archive.tar.gz.minisig"));
  // The tool's default signature is prehashed, and -l gives a legacy one.
  EXPECT_TRUE(prehashed.prehashed);
  EXPECT_EQ(prehashed.trusted_comment, "version:4.7.2");
  EXPECT_FALSE(legacy.prehashed);
  EXPECT_TRUE(ms::verify_file(key.value(), prehashed, dir.path() / "archive.tar.gz"));
  EXPECT_TRUE(ms::verify_file(key.value(), legacy, dir.path() / "archive.tar.gz"));

  // The test signer writes what minisign itself accepts.
  tt::write_file(dir.path() / "ours.pub", kKey.public_file());
  tt::write_file(dir.path() / "ours.minisig", kKey.sign(kMessage, "version:4.7.2"));
  // -V verifies, -q keeps it quiet, and -x names the signature file.
  EXPECT_TRUE(tt::run("cd '" + d + "' && minisign -V -q -p ours.pub -m archive.tar.gz -x ours.minisig"));
  // A signature over a different message must be rejected by the tool.
  tt::write_file(dir.path() / "ours.minisig", kKey.sign(kMessage + "!", "version:4.7.2"));
  EXPECT_FALSE(tt::run("cd '" + d + "' && minisign -V -q -p ours.pub -m archive.tar.gz -x ours.minisig 2>/dev/null"));
}
