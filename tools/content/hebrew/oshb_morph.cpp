/*
 * Turns OSHB morphology codes into English descriptions and into Field=Value pairs in the naming
 * of the TEHMC table, and checks those pairs against that table. Per-position letter tables map
 * each code letter to our word and to the table's value. SegmentBuilder collects both as a segment
 * is read. decode_oshb_segment reads one segment by its part-of-speech letter, describe_oshb_tag
 * splits a whole tag on '/' and joins the segment descriptions, and compare_with_tehmc parses the
 * table text and decodes each of its codes for the comparison.
 */
#include "oshb_morph.hpp"

#include <algorithm>
#include <cctype>
#include <map>

namespace tessera::content {

namespace {

// A letter of one position: its word in our descriptions and its value in the TEHMC table ("" when
// the table has no word for it, "-" when the field is left out of the comparison).
struct Letter {
  char code;
  const char* words;
  const char* tehmc;
};

using Table = std::vector<Letter>;

// Linear scan that returns the first entry with the letter, or nullptr; callers treat nullptr as a
// rejected code.
const Letter* find(const Table& table, char c) {
  for (const Letter& l : table) {
    if (l.code == c) return &l;
  }
  return nullptr;
}

// 'b' and 'c' both map to the table's "Either gender"; 'x' adds no word and, being "-", no field
// either.
const Table kGender = {{'m', "masculine", "Masculine"}, {'f', "feminine", "Feminine"},
                       {'b', "both genders", "Either gender"}, {'c', "common gender", "Either gender"},
                       {'x', "", "-"}};
const Table kNumber = {{'s', "singular", "Singular"}, {'p', "plural", "Plural"}, {'d', "dual", "Dual"}, {'x', "", "-"}};
const Table kState = {{'a', "absolute", "Absolute"}, {'c', "construct", "Construct"}, {'d', "determined", "Definite"},
                      {'x', "", "-"}};
const Table kPerson = {{'1', "first person", "First"}, {'2', "second person", "Second"}, {'3', "third person", "Third"},
                       {'x', "", "-"}};

const Table kHebrewStems = {
    {'q', "qal", "Qal"},           {'N', "niphal", "Niphal"},           {'p', "piel", "Piel"},
    {'P', "pual", "Pual"},         {'h', "hiphil", "Hiphil"},           {'H', "hophal", "Hophal"},
    {'t', "hithpael", "Hithpael"}, {'o', "polel", "Polel"},             {'O', "polal", "Polal"},
    {'r', "hithpolel", "Hithpolel"}, {'m', "poel", "Poel"},             {'M', "poal", "Poal"},
    {'k', "palel", "Palel"},       {'K', "pulal", "Pulal"},             {'Q', "qal passive", "Qal passive"},
    {'l', "pilpel", "Pilpel"},     {'L', "polpal", "Polpal"},           {'f', "hithpalpel", "Hithpalpel"},
    {'D', "nithpael", "Nithpael"}, {'j', "pealal", "Pealal"},           {'i', "pilel", "Pilel"},
    {'u', "hothpaal", "Hothpaal"}, {'c', "tiphil", "Tiphil"},           {'v', "hishtaphel", "Hishtaphel"},
    {'w', "nithpalel", "Nithpalel"}, {'y', "nithpoel", "Nithpoel"},     {'z', "hithpoel", "Hithpoel"},
};
const Table kAramaicStems = {
    {'q', "peal", "Peal"},         {'Q', "peil", "Peil"},               {'u', "hithpeel", "Hithpeel"},
    {'p', "pael", "Pael"},         {'P', "ithpaal", "Ithpaal"},         {'M', "hithpaal", "Hithpaal"},
    {'a', "aphel", "Aphel"},       {'h', "haphel", "Haphel"},           {'s', "saphel", "Saphel"},
    {'e', "shaphel", "Shaphel"},   {'H', "hophal", "Hophal"},           {'i', "ithpeel", "Ithpeel"},
    {'t', "hishtaphel", "Hishtaphel"}, {'v', "ishtaphel", "Ishtaphel"}, {'w', "hithaphel", "Hithaphel"},
    {'o', "polel", "Polel"},       {'z', "ithpoel", "Ithpoel"},         {'r', "hithpolel", "Hithpolel"},
    {'f', "hithpalpel", "Hithpalpel"}, {'b', "hephal", "Hephal"},       {'c', "tiphel", "Tiphel"},
    {'m', "poel", "Poel"},         {'l', "palpel", "Palpel"},           {'L', "ithpalpel", "Ithpalpel"},
    {'O', "ithpolel", "Ithpolel"}, {'G', "ittaphal", "Ittaphal"},
};

// Conjugations: the finite ones take person, gender and number; participles gender, number and
// state; infinitives nothing.
enum class Tail { finite, participle, none };
struct Conjugation {
  char code;
  const char* words;
  const char* tehmc_form;
  Tail tail;
};
const std::vector<Conjugation> kConjugations = {
    {'p', "perfect", "Perfect", Tail::finite},
    {'q', "sequential perfect", "Consecutive Perfect", Tail::finite},
    {'i', "imperfect", "Imperfect", Tail::finite},
    {'w', "sequential imperfect", "Consecutive Imperfect", Tail::finite},
    {'h', "cohortative", "Imperfect", Tail::finite},
    {'j', "jussive", "Imperfect", Tail::finite},
    {'v', "imperative", "Imperative", Tail::finite},
    {'r', "participle active", "Participle", Tail::participle},
    {'s', "participle passive", "Participle passive", Tail::participle},
    {'a', "infinitive absolute", "Infinitive", Tail::none},
    {'c', "infinitive construct", "Infinitive", Tail::none},
};

// Common adjectives ('a') add no word, so "Aafsa" reads "Adjective feminine singular absolute";
// there is no 'x' entry, so a type letter is always required.
const Table kAdjectiveTypes = {{'a', "", "Common"}, {'c', "cardinal number", "Numerical"},
                               {'g', "gentilic", "Gentilic"}, {'o', "ordinal number", "Numerical position"}};
const Table kNounTypes = {{'c', "common", "Common"}, {'g', "gentilic", "Gentilic"}, {'p', "proper name", "Proper"},
                          {'x', "", "-"}};
const Table kPronounTypes = {{'d', "demonstrative", "Demonstrative"}, {'f', "indefinite", "Indefinite"},
                             {'i', "interrogative", "Interrogative"}, {'p', "personal", "Personal"},
                             {'r', "relative", "Relative"}};
const Table kSuffixTypes = {{'d', "directional he", "Directional"}, {'h', "paragogic he", "Paragogic Hé"},
                            {'n', "paragogic nun", "Paragogic Nun"}, {'p', "pronominal", "Personal"}};
const Table kParticleTypes = {{'a', "affirmation", "Affirmation"},       {'d', "definite article", "Definite article"},
                              {'e', "exhortation", "Exhortation"},       {'i', "interrogative", "Interrogative"},
                              {'j', "interjection", "Interjection"},     {'m', "demonstrative", "Demonstrative"},
                              {'n', "negative", "Negative"},             {'o', "direct object marker", "Object indicator"},
                              {'r', "relative", "Relative"}};

// Builds one segment: the description starts with the function word and the fields start with
// Function, and each accepted position appends to both.
class SegmentBuilder {
 public:
  explicit SegmentBuilder(const char* function) {
    words_ = function;
    fields_.emplace_back("Function", function);
  }
  // Adds one position; false when the letter is not in the table.
  bool add(const Table& table, char c, const char* field) {
    const Letter* l = find(table, c);
    if (!l) return false;
    word(l->words);
    // A "-" value keeps the field out of the list, so compare_with_tehmc never looks at it.
    if (std::string_view(l->tehmc) != "-") fields_.emplace_back(field, l->tehmc);
    return true;
  }
  void word(std::string_view w) {
    // Empty words add nothing, so there are no doubled spaces in the description.
    if (!w.empty()) words_ += " " + std::string(w);
  }
  void field(const char* name, const char* value) { fields_.emplace_back(name, value); }
  // Moves the members out, so it is meant to be called once, as the last step.
  DecodedSegment done() { return {std::move(words_), std::move(fields_)}; }

 private:
  std::string words_;
  MorphFields fields_;
};

// Person, gender and number ("3ms").
bool add_pgn(SegmentBuilder& b, std::string_view rest) {
  // The size check runs first, so rest[0..2] are always in range; the && stops at the first
  // unknown letter, and the partly filled builder is then discarded by the caller.
  return rest.size() == 3 && b.add(kPerson, rest[0], "Person") && b.add(kGender, rest[1], "Gender") &&
         b.add(kNumber, rest[2], "Number");
}

// Gender, number and state ("fsa").
bool add_gns(SegmentBuilder& b, std::string_view rest) {
  return rest.size() == 3 && b.add(kGender, rest[0], "Gender") && b.add(kNumber, rest[1], "Number") &&
         b.add(kState, rest[2], "State");
}

}  // namespace

// Example: ('H', "Vqp3ms") gives "Verb qal perfect third person masculine singular" with fields
// Function=Verb, Stem=Qal, Form=Perfect, Person=Third, Gender=Masculine, Number=Singular. Any
// unknown letter or wrong length gives nothing.
std::optional<DecodedSegment> decode_oshb_segment(char language, std::string_view s) {
  // The language letter picks the stem table, so only 'H' and 'A' are accepted.
  if (s.empty() || (language != 'H' && language != 'A')) return std::nullopt;
  const std::string_view rest = s.substr(1);
  switch (s[0]) {
    case 'C':
      if (!rest.empty()) return std::nullopt;
      return SegmentBuilder("Conjunction").done();
    case 'D':
      if (!rest.empty()) return std::nullopt;
      return SegmentBuilder("Adverb").done();
    case 'R': {
      SegmentBuilder b("Preposition");
      // A preposition is either bare or "Rd"; "Rd" adds the article both as a word and as a Form
      // field.
      if (rest == "d") {
        b.word("with definite article");
        b.field("Form", "Definite");
      } else if (!rest.empty()) {
        return std::nullopt;
      }
      return b.done();
    }
    case 'A': {
      SegmentBuilder b("Adjective");
      // Exactly four letters: a type, then gender, number and state.
      if (rest.size() != 4 || !b.add(kAdjectiveTypes, rest[0], "Form") || !add_gns(b, rest.substr(1))) return std::nullopt;
      return b.done();
    }
    case 'N': {
      SegmentBuilder b("Noun");
      if (rest.empty() || !b.add(kNounTypes, rest[0], "Form")) return std::nullopt;
      // Proper names ("Np") take no gender, number or state; every other noun type needs exactly
      // three more letters.
      if (rest[0] == 'p') {
        if (rest.size() != 1) return std::nullopt;
      } else if (!add_gns(b, rest.substr(1))) {
        return std::nullopt;
      }
      return b.done();
    }
    case 'P': {
      SegmentBuilder b("Pronoun");
      if (rest.empty() || !b.add(kPronounTypes, rest[0], "Form")) return std::nullopt;
      // A bare pronoun type is allowed; otherwise exactly three person-gender-number letters must
      // follow, so two or four letters fail in add_pgn.
      if (rest.size() != 1 && !add_pgn(b, rest.substr(1))) return std::nullopt;
      return b.done();
    }
    case 'S': {
      SegmentBuilder b("Suffix");
      if (rest.empty() || !b.add(kSuffixTypes, rest[0], "Form")) return std::nullopt;
      // Only pronominal suffixes carry person, gender and number; directional and paragogic ones
      // must stand alone.
      if (rest[0] == 'p' ? !add_pgn(b, rest.substr(1)) : rest.size() != 1) return std::nullopt;
      return b.done();
    }
    case 'T': {
      SegmentBuilder b("Particle");
      // A bare "T" is accepted as "Particle" with no Form field.
      if (rest.empty()) return b.done();
      if (rest.size() != 1 || !b.add(kParticleTypes, rest[0], "Form")) return std::nullopt;
      return b.done();
    }
    case 'V': {
      SegmentBuilder b("Verb");
      // The size check guarantees that rest[1], the conjugation letter, exists.
      if (rest.size() < 2 || !b.add(language == 'H' ? kHebrewStems : kAramaicStems, rest[0], "Stem")) return std::nullopt;
      const auto conj = std::find_if(kConjugations.begin(), kConjugations.end(),
                                     [&](const Conjugation& c) { return c.code == rest[1]; });
      if (conj == kConjugations.end()) return std::nullopt;
      b.word(conj->words);
      b.field("Form", conj->tehmc_form);
      const std::string_view tail = rest.substr(2);
      switch (conj->tail) {
        case Tail::finite:
          if (!add_pgn(b, tail)) return std::nullopt;
          break;
        case Tail::participle:
          if (!add_gns(b, tail)) return std::nullopt;
          break;
        case Tail::none:
          if (!tail.empty()) return std::nullopt;
          // Infinitives have no state letter, so the State field is derived from the conjugation
          // ('a' absolute, 'c' construct) and no word is added.
          b.field("State", conj->code == 'a' ? "Absolute" : "Construct");
          break;
      }
      return b.done();
    }
    default:
      return std::nullopt;
  }
}

// Example: "HC/Vqw3ms" gives "Hebrew: Conjunction; Verb qal sequential imperfect third person
// masculine singular". One bad segment, including an empty one from a trailing or doubled slash,
// makes the whole tag undescribed.
std::optional<std::string> describe_oshb_tag(std::string_view tag) {
  if (tag.size() < 2 || (tag[0] != 'H' && tag[0] != 'A')) return std::nullopt;
  std::string out = tag[0] == 'H' ? "Hebrew: " : "Aramaic: ";
  std::string_view rest = tag.substr(1);
  bool first = true;
  while (true) {
    // When there is no slash, substr(0, npos) takes the whole remainder, and the loop ends after
    // that segment.
    const size_t slash = rest.find('/');
    const auto segment = decode_oshb_segment(tag[0], rest.substr(0, slash));
    if (!segment) return std::nullopt;
    if (!first) out += "; ";
    out += segment->description;
    first = false;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return out;
}

namespace {

// Characters are cast to unsigned char because std::isspace is undefined for negative char values.
std::string trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// Table values compared without case, spaces or the "h" of "th" (the table writes some stems
// "Hitpael" and others "Hithpael").
std::string comparable(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(value[i])));
    if (c == ' ') continue;
    // Only an 'h' directly after a 't' already written is dropped, so "Hithpael" and "Hitpael"
    // both become "hitpael"; "Qal passive" becomes "qalpassive".
    if (c == 'h' && !out.empty() && out.back() == 't') continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

// Each line is "code<TAB>spec". Lines with no tab, a code shorter than two characters, a code that
// does not start with H or A, a code that is not alphanumeric, or no "Function=" are skipped
// without being counted. Codes we cannot decode are counted as undecoded and are not compared.
TehmcComparison compare_with_tehmc(std::string_view text) {
  TehmcComparison result;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // On the last line pos passes text.size(), which ends the loop.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab < 2) continue;
    const std::string_view code = line.substr(0, tab);
    if ((code[0] != 'H' && code[0] != 'A') || !std::all_of(code.begin(), code.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c));
        })) {
      continue;
    }
    const std::string_view spec = line.substr(tab + 1);
    if (spec.find("Function=") == std::string_view::npos) continue;
    // "Field=Value (hence …) ; Field=Value; …": the value is what comes before any parenthesis.
    std::map<std::string, std::string> table_fields;
    size_t p = 0;
    int depth = 0;
    std::string piece;
    // Splits one item at its first '=' and cuts the value at its first '('. Items with no '=' are
    // dropped.
    auto flush = [&] {
      const std::string item = trim(piece);
      piece.clear();
      const size_t eq = item.find('=');
      if (eq == std::string::npos) return;
      std::string value = item.substr(eq + 1);
      if (const size_t paren = value.find('('); paren != std::string::npos) value = value.substr(0, paren);
      table_fields[trim(item.substr(0, eq))] = trim(value);
    };
    for (; p < spec.size(); ++p) {
      const char c = spec[p];
      if (c == '(') ++depth;
      if (c == ')') --depth;
      // Semicolons inside parentheses stay in the piece, so a parenthesised note with ';' does not
      // split the field.
      if (c == ';' && depth == 0) flush();
      else piece.push_back(c);
    }
    // The last item has no trailing semicolon, so it is flushed here.
    flush();
    const auto decoded = decode_oshb_segment(code[0], code.substr(1));
    if (!decoded) {
      ++result.undecoded;
      continue;
    }
    ++result.compared;
    std::map<std::string, std::string> ours(decoded->fields.begin(), decoded->fields.end());
    std::string difference;
    // Only the fields the table names are checked: a field we produce that the table leaves out is
    // never reported.
    for (const auto& [field, value] : table_fields) {
      const auto mine = ours.find(field);
      // A field we lack shows as "(none)" and counts as a difference unless the table value
      // compares equal to it.
      const std::string have = mine == ours.end() ? "(none)" : mine->second;
      if (comparable(have) != comparable(value)) difference += " " + field + " " + have + " vs table " + value + ";";
    }
    if (difference.empty()) ++result.agreeing;
    else result.differences.push_back(std::string(code) + ":" + difference);
  }
  return result;
}

}  // namespace tessera::content
