/*
 * Builds the contextual-gloss release. For each WLC book it reads a tab-separated table of
 * MaculaRow rows, groups the rows by OSHB word id, and runs match_verse on every verse. A verse is
 * accepted only when each part of each written token has one main row whose letters agree with the
 * source. Each chapter becomes one JSON file listing its verses as matched or unmatched. Counts in
 * HebrewGlossesResult feed coverage.json, the manifest and a one-line summary. The emit helper
 * records the SHA-256 of every file it writes, so the manifest, written last, can list them.
 */
#include "hebrew_glosses.hpp"

#include "file_util.hpp"
#include "json_out.hpp"
#include "text_util.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

bool MaculaRow::article() const {
  // The id of an article row ends in the letter he (U+05D4, UTF-8 D7 94).
  return id.size() >= 2 && id.compare(id.size() - 2, 2, "\xD7\x94") == 0;
}

// Splits on LF, drops a trailing CR and skips blank lines. The first non-blank line is the header
// and fixes where each of the eight needed columns sits, so the table may have other columns in
// any order. line_number also counts blank lines, so positions in errors match the file.
std::vector<MaculaRow> parse_macula_table(std::string_view tsv, const std::string& source) {
  std::vector<MaculaRow> rows;
  size_t pos = 0;
  int line_number = 0;
  std::vector<int> column;  // index of id, verse, word, part, text, oshb_id, english, gloss
  const char* names[] = {"id", "verse", "word", "part", "text", "oshb_id", "english", "gloss"};
  std::vector<std::string_view> cells;
  while (pos < tsv.size()) {
    size_t end = tsv.find('\n', pos);
    if (end == std::string_view::npos) end = tsv.size();
    std::string_view line = tsv.substr(pos, end - pos);
    // When the last line has no LF, pos lands one past the end, which ends the loop.
    pos = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    cells.clear();
    size_t start = 0;
    // Cutting at every tab keeps empty cells: "a\t\tb" gives three cells with an empty middle one,
    // so column indexes stay aligned with the header.
    while (true) {
      const size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    const std::string where = source + ":" + std::to_string(line_number);
    if (column.empty()) {
      for (const char* name : names) {
        // If a header name appears twice, its first position is used.
        const auto it = std::find(cells.begin(), cells.end(), name);
        if (it == cells.end()) throw std::runtime_error(where + ": no column '" + name + "'");
        column.push_back(static_cast<int>(it - cells.begin()));
      }
      continue;
    }
    // i indexes the header positions in the order of names: 0 is id, 5 is oshb_id, 7 is gloss. A
    // row shorter than the header gets empty text for the missing columns.
    auto cell = [&](int i) -> std::string_view {
      const size_t c = static_cast<size_t>(column[static_cast<size_t>(i)]);
      return c < cells.size() ? cells[c] : std::string_view();
    };
    MaculaRow row;
    row.id = std::string(cell(0));
    row.verse = std::string(cell(1));
    // A row whose word or part does not parse stops the whole read with an error naming file and
    // line, rather than being skipped.
    if (!parse_positive(cell(2), row.word) || !parse_positive(cell(3), row.part)) {
      throw std::runtime_error(where + ": word and part must be numbers");
    }
    row.text = std::string(cell(4));
    row.oshb_id = std::string(cell(5));
    row.english = std::string(cell(6));
    row.gloss = std::string(cell(7));
    if (row.id.empty() || row.oshb_id.empty()) throw std::runtime_error(where + ": a row without id or oshb_id");
    rows.push_back(std::move(row));
  }
  return rows;
}

// Scans byte pairs and keeps only the two-byte sequences of the letter range, final forms
// included, so a final and a non-final letter do not compare equal. Vowel points, accents, '/' and
// any other bytes are dropped. After a letter, the index also skips its second byte.
std::string hebrew_consonants(std::string_view text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]);
    // U+05D0–U+05EA: D7 90 – D7 AA.
    if (b0 == 0xD7 && b1 >= 0x90 && b1 <= 0xAA) {
      out.append(text.substr(i, 2));
      ++i;
    }
  }
  return out;
}

namespace {

// Splits on '/' and keeps empty pieces. A surface without a slash is one part, "a/b" is two, and a
// leading slash gives an empty first part. Part index i+1 in match_verse refers to this order.
std::vector<std::string> split_parts(const std::string& source_surface) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = source_surface.find('/', start);
    parts.push_back(source_surface.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Joins with a dot and drops an empty side, so the result never starts or ends with a lone dot.
// Two empty sides give an empty gloss.
std::string join_gloss(std::string a, const std::string& b) {
  if (b.empty()) return a;
  if (a.empty()) return b;
  return a + "." + b;
}

}  // namespace

// Builds the reference as code.chapter.verse and walks the written tokens in order. The first
// failure returns the verse unmatched with its reason, so a verse is never partly glossed.
GlossVerse match_verse(const std::string& code, const HebrewVerse& verse,
                       const std::map<std::string, std::vector<const MaculaRow*>>& rows_by_word) {
  GlossVerse out;
  out.reference = code + "." + std::to_string(verse.chapter) + "." + std::to_string(verse.verse);
  // fail clears the tokens built so far and returns a copy of out, so an unmatched verse carries
  // only its reference and reason.
  auto fail = [&](std::string reason) {
    out.matched = false;
    out.reason = std::move(reason);
    out.tokens.clear();
    return out;
  };
  for (const HebrewToken& token : verse.tokens) {
    const auto found = rows_by_word.find(token.id);
    if (found == rows_by_word.end()) {
      // A written ketiv word is named as such in the reason, setting that miss apart from others.
      return fail("word " + token.id + (token.ketiv ? " (ketiv)" : "") + " has no gloss rows");
    }
    const auto& rows = found->second;
    const std::vector<std::string> parts = split_parts(token.source_surface);
    GlossToken g;
    g.id = token.id;
    g.surface = token.surface;
    g.language = token.aramaic ? "Aramaic" : "Hebrew";
    // The word number is taken from the first row of the id only: reference "GEN.1.1" and word 3
    // give "GEN.1.1!3".
    g.source_word_ref = out.reference + "!" + std::to_string(rows.front()->word);
    // Checked before any part is built: a row with part 3 for a surface of two parts rejects the
    // whole verse.
    for (const MaculaRow* row : rows) {
      if (row->part > static_cast<int>(parts.size())) return fail("word " + token.id + " has rows for more parts than it has");
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      const MaculaRow* main = nullptr;
      std::string gloss;
      // Within one part, the first non-article row is the main one. The main gloss always comes
      // first in either row order: main english "in" with article english "the" gives "in.the",
      // whether the article row comes before or after the main row.
      for (const MaculaRow* row : rows) {
        if (row->part != index) continue;
        if (row->article()) {
          gloss = join_gloss(gloss, row->english);
          continue;
        }
        // A second non-article row for the same part makes the verse unmatched rather than picking
        // one of the two.
        if (main) return fail("part " + std::to_string(index) + " of word " + token.id + " has two rows");
        main = row;
        // The whole-word gloss is used only for a word of one part whose gloss cell is not empty;
        // otherwise the part's english is used.
        gloss = join_gloss(parts.size() == 1 && !row->gloss.empty() ? row->gloss : row->english, gloss);
      }
      if (!main) return fail("part " + std::to_string(index) + " of word " + token.id + " has no row");
      // Only letters are compared, so points and accents may differ between the two sources but
      // spelling may not.
      if (hebrew_consonants(main->text) != hebrew_consonants(parts[i])) {
        return fail("part " + std::to_string(index) + " of word " + token.id + " has other letters in the gloss source");
      }
      // The part takes the main row's id, the WLC surface piece as its text, and the joined gloss.
      g.parts.push_back({main->id, parts[i], gloss});
    }
    out.tokens.push_back(std::move(g));
  }
  out.matched = true;
  return out;
}

namespace {

// Goes into the manifest's source field; the rule it states must stay in step with the gloss
// choice in match_verse.
constexpr const char* kSourceStatement =
    "English glosses of MACULA Hebrew (Clear Bible / Biblica): the Cherith Glosses for the Hebrew Old Testament by "
    "Andi Wu (Copyright (C) 2022 Cherith Analytics, CC BY 4.0), as carried by the MACULA Hebrew WLC lowfat trees "
    "(MACULA Hebrew Linguistic Datasets (C) 2022-2024 Biblica, Inc., CC BY 4.0, "
    "https://github.com/Clear-Bible/macula-hebrew/), in the copy dated 2025-04-24 held by CenterBLC/MT-LXX at "
    "commit bd75740. They are not SIL's Hebrew-English glosses. Each part's gloss is MACULA's whole-word gloss "
    "(column gloss) for a word of one part where it has one, else the part's contextual gloss (column english); "
    "the article hidden in a preposition adds its gloss to that part after a dot. Glosses keep the source notation.";

// Body of NOTICE.txt; a fixtures build puts a sample line before it.
constexpr const char* kGlossNotice =
    "Contextual English glosses in Tessera\n\n"
    "The glosses in this folder are the Cherith Glosses for the Hebrew Old Testament, by Andi Wu, Copyright (C) 2022 "
    "by Cherith Analytics, licensed under CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/), as published "
    "in MACULA Hebrew Linguistic Datasets, available at https://github.com/Clear-Bible/macula-hebrew/ "
    "(MACULA Hebrew Linguistic Datasets (C) 2022-2024 by Biblica, Inc., CC BY 4.0). They were read from the "
    "2025-04-24 copy of the MACULA Hebrew WLC lowfat files in CenterBLC/MT-LXX (commit bd75740). The morphology "
    "in MACULA is the Open Scriptures Hebrew Bible's (CC BY 4.0).\n\n"
    "Changes made by Tessera: the glosses were reduced to one gloss per OSHB word part, grouped beneath the written "
    "words of the Westminster Leningrad Codex by OSHB word id and part index, and kept only for verses where every "
    "written word matches; the notation (dots between words, brackets and parentheses for supplied words) is the "
    "source's. No translation-word alignment or endorsement by the source projects is implied. This release does "
    "not contain SIL International's Hebrew-English glosses; the folder keeps the program's pinned name. No "
    "editor reviewed this build.\n";

// Emitted as the licence text file after the notice; the two markdown texts below follow it.
constexpr const char* kLicence =
    "Licence of the glosses shipped in this folder\n\n"
    "The file name is the one the program links; the glosses here are not SIL's. They are the Cherith Glosses for "
    "the Hebrew Old Testament, by Andi Wu, Copyright (C) 2022 by Cherith Analytics, licensed under the Creative "
    "Commons Attribution 4.0 International licence (CC BY 4.0): https://creativecommons.org/licenses/by/4.0/\n\n"
    "You may share and adapt them for any purpose, provided you give appropriate credit, provide a link to the "
    "licence, and indicate if changes were made (see NOTICE.txt for the changes Tessera made).\n";

constexpr const char* kMaculaLicence =
    "# MACULA Hebrew Linguistic Datasets — licence\n\n"
    "MACULA Hebrew Linguistic Datasets © 2022-2024 by Biblica, Inc., licensed under CC BY 4.0 "
    "(https://creativecommons.org/licenses/by/4.0/).\n\n"
    "Attribution as requested: \"MACULA Hebrew Linguistic Datasets, available at "
    "https://github.com/Clear-Bible/macula-hebrew/\".\n\n"
    "Components used here: the English glosses (Cherith Glosses for the Hebrew Old Testament, by Andi Wu, "
    "Copyright (C) 2022 by Cherith Analytics, CC BY 4.0) and the word ids that join them to the Open Scriptures "
    "Hebrew Bible (OSHB morphology and lemmas, CC BY 4.0). The semantic-domain data of MACULA (Semantic Dictionary "
    "of Biblical Hebrew, United Bible Societies, used with permission and not under CC BY) is not included.\n";

constexpr const char* kMaculaReadme =
    "# MACULA Hebrew — what this release reads\n\n"
    "One row per MACULA word element of the WLC lowfat trees (copy dated 2025-04-24 in CenterBLC/MT-LXX @ "
    "bd75740), reduced to the columns id, verse, word, part, lang, text, oshb_id, lemma, strong, morph, english, "
    "gloss, greek, greekstrong. `english` is the contextual gloss of one OSHB word part; `gloss` a whole-word gloss "
    "given for words of one part. Rows whose id ends in ה are the article hidden in an inseparable preposition: they "
    "share the OSHB word id and part with the row before. MACULA follows the qere: written ketiv words have no rows, "
    "so a verse with a ketiv is unmatched here and its reading variants stay in the source notes.\n";

}  // namespace

// Removes the previous output first, so a run without the source folder or without books leaves no
// stale release. Returns nothing in that case, or when no chapter file was written.
std::optional<HebrewGlossesResult> build_hebrew_glosses(const fs::path& sources_dir, const fs::path& tree_dir,
                                                        const std::vector<HebrewBook>& wlc,
                                                        const std::vector<std::pair<std::string, std::string>>& analysis_digests,
                                                        bool fixtures) {
  const fs::path dir = sources_dir / "macula-hebrew-glosses";
  const fs::path out = tree_dir / "analysis" / std::string(kHebrewGlossesReleaseId);
  std::error_code ec;
  fs::remove_all(out, ec);
  if (!fs::is_directory(dir, ec) || wlc.empty()) return std::nullopt;
  // Made a map so each chapter path can find its base analysis digest; when a path is given twice,
  // the first digest is kept.
  const std::map<std::string, std::string> digests(analysis_digests.begin(), analysis_digests.end());
  const auto& order = oshb_books();

  HebrewGlossesResult result;
  std::vector<std::pair<std::string, std::string>> files;  // path -> SHA-256, every file but the manifest
  std::vector<std::pair<std::string, std::string>> chapters;  // "GEN.1" -> path (digests in `files`)
  std::vector<std::pair<std::string, std::string>> artifacts;
  std::vector<std::string> unmatched;
  // The digest is computed from the same text that is written, so the manifest describes the bytes
  // on disk.
  auto emit = [&](const std::string& path, const std::string& text) {
    write_output_file(out / path, text);
    files.emplace_back(path, sha256_digest(text));
  };
  for (const HebrewBook& book : wlc) {
    const auto at = std::find_if(order.begin(), order.end(), [&](const auto& b) { return b.second == book.code; });
    const int number = static_cast<int>(at - order.begin()) + 1;
    // Book files are named by position in oshb_books(), zero-padded below 10: book 5 with code EXO
    // gives "05-EXO.tsv", and book 39 gives "39-…".
    const std::string name = (number < 10 ? "0" : "") + std::to_string(number) + "-" + book.code + ".tsv";
    const fs::path file = dir / name;
    if (!fs::is_regular_file(file, ec)) {
      // In a fixtures build a missing book table is skipped; otherwise it stops the build.
      if (fixtures) continue;
      throw std::runtime_error(file.string() + " is missing");
    }
    const std::string tsv = read_source_file(file);
    // Digests of the raw source tables go to coverage.json as artifacts, apart from the output
    // files.
    artifacts.emplace_back(name, sha256_digest(tsv));
    const std::vector<MaculaRow> rows = parse_macula_table(tsv, file.string());
    result.rows += static_cast<long long>(rows.size());
    std::map<std::string, std::vector<const MaculaRow*>> by_word;
    // The pointers point into rows, which is not changed while by_word is used. Each id's rows
    // keep table order, so the front row gives the word number and the first non-article row wins.
    for (const MaculaRow& row : rows) by_word[row.oshb_id].push_back(&row);
    // Qere ids are included so that rows for qere words are not counted as stray.
    std::set<std::string> known;  // written and qere word ids of the book
    for (const auto& v : book.verses) {
      for (const auto& t : v.tokens) known.insert(t.id);
      for (const auto& q : v.qere_words) known.insert(q.id);
    }
    // Adds one for each row whose id matches no written or qere word of the book.
    for (const MaculaRow& row : rows) result.stray_rows += !known.count(row.oshb_id);

    size_t i = 0;
    // i is shared by both loops. The inner loop advances it over one run of verses with the same
    // chapter, and the next chapter file starts where it stopped.
    while (i < book.verses.size()) {
      const int chapter = book.verses[i].chapter;
      const std::string path = book.code + "/" + std::to_string(chapter) + ".json";
      const auto digest = digests.find(path);
      CompactJson json;
      json.begin_object()
          .field("releaseId", kHebrewGlossesReleaseId)
          .field("baseRelease", "original-languages-2026-10-09-v1")
          .field("code", book.code)
          .field("chapter", chapter)
          .field("baseAnalysisSha256", digest == digests.end() ? "" : digest->second)
          .key("verses")
          .begin_array();
      for (; i < book.verses.size() && book.verses[i].chapter == chapter; ++i) {
        const HebrewVerse& v = book.verses[i];
        const GlossVerse g = match_verse(book.code, v, by_word);
        // Every verse is counted here, matched or not; matched_tokens below counts only the tokens
        // of matched verses.
        ++result.verses;
        result.written_tokens += static_cast<long long>(v.tokens.size());
        json.begin_object().field("reference", g.reference).field("status", g.matched ? "matched" : "unmatched");
        json.key("tokens").begin_array();
        for (const auto& t : g.tokens) {
          json.begin_object()
              .field("id", t.id)
              .field("surface", t.surface)
              .field("language", t.language)
              .field("sourceWordRef", t.source_word_ref)
              .key("parts")
              .begin_array();
          bool any = false;
          for (const auto& p : t.parts) {
            json.begin_object().field("id", p.id).field("text", p.text).field("gloss", p.gloss).end_object();
            any = any || !p.gloss.empty();
          }
          json.end_array().end_object();
          // A token counts as glossed if any part has a non-empty gloss, and as blank if all parts
          // are empty. Unmatched verses carry no tokens, so they add to neither count.
          ++(any ? result.tokens_with_gloss : result.tokens_with_blank_gloss);
        }
        json.end_array().end_object();
        if (g.matched) {
          ++result.matched_verses;
          result.matched_tokens += static_cast<long long>(g.tokens.size());
        } else {
          ++result.unmatched_verses;
          unmatched.push_back(g.reference + ": " + g.reason);
        }
      }
      json.end_array().end_object();
      emit(path, json.text());
      chapters.emplace_back(book.code + "." + std::to_string(chapter), path);
      ++result.chapters;
    }
  }
  // With fixtures and every book table absent, no file has been written, and the caller gets
  // nothing.
  if (result.chapters == 0) return std::nullopt;

  emit("NOTICE.txt", (fixtures ? std::string("Sample: a few verses copied for the test suite.\n\n") : "") + kGlossNotice);
  emit("SILHA-LICENSE.txt", kLicence);
  emit("MACULA-LICENSE.md", kMaculaLicence);
  emit("MACULA-README.md", kMaculaReadme);
  PrettyJson coverage(1);
  coverage.begin_object()
      .field("releaseId", kHebrewGlossesReleaseId)
      .field("baseRelease", "original-languages-2026-10-09-v1")
      .key("reviewed")
      .boolean(false)
      .field("rule",
             "A verse is matched when every written token finds, by OSHB word id and part index, exactly one gloss row "
             "per part with the same consonants; otherwise it is unmatched and carries no glosses.")
      .field("sourceRows", result.rows)
      .field("rowsOfNoWlcWord", result.stray_rows)
      .key("artifacts")
      .begin_array();
  for (const auto& [path, sha] : artifacts) coverage.begin_object().field("path", path).field("sha256", sha).end_object();
  // Each unmatched entry reads as reference, colon, reason, in book and verse order.
  coverage.end_array().key("unmatchedVerses").strings(unmatched).end_object();
  emit("coverage.json", coverage.text());

  // The manifest is written directly rather than through emit, so it is absent from its own files
  // list; its digest goes into the result instead.
  PrettyJson manifest(1);
  manifest.begin_object()
      .field("releaseId", kHebrewGlossesReleaseId)
      .field("baseRelease", "original-languages-2026-10-09-v1")
      .field("schemaVersion", 1)
      .field("sourceCommit", "bd75740")
      .field("field", "gloss")
      .field("source", kSourceStatement)
      .field("label", "Contextual English · MACULA Hebrew (Cherith Glosses)");
  if (fixtures) manifest.field("sample", "Built from a few verses copied for the test suite.");
  manifest.key("counts")
      .begin_object()
      .field("verses", result.verses)
      .field("writtenTokens", result.written_tokens)
      .field("matchedVerses", result.matched_verses)
      .field("matchedTokens", result.matched_tokens)
      .field("tokensWithGloss", result.tokens_with_gloss)
      .field("tokensWithBlankGloss", result.tokens_with_blank_gloss)
      .field("unmatchedVerses", result.unmatched_verses)
      .end_object()
      .key("chapters")
      .begin_object();
  // The map sorts the paths and lists each file once. at() always finds a chapter path, because
  // every path in chapters first went through emit.
  const std::map<std::string, std::string> file_digests(files.begin(), files.end());
  for (const auto& [key, path] : chapters) {
    manifest.key(key).begin_object().field("path", path).field("sha256", file_digests.at(path)).end_object();
  }
  manifest.end_object().key("files").begin_object();
  for (const auto& [path, sha] : file_digests) manifest.field(path, sha);
  manifest.end_object().end_object();
  const std::string manifest_text = manifest.text();
  write_output_file(out / "manifest.json", manifest_text);
  result.manifest_sha256 = sha256_digest(manifest_text);

  // One summary line built from the same counters as the manifest and coverage.json.
  result.lines.push_back(std::to_string(result.chapters) + " chapters, " + std::to_string(result.verses) + " verses (" +
                         std::to_string(result.matched_verses) + " matched, " + std::to_string(result.unmatched_verses) +
                         " unmatched), " + std::to_string(result.matched_tokens) + " of " +
                         std::to_string(result.written_tokens) + " written tokens matched (" +
                         std::to_string(result.tokens_with_gloss) + " with a gloss, " +
                         std::to_string(result.tokens_with_blank_gloss) + " blank); " + std::to_string(result.rows) +
                         " source rows, " + std::to_string(result.stray_rows) + " of no WLC word");
  return result;
}

}  // namespace tessera::content
