/*
 * Turns verse-keyed HTML commentary notes, one JSON file per book, into plain paragraphs grouped
 * into verse sections, and writes a release of JSON files. read_commentary parses each book's
 * file, groups notes by chapter, sorts them by verse and passes each chapter to
 * commentary_chapter. That function converts HTML blocks to paragraphs with citations, splits a
 * book introduction off the chapter's first note, cuts paragraphs at printed rules (and, for works
 * with split_lemmas, at lemmas), and gives each note a section running to the next note.
 * write_commentary replaces the release folder, writes chapter, search, catalog and audit files
 * while recording each file's digest, and writes the manifest that lists them last.
 * commentary_annotations derives per-chapter citation annotations from the same result.
 */
#include "commentaries.hpp"

#include "canon.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "source_text.hpp"
#include "text_util.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace tessera::content::library {

namespace fs = std::filesystem;

namespace {

bool is_rule_char(char c) { return c == '=' || c == '-'; }

// Runs of five or more "=" or "-": the source's printed rules between introduction parts.
std::vector<std::pair<size_t, size_t>> rules_in(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> rules;
  for (size_t i = 0; i < text.size();) {
    if (!is_rule_char(text[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && text[j] == text[i]) ++j;
    if (j - i >= 5) rules.emplace_back(i, j);
    i = j;
  }
  return rules;
}

bool only_rules(const std::string& text) {
  // This is also true for empty text, so refine drops empty pieces as well as rule pieces.
  return std::all_of(text.begin(), text.end(), [](char c) { return is_rule_char(c) || c == ' '; });
}

bool sentence_end(char c) { return c == '.' || c == '?' || c == '!' || c == ';'; }

// Clarke opens each remark with the words it explains and " - ": "In the beginning - Before the …".
// Returns the start of every such lemma after the paragraph's first character.
std::vector<size_t> lemma_starts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t d = text.find(" - "); d != std::string::npos; d = text.find(" - ", d + 3)) {
    size_t j = d;
    while (j > 0 && d - j < 100 && !sentence_end(text[j - 1])) --j;
    if (j > 0 && !sentence_end(text[j - 1])) continue;  // no sentence end near enough
    size_t s = j;
    while (s < d && (text[s] == ' ' || text[s] == '"')) ++s;
    if (s >= d || !std::isupper(static_cast<unsigned char>(text[s]))) continue;
    if (j > 0 && text[j] != ' ') continue;  // "ver.3" is no sentence end
    // j is the position just after the punctuation, so a cut there keeps the period with the
    // earlier piece. In "He spoke. In the beginning - Before", the cut falls at the space after
    // "spoke.".
    if (s > 0) starts.push_back(j);
  }
  // Two " - " in one sentence walk back to the same j. Those repeats sit next to each other, so
  // unique removes them.
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// Where the note proper starts inside the first note of a chapter; 0 when nothing precedes it.
size_t note_start(const CommentaryWork& work, const std::string& text) {
  // For lemma-splitting works, the first lemma after the opening ends the introduction.
  if (work.split_lemmas) {
    const auto starts = lemma_starts(text);
    return starts.empty() ? 0 : starts.front();
  }
  // Barnes: "Verse 1." or "Verses 1-3." begins the first note; else the text after the last rule.
  for (size_t at = text.find("Verse"); at != std::string::npos; at = text.find("Verse", at + 5)) {
    if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) continue;
    size_t k = at + 5;
    if (k < text.size() && text[k] == 's') ++k;
    // "Verse 1" or "Verses 1-3" must start a word, and the 1 must not begin a longer number, so
    // "Verse 12" and "Reverse 1" do not match.
    if (text.compare(k, 2, " 1") == 0 && (k + 2 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[k + 2])))) {
      return at;
    }
  }
  const auto rules = rules_in(text);
  // A rule at the very end leaves nothing after it, so it gives no start. A return of 0 means no
  // introduction is split off.
  if (!rules.empty() && rules.back().second < text.size()) return rules.back().second;
  return 0;
}

// A paragraph cut at its rules (which are dropped) and, for Clarke, at each lemma.
std::vector<SourceParagraph> refine(const CommentaryWork& work, const SourceParagraph& paragraph) {
  std::vector<size_t> cuts;
  // Cutting at both ends of a rule isolates it as its own piece, which only_rules then drops.
  for (const auto& [from, to] : rules_in(paragraph.text)) cuts.push_back(from), cuts.push_back(to);
  if (work.split_lemmas) {
    for (size_t at : lemma_starts(paragraph.text)) cuts.push_back(at);
  }
  // Lemma cuts interleave with rule cuts and can coincide with them, so the cuts are sorted and
  // repeats are removed before splitting.
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<SourceParagraph> pieces;
  for (auto& piece : split_paragraph(paragraph, cuts)) {
    if (!only_rules(piece.text)) pieces.push_back(std::move(piece));
  }
  return pieces;
}

// Lower-cases the canon name and drops only spaces, so "Song of Solomon" gives
// "songofsolomon.json".
std::string file_name(const Book& book) {
  std::string name;
  for (char c : book.name) {
    if (c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name + ".json";
}

template <typename Json>
void write_file(const fs::path& root, const std::string& relative, const Json& json,
                std::vector<std::pair<std::string, std::string>>& files) {
  // The digest is taken over the exact text written, so the manifest's file list matches the bytes
  // on disk.
  const std::string text = json.text();
  write_output_file(root / relative, text);
  files.emplace_back(relative, sha256_digest(text));
}

}  // namespace

CommentaryChapter commentary_chapter(const CommentaryWork& work, const std::string& book_code, int chapter,
                                     const std::vector<std::pair<int, std::string>>& notes, std::int64_t& repairs) {
  const Book& book = *Canon::get().find(book_code);
  const int verses = book.verse_count(chapter);
  CommentaryChapter out;
  out.book = book_code;
  out.chapter = chapter;
  std::vector<SourceParagraph> paragraphs;
  struct Kept {
    int verse;
    int from;
    int to;
  };
  std::vector<Kept> kept;
  for (size_t n = 0; n < notes.size(); ++n) {
    const auto& [verse, html] = notes[n];
    // Each note starts from the chapter's own book, so a bare reference in a note defaults to this
    // book and a book named in one note does not carry into the next.
    std::string book_state = book_code;
    int note_repairs = 0;
    std::vector<SourceParagraph> pieces;
    for (const HtmlBlock& block : html_blocks(html)) {
      if (block.cls == "comm-heading") continue;  // "Verse 1": the section says which verse
      pieces.push_back(annotate_runs(block.runs, book_state, &note_repairs));
    }
    repairs += note_repairs;
    std::vector<SourceParagraph> head, rest;
    size_t first = 0;
    // Only the chapter's first note can hold an introduction, and only when it is keyed to verse
    // 1. If the split does not give two halves, the note is treated like any other.
    if (n == 0 && verse == 1 && !pieces.empty()) {
      if (const size_t at = note_start(work, pieces[0].text); at > 0) {
        auto halves = split_paragraph(pieces[0], {at});
        if (halves.size() == 2) {
          head = refine(work, halves[0]);
          rest = refine(work, halves[1]);
          first = 1;
        }
      }
    }
    for (size_t p = first; p < pieces.size(); ++p) {
      for (auto& piece : refine(work, pieces[p])) rest.push_back(std::move(piece));
    }
    for (auto& piece : head) paragraphs.push_back(std::move(piece));
    // intro_end is set only in chapter 1. In later chapters the head paragraphs are still kept,
    // but they lie in no section and are not marked as introduction.
    if (!head.empty() && chapter == 1) out.intro_end = static_cast<int>(paragraphs.size());
    // A note that leaves no paragraphs gets no section, so the previous section's range stretches
    // over its verse.
    if (rest.empty()) continue;
    const int from = static_cast<int>(paragraphs.size());
    for (auto& piece : rest) paragraphs.push_back(std::move(piece));
    kept.push_back({verse, from, static_cast<int>(paragraphs.size())});
  }
  std::vector<bool> covered(static_cast<size_t>(verses) + 1, false);
  for (size_t k = 0; k < kept.size(); ++k) {
    CommentarySection section;
    section.paragraph = kept[k].from;
    section.to_paragraph = kept[k].to;
    section.start = kept[k].verse;
    // Each section runs to the verse before the next note, and the last runs to the chapter's
    // verse count. Notes at verses 1, 4 and 9 in a 12-verse chapter give 1-3, 4-8 and 9-12.
    section.end = k + 1 < kept.size() ? kept[k + 1].verse - 1 : verses;
    // A note keyed past the chapter's verse count becomes a one-verse section and is counted. It
    // marks nothing as covered.
    if (section.start > verses) {
      ++out.beyond_canon;
      section.end = section.start;
    }
    // Two notes at the same verse would otherwise give end = start - 1.
    section.end = std::max(section.end, section.start);
    // The upper bound is capped at the verse count, because a section that precedes a note beyond
    // the canon can end past the chapter's last verse.
    for (int v = section.start; v <= std::min(section.end, verses); ++v) covered[static_cast<size_t>(v)] = true;
    out.sections.push_back(section);
  }
  for (int v = 1; v <= verses; ++v) {
    // Verses before the first note (verses 1 and 2 when it starts at verse 3) are reported as
    // unmapped.
    if (!covered[static_cast<size_t>(v)]) out.unmapped.push_back(v);
  }
  for (auto& paragraph : paragraphs) {
    out.paragraphs.push_back(std::move(paragraph.text));
    // The citations stay parallel to the paragraphs, one list per paragraph, which
    // commentary_annotations relies on.
    out.citations.push_back(std::move(paragraph.citations));
  }
  out.source_sha256 = text_digest(out.paragraphs);
  return out;
}

CommentaryResult read_commentary(const CommentaryWork& work, const fs::path& sources, const std::vector<std::string>& books,
                                 bool allow_missing) {
  CommentaryResult result;
  for (const Book& book : Canon::get().books()) {
    // Each work covers one testament, and books of the other testament are skipped. An empty
    // `books` list selects all books.
    if (book.old_testament() != work.old_testament) continue;
    if (!books.empty() && std::find(books.begin(), books.end(), book.code) == books.end()) continue;
    const fs::path file = sources / work.folder / file_name(book);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      if (allow_missing) continue;
      throw std::runtime_error(file.string() + ": missing");
    }
    const std::string text = read_source_file(file);
    // The digest of the source file is recorded before parsing, so the manifest names every input
    // read.
    result.artifacts.emplace_back(work.folder + "/" + file_name(book), sha256_digest(text));
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error(file.string() + ": not a JSON object");
    // An ordered map emits chapters in ascending number, whatever order the JSON object lists them
    // in.
    std::map<int, std::vector<std::pair<int, std::string>>> chapters;
    for (const auto& chapter : doc.GetObject()) {
      const std::string where = file.string() + " chapter " + chapter.name.GetString();
      const int c = source_number(chapter.name.GetString(), where, "a chapter number");
      if (!chapter.value.IsObject()) throw std::runtime_error(where + ": not an object of notes");
      for (const auto& note : chapter.value.GetObject()) {
        const int v = source_number(note.name.GetString(), where, "a verse number");
        if (!note.value.IsString()) throw std::runtime_error(where + ":" + note.name.GetString() + ": not a string");
        chapters[c].emplace_back(v, std::string(note.value.GetString(), note.value.GetStringLength()));
      }
    }
    for (auto& [c, notes] : chapters) {
      // Chapters past the book's chapter count are skipped but counted.
      if (c > book.chapters()) {
        ++result.skipped_chapters;
        continue;
      }
      // Verse order is needed because section ends are taken from the next note, and the
      // introduction check looks at the first note.
      std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      result.notes += static_cast<std::int64_t>(notes.size());
      CommentaryChapter chapter = commentary_chapter(work, book.code, c, notes, result.repairs);
      if (chapter.intro_end > 0) ++result.introductions;
      result.chapters.push_back(std::move(chapter));
    }
  }
  return result;
}

std::vector<std::pair<std::string, std::int64_t>> write_commentary(const CommentaryWork& work, const CommentaryResult& result,
                                                                   const fs::path& tree, bool fixtures) {
  const fs::path root = tree / "commentaries" / work.release_id;
  // The release folder is emptied first, so files from an earlier run, such as a book no longer
  // read, do not remain.
  fs::remove_all(root);
  std::vector<std::pair<std::string, std::string>> files;
  std::int64_t sections = 0, paragraphs = 0;
  std::map<std::string, std::vector<const CommentaryChapter*>> by_book;
  // by_book is sorted by code, so book_order keeps the order in which books first appear in the
  // result for the search, catalog and count outputs.
  std::vector<std::string> book_order;
  for (const CommentaryChapter& chapter : result.chapters) {
    if (!by_book.count(chapter.book)) book_order.push_back(chapter.book);
    by_book[chapter.book].push_back(&chapter);
    const Book& book = *Canon::get().find(chapter.book);
    PrettyJson json(0);
    json.begin_object();
    json.field("schemaVersion", 1).field("releaseId", work.release_id).field("book", chapter.book);
    json.field("chapter", chapter.chapter).field("name", book.name).field("sourceSha256", chapter.source_sha256);
    json.field("introEnd", chapter.intro_end);
    json.key("paragraphs").strings(chapter.paragraphs);
    json.key("sections").begin_array();
    for (const CommentarySection& s : chapter.sections) {
      json.begin_object().field("paragraph", s.paragraph).field("toParagraph", s.to_paragraph).field("start", s.start);
      json.field("end", s.end).field("id", chapter.book + "." + std::to_string(chapter.chapter) + "." + std::to_string(s.start));
      json.end_object();
    }
    json.end_array();
    json.key("unmappedVerses").begin_array();
    for (int v : chapter.unmapped) json.num(v);
    json.end_array();
    json.end_object();
    write_file(root, "chapters/" + chapter.book + "/" + std::to_string(chapter.chapter) + ".json", json, files);
    sections += static_cast<std::int64_t>(chapter.sections.size());
    paragraphs += static_cast<std::int64_t>(chapter.paragraphs.size());
  }

  for (const std::string& code : book_order) {
    CompactJson json;
    json.begin_object().field("releaseId", work.release_id).field("book", code).key("rows").begin_array();
    // Each search row's verse is the start of the section holding its paragraph. Introduction and
    // other head paragraphs belong to no section and get null.
    for (const CommentaryChapter* chapter : by_book[code]) {
      for (size_t p = 0; p < chapter->paragraphs.size(); ++p) {
        json.begin_object().field("chapter", chapter->chapter).field("paragraph", static_cast<long long>(p)).key("verse");
        const auto section = std::find_if(chapter->sections.begin(), chapter->sections.end(), [&](const CommentarySection& s) {
          return static_cast<int>(p) >= s.paragraph && static_cast<int>(p) < s.to_paragraph;
        });
        if (section == chapter->sections.end()) json.null();
        else json.num(section->start);
        json.key("intro").boolean(static_cast<int>(p) < chapter->intro_end);
        json.field("text", chapter->paragraphs[p]).end_object();
      }
    }
    json.end_array().end_object();
    write_file(root, "search/" + code + ".json", json, files);
  }

  PrettyJson catalog(2);
  catalog.begin_object().field("releaseId", work.release_id).field("id", work.id).field("title", work.title);
  catalog.field("author", work.author).field("years", work.years).field("edition", work.edition).key("books").begin_array();
  for (const std::string& code : book_order) {
    catalog.begin_object().field("book", code).field("name", Canon::get().find(code)->name).key("chapters").begin_array();
    for (const CommentaryChapter* chapter : by_book[code]) {
      catalog.begin_object().field("chapter", chapter->chapter);
      catalog.field("sectionCount", static_cast<long long>(chapter->sections.size()));
      catalog.key("intro").boolean(chapter->intro_end > 0).end_object();
    }
    catalog.end_array().end_object();
  }
  catalog.end_array().end_object();
  write_file(root, "catalog.json", catalog, files);

  PrettyJson audit(2);
  audit.begin_object().field("releaseId", work.release_id).key("chapters").begin_array();
  for (const CommentaryChapter& chapter : result.chapters) {
    audit.begin_object().field("book", chapter.book).field("chapter", chapter.chapter);
    audit.field("sections", static_cast<long long>(chapter.sections.size()));
    audit.field("unmappedVerses", static_cast<long long>(chapter.unmapped.size()));
    audit.field("beyondCanon", chapter.beyond_canon).end_object();
  }
  audit.end_array().end_object();
  write_file(root, "mapping-audit.json", audit, files);

  std::vector<std::pair<std::string, std::int64_t>> inventory = {
      {"books", static_cast<std::int64_t>(book_order.size())},
      {"chapters", static_cast<std::int64_t>(result.chapters.size())},
      {"notes", result.notes},
      {"sections", sections},
      {"paragraphs", paragraphs},
      {"introductions", result.introductions},
      {"repairs", result.repairs},
  };
  // The manifest is written directly rather than through write_file, so it never appears in its
  // own file list. It comes last because it lists the digests of all the other files.
  PrettyJson manifest(2);
  manifest.begin_object().field("releaseId", work.release_id).field("id", work.id).field("title", work.title);
  manifest.field("author", work.author).field("years", work.years).field("edition", work.edition);
  manifest.field("source", work.source);
  // The fixtures flag selects the rights statement.
  manifest.field("rights", fixtures ? "Sample: invented fixture text of the test suite, not the work itself."
                                    : "Public domain (the author died before 1900; the SWORD transcription is freely distributed).");
  manifest.key("changes").strings({
      "Markup reduced to paragraphs; the printed \"Verse N\" headings are replaced by verse sections.",
      "Each note is a verse section from its own verse to the verse before the next note.",
      "A book introduction found inside the first note of chapter 1 becomes the introduction paragraphs.",
      "A space left before punctuation where the source's markup was removed is taken out (counted as repairs).",
      "Printed rules (runs of = or -) are dropped and end a paragraph.",
  });
  manifest.key("limitations").strings({
      "The transcription has lost the printed paragraph breaks inside most notes.",
      "Verse numbers are the source's; notes keyed beyond the canon's verse count are kept as their own sections.",
  });
  manifest.key("artifacts").begin_array();
  for (const auto& [path, sha] : result.artifacts) manifest.begin_object().field("path", path).field("sha256", sha).end_object();
  manifest.end_array().key("counts").begin_object();
  for (const auto& [name, count] : inventory) manifest.field(name, count);
  manifest.end_object().key("files").begin_object();
  for (const auto& [path, sha] : files) manifest.field(path, sha);
  manifest.end_object().end_object();
  write_output_file(root / "manifest.json", manifest.text());
  return inventory;
}

std::vector<TextAnnotations> commentary_annotations(const CommentaryWork& work, const CommentaryResult& result) {
  std::vector<TextAnnotations> out;
  for (const CommentaryChapter& chapter : result.chapters) {
    TextAnnotations a;
    // The path uses the work's id rather than its release id, for example "<id>/JHN.3.json".
    a.path = work.id + "/" + chapter.book + "." + std::to_string(chapter.chapter) + ".json";
    a.source_sha256 = chapter.source_sha256;
    // Every paragraph is plain prose: these works print no translation of their own to mark.
    a.blocks.resize(chapter.paragraphs.size());
    for (size_t p = 0; p < chapter.citations.size(); ++p) {
      // Each citation is tagged with the index of its paragraph, which relies on the citation
      // lists running parallel to the paragraphs.
      for (const Citation& c : chapter.citations[p]) a.citations.push_back({static_cast<int>(p), c});
    }
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace tessera::content::library
