#pragma once
// The Open Scriptures Hebrew Bible morphology tags: a language letter (H or A) and one segment per
// word part, joined by "/" ("HR/Ncfsa"). Each segment is a part of speech letter followed by the
// positions that part of speech takes (type, stem, conjugation, person, gender, number, state).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessera::content {

// One decoded field in the vocabulary of STEPBible's TEHMC table ("Function", "Stem", "Form",
// "Person", "Gender", "Number", "State"), so that a decoded segment can be set beside that table.
using MorphFields = std::vector<std::pair<std::string, std::string>>;

struct DecodedSegment {
  std::string description;  // "Noun common feminine singular absolute"
  MorphFields fields;
};

// One segment ("Ncfsa", "Vqp3ms") in the given language ('H' or 'A'); nothing when the segment
// does not follow the grammar.
std::optional<DecodedSegment> decode_oshb_segment(char language, std::string_view segment);

// The English description of a whole tag: "Hebrew: Preposition; Noun common feminine singular
// absolute". Nothing when any segment fails to decode.
std::optional<std::string> describe_oshb_tag(std::string_view tag);

// How a single-segment tag of the TEHMC table compares with our decoding.
struct TehmcComparison {
  long long compared = 0;   // table codes that are single OSHB segments we could decode
  long long agreeing = 0;   // every field the table gives equals ours
  long long undecoded = 0;  // table codes our grammar does not accept (STEPBible extensions)
  std::vector<std::string> differences;  // "HVqp3ms: Stem Qal vs …", one per differing code
};

// Reads the TEHMC text (tab-separated rows of code and "Field=Value ; …") and compares every
// code row with the decoder.
TehmcComparison compare_with_tehmc(std::string_view tehmc_text);

}  // namespace tessera::content
