/*
 * Runs the whole content build. Each scripture release is imported from its source folder into
 * corpus/<release> under the tree. Then come the English Septuagint, the Greek analysis, the
 * connection indexes, Hebrew, textual units, Gospel parallels, library releases, the library index
 * and library search, and each one that is built is appended to the pins. The order matters
 * because later builders read back what earlier ones wrote, or see only the release ids pinned
 * before them. build_main parses the command line, finds the sources folder and prints timings,
 * and run_build ends by writing the pins file.
 */
#include "build.hpp"

#include "analysis/greek_releases.hpp"
#include "brenton_import.hpp"
#include "hebrew/hebrew_releases.hpp"
#include "bsb_import.hpp"
#include "canon.hpp"
#include "connections/connections_index.hpp"
#include "connections/parallels.hpp"
#include "connections/textual_units.hpp"
#include "editions.hpp"
#include "library/library_releases.hpp"
#include "file_util.hpp"
#include "library/library_index.hpp"
#include "library/search_release.hpp"
#include "n1904_import.hpp"
#include "release_writer.hpp"
#include "rp2018_import.hpp"
#include "sources.hpp"
#include "tr_import.hpp"
#include "ylt_import.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace {

using Importer = void (*)(const ImportContext&, ReleaseWriter&);

// Maps a descriptor's source folder to its importer; a folder not listed here throws instead of
// leaving the release unbuilt.
Importer importer_for(const std::string& folder) {
  if (folder == "bsb-usfm") return import_bsb;
  if (folder == "ylt-json") return import_ylt;
  if (folder == "nestle1904-xml") return import_n1904;
  if (folder == "rp2018") return import_rp2018;
  if (folder == "tr-robinson") return import_tr;
  throw std::runtime_error("no importer for " + folder);
}

// Splits a comma list into upper-cased canon codes. For example "gen,,jhn" gives GEN then JHN: pos
// 0 reads "gen", pos 4 reads an empty piece that is skipped, and pos 5 reads "jhn" before the npos
// break. An unknown code throws, and so does a list with no codes at all. The `<=` bound lets an
// empty piece after a trailing comma be read and skipped.
std::vector<std::string> parse_book_list(const std::string& list) {
  std::vector<std::string> books;
  size_t pos = 0;
  while (pos <= list.size()) {
    const size_t comma = list.find(',', pos);
    std::string code = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    // Casts through unsigned char because std::toupper is undefined for negative char values.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!code.empty()) {
      if (!Canon::get().find(code)) throw std::runtime_error("--books: unknown book " + code);
      books.push_back(code);
    }
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  if (books.empty()) throw std::runtime_error("--books: no book codes");
  return books;
}

// A release another builder wrote, as the pins file lists it.
PinnedRelease generic_pin(std::string release_id, std::string family, std::string kind, bool from_fixtures,
                          std::vector<std::pair<std::string, std::int64_t>> inventory, std::string descriptor_json) {
  // Digests are left at their default here; add_built_pins fills them when a report carries them.
  PinnedRelease pin;
  pin.release_id = std::move(release_id);
  pin.family = std::move(family);
  pin.kind = std::move(kind);
  pin.from_fixtures = from_fixtures;
  pin.inventory = std::move(inventory);
  pin.descriptor_json = std::move(descriptor_json);
  pin.generic = true;
  return pin;
}

// The releases a builder reports with their own family and kind, and digests or descriptor where
// its report has them.
template <typename Built>
void add_built_pins(std::vector<PinnedRelease>& releases, const std::vector<Built>& built) {
  // The requires checks in if constexpr let one template serve report types that may lack
  // descriptor_json or digests. A missing descriptor becomes an empty string.
  for (const Built& b : built) {
    std::string descriptor;
    if constexpr (requires { b.descriptor_json; }) descriptor = b.descriptor_json;
    PinnedRelease pin = generic_pin(b.release_id, b.family, b.kind, b.from_fixtures, b.inventory, std::move(descriptor));
    if constexpr (requires { b.digests; }) pin.digests = b.digests;
    releases.push_back(std::move(pin));
  }
}

// Uses the same two-space indent as the per-release lines that run_build writes itself.
void log_lines(std::ostream& log, const std::vector<std::string>& lines) {
  for (const auto& line : lines) log << "  " << line << "\n";
}

}  // namespace

Pins run_build(const BuildOptions& options, std::ostream& log) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(options.sources, ec)) {
    throw std::runtime_error("sources folder " + options.sources.string() + " does not exist");
  }
  // The marker file inside the sources switches the whole build to fixture mode. With the
  // error_code overload, an error reading the marker counts as absent.
  const bool fixtures = fs::is_regular_file(options.sources / kFixtureMarker, ec);

  // An empty set means every book. It filters the scripture releases below and is handed to the
  // Hebrew builder as is.
  std::set<std::string> wanted;
  if (options.books) wanted.insert(options.books->begin(), options.books->end());

  Pins pins;
  pins.from_fixtures = fixtures;
  pins.notice = fixtures ? "Built from the invented fixture sources in content/fixtures/sources; the text is not Scripture."
                         : "Built from the public source files named in each release's manifest.";
  // pins.books holds the requested books once each, in canon order rather than command-line order.
  // For example, "JHN,GEN,JHN" collapses in the set to GEN and JHN, which are then sorted by their
  // canon order.
  if (options.books) {
    std::vector<std::string> ordered(wanted.begin(), wanted.end());
    std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
      // Codes from parse_book_list were checked against the canon, so find yields a book for each
      // of them.
      return Canon::get().find(a)->order < Canon::get().find(b)->order;
    });
    pins.books = ordered;
  }

  for (const ReleaseDescriptor& d : scripture_releases(fixtures)) {
    const auto started = std::chrono::steady_clock::now();
    ImportContext ctx;
    ctx.sources = options.sources;
    ctx.allow_missing = fixtures;
    for (const Book& book : Canon::get().books()) {
      // Keeps only books of the release's own testament. For a New Testament release new_testament
      // is true, so every book whose old_testament() is also true is skipped.
      if (book.old_testament() == d.new_testament) continue;
      if (!wanted.empty() && !wanted.count(book.code)) continue;
      ctx.books.push_back(book.code);
    }
    const fs::path release_dir = options.tree / "corpus" / d.release_id;
    // The release folder is cleared before any check. A release whose books or sources are absent
    // then leaves no output from an earlier build behind, and a failed clear stops the build.
    fs::remove_all(release_dir, ec);
    if (ec) throw std::runtime_error("cannot clear " + release_dir.string() + ": " + ec.message());
    // No books asked for in this testament means nothing is written; the old folder is already
    // gone.
    if (ctx.books.empty()) continue;
    // A missing source folder is fatal only with real sources; in fixture mode the release is
    // skipped.
    if (!fs::is_directory(options.sources / d.source_folder, ec)) {
      if (fixtures) continue;
      throw std::runtime_error("sources folder " + (options.sources / d.source_folder).string() + " is missing");
    }
    ReleaseWriter writer(d, options.tree, fixtures, /*allow_partial=*/fixtures);
    importer_for(d.source_folder)(ctx, writer);
    PinnedRelease pin = writer.finish();
    // A release counts only if its inventory has a nonzero "chapters" entry. Otherwise its folder
    // is removed and no pin is added, so the edition entries and later steps treat it as not
    // installed.
    const auto chapters = std::find_if(pin.inventory.begin(), pin.inventory.end(),
                                       [](const auto& p) { return p.first == "chapters"; });
    if (chapters == pin.inventory.end() || chapters->second == 0) {
      fs::remove_all(release_dir, ec);  // the sources hold none of the books asked for
      continue;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    log << "  corpus/" << d.release_id << ":";
    for (const auto& [name, count] : pin.inventory) log << " " << count << " " << name;
    log << " (" << ms.count() << " ms)\n";
    pins.releases.push_back(std::move(pin));
  }

  if (!options.books) {
    // The English Septuagint is built whole: its books are not the canon's, so --books skips it.
    EnglishSeptuagintOptions septuagint;
    septuagint.sources_dir = options.sources;
    septuagint.tree_dir = options.tree;
    septuagint.fixtures = fixtures;
    const auto started = std::chrono::steady_clock::now();
    // build_english_septuagint decides for itself whether its sources are present. Its line is
    // logged either way, but a pin is added only when it reports built.
    EnglishSeptuagintReport report = build_english_septuagint(septuagint);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    log << "  " << report.line << " (" << ms.count() << " ms)\n";
    if (report.built) {
      pins.releases.push_back(generic_pin(std::string(kEnglishSeptuagintReleaseId), "corpus", "septuagint-english", fixtures,
                                          std::move(report.inventory), std::move(report.descriptor_json)));
    }
  }

  // Checks the pins as they stand when called. Editions are recorded here, before the Greek and
  // later releases are pinned, so only scripture and Septuagint releases can count as installed at
  // this point.
  auto installed = [&](const std::string& release_id) {
    return std::any_of(pins.releases.begin(), pins.releases.end(),
                       [&](const PinnedRelease& r) { return r.release_id == release_id; });
  };
  for (const auto& e : registry_nt_editions()) pins.editions.push_back({e.edition_id, e.release_id, installed(e.release_id)});
  for (const auto& e : registry_ot_editions()) pins.ot_editions.push_back({e.edition_id, e.release_id, installed(e.release_id)});

  if (options.greek) {
    // The Greek analysis reads the N1904 edition back from the tree, so it runs last.
    GreekReleasesOptions greek;
    greek.sources_dir = options.sources;
    greek.tree_dir = options.tree;
    greek.fixtures = fixtures;
    const GreekReleasesReport report = build_greek_releases(greek);
    log_lines(log, report.lines);
    add_built_pins(pins.releases, report.pins);
  }

  {
    // The connection indexes anchor their records in the BSB and MSB chapter releases just built.
    ConnectionReleasesOptions connections;
    connections.sources_dir = options.sources;
    connections.tree_dir = options.tree;
    connections.fixtures = fixtures;
    if (options.books) connections.books = *options.books;
    // The connections builder sees only releases pinned up to here; Hebrew, textual units and
    // later releases are not yet in the list.
    for (const auto& r : pins.releases) connections.installed_releases.push_back(r.release_id);
    const ConnectionReleasesReport report = build_connection_releases(connections);
    log_lines(log, report.lines);
    for (const auto& c : report.pins) {
      pins.releases.push_back(generic_pin(c.release_id, "connections", "connection-index", fixtures, c.inventory, c.descriptor_json));
    }
  }

  if (options.hebrew) {
    HebrewReleasesOptions hebrew;
    hebrew.sources_dir = options.sources;
    hebrew.tree_dir = options.tree;
    // Hebrew takes the set, which is empty without --books. Connections and library instead
    // receive the list only when --books was given.
    hebrew.books = wanted;
    hebrew.fixtures = fixtures;
    const HebrewReleasesReport report = build_hebrew_releases(hebrew);
    log_lines(log, report.lines);
    add_built_pins(pins.releases, report.pins);
  }

  // Textual units read the built chapters of every edition back from the tree.
  {
    TextualUnitsOptions units;
    units.tree = options.tree;
    units.fixtures = fixtures;
    const auto descriptors = scripture_releases(fixtures);
    for (const auto& e : registry_nt_editions()) {
      // The name starts as the edition id and the url as empty, until a scripture descriptor with
      // the same release id supplies both; if several match, the last one wins.
      UnitEdition edition{e.edition_id, e.release_id, e.edition_id, "", installed(e.release_id)};
      for (const auto& d : descriptors) {
        if (d.release_id != e.release_id) continue;
        edition.name = d.name;
        edition.url = d.url;
      }
      // bsb_release stays empty when the registry has no edition with the id BSB.
      if (e.edition_id == "BSB") units.bsb_release = e.release_id;
      units.editions.push_back(std::move(edition));
    }
    const TextualUnitsReport report = build_textual_units(units);
    // The line is logged and a pin added only when the report says the release was built.
    if (report.built) {
      log << "  " << report.line << "\n";
      pins.releases.push_back(generic_pin(kTextualUnitsRelease, "editorial", "textual-units", fixtures, report.inventory, report.descriptor_json));
    }
  }

  // Gospel parallels from the BSB's Gospel headings, checked against the Eusebian canons.
  {
    ParallelsOptions parallels;
    parallels.sources = options.sources;
    parallels.tree = options.tree;
    parallels.fixtures = fixtures;
    for (const auto& e : registry_nt_editions()) {
      // As with the textual units, the BSB release id comes from the registry, not from the pins.
      if (e.edition_id == "BSB") parallels.bsb_release = e.release_id;
    }
    const ParallelsReport report = build_gospel_parallels(parallels);
    log_lines(log, report.lines);
    if (report.built) {
      pins.releases.push_back(
          generic_pin(kParallelsRelease, "gospel-parallels", "gospel-parallels", fixtures, report.inventory, report.descriptor_json));
    }
  }

  if (options.library) {
    LibraryReleasesOptions library;
    library.sources_dir = options.sources;
    library.tree_dir = options.tree;
    library.fixtures = fixtures;
    if (options.books) library.books = *options.books;
    const LibraryReleasesReport report = build_library_releases(library);
    log_lines(log, report.lines);
    add_built_pins(pins.releases, report.pins);
  }

  {
    // The library index lists what the releases above hold, so it is generated after them.
    const auto started = std::chrono::steady_clock::now();
    // Reads the tree as it now stands, so every release written above is already in place. Only
    // the three top-level counts are pinned; the Dodson definition counts are logged only.
    const LibraryIndexCounts counts = write_library_index(options.tree);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    log << "  library/index.json: " << counts.comparisons << " comparisons, " << counts.articles << " studies, "
        << counts.lemmas << " lemmas (Dodson definitions: " << counts.one_definition << " one, "
        << counts.several_definitions << " several, " << counts.no_definition << " none) (" << ms.count() << " ms)\n";
    pins.library_index = PinnedLibraryIndex{counts.comparisons, counts.articles, counts.lemmas};
  }

  {
    // The library search indexes the prose of the releases built above, read back from the tree.
    LibrarySearchOptions search;
    search.tree = options.tree;
    search.fixtures = fixtures;
    // Every commentary release is collected, while for the encyclopedias and the textual units the
    // last pin of that kind wins; a kind that was not built leaves its field unset.
    for (const auto& r : pins.releases) {
      if (r.kind == "commentary") search.commentary_releases.push_back(r.release_id);
      if (r.kind == "encyclopedias") search.encyclopedias_release = r.release_id;
      if (r.kind == "textual-units") search.textual_units_release = r.release_id;
    }
    const LibrarySearchReport report = build_library_search(search);
    log << "  " << report.line << "\n";
    if (report.built) {
      pins.releases.push_back(
          generic_pin(kLibrarySearchReleaseId, "library/search", "library-search", fixtures, report.inventory, report.descriptor_json));
    }

  }

  // Note bodies are gathered only when a category list is given, and build_main supplies a default
  // path if that file exists. The pins are written last so that the file lists every release built
  // above.
  if (!options.note_categories.empty()) {
    pins.note_category_bodies = note_category_bodies(options.note_categories, options.tree, pins.releases);
  }
  write_pins(pins, options.pins);
  return pins;
}

// Reads a JSON array of {releaseId, noteId, anchor} entries; an entry missing any of these strings
// throws. The note id is read as BOOK.CHAPTER.rest, so "JHN.3.n1" opens
// corpus/<release>/JHN/3.json. Entries are skipped when the release is not a built corpus release,
// the id has fewer than two dots, or the chapter file is missing, unparsable or has no notes. The
// std::map sorts the output by release id, then by note id.
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> note_category_bodies(
    const std::filesystem::path& list, const std::filesystem::path& tree, const std::vector<PinnedRelease>& releases) {
  const std::string text = read_source_file(list);
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsArray()) throw std::runtime_error(list.string() + ": not a JSON list");
  std::map<std::string, std::map<std::string, std::string>> bodies;
  for (const auto& entry : doc.GetArray()) {
    if (!entry.IsObject() || !entry.HasMember("releaseId") || !entry["releaseId"].IsString() ||
        !entry.HasMember("noteId") || !entry["noteId"].IsString() || !entry.HasMember("anchor") ||
        !entry["anchor"].IsString()) {
      throw std::runtime_error(list.string() + ": an entry lacks releaseId, noteId or anchor");
    }
    const std::string release = entry["releaseId"].GetString();
    const std::string note_id = entry["noteId"].GetString();
    const std::string anchor = entry["anchor"].GetString();
    const bool built = std::any_of(releases.begin(), releases.end(), [&](const PinnedRelease& r) {
      return r.release_id == release && r.family == "corpus";
    });
    const auto first = note_id.find('.');
    // When there is no first dot the second search starts at 0, but the entry is skipped below
    // either way.
    const auto second = note_id.find('.', first == std::string::npos ? 0 : first + 1);
    if (!built || first == std::string::npos || second == std::string::npos) continue;
    const std::filesystem::path file = tree / "corpus" / release / note_id.substr(0, first) /
                                       (note_id.substr(first + 1, second - first - 1) + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const std::string chapter_text = read_source_file(file);
    rapidjson::Document chapter;
    chapter.Parse(chapter_text.data(), chapter_text.size());
    if (chapter.HasParseError() || !chapter.IsObject() || !chapter.HasMember("notes")) continue;
    // A note's body is kept only when both its id and its anchor match the entry; a later match
    // for the same note id overwrites an earlier one.
    for (const auto& note : chapter["notes"].GetArray()) {
      if (note_id == note["id"].GetString() && anchor == note["anchor"].GetString()) {
        bodies[release][note_id] = note["body"].GetString();
      }
    }
  }
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> out;
  for (auto& [release, notes] : bodies) out.emplace_back(release, std::vector<std::pair<std::string, std::string>>(notes.begin(), notes.end()));
  return out;
}

// Returns 0 on success or after printing help, 2 on any command-line error, and 1 when the build
// itself throws. Arguments are taken in order, and a repeated option overrides the earlier one.
int build_main(int argc, char** argv) {
  BuildOptions options;
  bool have_out = false, have_pins = false;
  std::optional<std::filesystem::path> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value and advances i past it. An option given last
    // throws here and is reported by the catch below with exit code 2.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(std::string(name) + " needs a value");
      return argv[++i];
    };
    try {
      // Errors from parse_book_list, such as an unknown book, are caught by the same handler and
      // also exit with 2.
      if (arg == "--sources") sources = value("--sources");
      else if (arg == "--out") { options.tree = value("--out"); have_out = true; }
      else if (arg == "--pins") { options.pins = value("--pins"); have_pins = true; }
      else if (arg == "--books") options.books = parse_book_list(value("--books"));
      else if (arg == "--no-greek") options.greek = false;
      else if (arg == "--no-hebrew") options.hebrew = false;
      else if (arg == "--no-library") options.library = false;
      else if (arg == "--note-categories") options.note_categories = value("--note-categories");
      else if (arg == "--help" || arg == "-h") {
        std::cout << "usage: tessera-content build [--sources DIR] --out TREE --pins FILE [--books GEN,JHN,…] [--no-greek] [--no-hebrew] [--no-library]\n"
                     "                             [--note-categories FILE (default ui/reader/noteCategories.json)]\n"
                     "Without --sources: TESSERA_SOURCES, else ./sources, else ../shared/sources.\n";
        return 0;
      } else {
        throw std::runtime_error("unknown option " + arg);
      }
    } catch (const std::exception& e) {
      std::cerr << "tessera-content build: " << e.what() << "\n";
      return 2;
    }
  }
  // Checked only after all arguments, so --help returns 0 even without --out and --pins.
  if (!have_out || !have_pins) {
    std::cerr << "tessera-content build: --out and --pins are required\n";
    return 2;
  }
  // Searches starting from the current directory; the help text describes the order:
  // TESSERA_SOURCES, then ./sources, then ../shared/sources.
  if (!sources) sources = find_sources_dir(std::filesystem::current_path());
  if (!sources) {
    std::cerr << "tessera-content build: no sources folder (set TESSERA_SOURCES)\n";
    return 2;
  }
  options.sources = *sources;
  // The default list path is relative to the current directory and is used only if it exists, so
  // runs from elsewhere collect no note bodies.
  if (options.note_categories.empty() && std::filesystem::exists("ui/reader/noteCategories.json")) {
    options.note_categories = "ui/reader/noteCategories.json";
  }
  try {
    const auto started = std::chrono::steady_clock::now();
    std::cout << "tessera-content build: " << options.sources.string() << " -> " << options.tree.string() << "\n";
    const Pins pins = run_build(options, std::cout);
    // Total time in seconds as a double, covering run_build and the writing of the pins.
    const auto s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "tessera-content build: " << pins.releases.size() << " releases"
              << (pins.from_fixtures ? " from the fixture sources" : "") << ", pins " << options.pins.string()
              << " (" << s << " s)\n";
  } catch (const std::exception& e) {
    std::cerr << "tessera-content build: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tessera::content
