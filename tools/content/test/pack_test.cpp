/*
 * Exercises the packer, which bundles an interface directory and a content tree into one store
 * file, adds a desktop-content.json manifest, and is read back through the host Store. PackTest
 * gives each test a fresh directory named after the test. write_tree lays out one release of each
 * kind the manifest names, plus files with unusual bytes and names. The tests cover the path order
 * the manifest uses, storage byte for byte, the manifest's layout, sameness across job counts, a
 * store from the interface alone, refusal of trees it cannot pack, and the command line's exit
 * codes.
 */
#include "pack.hpp"

#include "store.hpp"

#include <rapidjson/document.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
namespace tc = tessera::content;
namespace th = tessera::host;

namespace {

// The first visual registry's digest is a known string, so the manifest text can be compared
// literally.
const std::string kCandidate(64, 'a');

class PackTest : public ::testing::Test {
 public:
  // The directory is cleared before use, so files left from an earlier run cannot change the
  // counts checked below.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tessera-pack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes the bytes as given, in binary mode, and creates parent directories first. The refusal
  // cases use it to add one bad file to an otherwise valid tree.
  void write(const fs::path& relative, std::string_view data) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  }

  // A small tree with one release of each kind the manifest lists.
  void write_tree() {
    write("ui/index.html", "<!doctype html><meta name=description content=x>");
    write("ui/assets/index-7XQk4XHq.js", "export {};");
    write("tree/corpus/bsb-2026-09-05-m2-v1/JHN/3.json", R"({"releaseId":"bsb-2026-09-05-m2-v1"})");
    write("tree/corpus/bsb-ot-2026-10-07-v1/GEN/1.json", R"({"releaseId":"bsb-ot-2026-10-07-v1"})");
    write("tree/corpus/tr-boyd-2026-09-05-m2-v1/JHN/3.json", "{}");
    write("tree/corpus/n1904-2026-09-05-m2-v1/JHN/3.json", "{}");
    write("tree/corpus/original-languages-2026-10-09-v1/GEN/1.json", "{}");
    write("tree/analysis/nestle-analysis-1.3-m3-v1/JHN/3.json", "{}");
    write("tree/analysis/greek-lemma-links-2026-10-07-v1.json", "{}");
    write("tree/lexical/dodson-2010-v6/lookup.json", "{}");
    write("tree/visuals/csntm-sinaiticus-additions-2026-10-11-v2/registry.json",
          R"({"editorialReview":{"candidateSha256":")" + std::string(64, 'c') + "\"}}");
    write("tree/visuals/csntm-sinaiticus-2026-09-12-v2/registry.json",
          R"({"editorialReview":{"candidateSha256":")" + std::string(64, 'b') + "\"}}");
    write("tree/visuals/csntm-2026-09-12-v1/registry.json",
          R"({"editorialReview":{"candidateSha256":")" + kCandidate + "\"}}");
    // The length argument keeps the bytes after the embedded NUL, so the store must hold binary
    // content unchanged.
    write("tree/visuals/csntm-2026-09-12-v1/assets/plate.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
    write("tree/library/catalog/isbe.json", "{\"a\":1}");
    write("tree/library/catalog/isbe/Z.json", "{\"z\":1}");
    // A name with a space and a zero-length file must pack like any other file.
    write("tree/library/a b.json", "{}");
    write("tree/library/empty.txt", "");
  }

  // out sits alone in root_/out, and the packing tests require that directory to hold nothing else
  // afterwards.
  tc::PackOptions options() const {
    tc::PackOptions o;
    o.ui = root_ / "ui";
    o.content = root_ / "tree";
    o.out = root_ / "out" / "t.store";
    o.quality = 5;
    o.jobs = 2;
    return o;
  }

  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
};

// Absent and unreadable entries become marker strings, so an equality check shows them instead of
// dereferencing an empty result.
std::string served(const th::Store& store, const std::string& key) {
  const auto e = store.find(key);
  if (!e) return "<missing>";
  const auto bytes = th::Store::read(*e);
  return bytes ? std::string(bytes->view()) : "<broken>";
}

}  // namespace

// path_segments_less compares one path segment at a time. A directory therefore sorts before a
// sibling file whose name only extends it: "catalog/isbe/Z.json" comes before "catalog/isbe.json"
// because "isbe" comes before "isbe.json". The double loop checks that less holds exactly when i <
// j, a strict order matching the array. "B" before "b", with the non-ASCII name last, is
// consistent with comparing bytes.
TEST(PathSegments, OrderDirectoriesBeforeSiblingFilesWithLongerNames) {
  const char* ordered[] = {"a",           "a/b",          "a/b/c",       "a/b.json",
                           "a-b",         "catalog/isbe/Z.json",         "catalog/isbe.json",
                           "catalog/isbe2.json",          "corpus/B/1.json",
                           "corpus/b/1.json", "\xCE\xB1"};
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    for (std::size_t j = 0; j < std::size(ordered); ++j) {
      EXPECT_EQ(tc::path_segments_less(ordered[i], ordered[j]), i < j)
          << ordered[i] << " vs " << ordered[j];
    }
  }
}

// There are 19 entries: 2 interface files, 16 content files and the manifest.
TEST_F(PackTest, StoresEveryFileAndTheManifest) {
  write_tree();
  const auto report = tc::pack(options());
  const auto store = th::Store::open_file(options().out);
  EXPECT_EQ(report.files, 19u);
  EXPECT_EQ(store.size(), 19u);
  // root_ also holds out/t.store, which the extension check skips.
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".store") continue;
    const fs::path rel = entry.path().lexically_relative(root_);
    // The store key is the path relative to ui/ or tree/, found by dropping the first component,
    // with a leading slash, as in "/library/a b.json".
    const std::string key = "/" + fs::path(rel).lexically_relative(*rel.begin()).generic_string();
    EXPECT_EQ(served(store, key), read(entry.path())) << key;
  }
  // Only the finished store may remain beside out, so no temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(options().out.parent_path())) {
    EXPECT_EQ(entry.path(), options().out) << "left behind";
  }

  rapidjson::Document m;
  const std::string text = served(store, "/desktop-content.json");
  m.Parse(text.c_str());
  ASSERT_FALSE(m.HasParseError());
  // Every content file is listed with the digest of the bytes the store serves for it; the
  // interface's own files and the manifest are not.
  std::vector<std::string> paths;
  // Each digest is checked against the bytes the store serves, not the file on disk.
  for (const auto& f : m["files"].GetObject()) {
    const std::string path = f.name.GetString();
    paths.push_back(path);
    EXPECT_EQ(f.value.GetString(), tc::manifest_digest(served(store, "/" + path))) << path;
  }
  EXPECT_EQ(paths.size(), 16u);
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end(), tc::path_segments_less));
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "index.html"), 0);
  // The directory-first order puts Z.json directly before isbe.json.
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "library/catalog/isbe/Z.json") + 1,
            std::find(paths.begin(), paths.end(), "library/catalog/isbe.json"));
  EXPECT_EQ(m["files"]["library/empty.txt"].GetString(),
            std::string("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

// Setting o.manifest also writes the manifest to that path, and it must match the stored copy byte
// for byte. Editions are grouped by kind, and one original-languages release yields two source
// editions. Visuals appear in release-id order, and files start with the analysis file that sorts
// first by segment.
TEST_F(PackTest, ManifestNamesTheReleasesPresentWithTwoSpaceIndentation) {
  write_tree();
  auto o = options();
  o.manifest = root_ / "out" / "desktop-content.json";
  tc::pack(o);
  const std::string text = read(o.manifest);
  EXPECT_EQ(text, served(th::Store::open_file(o.out), "/desktop-content.json"));
  const std::string expected_head = R"({
  "schemaVersion": 1,
  "editions": [
    {
      "editionId": "BSB",
      "releaseId": "bsb-2026-09-05-m2-v1"
    },
    {
      "editionId": "N1904",
      "releaseId": "n1904-2026-09-05-m2-v1"
    },
    {
      "editionId": "TR-BOYD",
      "releaseId": "tr-boyd-2026-09-05-m2-v1"
    }
  ],
  "otEditions": [
    {
      "editionId": "BSB",
      "releaseId": "bsb-ot-2026-10-07-v1"
    }
  ],
  "sourceEditions": [
    {
      "editionId": "WLC",
      "releaseId": "original-languages-2026-10-09-v1"
    },
    {
      "editionId": "CVUL",
      "releaseId": "original-languages-2026-10-09-v1"
    }
  ],
  "analysis": "nestle-analysis-1.3-m3-v1",
  "lexical": "dodson-2010-v6",
  "visuals": [
    {
      "releaseId": "csntm-2026-09-12-v1",
      "candidateSha256": ")" + kCandidate + R"("
    },
    {
      "releaseId": "csntm-sinaiticus-2026-09-12-v2",
      "candidateSha256": ")" + std::string(64, 'b') + R"("
    },
    {
      "releaseId": "csntm-sinaiticus-additions-2026-10-11-v2",
      "candidateSha256": ")" + std::string(64, 'c') + R"("
    }
  ],
  "files": {
    "analysis/greek-lemma-links-2026-10-07-v1.json": ")";
  EXPECT_EQ(text.substr(0, expected_head.size()), expected_head);
  // The file ends with the closing braces at their indentation and a final newline.
  EXPECT_TRUE(text.ends_with("\n  }\n}\n"));
}

// Packing with 2 jobs and then 1 must give the same bytes, so the worker count must not change
// entry order or compressed output.
TEST_F(PackTest, PackingIsReproducible) {
  write_tree();
  auto o = options();
  tc::pack(o);
  const std::string first = read(o.out);
  o.jobs = 1;
  tc::pack(o);
  EXPECT_EQ(read(o.out), first);
}

// With content cleared, the store holds only index.html and the manifest. The manifest has empty
// editions and files and leaves out analysis altogether.
TEST_F(PackTest, AnInterfaceAloneMakesAStoreWithAnEmptyManifest) {
  write("ui/index.html", "<!doctype html>");
  auto o = options();
  o.content.clear();
  tc::pack(o);
  const auto store = th::Store::open_file(o.out);
  EXPECT_EQ(store.size(), 2u);
  rapidjson::Document m;
  m.Parse(served(store, "/desktop-content.json").c_str());
  EXPECT_TRUE(m["editions"].Empty());
  EXPECT_TRUE(m["files"].ObjectEmpty());
  EXPECT_FALSE(m.HasMember("analysis"));
}

// Each case must throw runtime_error containing its phrase and leave no store at out, so a refused
// pack writes no partial file. The cases are a tree file whose key would clash with an interface
// file, a manifest in the tree, a second bsb corpus release, a registry without candidateSha256, a
// non-UTF-8 file name, and a symbolic link.
TEST_F(PackTest, RefusesTreesItCannotPackFaithfully) {
  struct Case {
    const char* name;
    std::function<void(PackTest&)> setup;
    const char* message;
  } cases[] = {
      {"same path in both trees", [](PackTest& t) { t.write("tree/index.html", "x"); },
       "would be /index.html"},
      {"a manifest in the tree", [](PackTest& t) { t.write("tree/desktop-content.json", "{}"); },
       "is written by the packer"},
      {"two releases of one edition",
       [](PackTest& t) { t.write("tree/corpus/bsb-2027-01-01-v1/JHN/3.json", "{}"); },
       "two releases of bsb"},
      {"a registry without its digest",
       [](PackTest& t) { t.write("tree/visuals/csntm-2026-09-12-v1/registry.json", "{}"); },
       "candidateSha256"},
      {"a file name that is not UTF-8", [](PackTest& t) { t.write("tree/bad\xFF.json", "{}"); },
       "must be UTF-8"},
      {"a symbolic link",
       [](PackTest& t) {
         // The link is created inside the content tree, so the packer meets it as an entry that is
         // not a regular file.
         fs::create_symlink("/etc/hostname", t.root_ / "tree" / "link.txt");
       },
       "not a regular file"},
  };
  for (const auto& c : cases) {
    // The tree is rebuilt for each case, so a previous case's bad file cannot leak into the next.
    fs::remove_all(root_);
    write_tree();
    c.setup(*this);
    try {
      tc::pack(options());
      ADD_FAILURE() << c.name << ": packed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
    EXPECT_FALSE(fs::exists(options().out)) << c.name;
  }
}

TEST_F(PackTest, CommandLineReportsUsageAndFailures) {
  write_tree();
  // argv points into the buffers of args, which lives until pack_main returns.
  auto run = [](std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return tc::pack_main(static_cast<int>(argv.size()), argv.data());
  };
  // Usage errors (no --out, --out without a value, an unknown flag) exit 2. Failures once options
  // parse, such as a quality of 12 or a missing interface directory, exit 1. A successful pack
  // exits 0 and writes the store.
  EXPECT_EQ(run({"pack"}), 2);
  EXPECT_EQ(run({"pack", "--out"}), 2);
  EXPECT_EQ(run({"pack", "--out", "x", "--quality", "12"}), 1);
  EXPECT_EQ(run({"pack", "--out", "x", "--bogus", "1"}), 2);
  EXPECT_EQ(run({"pack", "--out", (root_ / "o.store").string(), "--ui", (root_ / "nope").string()}),
            1);
  EXPECT_EQ(run({"pack", "--out", (root_ / "o.store").string(), "--ui", (root_ / "ui").string(),
                 "--content", (root_ / "tree").string(), "--quality", "1"}),
            0);
  EXPECT_TRUE(fs::exists(root_ / "o.store"));
}
