/*
 * Builds three Hebrew and Latin releases in a fixed order and collects one pin plus report lines
 * for each built release: the original-language corpus first, then the dictionary keyed by the
 * corpus's lemma keys, then the glosses matched against the corpus's WLC books and analysis
 * digests. Both later steps consume the corpus result, so a skipped corpus ends the function with
 * a single skip line. A corpus that fails its own read-back check throws, listing up to twenty
 * problems. Every step adds its lines under its release name, followed by a timing line for that
 * step alone.
 */
#include "hebrew_releases.hpp"

#include "hebrew_glosses.hpp"
#include "hebrew_lexicon.hpp"
#include "original_languages.hpp"

#include <chrono>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

HebrewReleasesReport build_hebrew_releases(const HebrewReleasesOptions& options) {
  HebrewReleasesReport report;
  auto started = std::chrono::steady_clock::now();
  // Each call records the milliseconds since the previous call (or since the start) and then
  // resets the clock, so each timing line covers one step. The corpus lap therefore includes the
  // read-back check.
  auto lap = [&](const std::string& what) {
    const auto now = std::chrono::steady_clock::now();
    report.lines.push_back(what + ": " +
                           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count()) + " ms");
    started = now;
  };
  OriginalLanguagesOptions corpus;
  corpus.sources_dir = options.sources_dir;
  corpus.tree_dir = options.tree_dir;
  corpus.books = options.books;
  corpus.fixtures = options.fixtures;
  const std::string name = "corpus " + std::string(kOriginalLanguagesReleaseId);
  const auto built = build_original_languages(corpus);
  // The corpus result yields nothing when neither source folder exists or when no book was built.
  // The lexicon and glosses steps both need that result, so they are not attempted and no pin is
  // added.
  if (!built) {
    report.lines.push_back(name + ": skipped, no morphhb-wlc/ or clementine-vulgate/ in " + options.sources_dir.string());
    return report;
  }
  const fs::path release = options.tree_dir / "corpus" / std::string(kOriginalLanguagesReleaseId);
  // Read back once: a verse whose parts do not make its text, or occurrence lists that disagree
  // with the tokens, fail the build rather than a reader's view.
  if (const auto problems = check_original_languages(release); !problems.empty()) {
    std::string message = name + ": the written release fails its own check:";
    // At most twenty problems are listed in the message. For example, 23 problems give twenty
    // indented lines followed by "… 3 more".
    for (size_t i = 0; i < problems.size() && i < 20; ++i) message += "\n  " + problems[i];
    if (problems.size() > 20) message += "\n  … " + std::to_string(problems.size() - 20) + " more";
    throw std::runtime_error(message);
  }
  HebrewReleasePin pin;
  pin.release_id = std::string(kOriginalLanguagesReleaseId);
  pin.family = "corpus";
  pin.kind = "original-languages";
  pin.from_fixtures = options.fixtures;
  // The counts go into the pin under camelCase names, in a fixed order; the lexicon and glosses
  // pins below follow the same pattern.
  pin.inventory = {{"wlcBooks", built->wlc_books},       {"wlcVerses", built->wlc_verses},
                   {"cvulBooks", built->cvul_books},     {"cvulVerses", built->cvul_verses},
                   {"tokens", built->tokens},            {"keyedTokens", built->keyed_tokens},
                   {"lemmaKeys", built->lemma_keys},     {"tags", built->tags},
                   {"analysisFiles", built->analysis_files}};
  report.pins.push_back(std::move(pin));
  for (const auto& line : built->lines) report.lines.push_back(name + ": " + line);
  lap(name);

  const std::string lexicon_name = "lexicon " + std::string(kHebrewLexiconReleaseId);
  // key_forms maps each lemma key to the surface of its first occurrence. It is empty when only
  // the Vulgate was built or when no WLC token had a key; in that case the lexicon is skipped
  // without looking for its source.
  if (built->key_forms.empty()) {
    report.lines.push_back(lexicon_name + ": skipped, no WLC lemma keys");
  } else if (const auto lexicon = build_hebrew_lexicon(options.sources_dir, options.tree_dir, built->key_forms, options.fixtures)) {
    HebrewReleasePin lexicon_pin;
    lexicon_pin.release_id = std::string(kHebrewLexiconReleaseId);
    lexicon_pin.family = "lexical";
    lexicon_pin.kind = "hebrew-lexicon";
    lexicon_pin.from_fixtures = options.fixtures;
    // Only five of the lexicon result's counts are pinned. The others reach the report only
    // through whatever lines the lexicon build itself returns.
    lexicon_pin.inventory = {{"entries", lexicon->entries},         {"withStrong", lexicon->with_strong},
                             {"withBdb", lexicon->with_bdb},        {"strongsFiles", lexicon->strongs_files},
                             {"bdbFiles", lexicon->bdb_files}};
    report.pins.push_back(std::move(lexicon_pin));
    for (const auto& line : lexicon->lines) report.lines.push_back(lexicon_name + ": " + line);
  } else {
    // Reaching this branch means key_forms was not empty, so the absent lexicon result is reported
    // as a missing source folder.
    report.lines.push_back(lexicon_name + ": skipped, no source at " + (options.sources_dir / "hebrew-lexicon").string());
  }
  lap(lexicon_name);

  const std::string glosses_name = "analysis " + std::string(kHebrewGlossesReleaseId);
  // The glosses are matched against the WLC books parsed in this same run and the digests of the
  // analysis files just written. They therefore follow this corpus build rather than an earlier
  // one on disk.
  if (const auto glosses = build_hebrew_glosses(options.sources_dir, options.tree_dir, built->wlc, built->analysis_digests,
                                                options.fixtures)) {
    HebrewReleasePin gloss_pin;
    gloss_pin.release_id = std::string(kHebrewGlossesReleaseId);
    gloss_pin.family = "analysis";
    gloss_pin.kind = "hebrew-glosses";
    gloss_pin.from_fixtures = options.fixtures;
    gloss_pin.inventory = {{"chapters", glosses->chapters},
                           {"verses", glosses->verses},
                           {"writtenTokens", glosses->written_tokens},
                           {"matchedVerses", glosses->matched_verses},
                           {"matchedTokens", glosses->matched_tokens},
                           {"tokensWithGloss", glosses->tokens_with_gloss},
                           {"tokensWithBlankGloss", glosses->tokens_with_blank_gloss},
                           {"unmatchedVerses", glosses->unmatched_verses}};
    // Only the glosses pin carries a file digest; the corpus and lexicon pins record counts alone.
    gloss_pin.digests = {{"manifest.json", glosses->manifest_sha256}};
    report.pins.push_back(std::move(gloss_pin));
    for (const auto& line : glosses->lines) report.lines.push_back(glosses_name + ": " + line);
  } else {
    report.lines.push_back(glosses_name + ": skipped, no WLC books or no source at " +
                           (options.sources_dir / "macula-hebrew-glosses").string());
  }
  lap(glosses_name);
  return report;
}

}  // namespace tessera::content
