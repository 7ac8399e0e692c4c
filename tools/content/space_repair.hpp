#pragma once
// Restores the spaces an English source lost beside its italic (supplied) words: "Inthe beginning",
// "arethe", "mydaughter". The rule, kept simple enough to state in the release's provenance:
//
// 1. A word token is left alone when a reference English text (other editions) uses it, when it
//    looks like a name (it never occurs in lower case and occurs capitalised inside a sentence),
//    or when it is a frequent word of the edition itself that no two-word reading explains.
// 2. Otherwise every cut into two listed words is a candidate ("in|the", "int|he"); a listed word
//    is one of the reference texts, or a frequent own word of step 1. Single letters count only
//    as "a", "I" and "O".
// 3. The candidate whose word pair is seen most often with a space, in the reference texts and in
//    the edition, wins; with no such evidence the token stays as it is. A joined form the edition
//    uses three times or more is cut only when the edition itself writes the pair with a space at
//    least half as often ("arethe" 152 times against 136 "are the" is cut; "therewith" 16 against 7
//    stays whole).
// 4. A win is doubtful when its pair was seen fewer than `kConfidentPairs` times or a rival cut has
//    at least half its evidence. A token left alone that could be cut but has no evidence, and
//    and that the edition uses at most twice, is a doubtful token left as it is.
// 5. Separately, a comma, semicolon or colon directly followed by a letter, and a full stop
//    directly followed by a lower-case letter, get their space back.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessera::content {

// Lower-cased word and word-pair counts of a body of text; words are runs of letters.
class WordCounts {
 public:
  // Adds one passage; a pair never spans a passage break or punctuation other than spaces.
  void add_text(std::string_view text);
  std::int64_t word(const std::string& lower) const;
  std::int64_t pair(const std::string& first, const std::string& second) const;
  // Occurrences written in lower case, and capitalised ones that follow a word inside a sentence.
  std::int64_t lower_case(const std::string& lower) const;
  std::int64_t capitalised_inside(const std::string& lower) const;
  const std::unordered_map<std::string, std::int64_t>& words() const { return words_; }

 private:
  std::unordered_map<std::string, std::int64_t> words_;
  std::unordered_map<std::string, std::int64_t> pairs_;
  std::unordered_map<std::string, std::int64_t> lower_case_;
  std::unordered_map<std::string, std::int64_t> capitalised_inside_;
};

struct SpaceRepair {
  std::string from;  // the token or punctuation run as the source has it
  std::string to;    // with the space restored
  bool doubtful = false;
};

struct RepairedText {
  std::string text;
  std::vector<SpaceRepair> repairs;
  std::vector<std::string> doubtful_left;  // tokens left as they are whose reading is in doubt
};

class SpaceRepairer {
 public:
  static constexpr std::int64_t kConfidentPairs = 3;
  // An own word used this often, that no two-word reading explains, is a word of the edition.
  static constexpr std::int64_t kOwnWordFloor = 3;

  SpaceRepairer(const WordCounts& reference, const WordCounts& edition);
  RepairedText repair(std::string_view text) const;

 private:
  struct Decision {
    size_t cut = 0;  // byte offset of the space in the token; 0: none
    bool doubtful = false;
    bool doubtful_left = false;
  };
  Decision decide(std::string_view token) const;
  bool listed(const std::string& lower) const;
  std::int64_t evidence(const std::string& first, const std::string& second) const;

  const WordCounts& reference_;
  const WordCounts& edition_;
  std::unordered_set<std::string> own_words_;
  mutable std::unordered_map<std::string, Decision> decided_;
};

// Whether the UTF-8 letter starting at `text[at]` is a letter (ASCII or Latin-1/Latin Extended-A,
// the letters these English texts use: "Mardochæus", "Bæthel"); its byte length goes to `length`.
bool letter_at(std::string_view text, size_t at, size_t& length);

}  // namespace tessera::content
