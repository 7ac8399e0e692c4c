/*
 * Restores spaces lost in an edition's text by comparing word statistics. WordCounts is fed text
 * through add_text and counts lower-cased words, spaced word pairs, lower-case uses and
 * mid-sentence capitalised uses. SpaceRepairer takes a reference count and the edition's count and
 * sets aside the edition's own frequent words. For each other word it picks the split whose halves
 * are most often seen as a spaced pair. repair applies these decisions and also inserts a space
 * after punctuation that runs straight into the next word.
 */
#include "space_repair.hpp"

#include "text_util.hpp"

#include <unicode/uchar.h>

namespace tessera::content {

namespace {

// The code point of a letter found by letter_at.
UChar32 code_point(std::string_view text, size_t at, size_t length) {
  // letter_at only reports lengths 1 or 2, so a two-byte UTF-8 decode is all this needs.
  if (length == 1) return static_cast<unsigned char>(text[at]);
  return ((static_cast<unsigned char>(text[at]) & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F);
}

bool starts_upper(std::string_view word) {
  size_t length = 0;
  return letter_at(word, 0, length) && u_isupper(code_point(word, 0, length));
}

std::string lower(std::string_view word) {
  bool ascii = true;
  for (unsigned char c : word) ascii = ascii && c < 0x80;
  // Non-ASCII words go to to_lower; ASCII ones are lowered byte by byte.
  if (!ascii) return to_lower(word);
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Piece {
  std::string_view text;
  bool word = false;
};

// Splits text into alternating maximal runs of letters and of everything else; "it's" yields "it",
// "'" and "s".
std::vector<Piece> pieces(std::string_view text) {
  std::vector<Piece> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t length = 0;
    const bool is_word = letter_at(text, at, length);
    size_t end = at;
    if (is_word) {
      while (end < text.size() && letter_at(text, end, length)) end += length;
    } else {
      // Bytes of other characters (digits, punctuation, other scripts) make up the separator.
      end = at + 1;
      while (end < text.size() && !letter_at(text, end, length)) ++end;
    }
    out.push_back({text.substr(at, end - at), is_word});
    at = end;
  }
  return out;
}

bool only_spaces(std::string_view separator) {
  if (separator.empty()) return false;
  for (char c : separator) {
    if (c != ' ') return false;
  }
  return true;
}

// Any of these characters anywhere in the separator counts as a sentence break, so a following
// capital is not taken as mid-sentence.
bool ends_sentence(std::string_view separator) { return separator.find_first_of(".?!:;\"[(") != std::string_view::npos; }

// Accepts any part longer than one byte, and of one-byte parts only a, i and o.
bool single_letter_word(const std::string& part) { return part.size() != 1 || part == "a" || part == "i" || part == "o"; }

}  // namespace

bool letter_at(std::string_view text, size_t at, size_t& length) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    length = 1;
    return true;
  }
  // U+00C0–U+024F without × and ÷: lead bytes C3 (from 0x80), C4–C8, C9 up to U+024F.
  if (c >= 0xC3 && c <= 0xC9 && at + 1 < text.size()) {
    const unsigned char next = static_cast<unsigned char>(text[at + 1]);
    if ((next & 0xC0) != 0x80) return false;
    const UChar32 cp = ((c & 0x1F) << 6) | (next & 0x3F);
    if (cp < 0xC0 || cp > 0x24F || cp == 0xD7 || cp == 0xF7) return false;
    length = 2;
    return true;
  }
  return false;
}

void WordCounts::add_text(std::string_view text) {
  std::string previous;
  bool have_previous = false;
  std::string_view separator;
  for (const Piece& piece : pieces(text)) {
    if (!piece.word) {
      // Holds only the separator just before the next word; it is cleared after each word.
      separator = piece.text;
      continue;
    }
    const std::string word = lower(piece.text);
    ++words_[word];
    // "the Lord" counts lord as capitalised inside a sentence, while "end. Then" does not count
    // then.
    if (!starts_upper(piece.text)) {
      ++lower_case_[word];
    } else if (have_previous && !ends_sentence(separator)) {
      ++capitalised_inside_[word];
    }
    // Pairs are counted only across pure-space separators: "and the" counts, "and, the" does not.
    if (have_previous && only_spaces(separator)) ++pairs_[previous + ' ' + word];
    previous = word;
    have_previous = true;
    separator = {};
  }
}

namespace {
std::int64_t count_in(const std::unordered_map<std::string, std::int64_t>& map, const std::string& key) {
  const auto it = map.find(key);
  // Words never seen count as zero.
  return it == map.end() ? 0 : it->second;
}
}  // namespace

std::int64_t WordCounts::word(const std::string& lower_word) const { return count_in(words_, lower_word); }
std::int64_t WordCounts::pair(const std::string& first, const std::string& second) const {
  return count_in(pairs_, first + ' ' + second);
}
std::int64_t WordCounts::lower_case(const std::string& lower_word) const { return count_in(lower_case_, lower_word); }
std::int64_t WordCounts::capitalised_inside(const std::string& lower_word) const {
  return count_in(capitalised_inside_, lower_word);
}

SpaceRepairer::SpaceRepairer(const WordCounts& reference, const WordCounts& edition)
    : reference_(reference), edition_(edition) {
  // The edition's own frequent words (names, archaic forms) that no two reference words explain.
  for (const auto& [word, count] : edition.words()) {
    // Only edition words at or above kOwnWordFloor that the reference never uses are candidates.
    if (count < kOwnWordFloor || reference.word(word) > 0) continue;
    bool explained = false;
    size_t length = 0;
    // Cuts step by whole letters, so a two-byte letter is never split; a non-letter byte advances
    // by one.
    for (size_t cut = 0; cut < word.size() && !explained; cut += length) {
      if (!letter_at(word, cut, length)) length = 1;
      if (cut == 0) continue;
      const std::string first = word.substr(0, cut), second = word.substr(cut);
      // A word joined 10 times and written spaced 5 times gives 2*5 >= 10, so it is explained and
      // not kept as the edition's own.
      explained = single_letter_word(first) && single_letter_word(second) && reference.word(first) > 0 &&
                  reference.word(second) > 0 && evidence(first, second) > 0 && 2 * edition.pair(first, second) >= count;
    }
    if (!explained) own_words_.insert(word);
  }
}

bool SpaceRepairer::listed(const std::string& word) const {
  return reference_.word(word) > 0 || own_words_.count(word) > 0;
}

std::int64_t SpaceRepairer::evidence(const std::string& first, const std::string& second) const {
  return reference_.pair(first, second) + edition_.pair(first, second);
}

SpaceRepairer::Decision SpaceRepairer::decide(std::string_view token) const {
  const std::string word = lower(token);
  // Decisions are cached per lower-cased word, so every occurrence of a word is treated alike.
  if (const auto it = decided_.find(word); it != decided_.end()) return it->second;
  Decision decision;
  const bool known = listed(word);
  // A word the edition never writes in lower case but does capitalise mid-sentence is treated as a
  // name and left whole.
  const bool name_like = edition_.lower_case(word) == 0 && edition_.capitalised_inside(word) > 0;
  // Lower-casing must keep the byte length, since the cut found in the lower-cased word is applied
  // to the original token.
  if (!known && !name_like && word.size() == token.size()) {
    std::int64_t best = 0, rival = 0;
    bool any_cut = false;
    size_t length = 0;
    for (size_t cut = 0; cut < word.size(); cut += length) {
      if (!letter_at(word, cut, length)) length = 1;
      if (cut == 0) continue;
      const std::string first = word.substr(0, cut), second = word.substr(cut);
      if (!single_letter_word(first) || !single_letter_word(second) || !listed(first) || !listed(second)) continue;
      any_cut = true;
      const std::int64_t seen = evidence(first, second);
      // A cut needs evidence above zero; on a tie the earlier cut stays chosen and the tie becomes
      // the rival.
      if (seen > best) {
        rival = best;
        best = seen;
        decision.cut = cut;
      } else if (seen > rival) {
        rival = seen;
      }
    }
    // A joined form the edition uses often is one of its words ("therewith", "evermore") unless the
    // edition itself writes the pair with a space at least half as often.
    const std::int64_t joined = edition_.word(word);
    if (decision.cut != 0 && joined >= kOwnWordFloor &&
        2 * edition_.pair(word.substr(0, decision.cut), word.substr(decision.cut)) < joined) {
      decision.cut = 0;
    }
    if (decision.cut != 0) {
      // Best 8 with rival 3 is confident when kConfidentPairs is at most 8, since 6 < 8; best 8
      // with rival 4 is doubtful because 8 >= 8.
      decision.doubtful = best < kConfidentPairs || rival * 2 >= best;
    } else {
      // Flags a word left whole when some split into listed words existed but none was taken,
      // unless the joined form is frequent in the edition.
      decision.doubtful_left = any_cut && joined < kOwnWordFloor;
    }
  }
  decided_.emplace(word, decision);
  return decision;
}

RepairedText SpaceRepairer::repair(std::string_view text) const {
  RepairedText out;
  const std::vector<Piece> all = pieces(text);
  std::vector<std::string> words(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].word) continue;
    const Decision decision = decide(all[i].text);
    if (decision.cut != 0) {
      words[i] = std::string(all[i].text.substr(0, decision.cut)) + ' ' + std::string(all[i].text.substr(decision.cut));
      out.repairs.push_back({std::string(all[i].text), words[i], decision.doubtful});
    } else {
      words[i] = std::string(all[i].text);
      if (decision.doubtful_left) out.doubtful_left.emplace_back(all[i].text);
    }
  }
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].word) {
      out.text += words[i];
      continue;
    }
    const std::string_view sep = all[i].text;
    // Only a separator between two words can mark a lost space; punctuation at the start or end of
    // the text is left as is.
    const bool between_words = i > 0 && i + 1 < all.size() && all[i - 1].word && all[i + 1].word;
    const char last = sep.back();
    // A space is added after a trailing comma, semicolon or colon, or after a full stop before a
    // lower-case word: "one,two" becomes "one, two" and is listed as a non-doubtful repair.
    const bool lost = between_words && (last == ',' || last == ';' || last == ':' ||
                                        (last == '.' && !starts_upper(all[i + 1].text)));
    out.text += sep;
    if (lost) {
      out.text += ' ';
      out.repairs.push_back({std::string(all[i - 1].text) + std::string(sep) + std::string(all[i + 1].text),
                             std::string(all[i - 1].text) + std::string(sep) + ' ' + std::string(all[i + 1].text),
                             false});
    }
  }
  return out;
}

}  // namespace tessera::content
