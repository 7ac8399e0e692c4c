/*
 * Turns a book's segments and mapping rules into per-chapter coverage of canonical verses.
 * resolve_coverage first copies each matching rule's anchors and mapping type onto the segment the
 * rule names. It then indexes every segment anchor by verse in a map of carriers, rejecting
 * anchors outside the canon and any verse held by two segments unless one holding is a split.
 * Last, it walks every canonical verse of every chapter the source holds and records placements,
 * note ids and a text state. Carriers hold pointers into book.chapters, so those vectors must not
 * be resized while the map is in use.
 */
#include "coverage.hpp"

#include "canon.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tessera::content {

// Plain decimal numbers with no padding: ("ROM", 16, 25) gives "ROM.16.25". valid_anchor compares
// against this exact form.
std::string make_anchor(const std::string& book, int chapter, int verse) {
  return book + "." + std::to_string(chapter) + "." + std::to_string(verse);
}

namespace {

// One segment that names a given canonical verse, the chapter that holds it, and the mapping kind
// that anchor gives. The pointers refer into the BookText passed to resolve_coverage.
struct Carrier {
  const Chapter* chapter;
  const Segment* segment;
  std::string mapping;
};

// Parses the chapter and verse, then re-formats them and compares the result with the input. This
// rejects "ROM.1.1x" or "ROM.01.1", even though stoi reads both. A chapter whose verse_count is 0
// fails, because no verse is both >= 1 and <= 0.
bool valid_anchor(const std::string& anchor) {
  const auto first = anchor.find('.');
  // When first is npos, first + 1 wraps to 0; the test below still rejects the anchor because it
  // checks first as well.
  const auto second = anchor.find('.', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  const Book* book = Canon::get().find(anchor.substr(0, first));
  if (!book) return false;
  try {
    const int chapter = std::stoi(anchor.substr(first + 1, second - first - 1));
    const int verse = std::stoi(anchor.substr(second + 1));
    return verse >= 1 && verse <= book->verse_count(chapter) && anchor == make_anchor(book->code, chapter, verse);
  } catch (const std::exception&) {
    return false;
  }
}

// Reads the middle field of a "BOOK.C.V" id. A malformed id gives 0, and the chapter search in
// resolve_coverage then skips the rule unless a chapter numbered 0 exists.
int chapter_of_segment_id(const std::string& id) {
  const auto first = id.find('.');
  const auto second = id.find('.', first + 1);
  if (first == std::string::npos || second == std::string::npos) return 0;
  try {
    return std::stoi(id.substr(first + 1, second - first - 1));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::vector<MappingRule> resolve_coverage(BookText& book, const std::vector<MappingRule>& rules) {
  const Book* canon_book = Canon::get().find(book.code);
  if (!canon_book) throw std::runtime_error("unknown book " + book.code);

  std::vector<MappingRule> applied;
  for (const MappingRule& rule : rules) {
    // rfind at position 0 is a prefix test: for book ROM only ids such as "ROM.16.25" pass, and
    // "ROMX.1.1" does not.
    if (rule.segment.rfind(book.code + ".", 0) != 0) continue;
    const int chapter_number = chapter_of_segment_id(rule.segment);
    auto chapter = std::find_if(book.chapters.begin(), book.chapters.end(),
                                [&](const Chapter& c) { return c.number == chapter_number; });
    if (chapter == book.chapters.end()) continue;  // a partial source without that chapter
    auto segment = std::find_if(chapter->segments.begin(), chapter->segments.end(),
                                [&](const Segment& s) { return s.id == rule.segment; });
    // A chapter the source lacks is skipped above, but a missing verse in a chapter it holds is an
    // error.
    if (segment == chapter->segments.end()) {
      throw std::runtime_error("mapping rule for " + rule.segment + ": the source has no such verse");
    }
    // The rule's anchors replace the segment's own anchors outright. A rule must therefore list
    // the segment's own verse too if that verse is still to be carried.
    segment->anchors = rule.anchors;
    segment->mapping_type = rule.mapping_type;
    applied.push_back(rule);
  }

  // Keyed by anchor string, so the duplicate check below visits anchors in string order, not
  // canonical order.
  std::map<std::string, std::vector<Carrier>> carriers;
  for (const Chapter& chapter : book.chapters) {
    for (const Segment& segment : chapter.segments) {
      if (segment.anchors.empty()) throw std::runtime_error(segment.source_id + ": segment " + segment.id + " carries no verse");
      for (const SegmentAnchor& a : segment.anchors) {
        if (!valid_anchor(a.anchor)) {
          throw std::runtime_error(segment.source_id + ": segment " + segment.id + " names " + a.anchor +
                                   ", which is not in the canon");
        }
        carriers[a.anchor].push_back({&chapter, &segment, a.mapping});
      }
    }
  }

  for (const auto& [anchor, list] : carriers) {
    if (list.size() < 2) continue;
    // Only a verse split over source verses may stand in two segments.
    const bool split = std::any_of(list.begin(), list.end(), [](const Carrier& c) { return c.mapping == "split"; });
    // Only the first two carriers are named. With a split among them, any number of segments may
    // carry the verse.
    if (!split) {
      throw std::runtime_error(list[1].segment->source_id + ": " + anchor + " is carried by both " +
                               list[0].segment->id + " and " + list[1].segment->id);
    }
  }

  for (Chapter& chapter : book.chapters) {
    const int verses = canon_book->verse_count(chapter.number);
    // verse_count gives 0 for a chapter the canon lacks. The message leads with the first
    // segment's source id when the chapter has segments.
    if (verses == 0) {
      const std::string where = chapter.segments.empty() ? "" : chapter.segments.front().source_id + ": ";
      throw std::runtime_error(where + book.code + " " + std::to_string(chapter.number) + " is not a chapter of the canon");
    }
    // Rebuilt from scratch on each call, so entries never pile up.
    chapter.coverage.clear();
    for (int v = 1; v <= verses; ++v) {
      CoverageEntry entry;
      entry.anchor = make_anchor(book.code, chapter.number, v);
      const auto found = carriers.find(entry.anchor);
      bool relocated = false;
      // Stays true only when every carrier lies in another chapter. For example, ROM.14.24 carried
      // only by segment ROM.16.25 becomes relocated, whatever mapping kind it has.
      bool elsewhere_only = true;
      bool bracketed = false;
      if (found != carriers.end()) {
        for (const Carrier& c : found->second) {
          entry.placements.push_back(
              {book.code, c.chapter->number, c.segment->id, c.segment->id, c.mapping});
          if (c.mapping == "relocated") relocated = true;
          if (c.chapter->number == chapter.number) elsewhere_only = false;
          if (c.segment->bracketed) bracketed = true;
        }
      }
      for (const Note& note : chapter.notes) {
        if (note.anchor == entry.anchor) entry.note_ids.push_back(note.id);
      }
      // Precedence is absent, relocated, bracketed, present: a verse with a relocated carrier is
      // relocated even when another carrier is bracketed.
      if (entry.placements.empty()) {
        entry.text_state = "absent";
        // The note that explains an omission sits at a neighbouring verse and prints the number.
        for (const Note& note : chapter.notes) {
          // The second test keeps a note that is already attached through its anchor from being
          // listed twice.
          if (std::find(note.mentions_verses.begin(), note.mentions_verses.end(), v) != note.mentions_verses.end() &&
              std::find(entry.note_ids.begin(), entry.note_ids.end(), note.id) == entry.note_ids.end()) {
            entry.note_ids.push_back(note.id);
          }
        }
      } else if (relocated || elsewhere_only) {
        entry.text_state = "relocated";
      } else if (bracketed) {
        entry.text_state = "bracketed";
      } else {
        entry.text_state = "present";
      }
      chapter.coverage.push_back(std::move(entry));
    }
  }
  // Rules skipped for another book or a missing chapter are left out of the result.
  return applied;
}

}  // namespace tessera::content
