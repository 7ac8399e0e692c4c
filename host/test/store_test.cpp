/*
 * Tests a read-only keyed store built from a map of path keys to contents. The OwnedStore fixture
 * builds a store either from such a map or from raw bytes and keeps it alive. Tests look keys up
 * with find and read entries with Store::read. Other tests damage the serialized bytes at fixed
 * header or entry-record offsets. Damage to the header or to the overall size must make
 * from_memory throw StoreError. Damage to one entry must fail only that entry.
 */
#include "store.hpp"

#include "store_fixture.hpp"
#include "store_format.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace th = tessera::host;
namespace sf = tessera::store_format;
using th::testing::OwnedStore;

namespace {

// Turns the two failure modes into marker strings, so that one equality check covers found,
// missing and unreadable: "<missing>" when find yields nothing, "<broken>" when read fails.
std::string read_all(const th::Store& store, std::string_view key) {
  const auto e = store.find(key);
  if (!e) return "<missing>";
  const auto bytes = th::Store::read(*e);
  return bytes ? std::string(bytes->view()) : "<broken>";
}

// Writes v little-endian, lowest byte first; v = 0x0102 at offset 8 gives b[8] = 0x02, b[9] = 0x01
// and zeros after; at + 8 must not exceed b.size().
void put_u64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offset of entry `i`'s record in a store's bytes.
std::size_t entry_record(const std::vector<std::uint8_t>& b, std::size_t i) {
  // Header fields sit at fixed offsets, as the damage cases below use them: entry count at 16,
  // buckets at 20, slots at 24, key and data section sizes at 40 and 48; records follow one
  // another kEntrySize apart from l.entries.
  const sf::Layout l = sf::layout(sf::load_u32(&b[16]), sf::load_u32(&b[20]), sf::load_u32(&b[24]),
                                  sf::load_u64(&b[40]), sf::load_u64(&b[48]));
  return l.entries + i * sf::kEntrySize;
}

}  // namespace

// 3000 keys are spread over 7 directories (i % 7), plus an empty value and a key with a space and
// a two-byte UTF-8 character; each must read back exactly, and each near miss (prefix, suffix,
// case, trailing slash, absent number 3000) must not be found.
TEST(Store, FindsEveryKeyAndRejectsEveryOtherOne) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < 3000; ++i) {
    files["/corpus/r-" + std::to_string(i % 7) + "/BOOK/" + std::to_string(i) + ".json"] =
        "{\"n\":" + std::to_string(i) + "}";
  }
  files["/index.html"] = "<!doctype html>";
  files["/empty.txt"] = "";
  files["/a b/\xC3\xA9.txt"] = "accented";
  const OwnedStore s(files);
  // The map holds unique keys, so the store must hold exactly 3003 entries.
  ASSERT_EQ(s.store.size(), files.size());
  for (const auto& [key, data] : files) ASSERT_EQ(read_all(s.store, key), data) << key;
  for (const char* miss : {"", "/", "index.html", "/index.htm", "/index.html/", "/INDEX.HTML",
                           "/corpus/r-0/BOOK/3000.json", "/corpus/r-0/BOOK/0.jso", "/a b"}) {
    EXPECT_FALSE(s.store.find(miss)) << miss;
  }
}

// Plain byte order would put "isbe.json" first, because '.' (0x2E) is below '/' (0x2F); comparing
// segment by segment puts "isbe" before "isbe.json", since it is a prefix of it, so
// "/catalog/isbe/Z.json" comes first.
TEST(Store, EntriesAreInPathSegmentOrder) {
  const OwnedStore s({{"/catalog/isbe.json", "1"}, {"/catalog/isbe/Z.json", "2"}, {"/b", "3"}});
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < s.store.size(); ++i) keys.emplace_back(s.store.entry(i)->key);
  EXPECT_EQ(keys, (std::vector<std::string>{"/b", "/catalog/isbe/Z.json", "/catalog/isbe.json"}));
}

TEST(Store, AnEmptyStoreFindsNothing) {
  const OwnedStore s(std::map<std::string, std::string>{});
  EXPECT_EQ(s.store.size(), 0u);
  EXPECT_FALSE(s.store.find("/index.html"));
}

// Each case damages the bytes of a valid two-entry store; values far beyond the real byte count
// must be refused as well as plain truncation or padding.
TEST(Store, RefusesBytesThatAreNotAWholeStore) {
  const auto good = th::testing::store_bytes({{"/index.html", "x"}, {"/a.json", "{}"}});
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"version", [](auto& b) { put_u32(b, 8, 2); }},
      {"truncated", [](auto& b) { b.pop_back(); }},
      {"trailing byte", [](auto& b) { b.push_back(0); }},
      {"header only", [](auto& b) { b.resize(sf::kHeaderSize); }},
      {"no buckets", [](auto& b) { put_u32(b, 20, 0); }},
      {"fewer slots than entries", [](auto& b) { put_u32(b, 24, 1); }},
      {"huge entry count", [](auto& b) { put_u32(b, 16, 0xFFFFFFF0u); }},
      {"huge key section", [](auto& b) { put_u64(b, 40, ~std::uint64_t{0}); }},
      {"huge data section", [](auto& b) { put_u64(b, 48, ~std::uint64_t{0} - 100); }},
  };
  for (auto& c : cases) {
    // The case works on a copy, so every case starts from undamaged bytes.
    auto bytes = good;
    c.damage(bytes);
    EXPECT_THROW(th::Store::from_memory(bytes), th::StoreError) << c.name;
  }
}

// The record fields used are: data offset at r, stream length at r + 8, stored size at r + 16 and
// key reference at r + 24. Cases marked found=false expect find itself to not return "/a.json".
TEST(Store, ADamagedEntryFailsAloneAndNeverReadsOutsideTheStore) {
  const std::map<std::string, std::string> files{
      {"/index.html", "<!doctype html><p>document</p>"}, {"/a.json", std::string(5000, 'a')}};
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, std::size_t record)> damage;
    bool found;  // the entry is still found, but does not read
  } cases[] = {
      {"size larger than the stream", [](auto& b, auto r) { put_u64(b, r + 16, 5001); }, true},
      {"size smaller than the stream", [](auto& b, auto r) { put_u64(b, r + 16, 4999); }, true},
      {"size beyond the limit",
       [](auto& b, auto r) { put_u64(b, r + 16, sf::kMaxEntrySize + 1); }, true},
      {"stream cut short", [](auto& b, auto r) { put_u64(b, r + 8, sf::load_u64(&b[r + 8]) - 2); },
       true},
      {"data outside the store", [](auto& b, auto r) { put_u64(b, r, ~std::uint64_t{0} - 4); },
       false},
      {"key outside the store", [](auto& b, auto r) { put_u32(b, r + 24, 0xFFFFFFF0u); }, false},
  };
  for (auto& c : cases) {
    auto bytes = th::testing::store_bytes(files);
    c.damage(bytes, entry_record(bytes, 0));  // "/a.json" sorts first
    const OwnedStore s(OwnedStore::Raw(std::move(bytes)));
    const auto e = s.store.find("/a.json");
    EXPECT_EQ(e.has_value(), c.found) << c.name;
    if (e) {
      EXPECT_FALSE(th::Store::read(*e)) << c.name;
    }
    // The undamaged entry must still read, so the damage stays confined to its own entry.
    EXPECT_EQ(read_all(s.store, "/index.html"), files.at("/index.html")) << c.name;
  }
}

// One byte follows a valid Brotli stream of the 5-byte "hello"; the entry is found, but its read
// must fail.
TEST(Store, AStreamWithBytesAfterItsEndIsBroken) {
  auto compressed = tessera::content::brotli_compress("hello", 5);
  compressed.push_back(0);
  std::vector<tessera::content::StoreInput> inputs{{"/a.txt", compressed, 5}};
  std::ostringstream out;
  tessera::content::write_store(out, std::move(inputs));
  const std::string text = out.str();
  const OwnedStore s(OwnedStore::Raw(std::vector<std::uint8_t>(text.begin(), text.end())));
  const auto e = s.store.find("/a.txt");
  ASSERT_TRUE(e);
  EXPECT_FALSE(th::Store::read(*e));
}

// One valid store and one empty file are written to a temporary directory; for a missing file, an
// empty file and a directory, open_file must throw a StoreError whose message names the path.
TEST(Store, OpensAFileAndReportsWhyItCannot) {
  const auto dir = std::filesystem::temp_directory_path() / "tessera-store-test";
  std::filesystem::create_directories(dir);
  const auto bytes = th::testing::store_bytes({{"/index.html", "doc"}});
  {
    // The stream is closed at the end of the block, so the bytes are flushed before open_file
    // reads them.
    std::ofstream out(dir / "good.store", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The temporary stream creates an empty file and closes at the end of the statement.
    std::ofstream(dir / "empty.store");
  }
  const auto store = th::Store::open_file(dir / "good.store");
  EXPECT_EQ(read_all(store, "/index.html"), "doc");
  for (const char* bad : {"missing.store", "empty.store", "."}) {
    try {
      th::Store::open_file(dir / bad);
      ADD_FAILURE() << bad << " opened";
    } catch (const th::StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}
