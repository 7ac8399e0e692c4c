/*
 * Builds the library's derived releases from source folders in a fixed order: each commentary,
 * then the two encyclopedias, then a reference release over both. Commentaries are read and
 * written one at a time, and their text annotations are gathered for later. The encyclopedias are
 * read only when both source files exist; writing them stamps each article's annotation path and
 * source digest. The reference release reads those stamps, so it must run after the encyclopedia
 * step. Each writer records the files it emits with their SHA-256 in a list that its manifest or
 * runtime file lists, and each release that runs adds a pin and a timed report line.
 */
#include "library_releases.hpp"

#include "annotations.hpp"
#include "canon.hpp"
#include "commentaries.hpp"
#include "encyclopedias.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "text_util.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

namespace tessera::content {

using namespace library;
namespace fs = std::filesystem;

namespace library {

// Joins paragraphs with single newlines and no trailing newline before hashing, so ["a","b"]
// hashes "a\nb" and an empty vector hashes the empty string. ["a\nb"] therefore hashes the same as
// ["a","b"].
std::string text_digest(const std::vector<std::string>& paragraphs) {
  std::string joined;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) joined += '\n';
    joined += paragraphs[i];
  }
  return sha256_digest(joined);
}

}  // namespace library

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // relative path, SHA-256

// Besides writing, appends (relative path, digest) to files so the caller's manifest or runtime
// list includes it, and returns the digest for catalog entries. Files written with
// write_output_file directly (manifest.json, runtime.json, audit.json) stay out of that list.
std::string write_tracked(const fs::path& root, const std::string& relative, const std::string& text, Files& files) {
  write_output_file(root / relative, text);
  std::string sha = sha256_digest(text);
  files.emplace_back(relative, sha);
  return sha;
}

// The New Testament work; folder is the subfolder of sources_dir that build_library_releases
// checks before reading.
CommentaryWork barnes_work() {
  CommentaryWork w;
  w.id = "barnes";
  w.title = "Barnes' Notes on the New Testament";
  w.author = "Albert Barnes";
  w.years = "1832–1851";
  w.release_id = kBarnesReleaseId;
  w.folder = "barnes-json";
  w.old_testament = false;
  w.edition = "Notes, Explanatory and Practical, on the New Testament (New York: Harper & Brothers, 1832–1851)";
  w.source =
      "barnes-json/: the CrossWire SWORD module Barnes, one JSON file per book as kept in the seriousd6/Seriousd6.github.io "
      "repository (commit b0db10f, data/commentary/barnes/).";
  return w;
}

// Same shape as barnes_work, but old_testament is true and split_lemmas is set, which Barnes
// leaves at its default.
CommentaryWork clarke_work() {
  CommentaryWork w;
  w.id = "clarke";
  w.title = "Adam Clarke's Commentary on the Old Testament";
  w.author = "Adam Clarke";
  w.years = "1810–1826";
  w.release_id = kClarkeReleaseId;
  w.folder = "clarke-json";
  w.old_testament = true;
  w.edition = "The Holy Bible … with a Commentary and Critical Notes (London, 1810–1826), the Old Testament volumes";
  w.source =
      "clarke-json/: the CrossWire SWORD module Clarke, one JSON file per book as kept in the seriousd6/Seriousd6.github.io "
      "repository (commit b0db10f, data/commentary/clarke/); only the Old Testament books are used.";
  w.split_lemmas = true;
  return w;
}

// Compact descriptor of one commentary release; books is supplied by the caller from the first
// inventory entry of write_commentary.
std::string commentary_descriptor(const CommentaryWork& w, std::int64_t books) {
  CompactJson json;
  json.begin_object().field("id", w.id).field("title", w.title).field("author", w.author).field("years", w.years);
  json.field("edition", w.edition).field("testament", w.old_testament ? "old" : "new").field("releaseId", w.release_id);
  json.field("basePath", "/commentaries/" + w.release_id).field("books", books).end_object();
  std::string text = json.text();
  // The last character of the writer's text is dropped before the descriptor is stored; the
  // encyclopedia descriptor does the same.
  text.pop_back();
  return text;
}

// A citation's JSON: offsets, printed text, the source's reference and the anchors (or null).
template <typename Json>
void write_citation(Json& json, int paragraph, const Citation& c) {
  // ref is written as null when the citation was not matched to a passage; write_reference_release
  // counts exactly those as unmatched.
  json.begin_object().field("paragraph", paragraph).field("start", c.start).field("end", c.end);
  json.field("text", c.text).field("sourceRef", c.source_ref).key("ref");
  if (c.ref) json.begin_object().field("start", c.ref->start.str()).field("end", c.ref->end.str()).end_object();
  else json.null();
  json.end_object();
}

// Emits one block object per paragraph, using its position as "paragraph". Signature blocks always
// carry a null byline. "level" appears only for heading, run-in and outline blocks and for
// signatures with a heading. The empty "joins" array is written only for commentary files, not
// articles.
std::string annotations_json(const TextAnnotations& a, bool article) {
  CompactJson json;
  json.begin_object().field("schemaVersion", 1).field("releaseId", kReferenceReleaseId).field("sourceSha256", a.source_sha256);
  json.key("blocks").begin_array();
  for (size_t p = 0; p < a.blocks.size(); ++p) {
    const Block& b = a.blocks[p];
    json.begin_object().field("paragraph", static_cast<long long>(p)).field("kind", b.kind);
    if (b.kind == "signature") {
      json.key("byline").null();
    }
    if (b.heading) json.field("heading", *b.heading).field("headingEnd", b.heading_end);
    if (b.kind == "heading" || b.kind == "run-in" || b.kind == "outline" || (b.kind == "signature" && b.heading)) {
      json.field("level", b.level);
    }
    json.end_object();
  }
  json.end_array().key("citations").begin_array();
  for (const ParagraphCitation& pc : a.citations) write_citation(json, pc.paragraph, pc.citation);
  json.end_array();
  json.key("see").begin_array();
  for (const SeeReference& s : a.see) {
    json.begin_object().field("paragraph", s.paragraph).field("start", s.start).field("end", s.end).field("text", s.text);
    json.field("work", s.work).field("id", s.id).end_object();
  }
  json.end_array().key("related").begin_array();
  for (const RelatedEntry& r : a.related) {
    json.begin_object().field("work", r.work).field("id", r.id).field("label", r.label).field("kind", "Source See reference").end_object();
  }
  json.end_array();
  if (!article) json.key("joins").begin_array().end_array();
  json.end_object();
  return json.text();
}

// The first characters of the article, at most 90 code points.
std::string preview_of(const std::vector<std::string>& paragraphs) {
  // Appending stops once the joined text passes 400 bytes. That is enough for 90 code points of up
  // to 4 bytes each (360).
  std::string joined;
  for (const auto& p : paragraphs) {
    if (!joined.empty()) joined += ' ';
    joined += p;
    if (joined.size() > 400) break;
  }
  size_t i = 0;
  int points = 0;
  while (i < joined.size() && points < 90) {
    const auto c = static_cast<unsigned char>(joined[i]);
    // Steps by the UTF-8 lead byte: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything
    // else four. For example "Ä" starts 0xC3, and 0xC3 >> 5 == 6 gives 2.
    i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    ++points;
  }
  // min keeps the cut inside the string when the last step overshoots the end.
  return joined.substr(0, std::min(i, joined.size()));
}

// Returns the first ASCII letter, uppercased by subtracting 32 ('b' 98 becomes 'B' 66), and skips
// anything else. "Élim" files under 'L', and a title with no ASCII letter falls back to 'A'.
char letter_of(const std::string& title) {
  for (char c : title) {
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  }
  return 'A';
}

// One row of the reference catalogs. letter is the one-character string from letter_of, and sha256
// is the digest of the written article file.
struct CatalogEntry {
  std::string id, title, label, letter, preview, kind, sha256;
};

// Shared by the encyclopedia manifest, the reference catalog, the per-letter entry files and the
// pin descriptor, so those fields stay identical in all four.
template <typename Json>
void write_work_fields(Json& json, const EncyclopediaWork& w, std::int64_t articles) {
  json.field("id", w.id).field("title", w.title).field("year", w.year).field("editors", w.editors);
  json.field("articleCount", articles);
}

// work points into the vector given to write_encyclopedias, so that vector must not be resized
// while these exist. entries lists every item, while articles counts only kind "article".
struct WrittenWork {
  const EncyclopediaWork* work;
  std::vector<CatalogEntry> entries;
  std::int64_t articles = 0;
  std::int64_t redirects[3] = {0, 0, 0};  // resolved, unresolved, ambiguous
};

// Article files of both works into the encyclopedia release; returns what the catalogs list.
std::vector<WrittenWork> write_encyclopedias(std::vector<EncyclopediaWork>& works, const fs::path& tree, bool fixtures,
                                             std::vector<std::pair<std::string, std::int64_t>>& inventory) {
  // The release folder is cleared first, so article files from an earlier run cannot linger.
  const fs::path root = tree / "library" / "encyclopedias" / kEncyclopediasReleaseId;
  fs::remove_all(root);
  Files files;
  std::vector<WrittenWork> written;
  std::int64_t total = 0;
  for (EncyclopediaWork& w : works) {
    WrittenWork out{&w, {}, 0, {0, 0, 0}};
    for (Article& a : w.articles) {
      // These stamps are stored on the works themselves, which is why works is non-const.
      // write_reference_release later uses path as the output name of each annotation file.
      a.annotations.source_sha256 = text_digest(a.paragraphs);
      a.annotations.path = "articles/" + w.id + "/" + a.id + ".json";
      a.annotations.article = true;
      PrettyJson json(0);
      json.begin_object().field("schemaVersion", 1).field("releaseId", kEncyclopediasReleaseId).field("work", w.id);
      json.field("id", a.id).field("title", a.title).field("label", a.label).field("textSha256", a.annotations.source_sha256);
      json.field("source", w.source).key("paragraphs").strings(a.paragraphs).key("redirect");
      if (a.redirect) {
        json.begin_object().field("label", a.redirect->label).key("targets").strings(a.redirect->targets);
        json.field("status", a.redirect->status).end_object();
        // "resolved" goes to bucket 0 and "unresolved" to 1; any other status lands in the
        // ambiguous bucket 2.
        ++out.redirects[a.redirect->status == "resolved" ? 0 : a.redirect->status == "unresolved" ? 1 : 2];
      } else {
        json.null();
      }
      json.key("suppliedVolume").null().key("suppliedSection").null().end_object();
      const std::string sha = write_tracked(root, "articles/" + w.id + "/" + a.id + ".json", json.text(), files);
      out.entries.push_back({a.id, a.title, a.label, std::string(1, letter_of(a.title)), preview_of(a.paragraphs), a.kind, sha});
      // Items of any other kind still get a file and a catalog entry but are not counted.
      if (a.kind == "article") ++out.articles;
    }
    total += out.articles;
    // Inventory names are the work id plus a suffix, so a work with id x yields xArticles,
    // xRedirects and xEmptyArticles.
    inventory.emplace_back(w.id + "Articles", out.articles);
    inventory.emplace_back(w.id + "Redirects", out.redirects[0] + out.redirects[1] + out.redirects[2]);
    inventory.emplace_back(w.id + "EmptyArticles", static_cast<std::int64_t>(w.empty.size()));
    written.push_back(std::move(out));
  }
  // The total follows all per-work triples, so the first inventory entry is the first work's
  // article count, not the total.
  inventory.emplace_back("articles", total);

  // The manifest is built after every article write, so its files object lists them all;
  // manifest.json itself is not tracked.
  PrettyJson manifest(2);
  manifest.begin_object().field("releaseId", kEncyclopediasReleaseId);
  manifest.field("rights", fixtures ? "Sample: invented fixture text of the test suite, not the works themselves."
                                    : "Public domain (ISBE 1915; Easton's Bible Dictionary 1897).");
  manifest.key("works").begin_array();
  for (const WrittenWork& ww : written) {
    const EncyclopediaWork& w = *ww.work;
    manifest.begin_object();
    write_work_fields(manifest, w, ww.articles);
    manifest.field("source", w.source);
    manifest.key("artifacts").begin_array();
    for (const auto& [path, sha] : w.artifacts) manifest.begin_object().field("path", path).field("sha256", sha).end_object();
    manifest.end_array();
    manifest.key("emptyArticles").strings(w.empty).key("slugCollisions").strings(w.collisions);
    manifest.field("redirectsResolved", ww.redirects[0]).field("redirectsUnresolved", ww.redirects[1]);
    manifest.field("redirectsAmbiguous", ww.redirects[2]).field("linkMarksRemoved", w.cross_reference_marks);
    manifest.end_object();
  }
  manifest.end_array();
  manifest.key("changes").strings({
      "Markup reduced to paragraphs; ISBE's reference links become citations of the reference annotations.",
      "ISBE: the newline and NUL that end every article are removed; articles without text are left out.",
      "Easton: the \"[N]\" marks of lost links are removed; repeated headings are numbered (\"Kadesh (1)\").",
      "An article that only points to another heading (\"See ALTAR.\") is a redirect to it.",
      "Each work gets a front matter reading that states its edition and these changes.",
  });
  manifest.key("files").begin_object();
  for (const auto& [path, sha] : files) manifest.field(path, sha);
  manifest.end_object().end_object();
  write_output_file(root / "manifest.json", manifest.text());
  return written;
}

// matches holds (verse, paragraph) pairs, sorted and deduplicated by background_rows.
struct BackgroundRow {
  std::string work, id;
  std::vector<std::pair<int, int>> matches;  // verse, paragraph
};

// Which article paragraphs cite which verse, per chapter.
std::map<std::pair<int, int>, std::vector<BackgroundRow>> background_rows(const std::vector<EncyclopediaWork>& works) {
  // Rows are keyed per (book order, chapter) and then per (work, article). order keeps each
  // article's first-seen position, so the output follows works, articles and citations as
  // encountered rather than id order.
  std::map<std::pair<int, int>, std::map<std::pair<std::string, std::string>, BackgroundRow>> chapters;
  std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::string>>> order;
  const Canon& canon = Canon::get();
  for (const EncyclopediaWork& w : works) {
    for (const Article& a : w.articles) {
      if (a.kind != "article") continue;
      for (const ParagraphCitation& pc : a.annotations.citations) {
        if (!pc.citation.ref) continue;
        const Book* book = canon.find(pc.citation.ref->start.book);
        int c = pc.citation.ref->start.chapter, v = pc.citation.ref->start.verse;
        const Anchor& end = pc.citation.ref->end;
        // Walks the cited range verse by verse, inclusive, for at most 200 verses. For 3:16–4:2 in
        // a book whose chapter 3 has 36 verses, it adds 3:16…3:36 (21 steps), wraps to 4:1, adds
        // 4:1 and 4:2, then stops at the end after 23 steps.
        for (int n = 0; n < 200; ++n) {
          const std::pair<int, int> key{book->order, c};
          auto& rows = chapters[key];
          const auto id = std::make_pair(w.id, a.id);
          auto it = rows.find(id);
          if (it == rows.end()) {
            it = rows.emplace(id, BackgroundRow{w.id, a.id, {}}).first;
            order[key].push_back(id);
          }
          it->second.matches.emplace_back(v, pc.paragraph);
          if (c == end.chapter && v == end.verse) break;
          if (++v > book->verse_count(c)) {
            ++c, v = 1;
            // The walk also stops past the book's last chapter or the range's end chapter.
            if (c > book->chapters() || c > end.chapter) break;
          }
        }
      }
    }
  }
  std::map<std::pair<int, int>, std::vector<BackgroundRow>> out;
  for (auto& [key, rows] : chapters) {
    for (const auto& id : order[key]) {
      // Each id appears once in order[key], so each row is moved out exactly once.
      BackgroundRow row = std::move(rows[id]);
      // Sorting and unique collapse repeated citations of the same verse from the same paragraph,
      // leaving pairs ordered by verse and then by paragraph.
      std::sort(row.matches.begin(), row.matches.end());
      row.matches.erase(std::unique(row.matches.begin(), row.matches.end()), row.matches.end());
      out[key].push_back(std::move(row));
    }
  }
  return out;
}

// Clears the release folder, writes the tracked files, then writes runtime.json listing them.
// runtime_sha returns runtime.json's digest for the pin descriptor. audit.json and the manifest
// are written last and are not tracked. If the encyclopedias were skipped, works and written are
// empty and only the commentaries contribute.
std::vector<std::pair<std::string, std::int64_t>> write_reference_release(const std::vector<EncyclopediaWork>& works,
                                                                         const std::vector<WrittenWork>& written,
                                                                         const std::vector<TextAnnotations>& commentary,
                                                                         const fs::path& tree, bool fixtures,
                                                                         std::string& runtime_sha) {
  const fs::path root = tree / "library" / "reference" / kReferenceReleaseId;
  fs::remove_all(root);
  Files files;
  std::int64_t citations = 0, unmatched = 0, see = 0, article_files = 0;

  // An empty object, matching the manifest's statement that no abbreviation list exists.
  write_tracked(root, "abbreviations.json", "{}\n", files);

  PrettyJson catalog(2);
  catalog.begin_object().field("schemaVersion", 1).field("releaseId", kReferenceReleaseId).key("works").begin_array();
  for (const WrittenWork& ww : written) {
    catalog.begin_object();
    write_work_fields(catalog, *ww.work, ww.articles);
    catalog.end_object();
  }
  catalog.end_array().end_object();
  write_tracked(root, "catalog.json", catalog.text(), files);

  for (const WrittenWork& ww : written) {
    // letter 0 selects every entry; any other letter keeps only entries filed under it. Each work
    // therefore gets 27 catalog files, and a letter with no entries still gets a file with an
    // empty array.
    auto entries_file = [&](char letter) {
      CompactJson json;
      json.begin_object().field("schemaVersion", 1).field("releaseId", kReferenceReleaseId);
      write_work_fields(json, *ww.work, ww.articles);
      json.key("entries").begin_array();
      for (const CatalogEntry& e : ww.entries) {
        if (letter && e.letter[0] != letter) continue;
        json.begin_object().field("id", e.id).field("title", e.title).field("label", e.label).field("letter", e.letter);
        json.field("preview", e.preview).field("kind", e.kind).field("sha256", e.sha256).end_object();
      }
      json.end_array().end_object();
      return json.text();
    };
    write_tracked(root, "catalog/" + ww.work->id + ".json", entries_file(0), files);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      write_tracked(root, "catalog/" + ww.work->id + "/" + std::string(1, letter) + ".json", entries_file(letter), files);
    }
  }

  for (const EncyclopediaWork& w : works) {
    for (const Article& a : w.articles) {
      // a.annotations.path was set by write_encyclopedias, so these works must have passed through
      // it first.
      write_tracked(root, a.annotations.path, annotations_json(a.annotations, true), files);
      ++article_files;
      citations += static_cast<std::int64_t>(a.annotations.citations.size());
      see += static_cast<std::int64_t>(a.annotations.see.size());
      for (const auto& pc : a.annotations.citations) unmatched += pc.citation.ref ? 0 : 1;
    }
  }
  std::int64_t commentary_citations = 0;
  for (const TextAnnotations& a : commentary) {
    // Commentary annotation paths and citations come as produced by commentary_annotations.
    write_tracked(root, a.path, annotations_json(a, false), files);
    commentary_citations += static_cast<std::int64_t>(a.citations.size());
    for (const auto& pc : a.citations) unmatched += pc.citation.ref ? 0 : 1;
  }

  std::int64_t background_files = 0;
  for (const auto& [key, rows] : background_rows(works)) {
    // key.first is the book order stored by background_rows, used here as an index into books();
    // the file name is the book code, a dot and the chapter.
    const Book& book = Canon::get().books()[static_cast<size_t>(key.first)];
    CompactJson json;
    json.begin_array();
    for (const BackgroundRow& row : rows) {
      json.begin_object().field("work", row.work).field("id", row.id).key("matches").begin_array();
      for (const auto& [verse, paragraph] : row.matches) json.begin_array().num(verse).num(paragraph).end_array();
      json.end_array().end_object();
    }
    json.end_array();
    write_tracked(root, "background/" + book.code + "." + std::to_string(key.second) + ".json", json.text(), files);
    ++background_files;
  }

  // runtime.json is written after every tracked file, so it lists all of them.
  PrettyJson runtime(0);
  runtime.begin_object().field("schemaVersion", 1).field("releaseId", kReferenceReleaseId).key("files").begin_object();
  for (const auto& [path, sha] : files) runtime.field(path, sha);
  runtime.end_object().end_object();
  const std::string runtime_text = runtime.text();
  write_output_file(root / "runtime.json", runtime_text);
  runtime_sha = sha256_digest(runtime_text);

  // "files" counts only tracked files, so runtime.json, audit.json and manifest.json are not
  // included.
  std::vector<std::pair<std::string, std::int64_t>> inventory = {
      {"files", static_cast<std::int64_t>(files.size())},
      {"articleAnnotations", article_files},
      {"commentaryAnnotations", static_cast<std::int64_t>(commentary.size())},
      {"backgroundFiles", background_files},
      {"articleCitations", citations},
      {"commentaryCitations", commentary_citations},
      {"unmatchedCitations", unmatched},
      {"seeReferences", see},
  };

  // Lists every redirect whose status is anything other than "resolved", ambiguous ones included.
  PrettyJson audit(2);
  audit.begin_object().field("releaseId", kReferenceReleaseId).key("unresolvedRedirects").begin_array();
  for (const EncyclopediaWork& w : works) {
    for (const Article& a : w.articles) {
      if (a.redirect && a.redirect->status != "resolved") {
        audit.begin_object().field("work", w.id).field("id", a.id).field("label", a.redirect->label);
        audit.field("status", a.redirect->status).end_object();
      }
    }
  }
  audit.end_array().end_object();
  write_output_file(root / "audit.json", audit.text());

  PrettyJson manifest(2);
  manifest.begin_object().field("releaseId", kReferenceReleaseId);
  manifest.field("rights", fixtures ? "Sample: built from invented fixture text." : "Generated from public-domain texts.");
  manifest.key("inputs").begin_array();
  for (const char* id : {kBarnesReleaseId, kClarkeReleaseId, kEncyclopediasReleaseId}) manifest.str(id);
  manifest.end_array();
  manifest.key("method").strings({
      "Citations: ISBE's reference links (their data-ref gives the first verse, the shown text the range) and the "
      "references written in Easton's and the commentaries' text, read by one parser: a book name or abbreviation, "
      "chapter:verse, ranges and lists, a bare chapter:verse continuing the book named last.",
      "Headings: ISBE's numbered paragraphs ending in a colon; run-in headings where the colon is followed by prose; "
      "capitalised numbered lines as outline lines; a closing line made of a name as the author's signature.",
      "See references: headings printed in capitals after \"See\", resolved against the same work's headings.",
      "Abbreviations: none; the transcriptions carry no list of abbreviations.",
  });
  manifest.key("counts").begin_object();
  for (const auto& [name, count] : inventory) manifest.field(name, count);
  manifest.end_object().end_object();
  write_output_file(root / "manifest.json", manifest.text());
  return inventory;
}

// Formats elapsed steady-clock time as whole milliseconds, e.g. "42 ms".
std::string seconds_since(std::chrono::steady_clock::time_point started) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  return std::to_string(ms) + " ms";
}

// Renders counts as "count name" joined by ", ", e.g. "3 files, 12 backgroundFiles"; an empty
// inventory gives an empty string.
std::string inventory_line(const std::vector<std::pair<std::string, std::int64_t>>& inventory) {
  std::string line;
  for (const auto& [name, count] : inventory) line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + name;
  return line;
}

}  // namespace

// Each step either writes a release and pins it, or removes that release's old folder. The
// reference release is built only when a commentary or the encyclopedias produced something.
LibraryReleasesReport build_library_releases(const LibraryReleasesOptions& options) {
  LibraryReleasesReport report;
  std::vector<TextAnnotations> commentary;
  std::vector<std::string> annotation_dirs;
  for (const CommentaryWork& work : {barnes_work(), clarke_work()}) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path folder = options.sources_dir / work.folder;
    // A missing source folder removes the old output and reports the skip.
    if (!fs::is_directory(folder)) {
      fs::remove_all(options.tree_dir / "commentaries" / work.release_id);
      report.lines.push_back("commentaries/" + work.release_id + ": skipped, no source at " + folder.string());
      continue;
    }
    const CommentaryResult result = read_commentary(work, options.sources_dir, options.books, /*allow_missing=*/true);
    // A folder that yields no chapters also removes the old output, but adds no report line.
    if (result.chapters.empty()) {
      fs::remove_all(options.tree_dir / "commentaries" / work.release_id);
      continue;
    }
    LibraryReleasePin pin;
    pin.release_id = work.release_id;
    pin.family = "commentaries";
    pin.kind = "commentary";
    pin.from_fixtures = options.fixtures;
    pin.inventory = write_commentary(work, result, options.tree_dir, options.fixtures);
    // The descriptor's book count is the first entry of write_commentary's inventory.
    pin.descriptor_json = commentary_descriptor(work, pin.inventory.front().second);
    // Annotations are kept for the reference release, which writes them after the encyclopedia
    // articles.
    for (auto& a : commentary_annotations(work, result)) commentary.push_back(std::move(a));
    report.lines.push_back("commentaries/" + work.release_id + ": " + inventory_line(pin.inventory) + " (" +
                           seconds_since(started) + ")");
    report.pins.push_back(std::move(pin));
  }

  const auto started = std::chrono::steady_clock::now();
  std::vector<EncyclopediaWork> works;
  const fs::path isbe = options.sources_dir / "isbe-json", easton = options.sources_dir / "easton-json";
  // Both files are required; with only one present, both works are skipped.
  if (fs::is_regular_file(isbe / "entries-1.jsonl") && fs::is_regular_file(easton / "eastons.json")) {
    works.push_back(read_isbe(isbe));
    works.push_back(read_easton(easton));
  } else {
    fs::remove_all(options.tree_dir / "library" / "encyclopedias" / kEncyclopediasReleaseId);
    report.lines.push_back(std::string("library/encyclopedias/") + kEncyclopediasReleaseId + ": skipped, no source at " +
                           isbe.string() + " and " + easton.string());
  }
  std::vector<WrittenWork> written;
  if (!works.empty()) {
    LibraryReleasePin pin;
    pin.release_id = kEncyclopediasReleaseId;
    pin.family = "library/encyclopedias";
    pin.kind = "encyclopedias";
    pin.from_fixtures = options.fixtures;
    // written points into works, so works must not grow or move before write_reference_release
    // uses both.
    written = write_encyclopedias(works, options.tree_dir, options.fixtures, pin.inventory);
    CompactJson json;
    json.begin_object().field("releaseId", kEncyclopediasReleaseId);
    json.field("basePath", std::string("/library/encyclopedias/") + kEncyclopediasReleaseId).key("works").begin_array();
    for (const WrittenWork& ww : written) {
      json.begin_object();
      write_work_fields(json, *ww.work, ww.articles);
      json.field("shortTitle", ww.work->short_title).end_object();
    }
    json.end_array().end_object();
    pin.descriptor_json = json.text();
    // Trimmed in the same way as the commentary descriptor.
    pin.descriptor_json.pop_back();
    report.lines.push_back(std::string("library/encyclopedias/") + kEncyclopediasReleaseId + ": " +
                           inventory_line(pin.inventory) + " (" + seconds_since(started) + ")");
    report.pins.push_back(std::move(pin));
  }

  // With nothing built, the old reference folder is removed and no reference pin is added.
  if (commentary.empty() && works.empty()) {
    fs::remove_all(options.tree_dir / "library" / "reference" / kReferenceReleaseId);
    return report;
  }
  const auto reference_started = std::chrono::steady_clock::now();
  LibraryReleasePin pin;
  pin.release_id = kReferenceReleaseId;
  pin.family = "library/reference";
  pin.kind = "reference-annotations";
  pin.from_fixtures = options.fixtures;
  std::string runtime_sha;
  // works is passed after write_encyclopedias has stamped each article's annotation path and
  // digest.
  pin.inventory = write_reference_release(works, written, commentary, options.tree_dir, options.fixtures, runtime_sha);
  // The descriptor carries runtime.json's digest, which write_reference_release returns through
  // runtime_sha.
  pin.descriptor_json = std::string("{\"releaseId\":\"") + kReferenceReleaseId + "\",\"basePath\":\"/library/reference/" +
                        kReferenceReleaseId + "\",\"runtimeSha256\":\"" + runtime_sha + "\"}";
  report.lines.push_back(std::string("library/reference/") + kReferenceReleaseId + ": " + inventory_line(pin.inventory) +
                         " (" + seconds_since(reference_started) + ")");
  report.pins.push_back(std::move(pin));
  return report;
}

}  // namespace tessera::content
