/*
 * Builds the original-language corpus release from the Hebrew WLC book files and the Latin Vulgate
 * book files, and reads it back to check it. ReleaseBuilder first clears the output folder and
 * then parses each wanted book. For WLC it writes book files, one analysis file per chapter, a
 * search file, a manifest, one file per lemma key with its occurrences, a lemma index and a
 * morphology table; CVUL gets the same book, search and manifest files. It ends with a notice and
 * a record of the differences it found. lemma_key turns a token's lemma field into the key that
 * groups occurrences. check_original_languages reopens the written files, compares texts with
 * their parts, words with tokens, and lemma files with the index, and returns each disagreement as
 * one line.
 */
#include "original_languages.hpp"

#include "canon.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "oshb_morph.hpp"
#include "text_util.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWlcName = "Westminster Leningrad Codex · Hebrew / Aramaic";
constexpr const char* kCvulName = "Clementine Vulgate · Latin";

// Plain ASCII range test, independent of the locale that std::isdigit would consult.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Joins a book code, chapter and verse into one reference; anchor("C", 3, 16) gives "C.3.16". It
// serves as the key into the English relationships and as the reference stored with each lemma
// occurrence.
std::string anchor(const std::string& code, int chapter, int verse) {
  return code + "." + std::to_string(chapter) + "." + std::to_string(verse);
}

// Falls back to the code itself when the canon has no book for it.
std::string book_name(const std::string& code) {
  const Book* book = Canon::get().find(code);
  return book ? book->name : code;
}

// Writes the parts in source order. Only word parts carry a token id, which check_edition later
// pairs with the analysis token at the same position.
void put_parts(CompactJson& json, const std::vector<SourcePart>& parts) {
  json.key("parts").begin_array();
  for (const auto& p : parts) {
    json.begin_object().field("kind", p.kind).field("text", p.text).field("prefix", p.prefix);
    if (p.kind == "word") json.field("token", p.token);
    json.end_object();
  }
  json.end_array();
}

void put_english(CompactJson& json, const char* key, const std::vector<EnglishReference>& refs) {
  json.key(key).begin_array();
  for (const auto& r : refs) json.begin_object().field("reference", r.reference).field("type", r.type).end_object();
  json.end_array();
}

// One book's line in the manifest: its chapters in the order they were met and the number of
// verses parsed.
struct BookSummary {
  std::string code;
  std::string name;
  std::vector<int> chapters;
  long long verses = 0;
};

// verseCount is the sum of the books' verses, and check_edition recomputes it from the book files.
// The sample field is written only in fixture builds, because real builds pass an empty sample.
void write_manifest(const fs::path& file, const char* edition, const char* name, const char* language,
                    const char* direction, const std::vector<BookSummary>& books, const std::vector<SourceFile>& artifacts,
                    const std::string& sample) {
  long long total = 0;
  for (const auto& b : books) total += b.verses;
  PrettyJson json(2);
  json.begin_object().field("releaseId", kOriginalLanguagesReleaseId);
  if (!sample.empty()) json.field("sample", sample);
  json.field("editionId", edition).field("name", name).field("language", language).field("direction", direction);
  json.field("verseCount", total).key("books").begin_array();
  for (const auto& b : books) {
    json.begin_object().field("code", b.code).field("name", b.name).key("chapters").begin_array();
    for (int c : b.chapters) json.num(c);
    json.end_array().field("verses", b.verses).end_object();
  }
  json.end_array().key("artifacts").begin_array();
  for (const auto& a : artifacts) json.begin_object().field("path", a.path).field("sha256", a.sha256).end_object();
  json.end_array().end_object();
  write_output_file(file, json.text());
}

// Chapters of a list of verses in source order, each with its verses.
template <typename Verse>
std::vector<std::pair<int, std::vector<const Verse*>>> by_chapter(const std::vector<Verse>& verses) {
  std::vector<std::pair<int, std::vector<const Verse*>>> out;
  for (const auto& v : verses) {
    if (out.empty() || out.back().first != v.chapter) out.push_back({v.chapter, {}});
    out.back().second.push_back(&v);
  }
  return out;
}

// Points into the parsed books held in result_.wlc. It is taken only after every book is loaded
// and is read in write_lemmas before run returns.
struct Occurrence {
  std::string reference;
  const HebrewToken* token;
};

// Returns an empty string for real builds; an empty sample leaves out the manifest and differences
// sample fields and the notice prefix.
std::string sample_text(bool fixtures) {
  return fixtures ? "Sample: built from the invented fixture sources of the test suite; the words and counts are not "
                    "real data."
                  : "";
}

}  // namespace

// Splits the lemma on '/', skips parts without a digit, and keys the single numbered part. Tracing
// "x/02000 b": "x" is skipped; "02000 b" gives number "2000", the space is dropped and the letter
// is b, so the result is "H2000b". "1/2" has two numbered parts and gives no key. A lemma with no
// numbered part also gives no key.
std::optional<std::string> lemma_key(std::string_view lemma, bool aramaic) {
  std::optional<std::string> key;
  size_t pos = 0;
  // The <= lets an empty part after a trailing '/' be read. pos moves past the end only after the
  // last part, so a trailing part without digits ends the loop through this condition, not through
  // the break below.
  while (pos <= lemma.size()) {
    size_t slash = lemma.find('/', pos);
    if (slash == std::string_view::npos) slash = lemma.size();
    std::string_view part = lemma.substr(pos, slash - pos);
    pos = slash + 1;
    if (std::none_of(part.begin(), part.end(), is_digit)) continue;
    if (key) return std::nullopt;  // two numbered parts: no single main part
    // "8423+": a word of a name written in several words; the name's number is the key of its last
    // word, so each name counts once.
    if (part.find('+') != std::string_view::npos) return std::nullopt;
    // "NNNN", "NNNN x", "NNNNx": digits, then at most one homograph letter.
    size_t i = 0;
    while (i < part.size() && is_digit(part[i])) ++i;
    if (i == 0) return std::nullopt;
    std::string number(part.substr(0, i));
    // Strips leading zeros but always keeps the last digit. For example, "0042" becomes "42" and
    // "000" becomes "0", since find_first_not_of returns npos and the min caps the erase at two
    // characters.
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    std::string letter;
    std::string_view rest = part.substr(i);
    // One optional space is allowed before the letter, so "123 b" and "123b" give the same key.
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (!rest.empty() && rest.front() >= 'a' && rest.front() <= 'z') {
      letter = std::string(1, rest.front());
      rest.remove_prefix(1);
    }
    // Anything else left after the number, such as "123bc" or "123-", leaves the token without a
    // key.
    if (!rest.empty()) return std::nullopt;
    // Aramaic tokens get "A" and Hebrew tokens "H", so the same number in the two languages yields
    // two separate keys.
    key = (aramaic ? "A" : "H") + number + letter;
    if (slash == lemma.size()) break;
  }
  return key;
}

namespace {

// Holds a reference to the options, so it must not outlive them. Each instance is run once,
// because run moves result_ out.
class ReleaseBuilder {
 public:
  explicit ReleaseBuilder(const OriginalLanguagesOptions& options)
      : options_(options), out_(options.tree_dir / "corpus" / std::string(kOriginalLanguagesReleaseId)),
        sample_(sample_text(options.fixtures)) {}

  std::optional<OriginalLanguagesResult> run() {
    std::error_code ec;
    const fs::path wlc_dir = options_.sources_dir / "morphhb-wlc";
    const fs::path vulgate_dir = options_.sources_dir / "clementine-vulgate";
    // Filesystem errors are caught through ec and treated as an absent folder, not thrown.
    const bool have_wlc = fs::is_directory(wlc_dir, ec), have_vulgate = fs::is_directory(vulgate_dir, ec);
    // The previous release is removed before any source is read, so a skipped or failing run
    // leaves no stale corpus behind.
    fs::remove_all(out_, ec);
    if (!have_wlc && !have_vulgate) return std::nullopt;
    if (have_wlc) build_wlc(wlc_dir);
    if (have_vulgate) build_vulgate(vulgate_dir);
    // Source folders can exist yet yield no book, for example in a fixture build with no book
    // files or with a books filter that matches nothing. The partial output is then removed and
    // the build counts as skipped.
    if (result_.wlc_books == 0 && result_.cvul_books == 0) {
      fs::remove_all(out_, ec);
      return std::nullopt;
    }
    // The notice and the differences file are written only after both editions are done, since
    // they list only the editions that produced books.
    write_notice();
    write_reviewed_differences();
    return std::move(result_);
  }

 private:
  // An empty filter selects every book.
  bool wanted(const std::string& code) const { return options_.books.empty() || options_.books.count(code); }

  void build_wlc(const fs::path& dir) {
    std::vector<VerseMapRow> catalogue;
    // VerseMap.xml is required for real builds. Fixture builds may go without it, and the
    // catalogue then stays empty.
    if (fs::is_regular_file(dir / "VerseMap.xml")) {
      const std::string xml = read_source_file(dir / "VerseMap.xml");
      wlc_artifacts_.push_back({"wlc/VerseMap.xml", sha256_digest(xml)});
      catalogue = parse_verse_map(xml, (dir / "VerseMap.xml").string());
    } else if (!options_.fixtures) {
      throw std::runtime_error((dir / "VerseMap.xml").string() + " is missing");
    }
    // Books are visited in oshb_books order, which fixes the order of the book files, search
    // entries, manifest and analysis digests. A missing book file is tolerated only in fixture
    // builds.
    for (const auto& [osis, code] : oshb_books()) {
      if (!wanted(code)) continue;
      const fs::path file = dir / (osis + ".xml");
      if (!fs::is_regular_file(file)) {
        if (options_.fixtures) continue;
        throw std::runtime_error(file.string() + " is missing");
      }
      const std::string xml = read_source_file(file);
      wlc_artifacts_.push_back({"wlc/" + osis + ".xml", sha256_digest(xml)});
      result_.wlc.push_back(parse_oshb_book(xml, file.string()));
      // A file that parses to a different book than its file name stands for fails the build.
      if (result_.wlc.back().code != code) throw std::runtime_error(file.string() + ": holds book " + result_.wlc.back().osis);
    }
    // When no WLC book was read, nothing is written under WLC/, lemmas/ or analysis/, and the WLC
    // counts stay zero.
    if (result_.wlc.empty()) return;

    // All anchors are collected first so that English references are derived once for the whole
    // selection. Every anchor must be present in relationships, because the lookup below uses
    // .at(), which throws on a missing key.
    std::vector<std::string> anchors;
    std::map<std::string, std::vector<std::string>> kjv_notes;
    for (const auto& book : result_.wlc) {
      for (const auto& v : book.verses) {
        anchors.push_back(anchor(book.code, v.chapter, v.verse));
        if (!v.kjv_notes.empty()) kjv_notes[anchors.back()] = v.kjv_notes;
      }
    }
    const auto relationships = derive_english_references(anchors, catalogue, kjv_notes, result_.relationships);

    std::vector<BookSummary> summaries;
    std::map<std::string, std::vector<Occurrence>> occurrences;
    std::map<std::string, std::string> tags;  // tag -> description ("" when it does not decode)
    // Holds only tags on written tokens, whereas tags also takes in the tags of qere words found
    // in notes; the two sizes are reported separately.
    std::set<std::string> token_tags;
    // One search file covers all wanted books and is filled verse by verse alongside the book
    // files.
    CompactJson search;
    search.begin_object().field("releaseId", kOriginalLanguagesReleaseId).key("verses").begin_array();
    for (const auto& book : result_.wlc) {
      BookSummary summary{book.code, book_name(book.code), {}, static_cast<long long>(book.verses.size())};
      CompactJson json;
      json.begin_object().field("releaseId", kOriginalLanguagesReleaseId).field("code", book.code).field("name", summary.name);
      json.key("chapters").begin_array();
      // Each chapter yields one analysis file whose verses follow the book's verse order.
      // check_edition relies on this order when it pairs book verses with analysis entries by
      // position.
      for (const auto& [chapter, verses] : by_chapter(book.verses)) {
        summary.chapters.push_back(chapter);
        json.begin_object().field("chapter", chapter).key("verses").begin_array();
        CompactJson analysis;
        analysis.begin_object().field("releaseId", kOriginalLanguagesReleaseId).field("code", book.code).field("chapter", chapter);
        analysis.key("verses").begin_array();
        for (const HebrewVerse* v : verses) {
          const std::string ref = anchor(book.code, v->chapter, v->verse);
          // The same text goes into the book file and the search file. check_edition requires it
          // to equal the parts' prefixes and texts joined in order.
          const std::string text = v->text();
          const VerseRelationships& rel = relationships.at(ref);
          json.begin_object().field("verse", v->verse).field("text", text);
          put_parts(json, v->parts);
          json.key("notes").begin_array();
          for (const auto& n : v->notes) {
            json.begin_object().field("kind", n.kind).field("text", n.text);
            if (!n.catch_word.empty()) json.field("catchWord", n.catch_word);
            json.key("readings").begin_array();
            for (const auto& r : n.readings) json.begin_object().field("type", r.type).field("text", r.text).end_object();
            json.end_array().field("sourceXml", n.source_xml).end_object();
          }
          json.end_array();
          put_english(json, "englishReferences", rel.english);
          json.key("sourceEnglishReferences").begin_array();
          // The raw catalogue rows behind the derived references are kept with both verse labels.
          // The reference field is taken from the row's kjv value.
          for (const auto& row : rel.catalogue) {
            json.begin_object()
                .field("reference", parse_catalogue_ref(row.kjv).anchor)
                .field("type", row.type)
                .field("wlc", row.wlc)
                .field("kjv", row.kjv)
                .end_object();
          }
          json.end_array().end_object();
          search.begin_object().field("book", book.code).field("chapter", v->chapter).field("verse", v->verse).field("text", text).end_object();

          analysis.begin_object().field("verse", v->verse).key("tokens").begin_array();
          for (const auto& t : v->tokens) {
            // A token without a single clean key still gets an empty keys array. It counts in
            // tokens but not in keyed_tokens and appears in no lemma file.
            const auto key = lemma_key(t.lemma, t.aramaic);
            analysis.begin_object()
                .field("id", t.id)
                .field("surface", t.surface)
                .field("sourceSurface", t.source_surface)
                .field("lemma", t.lemma)
                .field("morph", t.morph)
                .field("language", t.aramaic ? "Aramaic" : "Hebrew")
                .key("keys")
                .begin_array();
            if (key) {
              analysis.str(*key);
              occurrences[*key].push_back({ref, &t});
              ++result_.keyed_tokens;
            }
            // The type field is "x-ketiv" for ketiv tokens and an empty string for all others.
            analysis.end_array().field("type", t.ketiv ? "x-ketiv" : "").end_object();
            ++result_.tokens;
            if (t.ketiv) ++result_.ketiv_tokens;
            if (!t.morph.empty()) {
              // emplace keeps the first entry for a tag; the empty description is filled in later
              // by write_morphology.
              tags.emplace(t.morph, "");
              token_tags.insert(t.morph);
            }
          }
          analysis.end_array().end_object();
          for (const auto& q : v->qere_words) {
            if (!q.morph.empty()) tags.emplace(q.morph, "");
          }
          result_.qere_words += static_cast<long long>(v->qere_words.size());
        }
        analysis.end_array().end_object();
        const std::string analysis_path = book.code + "/" + std::to_string(chapter) + ".json";
        const std::string analysis_text = analysis.text();
        write_output_file(out_ / "analysis" / analysis_path, analysis_text);
        // The digest is taken over exactly the text just written. It is returned through the
        // result so that later releases can tie their data to these analysis files.
        result_.analysis_digests.emplace_back(analysis_path, sha256_digest(analysis_text));
        ++result_.analysis_files;
        json.end_array().end_object();
      }
      json.end_array().end_object();
      write_output_file(out_ / "WLC" / "books" / (book.code + ".json"), json.text());
      result_.wlc_verses += summary.verses;
      summaries.push_back(std::move(summary));
    }
    search.end_array().end_object();
    write_output_file(out_ / "WLC" / "search.json", search.text());
    result_.wlc_books = static_cast<long long>(summaries.size());
    write_manifest(out_ / "WLC" / "manifest.json", "WLC", kWlcName, "he", "rtl", summaries, wlc_artifacts_, sample_);

    // Lemmas and morphology are written only after every book is done, so their counts cover the
    // whole selection.
    write_lemmas(occurrences);
    write_morphology(tags, token_tags);
    result_.lines.push_back("WLC: " + std::to_string(result_.wlc_books) + " books, " + std::to_string(result_.wlc_verses) +
                            " verses, " + std::to_string(result_.tokens) + " written tokens (" +
                            std::to_string(result_.ketiv_tokens) + " ketiv; " + std::to_string(result_.qere_words) +
                            " qere words in notes), " + std::to_string(result_.keyed_tokens) + " keyed tokens, " +
                            std::to_string(result_.lemma_keys) + " lemma keys, " + std::to_string(result_.analysis_files) +
                            " analysis files");
    const auto& r = result_.relationships;
    result_.lines.push_back("WLC English references: " + std::to_string(r.same_number) + " same-number, " +
                            std::to_string(r.full) + " full, " + std::to_string(r.partial) + " partial; " +
                            std::to_string(r.without) + " verses without (" + std::to_string(r.headings.size()) +
                            " catalogue rows read as numbered headings, " + std::to_string(r.outside_canon.size()) +
                            " same numbers outside the English canon)");
  }

  // Writes one file per key with every occurrence in source order and adds a row to the index. The
  // first occurrence's surface becomes the key's form in the index and in key_forms, which the
  // lexicon build receives. The articles array is always written empty. Because of the std::map,
  // index rows come out sorted as text, so "H10" precedes "H9".
  void write_lemmas(const std::map<std::string, std::vector<Occurrence>>& occurrences) {
    CompactJson index;
    index.begin_object().field("releaseId", kOriginalLanguagesReleaseId).field("tokenCount", result_.tokens);
    index.key("lemmas").begin_array();
    for (const auto& [key, list] : occurrences) {  // std::map: sorted by key as text
      CompactJson json;
      json.begin_object().field("releaseId", kOriginalLanguagesReleaseId).field("key", key).key("occurrences").begin_array();
      for (const auto& o : list) {
        json.begin_object()
            .field("reference", o.reference)
            .field("token", o.token->id)
            .field("surface", o.token->surface)
            .field("morph", o.token->morph)
            .end_object();
      }
      json.end_array().end_object();
      write_output_file(out_ / "lemmas" / (key + ".json"), json.text());
      // The list is never empty, since a key enters occurrences only together with its first
      // occurrence.
      result_.key_forms[key] = list.front().token->surface;
      index.begin_object()
          .field("key", key)
          .field("form", list.front().token->surface)
          .field("count", static_cast<long long>(list.size()))
          .key("articles")
          .begin_array()
          .end_array()
          .end_object();
    }
    index.end_array().end_object();
    write_output_file(out_ / "hebrew-index.json", index.text());
    result_.lemma_keys = static_cast<long long>(occurrences.size());
  }

  // Decodes each distinct tag. Tags that do not decode are left out of morphology.json but still
  // count in the tag total and are listed in undescribed_. The TEHMC.txt table, when present, is
  // only compared with the OSHB grammar and supplies no descriptions.
  void write_morphology(std::map<std::string, std::string>& tags, const std::set<std::string>& token_tags) {
    const fs::path tehmc = options_.sources_dir / "stepbible" / "TEHMC.txt";
    if (fs::is_regular_file(tehmc)) {
      const std::string text = read_source_file(tehmc);
      tehmc_artifact_ = SourceFile{"TEHMC.txt", sha256_digest(text)};
      result_.tehmc = compare_with_tehmc(text);
      result_.have_tehmc = true;
    }
    PrettyJson json(1);
    json.begin_object().field("releaseId", kOriginalLanguagesReleaseId).key("codes").begin_object();
    for (auto& [tag, description] : tags) {
      const auto decoded = describe_oshb_tag(tag);
      if (!decoded) {
        undescribed_.push_back(tag);
        continue;
      }
      description = *decoded;
      json.field(tag, description);
    }
    json.end_object().end_object();
    write_output_file(out_ / "morphology.json", json.text());
    result_.tags = static_cast<long long>(tags.size());
    result_.token_tags = static_cast<long long>(token_tags.size());
    result_.undescribed_tags = static_cast<long long>(undescribed_.size());
    std::string line = "morphology: " + std::to_string(result_.tags) + " distinct tags (" +
                       std::to_string(result_.token_tags) + " on written tokens), " +
                       std::to_string(result_.tags - result_.undescribed_tags) + " described";
    if (result_.have_tehmc) {
      line += "; TEHMC: " + std::to_string(result_.tehmc.agreeing) + " of " + std::to_string(result_.tehmc.compared) +
              " table codes agree, " + std::to_string(result_.tehmc.differences.size()) + " differ, " +
              std::to_string(result_.tehmc.undecoded) + " outside the OSHB grammar";
    }
    result_.lines.push_back(line);
  }

  // Each Latin verse becomes a single text part with an empty prefix, plus empty notes and English
  // references. This keeps the WLC book-file shape, so the same text check passes without analysis
  // files.
  void build_vulgate(const fs::path& dir) {
    std::vector<BookSummary> summaries;
    CompactJson search;
    search.begin_object().field("releaseId", kOriginalLanguagesReleaseId).key("verses").begin_array();
    for (const VulgateBook& b : vulgate_books()) {
      if (!wanted(b.code)) continue;
      const fs::path file = dir / (std::string(b.file) + ".lat");
      if (!fs::is_regular_file(file)) {
        if (options_.fixtures) continue;
        throw std::runtime_error(file.string() + " is missing");
      }
      const std::string text = read_source_file(file);
      cvul_artifacts_.push_back({"src/utf8/" + std::string(b.file) + ".lat", sha256_digest(text)});
      const std::vector<LatinVerse> verses = parse_vulgate_book(text, file.string());
      BookSummary summary{b.code, b.name, {}, static_cast<long long>(verses.size())};
      CompactJson json;
      json.begin_object().field("releaseId", kOriginalLanguagesReleaseId).field("code", b.code).field("name", b.name);
      json.key("chapters").begin_array();
      for (const auto& [chapter, list] : by_chapter(verses)) {
        // by_chapter groups runs of the same chapter, so a chapter that comes back after another
        // one would form a second group; this rejects it.
        if (std::find(summary.chapters.begin(), summary.chapters.end(), chapter) != summary.chapters.end()) {
          throw std::runtime_error(file.string() + ": chapter " + std::to_string(chapter) + " appears twice");
        }
        summary.chapters.push_back(chapter);
        json.begin_object().field("chapter", chapter).key("verses").begin_array();
        for (const LatinVerse* v : list) {
          json.begin_object().field("verse", v->verse).field("text", v->text);
          json.key("parts").begin_array().begin_object().field("kind", "text").field("text", v->text).field("prefix", "").end_object().end_array();
          json.key("notes").begin_array().end_array().key("englishReferences").begin_array().end_array().end_object();
          search.begin_object().field("book", b.code).field("chapter", v->chapter).field("verse", v->verse).field("text", v->text).end_object();
        }
        json.end_array().end_object();
      }
      json.end_array().end_object();
      write_output_file(out_ / "CVUL" / "books" / (std::string(b.code) + ".json"), json.text());
      result_.cvul_verses += summary.verses;
      summaries.push_back(std::move(summary));
    }
    search.end_array().end_object();
    // The search object is built regardless, but nothing is written when no book was read, and
    // cvul_books stays zero.
    if (summaries.empty()) return;
    write_output_file(out_ / "CVUL" / "search.json", search.text());
    result_.cvul_books = static_cast<long long>(summaries.size());
    write_manifest(out_ / "CVUL" / "manifest.json", "CVUL", kCvulName, "la", "ltr", summaries, cvul_artifacts_, sample_);
    result_.lines.push_back("CVUL: " + std::to_string(result_.cvul_books) + " books, " + std::to_string(result_.cvul_verses) + " verses");
  }

  // The attribution names only the editions that produced books, and fixture builds begin with the
  // sample warning.
  void write_notice() {
    std::string text;
    if (!sample_.empty()) text = sample_ + " ";
    if (result_.wlc_books) {
      text +=
          "Westminster Leningrad Codex (WLC 4.20, public domain) with the Open Scriptures Hebrew Bible lemma and "
          "morphology analysis (openscriptures/morphhb, CC BY 4.0). English reading contexts follow the OSHB's "
          "WLC-to-KJV numbering catalogue (VerseMap.xml). Morphology descriptions are written by Tessera from the OSHB "
          "tag grammar and compared with STEPBible's TEHMC table (Tyndale House, CC BY 4.0). ";
    }
    if (result_.cvul_books) {
      text +=
          "Clementine Vulgate (1592, public domain) in the transcription of BibleGet-I-O/Clementine-Vulgate; its "
          "numbering is kept and its line, paragraph and poetry marks are not shown. ";
    }
    text += "Built mechanically by tessera-content from the source files; no editor reviewed this build.";
    PrettyJson json(2);
    json.begin_object().field("releaseId", kOriginalLanguagesReleaseId).field("text", text).end_object();
    write_output_file(out_ / "notice.json", json.text());
  }

  // Records each edition's sources with the digest of every file read. For WLC it adds the
  // reference rule with its dropped heading rows and out-of-canon numbers, the morphology counts,
  // the undescribed tags and, when TEHMC.txt was read, the comparison result.
  void write_reviewed_differences() {
    PrettyJson json(2);
    json.begin_object().field("releaseId", kOriginalLanguagesReleaseId);
    if (!sample_.empty()) json.field("sample", sample_);
    json.key("reviewed").boolean(false).field(
        "statement",
        "No editor reviewed this build. Every file was written by tessera-content from the source files listed "
        "below; the differences recorded here were found by the build itself.");
    json.key("sources").begin_array();
    auto source = [&](const char* edition, const char* upstream, const char* rights, const std::vector<SourceFile>& files) {
      json.begin_object().field("edition", edition).field("upstream", upstream).field("rights", rights).key("artifacts").begin_array();
      for (const auto& f : files) json.begin_object().field("path", f.path).field("sha256", f.sha256).end_object();
      json.end_array().end_object();
    };
    if (result_.wlc_books) {
      source("WLC", "https://github.com/openscriptures/morphhb (commit d0b5c35, wlc/)",
             "WLC text public domain; OSHB lemmas and morphology CC BY 4.0", wlc_artifacts_);
    }
    if (tehmc_artifact_) {
      source("morphology.json", "https://github.com/STEPBible/STEPBible-Data (commit b86d26c, TEHMC)",
             "CC BY 4.0, STEPBible.org (Tyndale House); used only to check the descriptions", {*tehmc_artifact_});
    }
    if (result_.cvul_books) {
      source("CVUL", "https://github.com/BibleGet-I-O/Clementine-Vulgate (commit d57e2cd, src/utf8/)",
             "1592 text, public domain", cvul_artifacts_);
    }
    json.end_array();
    if (result_.wlc_books) {
      const auto& r = result_.relationships;
      json.key("englishReferences")
          .begin_object()
          .field("rule",
                 "Catalogue rows give full or partial references. Where the catalogue maps two Hebrew verses in full onto "
                 "one English verse, the verse the source's own KJV note does not name is a numbered heading and keeps no "
                 "reference. A verse without a row refers to the English verse of the same number, unless another Hebrew "
                 "verse maps onto it in full or the English canon has no such verse; it is partial where the catalogue "
                 "splits that English verse.")
          .key("droppedHeadingRows")
          .strings(r.headings)
          .key("sameNumberOutsideCanon")
          .strings(r.outside_canon)
          .end_object();
      json.key("morphology").begin_object().field("distinctTags", result_.tags).field("tagsOnWrittenTokens", result_.token_tags);
      json.key("undescribedTags").strings(undescribed_);
      if (result_.have_tehmc) {
        json.key("tehmc")
            .begin_object()
            .field("compared", result_.tehmc.compared)
            .field("agreeing", result_.tehmc.agreeing)
            .field("outsideGrammar", result_.tehmc.undecoded)
            .key("differences")
            .strings(result_.tehmc.differences)
            .end_object();
      }
      json.end_object();
    }
    json.end_object();
    write_output_file(out_ / "reviewed-differences.json", json.text());
  }

  // A reference, so the options must outlive the builder.
  const OriginalLanguagesOptions& options_;
  fs::path out_;
  std::string sample_;
  OriginalLanguagesResult result_;
  std::vector<SourceFile> wlc_artifacts_, cvul_artifacts_;
  // Set only when TEHMC.txt was present; it decides whether that source appears in the differences
  // file.
  std::optional<SourceFile> tehmc_artifact_;
  // Tags that did not decode, collected while iterating the tags map, so they are in sorted text
  // order.
  std::vector<std::string> undescribed_;
};

}  // namespace

std::optional<OriginalLanguagesResult> build_original_languages(const OriginalLanguagesOptions& options) {
  return ReleaseBuilder(options).run();
}

}  // namespace tessera::content

namespace tessera::content {

namespace {

// Each failure adds one problem line and returns false, so the caller skips that file and goes on
// checking the rest. A file whose releaseId is missing, not a string or different also counts as a
// problem.
bool load_json(const fs::path& file, rapidjson::Document& doc, std::vector<std::string>& problems) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    problems.push_back(file.string() + ": missing");
    return false;
  }
  const std::string text = read_source_file(file);
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) {
    problems.push_back(file.string() + ": not a JSON object");
    return false;
  }
  if (!doc.HasMember("releaseId") || !doc["releaseId"].IsString() || doc["releaseId"].GetString() != kOriginalLanguagesReleaseId) {
    problems.push_back(file.string() + ": wrong releaseId");
    return false;
  }
  return true;
}

// Accepts the shape lemma_key produces: H or A, one or more digits, then at most one lowercase
// letter. "H12" and "A7b" pass; "H", "Hb" and "H12bc" fail.
bool key_pattern(std::string_view key) {
  if (key.size() < 2 || (key[0] != 'H' && key[0] != 'A')) return false;
  size_t i = 1;
  while (i < key.size() && is_digit(key[i])) ++i;
  if (i == 1) return false;
  if (i == key.size()) return true;
  return i + 1 == key.size() && key[i] >= 'a' && key[i] <= 'z';
}

// Walks the books in manifest order. For WLC it opens each chapter's analysis file, pairs verses
// by position and pairs word parts with tokens by index. The tokens and keys it sees are added to
// the shared totals used for the index check.
void check_edition(const fs::path& release, const char* edition, std::vector<std::string>& problems,
                   std::map<std::string, long long>& key_counts, long long& tokens) {
  rapidjson::Document manifest;
  if (!load_json(release / edition / "manifest.json", manifest, problems)) return;
  long long total = 0;
  const bool wlc = std::string_view(edition) == "WLC";
  for (const auto& entry : manifest["books"].GetArray()) {
    const std::string code = entry["code"].GetString();
    rapidjson::Document book;
    if (!load_json(release / edition / "books" / (code + ".json"), book, problems)) continue;
    const std::string where = std::string(edition) + "/" + code;
    if (book["code"].GetString() != code) problems.push_back(where + ": code differs from the manifest");
    long long verses = 0;
    std::vector<int> chapters;
    for (const auto& ch : book["chapters"].GetArray()) {
      const int chapter = ch["chapter"].GetInt();
      chapters.push_back(chapter);
      rapidjson::Document analysis;
      // have_analysis is false for CVUL and for any WLC chapter whose analysis file fails to load;
      // such verses get only the text check.
      const bool have_analysis = wlc && load_json(release / "analysis" / code / (std::to_string(chapter) + ".json"), analysis, problems);
      size_t index = 0;
      for (const auto& v : ch["verses"].GetArray()) {
        ++verses;
        const std::string ref = where + " " + std::to_string(chapter) + ":" + std::to_string(v["verse"].GetInt());
        std::string joined;
        std::vector<std::pair<std::string, std::string>> words;  // token, text
        for (const auto& p : v["parts"].GetArray()) {
          joined += std::string(p["prefix"].GetString()) + p["text"].GetString();
          if (std::string_view(p["kind"].GetString()) == "word") words.emplace_back(p["token"].GetString(), p["text"].GetString());
        }
        if (joined != v["text"].GetString()) problems.push_back(ref + ": text is not its parts joined");
        if (!have_analysis) continue;
        const auto& list = analysis["verses"].GetArray();
        // index advances only on a match. A verse missing from the analysis is reported, and the
        // following verse lines up again with the entry that was not consumed.
        if (index >= list.Size() || list[index]["verse"].GetInt() != v["verse"].GetInt()) {
          problems.push_back(ref + ": no analysis entry in order");
          continue;
        }
        const auto& analysed = list[index++]["tokens"].GetArray();
        // When the counts differ, this verse's tokens are neither compared nor counted. The
        // tokenCount and lemma checks afterwards will then report a mismatch as well.
        if (analysed.Size() != words.size()) {
          problems.push_back(ref + ": " + std::to_string(words.size()) + " words but " + std::to_string(analysed.Size()) + " tokens");
          continue;
        }
        for (size_t i = 0; i < words.size(); ++i) {
          const auto& t = analysed[static_cast<rapidjson::SizeType>(i)];
          if (words[i].first != t["id"].GetString() || words[i].second != t["surface"].GetString()) {
            problems.push_back(ref + ": word " + words[i].first + " differs from its token");
          }
          ++tokens;
          for (const auto& key : t["keys"].GetArray()) {
            if (!key_pattern(key.GetString())) problems.push_back(ref + ": key '" + std::string(key.GetString()) + "'");
            // Keys with the wrong shape are still counted, so they also take part in the
            // comparison with the index.
            ++key_counts[key.GetString()];
          }
        }
      }
    }
    std::vector<int> listed;
    for (const auto& c : entry["chapters"].GetArray()) listed.push_back(c.GetInt());
    // The chapter lists must match in order as well as content.
    if (listed != chapters) problems.push_back(where + ": chapters differ from the manifest");
    if (verses != entry["verses"].GetInt64()) problems.push_back(where + ": verse count differs from the manifest");
    total += verses;
  }
  if (total != manifest["verseCount"].GetInt64()) problems.push_back(std::string(edition) + ": verseCount differs from the books");
}

}  // namespace

// CVUL is checked only for its own book files. The lemma checks run only when a WLC folder exists,
// against the counts gathered from every analysed token. If neither edition folder exists, the
// result is an empty list.
std::vector<std::string> check_original_languages(const fs::path& release) {
  std::vector<std::string> problems;
  std::map<std::string, long long> key_counts;
  long long tokens = 0;
  std::error_code ec;
  if (fs::is_directory(release / "CVUL", ec)) check_edition(release, "CVUL", problems, key_counts, tokens);
  if (!fs::is_directory(release / "WLC", ec)) return problems;
  check_edition(release, "WLC", problems, key_counts, tokens);
  rapidjson::Document index;
  if (!load_json(release / "hebrew-index.json", index, problems)) return problems;
  // tokens counts only tokens in verses whose word count matched the analysis.
  if (index["tokenCount"].GetInt64() != tokens) problems.push_back("hebrew-index.json: tokenCount differs from the analysis");
  std::map<std::string, long long> listed;
  for (const auto& row : index["lemmas"].GetArray()) listed[row["key"].GetString()] = row["count"].GetInt64();
  // Compares both the set of keys and each count. An index row with no analysed token and an
  // analysed key absent from the index each make the maps differ.
  if (listed != key_counts) problems.push_back("hebrew-index.json: lemma counts differ from the analysis");
  for (const auto& [key, count] : key_counts) {
    rapidjson::Document lemma;
    // Only keys seen in the analysis are opened, so a lemma file for a key that no analysed token
    // carries is not examined.
    if (!load_json(release / "lemmas" / (key + ".json"), lemma, problems)) continue;
    if (lemma["key"].GetString() != key || static_cast<long long>(lemma["occurrences"].Size()) != count) {
      problems.push_back("lemmas/" + key + ".json: occurrences differ from the tokens");
    }
  }
  return problems;
}

}  // namespace tessera::content
