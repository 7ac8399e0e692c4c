// The build's chapter check on deliberately broken chapters: each breaks one rule of the reader's
// chapter loader (or of the format) in an otherwise valid fixture chapter.

#include "chapter_validator.hpp"
#include "test_util.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tc = tessera::content;
namespace tt = tessera::content::testing;

namespace {

using Mutation = std::function<void(rapidjson::Document&)>;

// Release ids of the New and Old Testament fixture chapters the cases use.
const char* kNt = "bsb-2026-09-05-m2-v1";
const char* kOt = "bsb-ot-2026-10-07-v1";

// Reads one chapter file from the fixture tree under the project root.
rapidjson::Document fixture_chapter(const std::string& release, const std::string& file) {
  return tt::read_json(tt::project_root() / "content" / "fixtures" / "tree" / "corpus" / release / file);
}

// validate_chapter takes JSON text, so each mutated document is written back out compactly.
std::string serialise(const rapidjson::Document& doc) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  doc.Accept(writer);
  return buffer.GetString();
}

// Finds a coverage entry by its anchor. It throws with the anchor, so a case naming an entry the
// fixture lacks fails instead of changing nothing.
rapidjson::Value& coverage_of(rapidjson::Document& d, const char* anchor) {
  for (auto& c : d["coverage"].GetArray()) {
    if (std::string(c["anchor"].GetString()) == anchor) return c;
  }
  throw std::runtime_error(anchor);
}

// SetString with the document's allocator copies the text into the document.
void set_string(rapidjson::Document& d, rapidjson::Value& v, const char* s) { v.SetString(s, d.GetAllocator()); }

TEST(ChapterValidator, FixtureChaptersPass) {
  // Every tuple deduces the same element types, which the braced list needs in order to form one
  // initializer_list.
  for (const auto& [release, file, book, chapter] :
       {std::tuple{kNt, "MAT/17.json", "MAT", 17}, std::tuple{kNt, "ROM/14.json", "ROM", 14},
        std::tuple{kOt, "PSA/3.json", "PSA", 3}, std::tuple{"n1904-2026-09-05-m2-v1", "2CO/13.json", "2CO", 13}}) {
    const auto doc = fixture_chapter(release, file);
    EXPECT_EQ(tc::validate_chapter(serialise(doc), release, book, chapter), std::nullopt) << release << " " << file;
  }
}

TEST(ChapterValidator, BrokenChaptersNameTheirFault) {
  // old_testament selects the PSA 3 fixture instead of MAT 17. problem only has to appear
  // somewhere in the returned message.
  const struct {
    const char* name;
    bool old_testament;
    Mutation mutate;
    const char* problem;  // a part of the message
  } cases[] = {
      {"another release", false, [](auto& d) { set_string(d, d["releaseId"], "bsb-2026-09-05-m2-v2"); }, "releaseId"},
      {"another book", false, [](auto& d) { set_string(d, d["book"], "MRK"); }, "book is not MAT"},
      {"another chapter", false, [](auto& d) { d["chapter"].SetInt(18); }, "chapter is not 17"},
      {"one entry too few", false, [](auto& d) { d["coverage"].PopBack(); }, "coverage has 26 entries, the canon 27"},
      {"entries out of order", false,
       [](auto& d) { std::swap(d["coverage"][3], d["coverage"][4]); }, "coverage entry 3 is not MAT.17.4"},
      {"data state", false,
       [](auto& d) { set_string(d, coverage_of(d, "MAT.17.2")["dataState"], "unavailable"); }, "dataState"},
      {"absent but placed", false,
       [](auto& d) {
         // rapidjson assignment moves its source. A deep copy of 17:20's placements lets 17:20
         // keep its own while the absent 17:21 gains some.
         auto& absent = coverage_of(d, "MAT.17.21");
         rapidjson::Value copy(coverage_of(d, "MAT.17.20")["placements"], d.GetAllocator());
         absent["placements"] = copy;
       },
       "MAT.17.21: absent but placed"},
      {"present but not placed", false,
       [](auto& d) { coverage_of(d, "MAT.17.5")["placements"].Clear(); }, "MAT.17.5: present but not placed"},
      {"placement naming a segment without the verse", false,
       [](auto& d) { set_string(d, coverage_of(d, "MAT.17.5")["placements"][0]["segmentId"], "MAT.17.6"); },
       "placement names MAT.17.6"},
      {"no evidence", false, [](auto& d) { coverage_of(d, "MAT.17.5").RemoveMember("evidence"); }, "no evidence"},
      {"unknown text state", false,
       [](auto& d) { set_string(d, coverage_of(d, "MAT.17.5")["textState"], "unknown"); }, "textState unknown"},
      {"no segments", false, [](auto& d) { d["segments"].Clear(); }, "segments is empty"},
      {"no blocks", false, [](auto& d) { d["blocks"].Clear(); }, "blocks is empty"},
      {"note run without its note", false, [](auto& d) { d["notes"].Clear(); }, "note"},
      {"run naming an unknown segment", false,
       [](auto& d) { set_string(d, d["blocks"][2]["runs"][0]["sourceAnchor"], "MAT.17.99"); }, "MAT.17.99"},
      {"segment twice", false,
       [](auto& d) {
         // A deep copy is taken first because PushBack moves its argument; the segment then
         // appears twice.
         rapidjson::Value copy(d["segments"][0], d.GetAllocator());
         d["segments"].PushBack(copy, d.GetAllocator());
       },
       "appears twice"},
      {"Old Testament verse without its segment", true, [](auto& d) { d["segments"].PopBack(); }, "one segment per verse"},
      {"Old Testament placements", true,
       [](auto& d) { coverage_of(d, "PSA.3.2").AddMember("placements", rapidjson::Value(rapidjson::kArrayType), d.GetAllocator()); },
       "no placements"},
      {"Old Testament absent verse", true,
       [](auto& d) { set_string(d, coverage_of(d, "PSA.3.2")["textState"], "absent"); }, "cannot be absent"},
      {"not JSON", false, [](auto& d) { d.SetArray(); }, "not a JSON object"},
  };
  for (const auto& c : cases) {
    // Each case loads a fresh fixture, so mutations never accumulate across cases.
    auto doc = c.old_testament ? fixture_chapter(kOt, "PSA/3.json") : fixture_chapter(kNt, "MAT/17.json");
    c.mutate(doc);
    // Validation uses the fixture's own release, book and chapter, so only the mutation can make
    // it fail.
    const auto problem = c.old_testament ? tc::validate_chapter(serialise(doc), kOt, "PSA", 3)
                                         : tc::validate_chapter(serialise(doc), kNt, "MAT", 17);
    // ASSERT stops before an empty optional is dereferenced.
    ASSERT_TRUE(problem.has_value()) << c.name;
    EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
  }
}

}  // namespace
