#pragma once
// pins.json: the one generated file the interface compiles in. Everything the UI pins about the
// content tree (which releases exist, their ids, registry texts, inventory counts, digests) comes
// from here; nothing in the UI copies these values by hand.
//
// Schema (schemaVersion 1). Keys appear in this order; lists keep registry order.
// {
//   "schemaVersion": 1,
//   "origin": "fixtures" | "sources",   // what the tree was built from
//   "notice": string,                   // one sentence for people: where the tree came from
//   "books": null | [code…],            // the --books subset that was built, null for all books
//   "editions":   [{"editionId", "releaseId", "installed": bool}…],  // the seven NT editions, registry order
//   "otEditions": [{"editionId", "releaseId", "installed": bool}…],  // the four English OT releases
//   "releases": {                       // one entry per release present in the tree, keyed by release id
//     "<releaseId>": {
//       "family": "corpus",            // top-level directory of the release
//       "kind": "edition-nt" | "edition-ot",
//       "editionId": string,
//       "path": "/corpus/<releaseId>/",
//       "fromFixtures": bool,          // built from our invented fixture sources, not real text
//       "registry": {                  // copied from the release's manifest.json, same texts
//         "name", "language", "group", "description", "editionLabel", "authority", "rights",
//         "included": [string…], "excluded": [string…], "url", "rightsUrl", "scope", "status"
//       },                             // a field the manifest does not carry is omitted
//       "inventory": {"books", "chapters", "segments", "notes", "alternatives", "gaps"},
//       "verifiedGaps": [anchor…],     // coverage entries whose textState is "absent"
//       "chapters": {"<BOOK>": [chapter…]…},  // chapter files present, canonical book order
//       "digests": {                   // SHA-256 (64 lowercase hex) of files a loader may pin
//         "manifest.json": hex, "search.json": hex   // search.json only in English releases
//       }
//     }
//   },
//   "libraryIndex": {"path": "/library/index.json", "comparisonCount", "articleCount", "lemmaCount"},
//                                       // the counts of the generated library index, when it was built
//   "noteCategoryBodies": {"<releaseId>": {"<noteId>": body}}  // only when some note matched
// }
// noteCategoryBodies: for each note of the reader's category list (ui/reader/noteCategories.json) that
// the built release has, with the same id and anchor, the note's body; the reader shows a category
// only when the body it loads equals this one.
// Editions without a source here (BLB, the MSB New Testament) appear in "editions"/"otEditions" with
// "installed": false and have no "releases" entry; the UI reports them as not installed.
// Other builders (analysis, lexicons) add their releases with their own "family" and "kind", written
// as {family, kind, path, fromFixtures, inventory, digests?, descriptor?}; a reader ignores kinds it
// does not know. The Hebrew builder adds "original-languages" (corpus), "hebrew-lexicon" (lexical)
// and "hebrew-glosses" (analysis; digests["manifest.json"] is the gloss manifest's SHA-256).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessera::content {

struct PinnedEdition {
  std::string edition_id;
  std::string release_id;
  bool installed = false;
};

// One registry text: a string, or a list of strings ("included", "excluded").
struct RegistryField {
  std::string key;
  std::string text;
  std::vector<std::string> list;
  bool is_list = false;
};

struct PinnedRelease {
  std::string release_id;
  std::string family;
  std::string kind;
  std::string edition_id;
  bool from_fixtures = false;
  std::vector<RegistryField> registry;  // empty: no "registry" key
  std::vector<std::pair<std::string, std::int64_t>> inventory;
  std::vector<std::string> verified_gaps;
  std::vector<std::pair<std::string, std::vector<int>>> chapters;
  std::vector<std::pair<std::string, std::string>> digests;  // file name -> hex SHA-256
  // Releases of other builders: written with family, kind, path, fromFixtures, inventory and, when
  // set, "digests" and "descriptor" (this JSON object, verbatim); no registry, gaps or chapters.
  bool generic = false;
  std::string descriptor_json;
};

// What the interface pins about the generated library index: its entry counts.
struct PinnedLibraryIndex {
  std::int64_t comparisons = 0;
  std::int64_t articles = 0;
  std::int64_t lemmas = 0;
};

struct Pins {
  bool from_fixtures = false;
  std::string notice;
  std::optional<std::vector<std::string>> books;
  std::vector<PinnedEdition> editions;
  std::vector<PinnedEdition> ot_editions;
  std::vector<PinnedRelease> releases;
  std::optional<PinnedLibraryIndex> library_index;
  // release id -> (note id -> body)
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> note_category_bodies;
};

std::string pins_to_json(const Pins& pins);
void write_pins(const Pins& pins, const std::filesystem::path& file);

}  // namespace tessera::content
