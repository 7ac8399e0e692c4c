#pragma once
// Textual units generated from the BSB's own textual footnotes: every New Testament footnote that
// reports a difference between Greek texts becomes one unit with the passage, what each installed
// edition prints there (read back from the built chapter files) and the footnote as the source
// observation. Nothing is interpreted; every unit says it comes from a footnote.
//
// Output: /editorial/variants.json (the units) and /editorial/variants-provenance.json (the rule,
// and every New Testament footnote it kept or left, with its reason).

#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessera::content {

inline constexpr const char* kTextualUnitsRelease = "bsb-textual-units-2026-09-05-v1";
inline constexpr const char* kTextualUnitsFile = "/editorial/variants.json";
inline constexpr const char* kTextualUnitsProvenance = "/editorial/variants-provenance.json";

// Whether a footnote body reports a difference between Greek texts, and what in it says so.
struct FootnoteVerdict {
  bool kept = false;
  std::vector<std::string> matched;  // the sigla or phrases found, in order of first appearance
};

// The rule: the footnote names a Greek text edition by its siglum (BYZ, TR, NA, SBL, ECM, NE, WH,
// HF, PT) or Tischendorf, or speaks of manuscripts, copies or texts ("Many texts move …").
FootnoteVerdict classify_textual_footnote(std::string_view body);

// The footnote without its leading verse reference ("6:13 Or from evil" -> "Or from evil").
std::string footnote_text(std::string_view body);

// The verse numbers a footnote quotes in its `fv` marks ("Some manuscripts include 4 …").
std::vector<int> quoted_verse_numbers(const rapidjson::Value& original);

struct UnitEdition {
  std::string edition_id;
  std::string release_id;
  std::string name;
  std::string url;
  bool installed = false;
};

struct TextualUnitsOptions {
  std::filesystem::path tree;          // the content tree, with the edition releases already built
  std::string bsb_release;             // the BSB New Testament release whose footnotes are read
  std::vector<UnitEdition> editions;   // the seven New Testament editions, registry order
  bool fixtures = false;
};

struct TextualUnitsReport {
  std::string line;  // one progress line
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::string descriptor_json;
  bool built = false;  // false when the tree has no BSB New Testament
};

// Throws std::runtime_error naming the file at fault.
TextualUnitsReport build_textual_units(const TextualUnitsOptions& options);

}  // namespace tessera::content
