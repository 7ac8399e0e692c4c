/*
 * Builds one release directory from books handed in one at a time, then seals it. add_artifact and
 * add_book may be called in any order. Each add_book sorts, checks, validates and writes one
 * book's chapter files, and adds to running totals, applied mapping rules, gap anchors and search
 * entries. finish must come last: it orders the books canonically, replaces the descriptor's scope
 * with what was actually built, writes search.json for English releases and manifest.json, and
 * returns the pins entry built from the same totals.
 */
#include "release_writer.hpp"

#include "canon.hpp"
#include "chapter_validator.hpp"
#include "coverage.hpp"
#include "file_util.hpp"

#include <algorithm>
#include <stdexcept>

namespace tessera::content {

ReleaseWriter::ReleaseWriter(ReleaseDescriptor descriptor, std::filesystem::path tree, bool fixtures,
                             bool allow_partial)
    : d_(std::move(descriptor)), tree_(std::move(tree)), fixtures_(fixtures), allow_partial_(allow_partial) {}

std::filesystem::path ReleaseWriter::dir() const { return tree_ / "corpus" / d_.release_id; }

// Only the digest and byte count are kept in artifacts_; the bytes themselves are not stored.
void ReleaseWriter::add_artifact(const std::string& path, std::string_view bytes) {
  artifacts_.push_back({path, sha256_digest(bytes), bytes.size()});
}

void ReleaseWriter::add_book(BookText book) {
  const Book* canon_book = Canon::get().find(book.code);
  if (!canon_book) throw std::runtime_error(d_.release_id + ": unknown book " + book.code);
  // old_testament() equal to new_testament means the book belongs to the other side, such as an
  // Old Testament book in a New Testament release.
  if (canon_book->old_testament() == d_.new_testament) {
    throw std::runtime_error(d_.release_id + ": " + book.code + " belongs to the other Testament");
  }
  // Sorting first puts duplicate chapter numbers side by side for the adjacent check below, and
  // leaves the chapter numbers recorded for the pins in ascending order.
  std::sort(book.chapters.begin(), book.chapters.end(),
            [](const Chapter& a, const Chapter& b) { return a.number < b.number; });
  // Only the count is compared, so a source with a duplicate in place of a missing chapter passes
  // here and is stopped by the duplicate check instead.
  if (!allow_partial_ && static_cast<int>(book.chapters.size()) != canon_book->chapters()) {
    throw std::runtime_error(d_.release_id + ": the source of " + book.code + " has " +
                             std::to_string(book.chapters.size()) + " of its " +
                             std::to_string(canon_book->chapters()) + " chapters");
  }
  for (size_t i = 1; i < book.chapters.size(); ++i) {
    if (book.chapters[i].number == book.chapters[i - 1].number) {
      throw std::runtime_error(d_.release_id + ": " + book.code + " " + std::to_string(book.chapters[i].number) +
                               " appears twice in the source");
    }
  }
  // Coverage is resolved before any chapter is written, and the rules it reports as applied pile
  // up for the manifest in the order books are added.
  const auto applied = resolve_coverage(book, d_.mapping_rules);
  applied_rules_.insert(applied_rules_.end(), applied.begin(), applied.end());

  std::vector<int> numbers;
  for (const Chapter& chapter : book.chapters) {
    const std::string json = chapter_to_json(chapter, d_.release_id);
    const std::string relative = book.code + "/" + std::to_string(chapter.number) + ".json";
    // Validation runs on the exact JSON before it is written, so a failing chapter leaves no file,
    // though earlier chapters of the same book are already on disk.
    if (const auto problem = validate_chapter(json, d_.release_id, book.code, chapter.number)) {
      throw std::runtime_error("corpus/" + d_.release_id + "/" + relative + ": " + *problem);
    }
    write_output_file(dir() / relative, json);
    numbers.push_back(chapter.number);
    segments_ += static_cast<std::int64_t>(chapter.segments.size());
    notes_ += static_cast<std::int64_t>(chapter.notes.size());
    alternatives_ += static_cast<std::int64_t>(chapter.alternatives.size());
    for (const auto& entry : chapter.coverage) {
      // Each coverage entry marked absent adds its anchor to the gap list that the manifest and
      // the pins' verified gaps both repeat.
      if (entry.text_state == "absent") gaps_.push_back(entry.anchor);
    }
    for (const auto& block : chapter.blocks) {
      // Only these two block roles are tallied.
      if (block.role == "publisher-heading" || block.role == "scripture-title") ++structure_roles_[block.role];
    }
    if (d_.english) {
      for (const auto& segment : chapter.segments) search_.push_back({segment.id, book.code, segment.text});
    }
  }
  // One entry per add_book call, with chapter numbers ascending; built_scope and finish both read
  // it.
  chapters_.emplace_back(book.code, std::move(numbers));
  ++books_;
}

std::string ReleaseWriter::built_scope() const {
  // The descriptor's scope names the whole Testament; a build of some books (or of some chapters)
  // says which, so that the manifest claims only what was written.
  int testament_books = 0;
  // Counts the canon's books on this release's Testament side, the denominator of a partial scope.
  for (const Book& book : Canon::get().books()) testament_books += book.old_testament() != d_.new_testament ? 1 : 0;
  bool whole = static_cast<int>(chapters_.size()) == testament_books;
  std::string names;
  for (const auto& [code, numbers] : chapters_) {
    const Book* book = Canon::get().find(code);
    // A book counts as whole only when its written chapter count equals the canon's; which numbers
    // were written is not compared.
    if (static_cast<int>(numbers.size()) != book->chapters()) whole = false;
    names += (names.empty() ? "" : ", ") + book->name;
    if (static_cast<int>(numbers.size()) != book->chapters()) {
      names += " (chapter" + std::string(numbers.size() == 1 ? " " : "s ");
      // A book built from chapters 1 and 3 is listed as its name followed by "(chapters 1,3)"; a
      // lone chapter 5 gives "(chapter 5)".
      for (size_t i = 0; i < numbers.size(); ++i) names += (i ? "," : "") + std::to_string(numbers[i]);
      names += ")";
    }
  }
  // The descriptor's scope survives only if every book on this side was added in full; otherwise
  // two added books give "2 of the N New Testament books: " followed by the names.
  if (whole) return d_.scope;
  return std::to_string(chapters_.size()) + " of the " + std::to_string(testament_books) + (d_.new_testament ? " New" : " Old") +
         " Testament books: " + names;
}

PinnedRelease ReleaseWriter::finish() {
  // Books in canonical order, whatever order they were added in.
  auto order = [](const std::string& code) { return Canon::get().find(code)->order; };
  // Sorted before built_scope runs, so its book names and the pins' chapter list follow canonical
  // order.
  std::sort(chapters_.begin(), chapters_.end(),
            [&](const auto& a, const auto& b) { return order(a.first) < order(b.first); });

  PinnedRelease pin;
  pin.release_id = d_.release_id;
  pin.family = "corpus";
  pin.kind = d_.new_testament ? "edition-nt" : "edition-ot";
  pin.edition_id = d_.edition_id;
  pin.from_fixtures = fixtures_;

  std::int64_t chapter_count = 0;
  for (const auto& [book, numbers] : chapters_) chapter_count += static_cast<std::int64_t>(numbers.size());
  // Overwrites the descriptor's scope, so both the manifest, which reads the descriptor through a
  // pointer, and the registry's scope field carry the built scope.
  d_.scope = built_scope();

  if (d_.english) {
    pin.digests.emplace_back("search.json", write_search_list(dir() / "search.json", search_));
  }

  ManifestInput manifest;
  manifest.descriptor = &d_;
  manifest.fixtures = fixtures_;
  manifest.artifacts = artifacts_;
  manifest.applied_rules = applied_rules_;
  manifest.gaps = gaps_;
  manifest.inventory.books = books_;
  manifest.inventory.chapters = chapter_count;
  manifest.inventory.segments = segments_;
  manifest.inventory.notes = notes_;
  // Appended blocks are folded into the alternatives total here and again in the pins inventory,
  // so both report the same number.
  manifest.inventory.alternatives = alternatives_ + appended_blocks_;
  manifest.inventory.gaps = static_cast<std::int64_t>(gaps_.size());
  manifest.inventory.structure_roles = structure_roles_;
  const std::string manifest_json = manifest_to_json(manifest);
  write_output_file(dir() / "manifest.json", manifest_json);
  // Inserted at the front so manifest.json's digest precedes search.json's, and it hashes the same
  // string that was written.
  pin.digests.insert(pin.digests.begin(), {"manifest.json", sha256_digest(manifest_json)});

  auto text = [](const char* key, const std::string& value) {
    RegistryField f;
    f.key = key;
    f.text = value;
    return f;
  };
  auto strings = [](const char* key, const std::vector<std::string>& values) {
    RegistryField f;
    f.key = key;
    f.list = values;
    f.is_list = true;
    return f;
  };
  // Only New Testament entries carry name, language, group and description in the registry.
  if (d_.new_testament) {
    pin.registry = {text("name", d_.name),         text("language", d_.language),
                    text("group", d_.group),       text("description", d_.description),
                    text("editionLabel", d_.edition_label), text("authority", d_.authority),
                    text("rights", d_.rights),     strings("included", d_.included),
                    strings("excluded", d_.excluded), text("url", d_.url),
                    text("rightsUrl", d_.rights_url), text("scope", d_.scope),
                    text("status", d_.status)};
  } else {
    pin.registry = {text("editionLabel", d_.edition_label), text("authority", d_.authority),
                    text("rights", d_.rights),               strings("included", d_.included),
                    strings("excluded", d_.excluded),        text("url", d_.url),
                    text("rightsUrl", d_.rights_url),        text("scope", d_.scope),
                    text("status", d_.status)};
  }
  pin.inventory = {{"books", books_},
                   {"chapters", chapter_count},
                   {"segments", segments_},
                   {"notes", notes_},
                   {"alternatives", alternatives_ + appended_blocks_},
                   {"gaps", static_cast<std::int64_t>(gaps_.size())}};
  pin.verified_gaps = gaps_;
  pin.chapters = chapters_;
  return pin;
}

}  // namespace tessera::content
