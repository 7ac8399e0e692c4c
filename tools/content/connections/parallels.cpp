/*
 * Builds the gospel-parallels release from the publisher's section headings in the four Gospels of
 * the BSB USFM. gospel_sections walks each Gospel's blocks, pairing each heading with the `\r`
 * reference line that follows it and with the verses before the next heading, and puts unusable
 * headings in `left`. parallel_groups then merges sections whose own range plus cited ranges match
 * exactly. build_gospel_parallels writes the records to index.json. When a eusebian-canons folder
 * exists, it checks each group's cross-Gospel pairs against the tables from read_eusebian_tables
 * via canons_linking and writes canon-check.json; the canons report agreement but never change the
 * groups.
 */
#include "connections/parallels.hpp"

#include "canon.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "text_util.hpp"
#include "usfm_import.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

// The order of this array is the column order used by gospel_index, the per_gospel counts and
// every EusebianTables row, so entry i of a row belongs to kGospels[i].
constexpr std::array<const char*, 4> kGospels = {"MAT", "MRK", "LUK", "JHN"};

// Returns the position in kGospels, or -1 for any other book; callers treat -1 as "not a Gospel".
int gospel_index(const std::string& book) {
  for (std::size_t i = 0; i < kGospels.size(); ++i) {
    if (book == kGospels[i]) return static_cast<int>(i);
  }
  return -1;
}

// The book code is everything before the first dot; an anchor with no dot yields the whole string.
std::string book_of(const std::string& anchor) { return anchor.substr(0, anchor.find('.')); }

// A sortable key of an anchor: book order, chapter, verse.
long long anchor_key(const std::string& anchor) {
  const auto first = anchor.find('.');
  const auto second = anchor.find('.', first + 1);
  const Book* book = Canon::get().find(anchor.substr(0, first));
  int chapter = 0, verse = 0;
  // An anchor that lacks two dots, names no canon book, or has a chapter or verse that
  // parse_positive rejects throws, so a malformed range stops the build instead of sorting
  // wrongly.
  if (!book || first == std::string::npos || second == std::string::npos ||
      !parse_positive(anchor.substr(first + 1, second - first - 1), chapter) || !parse_positive(anchor.substr(second + 1), verse)) {
    throw std::runtime_error("parallels: not an anchor: " + anchor);
  }
  // Example: a book of order 2 at chapter 5, verse 3 gives 2*1000000 + 5003 = 2005003. Keys stay
  // correctly ordered only while chapters and verses stay below 1000.
  return static_cast<long long>(book->order) * 1000000 + chapter * 1000 + verse;
}

// Closed ranges overlap when each starts no later than the other ends, so sharing a single verse
// counts: MAT.1.1-MAT.1.5 and MAT.1.5-MAT.1.9 overlap.
bool overlaps(const VerseRange& a, const VerseRange& b) {
  return anchor_key(a.start) <= anchor_key(b.end) && anchor_key(b.start) <= anchor_key(a.end);
}

// A target qualifies only when both ends lie in the same Gospel and it does not run backwards; a
// range that crosses books or cites a non-Gospel is dropped from the section.
bool in_one_gospel(const VerseRange& range) {
  return gospel_index(book_of(range.start)) >= 0 && book_of(range.start) == book_of(range.end) &&
         anchor_key(range.start) <= anchor_key(range.end);
}

// Holds the heading being collected: its title and source id, the first `\r` line met after it (a
// pointer into the imported books, which must outlive it), and the first and last verse anchors
// seen since it.
struct Pending {
  std::string title;
  std::string source_id;
  const Block* line = nullptr;
  std::string start;
  std::string last;
};

// Concatenates the runs' text unchanged, so the reference line keeps the publisher's exact spacing
// and punctuation.
std::string line_text(const Block& block) {
  std::string text;
  for (const Run& run : block.runs) text += run.text;
  return text;
}

// Turns the pending heading into a section or into an entry in out.left. A heading that never got
// a `\r` line returns at once and appears in neither list.
void close_section(Pending& pending, const std::string& book, ParallelSections& out) {
  if (!pending.line) return;
  const Block& line = *pending.line;
  ParallelSection section;
  section.title = pending.title;
  section.source_id = pending.source_id;
  section.publisher_reference = line_text(line);
  for (std::size_t j = 0; j < line.runs.size(); ++j) {
    const Run& run = line.runs[j];
    if (run.ref_target.empty()) continue;
    VerseRange range;
    // Each kept reference records its printed text, its run position as "runs/j" and the parsed
    // range. Refs that fail to parse, or that fall outside a single Gospel, are skipped silently.
    if (!parse_reference_target(run.ref_target, range) || !in_one_gospel(range)) continue;
    section.references.push_back({run.text, "runs/" + std::to_string(j), range});
    section.targets.push_back(range);
  }
  const auto leave = [&](const char* reason) {
    out.left.push_back({section.source_id, section.title, section.publisher_reference, reason});
  };
  // The verse check runs first, so a heading with neither verses nor Gospel citations is reported
  // with the "No verse" reason.
  if (pending.start.empty()) return leave("No verse follows the heading.");
  if (section.targets.empty()) return leave("The reference line cites no passage of Matthew, Mark, Luke or John.");
  section.source = {pending.start, pending.last};
  // The id depends only on the book, the collapsed title and the first verse, so it stays the same
  // when the reference line changes. Two headings with the same title that start at the same verse
  // would share an id.
  section.id = sha256_digest(book + "\n" + section.title + "\n" + section.source.start).substr(0, 24);
  out.sections.push_back(std::move(section));
}

// The anchors a verse run's segment stands for, first and last.
std::optional<std::pair<std::string, std::string>> segment_anchors(const Chapter& chapter, const std::string& id) {
  // Only the first segment with this id that has at least one anchor counts; a segment with no
  // anchors is passed over as if it were absent.
  for (const Segment& segment : chapter.segments) {
    if (segment.id != id || segment.anchors.empty()) continue;
    return std::make_pair(segment.anchors.front().anchor, segment.anchors.back().anchor);
  }
  return std::nullopt;
}

// Only the shape is checked here, not the digits, so "MAT x:1" passes here and fails later in
// anchor_key.
std::string section_anchor(const std::string& text) {
  // "MAT 1:1" -> "MAT.1.1"
  const auto space = text.find(' ');
  const auto colon = text.find(':');
  if (space == std::string::npos || colon == std::string::npos || colon < space) return {};
  return text.substr(0, space) + "." + text.substr(space + 1, colon - space - 1) + "." + text.substr(colon + 1);
}

}  // namespace

// Gospels missing from books are skipped. The pending heading persists across chapters, so a
// section's range can run from one chapter into the next.
ParallelSections gospel_sections(const std::vector<BookText>& books) {
  ParallelSections out;
  for (const char* gospel : kGospels) {
    const auto book = std::find_if(books.begin(), books.end(), [&](const BookText& b) { return b.code == gospel; });
    if (book == books.end()) continue;
    Pending pending;
    for (const Chapter& chapter : book->chapters) {
      for (const Block& block : chapter.blocks) {
        if (block.role == "publisher-heading") {
          if (block.marker == "r") {
            // Only the first `\r` after a titled heading is kept; a second one, or one that comes
            // before any heading (empty title), is ignored.
            if (!pending.title.empty() && !pending.line) pending.line = &block;
            continue;
          }
          // Any other heading closes the current section before opening the next, so headings, not
          // chapters, mark where sections end.
          close_section(pending, gospel, out);
          std::string title;
          for (const Run& run : block.runs) title += run.text;
          pending = Pending{collapse_whitespace(title), block.source_id, nullptr, {}, {}};
          continue;
        }
        for (const Run& run : block.runs) {
          if (run.kind != Run::Kind::verse) continue;
          const auto anchors = segment_anchors(chapter, run.segment);
          if (!anchors) continue;
          // start is fixed by the first verse after the heading, while last moves with every verse
          // and so ends at the last anchor before the next heading.
          if (pending.start.empty()) pending.start = anchors->first;
          pending.last = anchors->second;
        }
      }
    }
    // Closes the Gospel's final heading. Pending starts fresh for each Gospel, so no section
    // crosses books.
    close_section(pending, gospel, out);
  }
  return out;
}

// Puts the section's own range in with its targets. A stable sort by start gives canonical order
// and keeps equal starts in insertion order, so two sections that cite each other produce the same
// list.
std::vector<VerseRange> section_passages(const ParallelSection& section) {
  std::vector<VerseRange> passages{section.source};
  passages.insert(passages.end(), section.targets.begin(), section.targets.end());
  std::stable_sort(passages.begin(), passages.end(),
                   [](const VerseRange& a, const VerseRange& b) { return anchor_key(a.start) < anchor_key(b.start); });
  return passages;
}

// Sections join a group only when their sorted passage lists match exactly, starts and ends alike.
// Example: a Matthew section MAT.3.13-MAT.3.17 citing MRK.1.9-MRK.1.11, and a Mark section with
// those roles swapped, both key as "MAT.3.13-MAT.3.17;MRK.1.9-MRK.1.11;" and land in one group.
// Groups follow first appearance, and each holds its section indices in order.
std::vector<std::vector<std::size_t>> parallel_groups(const std::vector<ParallelSection>& sections) {
  std::vector<std::vector<std::size_t>> groups;
  std::map<std::string, std::size_t> by_key;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    std::string key;
    for (const VerseRange& range : section_passages(sections[i])) key += range.start + "-" + range.end + ";";
    const auto found = by_key.find(key);
    if (found == by_key.end()) {
      by_key.emplace(key, groups.size());
      groups.push_back({i});
    } else {
      groups[found->second].push_back(i);
    }
  }
  return groups;
}

// Reads one tab-separated section file per Gospel under data/, then the row table
// json/canons.json.
EusebianTables read_eusebian_tables(const fs::path& folder) {
  EusebianTables tables;
  for (const char* gospel : kGospels) {
    const fs::path file = folder / "data" / (std::string(gospel) + "-sections-aligned.txt");
    std::istringstream lines(read_source_file(file));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      // number counts every line, blank ones included, so error messages point at the file's real
      // line.
      ++number;
      if (line.empty()) continue;
      std::vector<std::string> fields;
      std::string field;
      std::istringstream cells(line);
      while (std::getline(cells, field, '\t')) fields.push_back(field);
      EusebianSection section;
      section.book = gospel;
      // Canon 0: a section no canon lists (the longer ending of Mark).
      if (fields.size() < 5 || !parse_positive(fields[0], section.number) ||
          !(fields[1] == "0" || parse_positive(fields[1], section.canon))) {
        // A row needs at least five fields: section number, canon, a third field this code does
        // not read, then the first and last verse as "MAT 1:1"-style text. A shorter row, an
        // unreadable section number, or a canon that is neither "0" nor positive stops the read.
        throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": not a section row");
      }
      // Either verse converts to empty when it lacks a space or colon, and an empty end is an
      // error.
      section.range = {section_anchor(fields[3]), section_anchor(fields[4])};
      if (section.range.start.empty() || section.range.end.empty()) {
        throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": unreadable verses");
      }
      tables.sections.push_back(section);
    }
  }
  const fs::path canons = folder / "json" / "canons.json";
  const std::string text = read_source_file(canons);
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsArray()) throw std::runtime_error(canons.string() + ": not a JSON list");
  for (const auto& row : doc.GetArray()) {
    std::array<int, 4> numbers{};
    for (std::size_t i = 0; i < kGospels.size(); ++i) {
      // Each JSON row is an object keyed by Gospel code with a section number. A missing or
      // non-integer entry stays 0, meaning the row names no section of that Gospel.
      if (row.HasMember(kGospels[i]) && row[kGospels[i]].IsInt()) numbers[i] = row[kGospels[i]].GetInt();
    }
    tables.rows.push_back(numbers);
    // row_canons stays index-aligned with rows; a row without an integer "canon" is recorded as
    // canon 0.
    tables.row_canons.push_back(row.HasMember("canon") && row["canon"].IsInt() ? row["canon"].GetInt() : 0);
  }
  return tables;
}

// Collects the sorted, distinct canon numbers of every table row whose section for a's Gospel
// overlaps a and whose section for b's Gospel overlaps b. Example: if MAT section 14 overlaps a,
// MRK section 5 overlaps b, and a row pairs 14 with 5 under canon 2, the result contains 2.
std::vector<int> canons_linking(const EusebianTables& tables, const VerseRange& a, const VerseRange& b) {
  const int ga = gospel_index(book_of(a.start));
  const int gb = gospel_index(book_of(b.start));
  std::vector<int> linked;
  // Each range's Gospel is taken from its start. Pairs within one Gospel, or involving a
  // non-Gospel, have no canon link and return empty.
  if (ga < 0 || gb < 0 || ga == gb) return linked;
  auto numbers_over = [&](int gospel, const VerseRange& range) {
    std::vector<int> numbers;
    for (const auto& section : tables.sections) {
      if (section.book == kGospels[static_cast<std::size_t>(gospel)] && overlaps(section.range, range)) numbers.push_back(section.number);
    }
    return numbers;
  };
  const auto in_a = numbers_over(ga, a);
  const auto in_b = numbers_over(gb, b);
  for (std::size_t r = 0; r < tables.rows.size(); ++r) {
    const int na = tables.rows[r][static_cast<std::size_t>(ga)];
    const int nb = tables.rows[r][static_cast<std::size_t>(gb)];
    // A 0 means the row skips that Gospel, so it cannot link the pair.
    if (na == 0 || nb == 0) continue;
    if (std::find(in_a.begin(), in_a.end(), na) != in_a.end() && std::find(in_b.begin(), in_b.end(), nb) != in_b.end()) {
      if (std::find(linked.begin(), linked.end(), tables.row_canons[r]) == linked.end()) linked.push_back(tables.row_canons[r]);
    }
  }
  std::sort(linked.begin(), linked.end());
  return linked;
}

namespace {

void write_range(CompactJson& out, const VerseRange& range) {
  out.begin_object().field("start", range.start).field("end", range.end).end_object();
}

// Has the same layout as write_range, but is templated so the pretty canon-check writer can use
// it.
template <typename Json>
void write_range_pretty(Json& out, const VerseRange& range) {
  out.begin_object().field("start", range.start).field("end", range.end).end_object();
}

}  // namespace

// Builds the release from scratch on each run; report.built is set only after both files are
// written.
ParallelsReport build_gospel_parallels(const ParallelsOptions& options) {
  ParallelsReport report;
  std::error_code ec;
  const fs::path release_dir = options.tree / "gospel-parallels" / kParallelsRelease;
  // Old output is removed before any check, so an early return leaves no stale release behind.
  fs::remove_all(release_dir, ec);
  // If the named BSB corpus release is not in the tree, nothing is built and the report is
  // returned as it is.
  if (!fs::is_directory(options.tree / "corpus" / options.bsb_release, ec)) return report;

  std::vector<BookText> books;
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const char* gospel : kGospels) {
    const std::string relative = std::string("bsb-usfm/") + gospel + ".usfm";
    if (!fs::is_regular_file(options.sources / relative, ec)) {
      // Fixture builds skip a missing Gospel; otherwise every one of the four files is required.
      if (options.fixtures) continue;
      throw std::runtime_error("parallels: " + relative + " is missing");
    }
    const std::string bytes = read_source_file(options.sources / relative);
    // Digests of the exact input bytes are listed under "inputs" in canon-check.json.
    inputs.emplace_back(relative, sha256_digest(bytes));
    books.push_back(import_usfm_book(gospel, bytes, relative));
  }
  const ParallelSections found = gospel_sections(books);
  const auto groups = parallel_groups(found.sections);

  CompactJson index;
  index.begin_object()
      .field("schemaVersion", 1)
      .field("releaseId", kParallelsRelease)
      .key("records")
      .begin_array();
  std::array<long long, 4> per_gospel{};
  for (const ParallelSection& s : found.sections) {
    ++per_gospel[static_cast<std::size_t>(gospel_index(book_of(s.source.start)))];
    index.begin_object()
        .field("id", s.id)
        .field("title", s.title)
        .field("sourceEdition", "BSB")
        .field("sourceRelease", options.bsb_release)
        .field("sourceId", s.source_id)
        .key("sourceRange");
    write_range(index, s.source);
    index.key("targetRanges").begin_array();
    for (const auto& range : s.targets) write_range(index, range);
    index.end_array().field("publisherReference", s.publisher_reference).key("references").begin_array();
    for (const auto& reference : s.references) {
      index.begin_object().field("text", reference.text).field("path", reference.path).key("ranges").begin_array();
      write_range(index, reference.range);
      index.end_array().end_object();
    }
    index.end_array().end_object();
  }
  index.end_array().end_object();
  const std::string index_text = index.text();

  // The canon check: every pair of passages from different Gospels within a group.
  const fs::path canons_dir = options.sources / "eusebian-canons";
  // Without eusebian-canons, the groups list is empty and verdicts stays empty, so neither the
  // descriptor nor the summary reports canons. Left headings and inputs are still written.
  const bool checkable = fs::is_directory(canons_dir, ec);
  std::map<std::string, long long> verdicts;
  PrettyJson check(1);
  check.begin_object().field("schemaVersion", 1).field("releaseId", kParallelsRelease);
  check.field("rule",
              "For every group, each pair of its passages from different Gospels is linked when some row of the "
              "Eusebian canon tables names a section overlapping each passage. A group agrees when every pair is "
              "linked, agrees in part when some are, and disagrees when none is; a group within one Gospel has no "
              "pair to check. The canons add nothing to the groups.");
  check.key("groups").begin_array();
  if (checkable) {
    const EusebianTables tables = read_eusebian_tables(canons_dir);
    for (const auto& group : groups) {
      const ParallelSection& first = found.sections[group.front()];
      // All members of a group share one passage list by construction, so the first section's list
      // stands for the whole group.
      const auto passages = section_passages(first);
      long long pairs = 0, linked = 0;
      check.begin_object().field("title", first.title).key("sections").begin_array();
      for (std::size_t i : group) check.str(found.sections[i].id);
      check.end_array().key("passages").begin_array();
      for (const auto& range : passages) write_range_pretty(check, range);
      check.end_array().key("pairs").begin_array();
      for (std::size_t i = 0; i < passages.size(); ++i) {
        for (std::size_t j = i + 1; j < passages.size(); ++j) {
          // Same-book pairs are skipped, including two passages from one Gospel within a group;
          // only cross-Gospel pairs are counted.
          if (book_of(passages[i].start) == book_of(passages[j].start)) continue;
          const auto canons = canons_linking(tables, passages[i], passages[j]);
          ++pairs;
          if (!canons.empty()) ++linked;
          check.begin_object().field("a", passages[i].start + "-" + passages[i].end);
          check.field("b", passages[j].start + "-" + passages[j].end).key("canons").begin_array();
          for (int canon : canons) check.num(canon);
          check.end_array().end_object();
        }
      }
      // Example: a group with passages in three different Gospels has three pairs. Three linked
      // gives "agrees", one gives "agrees-in-part", and none gives "disagrees".
      const char* verdict = pairs == 0 ? "one-gospel" : linked == pairs ? "agrees" : linked > 0 ? "agrees-in-part" : "disagrees";
      ++verdicts[verdict];
      check.end_array().field("verdict", verdict).end_object();
    }
  }
  check.end_array().key("left").begin_array();
  for (const LeftHeading& l : found.left) {
    check.begin_object()
        .field("sourceId", l.source_id)
        .field("title", l.title)
        .field("publisherReference", l.publisher_reference)
        .field("reason", l.reason)
        .end_object();
  }
  check.end_array().key("inputs").begin_object();
  for (const auto& [path, digest] : inputs) check.field(path, digest);
  check.end_object().end_object();

  fs::create_directories(release_dir, ec);
  write_output_file(release_dir / "index.json", index_text);
  write_output_file(release_dir / "canon-check.json", check.text());

  CompactJson descriptor;
  descriptor.begin_object()
      .field("file", std::string("/gospel-parallels/") + kParallelsRelease + "/index.json")
      .field("sha256", sha256_digest(index_text))
      .field("records", static_cast<long long>(found.sections.size()))
      .field("groups", static_cast<long long>(groups.size()))
      .field("sourceRelease", options.bsb_release)
      .key("canonCheck")
      .begin_object();
  // verdicts is a std::map, so counts appear in alphabetical order of verdict, and a verdict that
  // no group received is omitted.
  for (const auto& [verdict, count] : verdicts) descriptor.field(verdict, count);
  descriptor.end_object().end_object();
  std::string descriptor_text = descriptor.text();
  // A single trailing newline, if present, is dropped so descriptor_json holds just the object.
  if (!descriptor_text.empty() && descriptor_text.back() == '\n') descriptor_text.pop_back();

  report.descriptor_json = descriptor_text;
  report.inventory = {{"records", static_cast<long long>(found.sections.size())},
                      {"groups", static_cast<long long>(groups.size())},
                      {"MAT", per_gospel[0]},
                      {"MRK", per_gospel[1]},
                      {"LUK", per_gospel[2]},
                      {"JHN", per_gospel[3]},
                      {"headingsLeft", static_cast<long long>(found.left.size())}};
  std::string line = std::string("gospel-parallels ") + kParallelsRelease + ": " + std::to_string(found.sections.size()) +
                     " publisher sections in " + std::to_string(groups.size()) + " groups";
  if (checkable) {
    line += "; canons:";
    for (const auto& [verdict, count] : verdicts) line += " " + std::to_string(count) + " " + verdict;
  }
  report.lines.push_back(line);
  // Reached only after index.json and canon-check.json have been written.
  report.built = true;
  return report;
}

}  // namespace tessera::content
