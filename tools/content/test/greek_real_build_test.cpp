// Builds the Greek releases from the real source data, when this machine has it, and checks what
// the build wrote: every token on its surface, occurrence lists that match the tokens, the whole
// Strong's dictionary, both lexicons readable through their indexes.

#include "analysis/greek_analysis.hpp"
#include "analysis/greek_text.hpp"
#include "build.hpp"
#include "canon.hpp"
#include "file_util.hpp"
#include "lexicons/abbott_smith.hpp"
#include "lexicons/dodson.hpp"
#include "sources.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <sstream>

namespace tc = tessera::content;
namespace fs = std::filesystem;

namespace {

using tessera::content::testing::read_json;

// Counts every entry in dir, files and subdirectories alike, without recursing.
size_t count_files(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& item : fs::directory_iterator(dir)) ++n;
  return n;
}

// Decided at compile time: GCC defines __SANITIZE_ADDRESS__, and Clang reports address_sanitizer
// through __has_feature. Compilers with neither report false.
bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

}  // namespace

TEST(GreekRealBuild, ReleasesFromTheSourceDataAreConsistent) {
  const auto sources = tc::find_sources_dir(TESSERA_PROJECT_ROOT);
  // Skips when there is no sources directory, when it holds the fixture marker (fixture-only
  // data), or when the Nestle 1904 directory is absent.
  if (!sources || fs::exists(*sources / tc::kFixtureMarker) || !fs::is_directory(*sources / "nestle1904-tf")) {
    GTEST_SKIP() << "no source data on this machine";
  }
  // The same build runs unsanitized in the normal test tree; here it would take minutes.
  if (sanitized()) GTEST_SKIP() << "real-data build skipped under the sanitizers";

  const tessera::content::testing::TempDir out("greek-real-build");
  tc::BuildOptions options;
  options.sources = *sources;
  options.tree = out.path() / "tree";
  options.pins = out.path() / "pins.json";
  std::vector<std::string> nt;
  // Builds only the New Testament books, that is, every canon book that is not Old Testament.
  for (const auto& book : tc::Canon::get().books()) {
    if (!book.old_testament()) nt.push_back(book.code);
  }
  options.books = nt;
  std::ostringstream log;
  // The build log goes to a string so that a throwing build prints it with the failure.
  ASSERT_NO_THROW(tc::run_build(options, log)) << log.str();

  const fs::path analysis = options.tree / "analysis" / std::string(tc::kGreekAnalysisReleaseId);
  EXPECT_EQ(tc::check_greek_analysis(analysis), std::vector<std::string>{});
  const auto manifest = read_json(analysis / "manifest.json");
  const auto& coverage = manifest["coverage"];
  // These counts are fixed properties of the real source data, so a change in any of them means
  // rows or entries were lost or gained.
  EXPECT_EQ(coverage["sourceRows"].GetInt(), 137779);
  EXPECT_EQ(coverage["lexiconEntries"].GetInt(), 5624);
  ASSERT_EQ(coverage["excludedSourceRefs"].Size(), 1u);
  EXPECT_STREQ(coverage["excludedSourceRefs"][0].GetString(), "MRK.16.99");
  // Matched verses plus unavailable source references must add up to the full verse count.
  EXPECT_EQ(coverage["matchedVerses"].GetInt() + static_cast<int>(manifest["unavailableSourceRefs"].Size()), 7942);
  EXPECT_EQ(static_cast<int>(count_files(analysis / "lemmas")), coverage["lemmas"].GetInt());
  EXPECT_EQ(count_files(analysis / "lexicon"), 5624u);
  // Checking each number from 1 to 5624 names the first gap, which the file count alone would not.
  for (int number = 1; number <= 5624; ++number) {
    ASSERT_TRUE(fs::exists(analysis / "lexicon" / ("G" + std::to_string(number) + ".json"))) << number;
  }
  size_t chapters = 0;
  // Each book directory holds one entry per chapter, so the sum is the chapter count of all the
  // books built.
  for (const auto& book : nt) chapters += count_files(analysis / book);
  EXPECT_EQ(chapters, 260u);

  const auto dodson = read_json(options.tree / "lexical" / std::string(tc::kDodsonReleaseId) / "lookup.json");
  EXPECT_EQ(dodson["entries"].MemberCount(), 5402u);
  ASSERT_TRUE(dodson["entries"].HasMember("ἄπειμι"));
  EXPECT_EQ(dodson["entries"]["ἄπειμι"].Size(), 2u);

  // Every Abbott-Smith reference resolves to its entry with the same Strong's identifiers.
  const fs::path abbott_smith = options.tree / "lexical" / std::string(tc::kAbbottSmithReleaseId);
  const auto index = read_json(abbott_smith / "index.json");
  // All shards are loaded up front and keyed by file stem ("00", "01"), so each index reference's
  // shard name looks up directly.
  std::map<std::string, rapidjson::Document> shards;
  size_t entries = 0;
  for (const auto& item : fs::directory_iterator(abbott_smith / "entries")) {
    auto shard = read_json(item.path());
    entries += shard["entries"].MemberCount();
    shards.emplace(item.path().stem().string(), std::move(shard));
  }
  EXPECT_EQ(entries, static_cast<size_t>(index["entryCount"].GetInt()));
  for (const auto& key : index["headwords"].GetObject()) {
    for (const auto& reference : key.value.GetArray()) {
      const auto shard = shards.find(reference["shard"].GetString());
      ASSERT_NE(shard, shards.end()) << key.name.GetString();
      const auto& entry = shard->second["entries"][reference["id"].GetString()];
      // rapidjson's == compares the two arrays element by element, so order and values must both
      // match.
      EXPECT_TRUE(entry["strongs"] == reference["strongs"]) << reference["id"].GetString();
      EXPECT_GT(entry["paragraphs"].Size(), 0u);
    }
  }
}
