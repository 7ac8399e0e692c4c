/*
 * Builds two cross-Testament connection indexes from the USFM source folder. One comes from ref
 * nodes inside footnotes, the other from reference runs in heading reference-line blocks (marker
 * "r"). build_connection_releases imports the selected books, groups them by Testament and hands
 * the groups to footnote_connections and heading_connections. It then checks ids across both
 * indexes, renders and writes index.json and manifest.json for each release, and returns one pin
 * per release plus report lines. Record ids are digests of fixed record fields, so the same inputs
 * always give the same ids. Records are sorted canonically within each source release's run.
 */
#include "connections_index.hpp"

#include "canon.hpp"
#include "coverage.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "text_util.hpp"
#include "usfm_import.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFootnoteKind = "publisher-cross-reference";
constexpr const char* kHeadingKind = "publisher-heading-reference";
// Written only on heading records, as their anchorMeaning field.
constexpr const char* kHeadingAnchorMeaning =
    "Opening verse following the publisher heading; no section or quotation extent inferred.";

// The defaulted comparison orders by book order, then chapter, then verse, which is canonical
// order.
struct AnchorKey {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  auto operator<=>(const AnchorKey&) const = default;
};

// BOOK.C.V into canonical order; {-1} sorts anything malformed first (never produced here).
AnchorKey anchor_key(const std::string& anchor) {
  // Splits at the first two dots, so "BOOK.3.16" gives chapter 3 and verse 16 after the book code.
  // std::stoi throws on a part that is not a number.
  const auto first = anchor.find('.');
  const auto second = anchor.find('.', first + 1);
  const Book* book = Canon::get().find(anchor.substr(0, first));
  if (!book || second == std::string::npos) return {-1, 0, 0};
  return {book->order, std::stoi(anchor.substr(first + 1, second - first - 1)), std::stoi(anchor.substr(second + 1))};
}

// Takes the book code before the first dot; a code the canon lacks counts as not Old Testament.
bool old_testament(const std::string& anchor) {
  const Book* book = Canon::get().find(anchor.substr(0, anchor.find('.')));
  return book && book->old_testament();
}

// "C:V" or "V" (the verse of a one-chapter book) or "C" (a whole chapter) after the book code.
struct Point {
  int chapter = 0;
  int verse = 0;  // 0: the whole chapter
};

// Without a colon, a bare number is a verse in a one-chapter book and a whole chapter otherwise:
// "5" gives {1, 5} or {5, 0}. With a colon, both parts must parse as positive numbers.
bool parse_point(std::string_view text, const Book& book, Point& out) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    int n = 0;
    if (!parse_positive(text, n)) return false;
    if (book.chapters() == 1) out = {1, n};
    else out = {n, 0};
    return true;
  }
  return parse_positive(text.substr(0, colon), out.chapter) && parse_positive(text.substr(colon + 1), out.verse);
}

// Joins kind, release, note id, path and loc with newlines and keeps the first 24 characters of
// the digest; a change in any of those fields changes the id.
std::string sha_id(const ConnectionRecord& r) {
  const std::string digest =
      sha256_digest(r.kind + "\n" + r.source_release + "\n" + r.note_id + "\n" + r.path + "\n" + r.loc);
  return digest.substr(0, 24);
}

// The printed text of a node: its strings in order.
void collect_text(const NoteNode& node, std::string& out) {
  // Depth-first and concatenated with no separators between strings.
  if (node.is_text) {
    out += node.text;
    return;
  }
  for (const auto& child : node.content) collect_text(child, out);
}

struct FoundRef {
  const NoteNode* node;
  std::string path;
};

// Walks the tree depth-first, building paths such as "original/content/2/content/0". A ref node is
// recorded but not descended into, so a ref nested inside another ref is not found separately.
// Text children are skipped but still count toward the index in the path.
void find_refs(const NoteNode& node, const std::string& path, std::vector<FoundRef>& out) {
  for (size_t i = 0; i < node.content.size(); ++i) {
    const NoteNode& child = node.content[i];
    if (child.is_text) continue;
    const std::string here = path + "/content/" + std::to_string(i);
    if (child.type == "ref") out.push_back({&child, here});
    else find_refs(child, here, out);
  }
}

// Sorts only from `from` onward, so records of earlier sources keep their place. stable_sort keeps
// discovery order among records with the same start.
void sort_canonically(std::vector<ConnectionRecord>& records, size_t from) {
  std::stable_sort(records.begin() + static_cast<std::ptrdiff_t>(from), records.end(),
                   [](const ConnectionRecord& a, const ConnectionRecord& b) {
                     return anchor_key(a.source.start) < anchor_key(b.source.start);
                   });
}

// Throws, naming `what`, on the first id already seen.
void check_unique(const std::vector<ConnectionRecord>& records, const char* what) {
  std::set<std::string> ids;
  for (const auto& r : records) {
    if (!ids.insert(r.id).second) throw std::runtime_error(std::string(what) + ": two records share the id " + r.id);
  }
}

// Each record carries a one-element list holding its single range.
void write_range(CompactJson& out, const VerseRange& range) {
  out.begin_array().begin_object().field("start", range.start).field("end", range.end).end_object().end_array();
}

void write_record(CompactJson& out, const ConnectionRecord& r) {
  out.begin_object();
  out.field("id", r.id).field("kind", r.kind).field("sourceEdition", r.source_edition).field("sourceRelease", r.source_release);
  out.key("sourceRanges");
  write_range(out, r.source);
  out.key("targetRanges");
  write_range(out, r.target);
  out.field("noteId", r.note_id).field("noteSourceId", r.note_source_id).field("publisherNote", r.publisher_note);
  out.key("originalReference").begin_object().field("loc", r.loc).key("content").strings(r.printed).field("path", r.path).end_object();
  if (r.kind == kHeadingKind) out.field("anchorMeaning", kHeadingAnchorMeaning);
  out.end_object();
}

}  // namespace

// Parses "BOOK point[-tail]". For "JHN 1:1-5", from is {1, 1}; the tail "5" has no colon and from
// has a verse, so it is verse 5 of chapter 1. For a whole-chapter start such as "BOOK 3-4", the
// tail is a full point {4, 0}. That range then runs from 3:1 to the last verse of chapter 4.
// Returns false for an unknown book, a bad number, a verse beyond the canon's count or a reversed
// range.
bool parse_reference_target(const std::string& target, VerseRange& out) {
  const auto space = target.find(' ');
  if (space == std::string::npos) return false;
  const Book* book = Canon::get().find(target.substr(0, space));
  if (!book) return false;
  const std::string rest = target.substr(space + 1);
  const auto dash = rest.find('-');
  Point from, to;
  if (!parse_point(std::string_view(rest).substr(0, dash), *book, from)) return false;
  if (dash == std::string::npos) {
    to = from;
  } else {
    const std::string tail = rest.substr(dash + 1);
    // The tail is parsed as a full point when it has a colon or the start was a whole chapter;
    // otherwise a bare number is a verse in the start's chapter.
    if (tail.find(':') != std::string::npos || from.verse == 0) {
      if (!parse_point(tail, *book, to)) return false;
    } else {
      to = {from.chapter, 0};
      if (!parse_positive(tail, to.verse)) return false;
    }
  }
  // Whole-chapter bounds expand: the start becomes verse 1 and the end becomes the chapter's last
  // verse. A chapter the canon lacks has 0 verses and fails the check below.
  if (from.verse == 0) from.verse = 1;
  if (to.verse == 0) to.verse = book->verse_count(to.chapter);
  if (from.verse > book->verse_count(from.chapter) || to.verse > book->verse_count(to.chapter) || to.verse < 1) {
    return false;
  }
  out.start = make_anchor(book->code, from.chapter, from.verse);
  out.end = make_anchor(book->code, to.chapter, to.verse);
  // A range whose end comes before its start fails, although out has already been written.
  return anchor_key(out.start) <= anchor_key(out.end);
}

// For every note of every chapter in each source, finds the ref nodes in its original tree. A loc
// that does not parse is recorded as unresolved (release, note id, loc) and not indexed. Targets
// in the note's own Testament are skipped without a record. Each record's source range is the
// note's anchor on both ends.
ConnectionIndex footnote_connections(const std::vector<ChapterSource>& sources) {
  ConnectionIndex index;
  for (const ChapterSource& source : sources) {
    // Marks where this source's records begin, so the sort below touches only them.
    const size_t run_start = index.records.size();
    for (const BookText& book : *source.books) {
      for (const Chapter& chapter : book.chapters) {
        for (const Note& note : chapter.notes) {
          std::vector<FoundRef> refs;
          find_refs(note.original, "original", refs);
          for (const FoundRef& found : refs) {
            VerseRange target;
            if (!parse_reference_target(found.node->loc, target)) {
              index.unresolved.push_back({source.release_id, note.id, found.node->loc});
              continue;
            }
            if (old_testament(target.start) == old_testament(note.anchor)) continue;
            ConnectionRecord r;
            r.kind = kFootnoteKind;
            r.source_edition = source.source_edition;
            r.source_release = source.release_id;
            r.source = {note.anchor, note.anchor};
            r.target = target;
            r.note_id = note.id;
            r.note_source_id = note.source_id;
            r.publisher_note = note.body;
            r.loc = found.node->loc;
            std::string printed;
            collect_text(*found.node, printed);
            // The ref's printed text, concatenated into one string, is the only content entry.
            r.printed = {printed};
            r.path = found.path;
            r.id = sha_id(r);
            index.records.push_back(std::move(r));
          }
        }
      }
    }
    sort_canonically(index.records, run_start);
  }
  // Ids must be unique across all sources; a collision throws.
  check_unique(index.records, kBsbConnectionsReleaseId);
  return index;
}

// For each heading reference-line block, concatenates its runs into the heading line and indexes
// each run that carries a reference target, after the same parse and Testament filters as the
// footnote index. Records are anchored at the first verse that follows the heading.
ConnectionIndex heading_connections(const std::vector<ChapterSource>& sources) {
  ConnectionIndex index;
  for (const ChapterSource& source : sources) {
    const size_t run_start = index.records.size();
    for (const BookText& book : *source.books) {
      for (const Chapter& chapter : book.chapters) {
        for (size_t b = 0; b < chapter.blocks.size(); ++b) {
          const Block& block = chapter.blocks[b];
          if (block.marker != "r") continue;
          std::string line;
          for (const Run& run : block.runs) line += run.text;
          // The heading stands before the first verse that follows it in the chapter.
          std::string opening;
          // Takes the segment of the first verse label in any later block of the same chapter, and
          // stops once one is found. Runs in the heading block itself are not searched.
          for (size_t later = b + 1; later < chapter.blocks.size() && opening.empty(); ++later) {
            for (const Run& run : chapter.blocks[later].runs) {
              if (run.kind == Run::Kind::verse) {
                opening = run.segment;
                break;
              }
            }
          }
          for (size_t j = 0; j < block.runs.size(); ++j) {
            const Run& run = block.runs[j];
            if (run.ref_target.empty()) continue;
            VerseRange target;
            if (!parse_reference_target(run.ref_target, target)) {
              index.unresolved.push_back({source.release_id, block.source_id, run.ref_target});
              continue;
            }
            // The Testament is that of the heading's chapter, compared with the target's start.
            const bool heading_ot = Canon::get().find(chapter.book)->old_testament();
            if (old_testament(target.start) == heading_ot) continue;
            // A cross-Testament reference with no verse after its heading goes to excluded, with a
            // reason, instead of becoming a record.
            if (opening.empty()) {
              index.excluded.push_back({source.release_id, block.source_id, run.ref_target,
                                        "No verse follows the heading in its chapter."});
              continue;
            }
            ConnectionRecord r;
            r.kind = kHeadingKind;
            r.source_edition = source.source_edition;
            r.source_release = source.release_id;
            r.source = {opening, opening};
            r.target = target;
            // Every record from one heading shares this note id; the path, such as
            // "blocks/4/runs/2", tells them apart and keeps their ids distinct.
            r.note_id = "heading:" + block.source_id;
            r.note_source_id = block.source_id;
            r.publisher_note = line;
            r.loc = run.ref_target;
            r.printed = {run.text};
            r.path = "blocks/" + std::to_string(b) + "/runs/" + std::to_string(j);
            r.id = sha_id(r);
            index.records.push_back(std::move(r));
          }
        }
      }
    }
    sort_canonically(index.records, run_start);
  }
  check_unique(index.records, kHeadingConnectionsReleaseId);
  return index;
}

namespace {

struct ReleaseText {
  std::string index;
  std::string manifest;
};

// Renders one release's index text and its manifest. The manifest records the input digests and a
// digest of the index text. It also holds the record and unresolved counts, the unresolved list,
// per-release counts sorted by release id and the transformations. The excluded list appears only
// when it is non-empty. sourceEdition is left out when it is empty, and the kind text differs for
// fixture builds.
ReleaseText release_text(const char* release_id, const std::string& coverage, const std::string& source_edition,
                         const ConnectionIndex& index, const std::vector<std::pair<std::string, std::string>>& inputs,
                         const std::vector<std::string>& transformations, bool fixtures) {
  CompactJson out;
  out.begin_object().field("schemaVersion", 1).field("releaseId", release_id);
  if (!source_edition.empty()) out.field("sourceEdition", source_edition);
  out.field("coverage", coverage);
  out.key("connections").begin_array();
  for (const auto& r : index.records) write_record(out, r);
  out.end_array().end_object();
  ReleaseText text{out.text(), ""};

  // std::map keeps the per-release counts sorted by release id, so the manifest's order is stable.
  std::map<std::string, long long> per_release;
  for (const auto& r : index.records) ++per_release[r.source_release];
  PrettyJson manifest(2);
  manifest.begin_object().field("schemaVersion", 1).field("releaseId", release_id);
  manifest.field("kind", fixtures ? "publisher-material index built from invented fixture sources; not real data"
                                  : "publisher-material index; no Kestrel Press commentary");
  manifest.key("inputs").begin_object();
  for (const auto& [path, digest] : inputs) manifest.field(path, digest);
  manifest.end_object();
  manifest.field("outputSha256", sha256_digest(text.index));
  manifest.field("connections", static_cast<long long>(index.records.size()));
  manifest.field("unresolvedReferences", static_cast<long long>(index.unresolved.size()));
  manifest.key("unresolved").begin_array();
  for (const auto& u : index.unresolved) {
    manifest.begin_object().field("sourceRelease", u.source_release).field("where", u.where).field("reference", u.loc).end_object();
  }
  manifest.end_array();
  manifest.key("sourceReleases").begin_object();
  for (const auto& [release, count] : per_release) manifest.field(release, count);
  manifest.end_object();
  manifest.key("transformations").strings(transformations);
  if (!index.excluded.empty()) {
    manifest.key("excluded").begin_array();
    for (const auto& e : index.excluded) {
      manifest.begin_object().field("sourceRelease", e.source_release).field("sourceId", e.source_id);
      manifest.field("reference", e.reference).field("reason", e.reason).end_object();
    }
    manifest.end_array();
  }
  manifest.end_object();
  text.manifest = manifest.text();
  return text;
}

// Removes the release folder before writing, so no file from an earlier build is left beside the
// two new ones. Returns a pin with inventory counts and a compact descriptor holding the
// per-release counts and the index digest.
ConnectionReleasePin write_release(const fs::path& tree, const char* release_id, const ReleaseText& text,
                                   const ConnectionIndex& index) {
  const fs::path dir = tree / "connections" / release_id;
  fs::remove_all(dir);
  write_output_file(dir / "index.json", text.index);
  write_output_file(dir / "manifest.json", text.manifest);
  ConnectionReleasePin pin;
  pin.release_id = release_id;
  pin.inventory = {{"connections", static_cast<std::int64_t>(index.records.size())},
                   {"unresolvedReferences", static_cast<std::int64_t>(index.unresolved.size())}};
  std::map<std::string, long long> per_release;
  for (const auto& r : index.records) ++per_release[r.source_release];
  CompactJson descriptor;
  descriptor.begin_object().field("releaseId", release_id).key("sourceReleases").begin_object();
  for (const auto& [release, count] : per_release) descriptor.field(release, count);
  descriptor.end_object().field("indexSha256", sha256_digest(text.index)).end_object();
  pin.descriptor_json = descriptor.text();
  // Drops a single trailing newline, if CompactJson's text ends with one, so the descriptor is a
  // bare JSON value.
  if (!pin.descriptor_json.empty() && pin.descriptor_json.back() == '\n') pin.descriptor_json.pop_back();
  return pin;
}

}  // namespace

// A missing USFM folder skips the whole step with one report line and no pins. An empty book list
// means every canon book. A missing book file is skipped for fixtures and throws otherwise. Only
// releases that are installed in the tree become sources.
ConnectionReleasesReport build_connection_releases(const ConnectionReleasesOptions& options) {
  ConnectionReleasesReport report;
  const fs::path usfm = options.sources_dir / "bsb-usfm";
  std::error_code ec;
  if (!fs::is_directory(usfm, ec)) {
    report.lines.push_back("connections: skipped, no source at " + usfm.string());
    return report;
  }
  auto installed = [&](const char* release) {
    return std::find(options.installed_releases.begin(), options.installed_releases.end(), release) !=
           options.installed_releases.end();
  };

  std::vector<BookText> ot, nt;
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const Book& book : Canon::get().books()) {
    if (!options.books.empty() &&
        std::find(options.books.begin(), options.books.end(), book.code) == options.books.end()) {
      continue;
    }
    const std::string relative = "bsb-usfm/" + book.code + ".usfm";
    // The error_code overload makes a filesystem error count as a missing file instead of
    // throwing.
    if (!fs::is_regular_file(options.sources_dir / relative, ec)) {
      if (options.fixtures) continue;
      throw std::runtime_error("connections: " + relative + " is missing");
    }
    const std::string bytes = read_source_file(options.sources_dir / relative);
    inputs.emplace_back(relative, sha256_digest(bytes));
    (book.old_testament() ? ot : nt).push_back(import_usfm_book(book.code, bytes, relative));
  }

  std::vector<ChapterSource> notes, headings;
  if (installed("bsb-ot-2026-10-07-v1")) notes.push_back({"bsb-ot-2026-10-07-v1", "BSB", &ot});
  if (installed("bsb-2026-09-05-m2-v1")) notes.push_back({"bsb-2026-09-05-m2-v1", "BSB", &nt});
  // Headings start from the same sources as footnotes. One further Old Testament release is added
  // for headings only.
  headings = notes;
  // The MSB Old Testament is printed from the same files and carries the same headings.
  if (installed("msb-ot-2026-10-07-v1")) headings.push_back({"msb-ot-2026-10-07-v1", "MSB", &ot});
  // With no footnote source nothing is built, even when the heading-only release is installed.
  if (notes.empty()) {
    report.lines.push_back("connections: skipped, no BSB release in the tree");
    return report;
  }

  const ConnectionIndex footnotes = footnote_connections(notes);
  const ConnectionIndex heads = heading_connections(headings);
  // Each index checks only its own ids, so an id that appears in both is caught here and throws.
  std::set<std::string> ids;
  for (const auto& r : footnotes.records) ids.insert(r.id);
  for (const auto& r : heads.records) {
    if (!ids.insert(r.id).second) throw std::runtime_error("connections: a heading record shares the id " + r.id);
  }

  // Appended to both coverage texts when building from fixtures.
  const std::string sample = options.fixtures ? " Built from invented fixture sources; not real data." : "";
  const ReleaseText footnote_text = release_text(
      kBsbConnectionsReleaseId,
      "Explicit cross-Testament ref objects in the BSB publisher notes only. Plain-text mentions and heading "
      "references are not indexed. No exhaustive quotation/allusion coverage is claimed." + sample,
      "BSB", footnotes, inputs,
      {"Read every \\ref inside a BSB footnote of the pinned USFM files.",
       "Include cross-Testament references only; provide reciprocal navigation without inferring direction of "
       "quotation.",
       "Anchor each record at the verse that carries the footnote; the note id is the id in the edition chapter "
       "files.",
       "References that name no canonical verse are counted as unresolved and not indexed."},
      options.fixtures);
  const ReleaseText heading_text = release_text(
      kHeadingConnectionsReleaseId,
      "Explicit cross-Testament ref objects in the BSB publisher heading reference lines only, anchored at the "
      "first verse after the heading. No section extent and no quotation/allusion coverage is claimed." + sample,
      "", heads, inputs,
      {"Read every \\ref inside a heading reference line (\\r) of the pinned USFM files.",
       "Include cross-Testament references only; one record per cited passage, sharing the heading's note id.",
       "Anchor each record at the first verse after the heading; no section or quotation extent is inferred.",
       "Headings with no verse after them in their chapter are listed as excluded."},
      options.fixtures);

  report.pins.push_back(write_release(options.tree_dir, kBsbConnectionsReleaseId, footnote_text, footnotes));
  report.pins.push_back(write_release(options.tree_dir, kHeadingConnectionsReleaseId, heading_text, heads));
  // One report line per index, as "connections/<release>: 12 records (7 <a>, 5 <b>), 0
  // unresolved", with the counts listed in release-id order.
  for (const ConnectionIndex* index : {&footnotes, &heads}) {
    std::map<std::string, long long> per_release;
    for (const auto& r : index->records) ++per_release[r.source_release];
    std::string line = std::string("connections/") +
                       (index == &footnotes ? kBsbConnectionsReleaseId : kHeadingConnectionsReleaseId) + ": " +
                       std::to_string(index->records.size()) + " records (";
    bool first = true;
    for (const auto& [release, count] : per_release) {
      line += (first ? "" : ", ") + std::to_string(count) + " " + release;
      first = false;
    }
    line += "), " + std::to_string(index->unresolved.size()) + " unresolved";
    report.lines.push_back(line);
  }
  return report;
}

}  // namespace tessera::content
