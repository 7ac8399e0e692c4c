/*
 * Builds three Greek releases into the content tree: the N1904 word analysis, then the Dodson and
 * Abbott-Smith lexicons, in that order. Each step first checks its source files under
 * `sources_dir` and throws if any is missing, then empties its output folder, writes the release
 * and appends both a pin and a one-line summary to the shared report. The analysis also needs the
 * N1904 edition already built into the tree; without it, that step only adds a skip line and no
 * pin. A throw from any step ends the whole build, so no report is returned.
 */
#include "greek_releases.hpp"

#include "../lexicons/abbott_smith.hpp"
#include "../lexicons/dodson.hpp"
#include "file_util.hpp"
#include "greek_analysis.hpp"
#include "strongs_greek.hpp"

#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

// Passed as the sample notice only when the build runs on the test fixtures; real builds pass an
// empty string.
constexpr const char* kSampleNotice =
    "Sample: built from the invented fixture sources of the test suite; the words, entries and counts are not "
    "real data.";

std::string sample_notice(const GreekReleasesOptions& options) { return options.fixtures ? kSampleNotice : ""; }

// The `error_code` overload turns an unreadable path into "not a file" instead of an exception. An
// empty name list yields true.
bool has_files(const fs::path& dir, std::initializer_list<const char*> names) {
  std::error_code ec;
  for (const char* name : names) {
    if (!fs::is_regular_file(dir / name, ec)) return false;
  }
  return true;
}

// A Greek release without its source fails the build: a tree silently without its Greek study
// would pass for a complete one. --no-greek builds without them on purpose.
[[noreturn]] void missing(const std::string& what, const fs::path& dir) {
  throw std::runtime_error(what + ": no source at " + dir.string() +
                           " (give --no-greek to build without the Greek releases)");
}

// Sets only the identity fields. For example, family "analysis" with id
// "nestle-analysis-1.3-m3-v1" gives the path "/analysis/nestle-analysis-1.3-m3-v1/". Inventory,
// digests and descriptor are left to the caller.
GreekReleasePin release_pin(std::string_view release_id, const char* family, const char* kind,
                            const GreekReleasesOptions& options) {
  GreekReleasePin pin;
  pin.release_id = std::string(release_id);
  pin.family = family;
  pin.kind = kind;
  pin.path = "/" + pin.family + "/" + pin.release_id + "/";
  pin.from_fixtures = options.fixtures;
  return pin;
}

void build_analysis(const GreekReleasesOptions& options, GreekReleasesReport& report) {
  const fs::path tf = options.sources_dir / "nestle1904-tf";
  const fs::path strongs = options.sources_dir / "strongs-greek";
  const fs::path edition = options.tree_dir / "corpus" / std::string(kN1904ReleaseId);
  const std::string name = "analysis " + std::string(kGreekAnalysisReleaseId);
  std::error_code ec;
  // All seven feature files must exist before anything is read, so a partial download fails here
  // rather than midway through parsing.
  if (!has_files(tf, {"otype.tf", "ref.tf", "unicode.tf", "lemma.tf", "morph.tf", "strong.tf", "gloss.tf"})) {
    missing(name, tf);
  }
  if (!has_files(strongs, {"strongsgreek.xml"})) {
    missing(name, strongs);
  }
  // The source checks run before this one, so a missing source still throws even when the edition
  // is absent. A missing edition is only reported, because the analysis can only be attached to an
  // edition that was built.
  if (!fs::is_directory(edition, ec)) {
    report.lines.push_back(name + ": skipped, the N1904 edition is not in the tree at " + edition.string());
    return;
  }
  const GreekAnalysisSource source = read_nestle_text_fabric(tf);
  const std::string lexicon_xml = read_source_file(strongs / "strongsgreek.xml");
  const std::vector<SourceArtifact> lexicon_artifacts{{"strongsgreek.xml", sha256_digest(lexicon_xml)}};
  const fs::path out = options.tree_dir / "analysis" / std::string(kGreekAnalysisReleaseId);
  // Emptied first because `write_greek_analysis` expects an empty or absent folder; leftover files
  // from an earlier build would otherwise stay next to the new ones.
  fs::remove_all(out);
  const GreekAnalysisResult result = write_greek_analysis(read_edition_chapters(edition), source,
                                                         parse_strongs_greek(lexicon_xml), lexicon_artifacts, out,
                                                         sample_notice(options));
  // The release is read back once: a token that does not sit on its surface, or an occurrence
  // list that disagrees with the tokens, fails the build rather than a reader's view.
  if (const auto problems = check_greek_analysis(out); !problems.empty()) {
    std::string message = name + ": the written release fails its own check:";
    for (const auto& problem : problems) message += "\n  " + problem;
    throw std::runtime_error(message);
  }

  GreekReleasePin pin = release_pin(kGreekAnalysisReleaseId, "analysis", "greek-analysis", options);
  // The count of unavailable segments is the length of the list of their references, converted
  // from `size_t` to the pin's 64-bit integer.
  pin.inventory = {{"chapters", result.chapters},
                   {"segments", result.segments},
                   {"matchedVerses", result.coverage.matched_verses},
                   {"unavailableSegments", static_cast<std::int64_t>(result.unavailable_source_refs.size())},
                   {"tokens", result.coverage.tokens},
                   {"lemmas", result.coverage.lemmas},
                   {"lexiconEntries", result.coverage.lexicon_entries}};
  pin.digests = {{"search.json", result.search_sha256}};
  // The descriptor ties this analysis to the N1904 text release it was aligned against and repeats
  // the same coverage object that the manifest uses.
  pin.descriptor_json = "{\"releaseId\":\"" + pin.release_id + "\",\"textReleaseId\":\"" + std::string(kN1904ReleaseId) +
                        "\",\"editionId\":\"N1904\",\"coverage\":" + greek_analysis_coverage_json(result.coverage) + "}";
  report.pins.push_back(std::move(pin));

  // Reports analysed plus unavailable segments beside the total, and tokens beside source words,
  // so a drop in alignment shows in the build log.
  std::string line = name + ": " + std::to_string(result.chapters) + " chapters, " + std::to_string(result.segments) +
                     " segments (" + std::to_string(result.coverage.matched_verses) + " analysed, " +
                     std::to_string(result.unavailable_source_refs.size()) + " unavailable), " +
                     std::to_string(result.coverage.tokens) + " tokens of " + std::to_string(result.coverage.source_rows) +
                     " source words, " + std::to_string(result.coverage.lemmas) + " lemmas, " +
                     std::to_string(result.coverage.lexicon_entries) + " Strong's entries";
  report.lines.push_back(line);
}

// A lexicon is built from one XML file: `write` writes the release into its (emptied) folder, fills
// the pin's inventory and returns the summary line's counts.
template <typename Write>
void build_lexicon(const GreekReleasesOptions& options, GreekReleasesReport& report, std::string_view release_id,
                   const char* folder, const char* file, Write write) {
  // A missing XML file throws just as a missing analysis source does; `--no-greek` is the only way
  // to build without it.
  const fs::path dir = options.sources_dir / folder;
  const std::string name = "lexicon " + std::string(release_id);
  if (!has_files(dir, {file})) {
    missing(name, dir);
  }
  const std::string xml = read_source_file(dir / file);
  const std::vector<SourceArtifact> artifacts{{file, sha256_digest(xml)}};
  const fs::path out = options.tree_dir / "lexical" / std::string(release_id);
  // Cleared for the same reason as the analysis folder: the writer gets a fresh directory.
  fs::remove_all(out);
  GreekReleasePin pin = release_pin(release_id, "lexical", "greek-lexicon", options);
  // The callback fills `pin.inventory` through the reference, so this call must come before the
  // pin is moved into the report.
  const std::string counts = write(xml, artifacts, out, pin.inventory);
  report.pins.push_back(std::move(pin));
  report.lines.push_back(name + ": " + counts);
}

void build_dodson(const GreekReleasesOptions& options, GreekReleasesReport& report) {
  build_lexicon(options, report, kDodsonReleaseId, "dodson", "dodson.xml",
                [&](const std::string& xml, const auto& artifacts, const fs::path& out, auto& inventory) {
                  // Each lexicon's writer receives the same sample notice as the analysis, so
                  // fixture builds are marked in every release.
                  const DodsonResult result = write_dodson(parse_dodson(xml), artifacts, out, sample_notice(options));
                  inventory = {{"keys", result.keys},
                               {"entries", result.entries},
                               {"links", result.links},
                               {"aliases", result.aliases}};
                  return std::to_string(result.entries) + " entries under " + std::to_string(result.keys) +
                         " keys, no word-study links";
                });
}

void build_abbott_smith(const GreekReleasesOptions& options, GreekReleasesReport& report) {
  build_lexicon(options, report, kAbbottSmithReleaseId, "abbott-smith", "abbottsmithstrongs.xml",
                [&](const std::string& xml, const auto& artifacts, const fs::path& out, auto& inventory) {
                  const AbbottSmithResult result =
                      write_abbott_smith(parse_abbott_smith(xml), artifacts, out, sample_notice(options));
                  inventory = {{"entries", result.entries},
                               {"keys", result.keys},
                               {"references", result.references},
                               {"shards", result.shards}};
                  // `differences` appears only in this summary line and not in the pin's
                  // inventory.
                  return std::to_string(result.entries) + " entries in " + std::to_string(result.shards) + " shards, " +
                         std::to_string(result.keys) + " keys, " + std::to_string(result.references) + " references, " +
                         std::to_string(result.differences) + " entries noted for review";
                });
}

}  // namespace

// The analysis runs first, so a missing Greek text source stops the build before either lexicon is
// written.
GreekReleasesReport build_greek_releases(const GreekReleasesOptions& options) {
  GreekReleasesReport report;
  build_analysis(options, report);
  build_dodson(options, report);
  build_abbott_smith(options, report);
  return report;
}

}  // namespace tessera::content
