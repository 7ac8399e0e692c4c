/*
 * Builds the English Septuagint corpus release from per-book JSON files in the brenton-json source
 * folder. build_english_septuagint reads each listed book and checks the duplicate files against
 * their originals. It then counts the edition's own words and reference words from the bsb-usfm
 * and ylt-json folders, and lets a SpaceRepairer restore joined words verse by verse. After that
 * it writes one JSON file per book, a search index, and the manifest, notice and provenance files,
 * returning counts and a descriptor for the build summary. The output folder is cleared first, so
 * a skipped build leaves no earlier release behind.
 */
#include "brenton_import.hpp"

#include "canon.hpp"
#include "file_util.hpp"
#include "json_out.hpp"
#include "text_util.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tessera::content {

namespace fs = std::filesystem;

// The order of this table is the order in which books are read, written and listed. Each row gives
// the source file stem, the book code, Brenton's name, whether the book is apocrypha, and a Greek
// book slug; several rows share a slug, for example Ezra and Nehemiah both map to 2-esdras.
const std::vector<BrentonBook>& brenton_books() {
  static const std::vector<BrentonBook> books = {
      {"genesis", "GEN", "Genesis", false, "genesis"},
      {"exodus", "EXO", "Exodus", false, "exodus"},
      {"leviticus", "LEV", "Leviticus", false, "leviticus"},
      {"numbers", "NUM", "Numbers", false, "numbers"},
      {"deuteronomy", "DEU", "Deuteronomy", false, "deuteronomy"},
      {"joshua", "JOS", "Joshua", false, "joshua-vaticanus-b"},
      {"judges", "JDG", "Judges", false, "judges"},
      {"ruth", "RUT", "Ruth", false, "ruth"},
      {"1samuel", "1SA", "I Kings", false, "1-samuel"},
      {"2samuel", "2SA", "II Kings", false, "2-samuel"},
      {"1kings", "1KI", "III Kings", false, "1-kings"},
      {"2kings", "2KI", "IV Kings", false, "2-kings"},
      {"1chronicles", "1CH", "I Chronicles", false, "1-chronicles"},
      {"2chronicles", "2CH", "II Chronicles", false, "2-chronicles"},
      {"ezra", "EZR", "II Esdras", false, "2-esdras"},
      {"nehemiah", "NEH", "Nehemiah", false, "2-esdras"},
      {"esther", "EST", "Esther", false, "esther-greek"},
      {"job", "JOB", "Job", false, "job-lxx"},
      {"psalms", "PSA", "Psalms", false, "psalms-lxx"},
      {"proverbs", "PRO", "Proverbs", false, "proverbs"},
      {"ecclesiastes", "ECC", "Ecclesiastes", false, "ecclesiastes"},
      {"songofsolomon", "SNG", "Song of Songs", false, "song-of-solomon"},
      {"isaiah", "ISA", "Esaias", false, "isaiah"},
      {"jeremiah", "JER", "Jeremias", false, "jeremiah-lxx"},
      {"lamentations", "LAM", "Lamentations", false, "lamentations"},
      {"ezekiel", "EZK", "Ezekiel", false, "ezekiel"},
      {"daniel", "DAN", "Daniel", false, "daniel-theodotion"},
      {"hosea", "HOS", "Osee", false, "hosea"},
      {"joel", "JOL", "Joel", false, "joel"},
      {"amos", "AMO", "Amos", false, "amos"},
      {"obadiah", "OBA", "Obdias", false, "obadiah"},
      {"jonah", "JON", "Jonas", false, "jonah"},
      {"micah", "MIC", "Michaeas", false, "micah"},
      {"nahum", "NAM", "Naum", false, "nahum"},
      {"habakkuk", "HAB", "Ambacum", false, "habakkuk"},
      {"zephaniah", "ZEP", "Sophonias", false, "zephaniah"},
      {"haggai", "HAG", "Aggaeus", false, "haggai"},
      {"zechariah", "ZEC", "Zacharias", false, "zechariah"},
      {"malachi", "MAL", "Malachias", false, "malachi"},
      {"tobit", "TOB", "Tobit", true, "tobit"},
      {"judith", "JDT", "Judith", true, "judith"},
      {"wisdom", "WIS", "Wisdom of Solomon", true, "wisdom"},
      {"sirach", "SIR", "Sirach", true, "sirach"},
      {"baruch", "BAR", "Baruch", true, "baruch"},
      {"susanna", "SUS", "Susanna", true, "susanna-theodotion"},
      {"bel-and-dragon", "BEL", "Bel and the Dragon", true, "bel-and-the-dragon-theodotion"},
      {"1maccabees", "1MA", "I Maccabees", true, "1-maccabees"},
      {"2maccabees", "2MA", "II Maccabees", true, "2-maccabees"},
      {"1esdras", "1ES", "I Esdras", true, "1-esdras"},
      {"prayer-of-manasseh", "MAN", "Prayer of Manasses", true, "odes"},
      {"3maccabees", "3MA", "III Maccabees", true, "3-maccabees"},
      {"4maccabees", "4MA", "IV Maccabees", true, "4-maccabees"},
  };
  return books;
}

// Each pair holds the stem of a file and the stem of the book it is expected to copy; such files
// are verified, then left out of the release.
const std::vector<std::pair<const char*, const char*>>& brenton_duplicates() {
  static const std::vector<std::pair<const char*, const char*>> duplicates = {
      {"additions-esther", "esther"},
      {"psalm151", "psalms"},
  };
  return duplicates;
}

namespace {

constexpr const char* kFolder = "brenton-json";

// Goes into the manifest's numbering field; a real build appends the names of any books the source
// lacks.
constexpr const char* kNumbering =
    "Brenton's own chapter and verse numbers, as the source has them; they are not mapped to the English "
    "canon. The Psalms are numbered as in the Septuagint (Psalm 22 is \"The Lord tends me as a shepherd\"; "
    "Psalm 151 is chapter 151). Proverbs keeps the Septuagint order (chapter 24 runs to 62 verses; there is no "
    "chapter 30). Jeremiah follows the Greek order of chapters, Joel has four chapters and Malachi three. II "
    "Esdras (Ezra) runs to 23 chapters, whose chapters 11 to 23 are also given as Nehemiah 1 to 13. Esther "
    "includes its Greek additions within chapters 1 to 10. Daniel 3 includes the Song of the Three (verses 24 to "
    "90). Baruch 6 is the Epistle of Jeremy. Psalm titles are part of the first verse.";

constexpr const char* kNotice =
    "Brenton's English Septuagint: The Septuagint Version of the Old Testament, translated by Sir Lancelot "
    "Charles Lee Brenton (1844), with the Apocrypha (1851). Public domain. The text is the eBible.org "
    "eng-Brenton edition as converted to JSON by the seriousd6/Seriousd6.github.io project (commit 1f15b2c, "
    "data/bible-apocrypha/BRENTON), whose sources list records it as public domain. That conversion lost a "
    "space next to words the printed text set in italics; Tessera restored those spaces by a stated word-list "
    "rule, and the release's provenance file lists every repair. Italics and Brenton's notes are not in this "
    "source.";

constexpr const char* kSampleNotice =
    "Sample: built from the invented fixture sources of the test suite; the text is not Scripture.";

// Letters and spaces of a USFM line: footnotes, cross references, markers and attributes removed.
std::string usfm_words(std::string_view line) {
  std::string out;
  size_t at = 0;
  // One pass over the line. A backslash starts a marker name made of letters, digits, * and +. For
  // \f and \x the scan skips to the closing \f* or \x*, or to the end of the line if unclosed.
  // Each marker becomes one space, and | skips attribute text up to the next backslash; for
  // example `\w word|strong="x"\w*` gives " word ".
  while (at < line.size()) {
    if (line[at] == '\\') {
      size_t end = at + 1;
      while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '*' || line[end] == '+')) ++end;
      const std::string_view marker = line.substr(at + 1, end - at - 1);
      if (marker == "f" || marker == "x") {
        const size_t close = line.find(marker == "f" ? "\\f*" : "\\x*", end);
        at = close == std::string_view::npos ? line.size() : close + 3;
      } else {
        at = end;
      }
      out += ' ';
    } else if (line[at] == '|') {
      while (at < line.size() && line[at] != '\\') ++at;
    } else {
      out += line[at++];
    }
  }
  return out;
}

// Recurses through objects and arrays, counting every string value except those under an Info
// member at any depth; member names, numbers and booleans are not counted.
void add_json_strings(WordCounts& counts, const rapidjson::Value& value) {
  if (value.IsString()) {
    counts.add_text(std::string_view(value.GetString(), value.GetStringLength()));
  } else if (value.IsObject()) {
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
      if (std::string_view(it->name.GetString()) != "Info") add_json_strings(counts, it->value);
    }
  } else if (value.IsArray()) {
    for (const auto& item : value.GetArray()) add_json_strings(counts, item);
  }
}

struct SourceVerse {
  int number = 0;
  std::string text;
};
struct SourceChapter {
  int number = 0;
  std::vector<SourceVerse> verses;
};

// Chapter and verse numbers arrive as JSON member names, so they are parsed and then sorted
// numerically: keys "10" and "9" come back as 9 then 10. Every verse text is whitespace-collapsed
// and NFC-normalised here, before any comparison, counting or repair.
std::vector<SourceChapter> read_book(std::string_view json, const std::string& where) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("chapters") || !doc["chapters"].IsObject()) {
    throw std::runtime_error(where + ": not a {\"chapters\": {…}} object");
  }
  std::vector<SourceChapter> chapters;
  for (auto c = doc["chapters"].MemberBegin(); c != doc["chapters"].MemberEnd(); ++c) {
    SourceChapter chapter;
    chapter.number = source_number(c->name.GetString(), where, "a chapter number");
    if (!c->value.IsObject()) throw std::runtime_error(where + ": chapter " + c->name.GetString() + " is not an object");
    for (auto v = c->value.MemberBegin(); v != c->value.MemberEnd(); ++v) {
      const std::string at = where + " " + c->name.GetString() + ":" + v->name.GetString();
      int number = 0;
      if (!parse_positive(v->name.GetString(), number)) throw std::runtime_error(at + ": not a verse number");
      if (!v->value.IsString()) throw std::runtime_error(at + ": not text");
      chapter.verses.push_back({number, nfc(collapse_whitespace(std::string_view(v->value.GetString(), v->value.GetStringLength())))});
    }
    // Duplicate verse numbers are detected after the sort, when equal numbers sit next to each
    // other.
    std::sort(chapter.verses.begin(), chapter.verses.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    for (size_t i = 1; i < chapter.verses.size(); ++i) {
      if (chapter.verses[i].number == chapter.verses[i - 1].number) throw std::runtime_error(where + ": a verse appears twice");
    }
    // An empty chapter, or a book with no chapters, is rejected rather than written out empty.
    if (chapter.verses.empty()) throw std::runtime_error(where + ": chapter " + std::to_string(chapter.number) + " has no verses");
    chapters.push_back(std::move(chapter));
  }
  std::sort(chapters.begin(), chapters.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  if (chapters.empty()) throw std::runtime_error(where + ": no chapters");
  return chapters;
}

// Falls back to the code itself when the canon has no such book.
std::string canon_name(const char* code) {
  const Book* book = Canon::get().find(code);
  return book ? book->name : code;
}

struct RepairRecord {
  std::string ref;
  SpaceRepair repair;
};

}  // namespace

// Both reference folders are optional, and a missing one adds no words. Files are sorted by path,
// so they are always read in the same order.
WordCounts reference_word_counts(const fs::path& sources) {
  WordCounts counts;
  std::error_code ec;
  if (fs::is_directory(sources / "bsb-usfm", ec)) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(sources / "bsb-usfm")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string text = read_source_file(file);
      size_t at = 0;
      // Each USFM line is cleaned on its own, so a footnote left open on one line ends at that
      // line's end.
      while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        counts.add_text(usfm_words(std::string_view(text).substr(at, end - at)));
        at = end + 1;
      }
    }
  }
  if (fs::is_directory(sources / "ylt-json", ec)) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(sources / "ylt-json")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string text = read_source_file(file);
      rapidjson::Document doc;
      doc.Parse(text.data(), text.size());
      if (doc.HasParseError()) throw std::runtime_error(file.string() + ": not JSON");
      add_json_strings(counts, doc);
    }
  }
  return counts;
}

EnglishSeptuagintReport build_english_septuagint(const EnglishSeptuagintOptions& options) {
  EnglishSeptuagintReport report;
  const fs::path folder = options.sources_dir / kFolder;
  const std::string release_id(kEnglishSeptuagintReleaseId);
  const fs::path out = options.tree_dir / "corpus" / release_id;
  std::error_code ec;
  // The old output is removed before the source check, so a skipped build also clears any earlier
  // release.
  fs::remove_all(out, ec);
  // A missing folder is a reported skip with built never set; a folder present but holding no
  // listed book throws below.
  if (!fs::is_directory(folder, ec)) {
    report.line = "corpus/" + release_id + ": skipped, no source at " + folder.string();
    return report;
  }

  struct ReadBook {
    const BrentonBook* book;
    std::vector<SourceChapter> chapters;
  };
  std::vector<ReadBook> read;
  std::vector<const BrentonBook*> missing;  // books the source does not have (the real one lacks Nahum)
  std::map<std::string, std::string> bytes_of;
  std::vector<std::pair<std::string, std::string>> artifacts;  // relative path, SHA-256
  // Records each file actually read as an artifact with its digest, in read order, and keeps its
  // bytes in bytes_of so duplicates can find their originals. An absent file gives nullptr, not an
  // error. The returned pointer stays valid, because later insertions into the std::map do not
  // move existing elements.
  auto read_file = [&](const std::string& stem) -> const std::string* {
    const fs::path file = folder / (stem + ".json");
    if (!fs::is_regular_file(file, ec)) return nullptr;
    std::string bytes = read_source_file(file);
    artifacts.emplace_back(std::string(kFolder) + "/" + stem + ".json", sha256_digest(bytes));
    return &(bytes_of[stem] = std::move(bytes));
  };
  // Book order here fixes the order of the book files, the search entries, the manifest entries
  // and the artifact list.
  for (const BrentonBook& book : brenton_books()) {
    const std::string* bytes = read_file(book.file);
    // A missing book is not an error: it is listed in the provenance and, in a real build, named
    // in the manifest's numbering text.
    if (!bytes) {
      missing.push_back(&book);
      continue;
    }
    read.push_back({&book, read_book(*bytes, std::string(kFolder) + "/" + book.file + ".json")});
  }
  if (read.empty()) throw std::runtime_error(folder.string() + ": no book of the English Septuagint");

  // The duplicates must repeat their originals exactly, so that dropping them loses nothing.
  std::vector<std::pair<std::string, std::string>> dropped;
  // A duplicate is skipped silently when its file is absent or its original was not read;
  // otherwise each of its chapters must match exactly, or the build stops.
  for (const auto& [duplicate, original] : brenton_duplicates()) {
    const std::string* bytes = read_file(duplicate);
    if (!bytes || !bytes_of.count(original)) continue;
    const std::string where = std::string(kFolder) + "/" + duplicate + ".json";
    const std::vector<SourceChapter> copy = read_book(*bytes, where);
    // bytes_of holding the original means it was read and parsed as a book, so this search finds
    // it.
    const auto& whole = std::find_if(read.begin(), read.end(), [&](const ReadBook& r) { return r.book->file == std::string(original); })->chapters;
    for (const SourceChapter& chapter : copy) {
      // psalm151.json numbers its one chapter 1; it repeats the last chapter of the Psalms.
      const SourceChapter& against = copy.size() == 1 && whole.size() > 1 ? whole.back() : chapter;
      const auto same = std::find_if(whole.begin(), whole.end(), [&](const SourceChapter& c) { return c.number == against.number; });
      // Equal means the same verse count, with each verse having the same number and the same text
      // after read_book's normalisation.
      bool equal = same != whole.end() && same->verses.size() == chapter.verses.size();
      for (size_t i = 0; equal && i < chapter.verses.size(); ++i) {
        equal = same->verses[i].number == chapter.verses[i].number && same->verses[i].text == chapter.verses[i].text;
      }
      if (!equal) throw std::runtime_error(where + ": differs from " + original + ".json, so it cannot be dropped as a copy");
    }
    // A dropped file stays in artifacts, because read_file already recorded it, so its digest
    // still enters the source listing.
    dropped.emplace_back(where, std::string("repeats ") + kFolder + "/" + original + ".json");
  }

  // The edition's counts come from the unrepaired text of every book read, before any repair is
  // made.
  WordCounts edition;
  for (const ReadBook& r : read) {
    for (const SourceChapter& c : r.chapters) {
      for (const SourceVerse& v : c.verses) edition.add_text(v.text);
    }
  }
  const WordCounts reference = reference_word_counts(options.sources_dir);
  const SpaceRepairer repairer(reference, edition);

  std::vector<RepairRecord> repairs;
  std::vector<std::pair<std::string, std::string>> doubtful_left;
  std::int64_t total_chapters = 0, total_verses = 0, doubtful_repairs = 0;
  // The search index is one flat array of all verses across all books in book order; it is opened
  // here and closed after the loop.
  CompactJson search;
  search.begin_object().field("releaseId", release_id).key("verses").begin_array();
  struct ManifestBook {
    const BrentonBook* book;
    std::vector<int> chapters;
    std::int64_t verses;
  };
  std::vector<ManifestBook> manifest_books;

  for (ReadBook& r : read) {
    const BrentonBook& book = *r.book;
    CompactJson file;
    // preface, otherNotes, headings, headingNotes and notes are all written as empty arrays, since
    // the source gives only verse text.
    file.begin_object()
        .field("releaseId", release_id)
        .field("code", book.code)
        .field("name", book.name)
        .key("preface").begin_array().end_array()
        .key("otherNotes").begin_array().end_array()
        .key("chapters").begin_array();
    std::int64_t book_verses = 0;
    std::vector<int> chapter_numbers;
    for (SourceChapter& chapter : r.chapters) {
      chapter_numbers.push_back(chapter.number);
      file.begin_object()
          .field("chapter", chapter.number)
          .key("headings").begin_array().end_array()
          .key("headingNotes").begin_array().end_array()
          .key("verses").begin_array();
      for (SourceVerse& verse : chapter.verses) {
        const std::string ref = std::string(book.code) + " " + std::to_string(chapter.number) + ":" + std::to_string(verse.number);
        // Repairs are made verse by verse; each one is stored with its reference, and doubtful
        // ones are also counted.
        RepairedText repaired = repairer.repair(verse.text);
        for (SpaceRepair& repair : repaired.repairs) {
          doubtful_repairs += repair.doubtful ? 1 : 0;
          repairs.push_back({ref, std::move(repair)});
        }
        for (std::string& token : repaired.doubtful_left) doubtful_left.emplace_back(ref, std::move(token));
        const std::string label = std::to_string(verse.number);
        // Each verse is its own range, with endVerse equal to verse and a label that is its number
        // as text.
        file.begin_object().field("verse", verse.number).field("endVerse", verse.number).field("label", label).key("parts").begin_array();
        // A verse whose text is empty keeps its entry, with no text part and textState
        // "source-empty", so its number is not lost.
        if (!repaired.text.empty()) file.begin_object().field("kind", "text").field("text", repaired.text).end_object();
        file.end_array()
            .key("notes").begin_array().end_array()
            .field("text", repaired.text)
            .field("textState", repaired.text.empty() ? "source-empty" : "present")
            .end_object();
        // The search entry carries the repaired text, the same text as the book file.
        search.begin_object().field("book", book.code).field("chapter", chapter.number).field("verse", verse.number).field("text", repaired.text).end_object();
        ++book_verses;
      }
      file.end_array().end_object();
    }
    file.end_array().end_object();
    // Each book is written as soon as it is built, under books/ and named by its code.
    write_output_file(out / "books" / (std::string(book.code) + ".json"), file.text());
    total_chapters += static_cast<std::int64_t>(r.chapters.size());
    total_verses += book_verses;
    manifest_books.push_back({&book, std::move(chapter_numbers), book_verses});
  }
  search.end_array().end_object();
  write_output_file(out / "search.json", search.text());

  std::string listing;
  // The listing has one line per artifact: digest, two spaces, path, in read order. Its own
  // SHA-256 becomes sourceSha256, so any change in a source file, or in which files were read,
  // changes that value.
  for (const auto& [path, digest] : artifacts) listing += digest + "  " + path + "\n";

  std::string numbering = kNumbering;
  // Only real builds name missing books. The names are joined so that three missing books A, B and
  // C read " The source has no text of A, B and C.", using canon names where the canon knows the
  // code.
  if (!options.fixtures && !missing.empty()) {
    numbering += " The source has no text of";
    for (size_t i = 0; i < missing.size(); ++i) {
      numbering += std::string(i == 0 ? " " : i + 1 == missing.size() ? " and " : ", ") + canon_name(missing[i]->code);
    }
    numbering += ".";
  }
  PrettyJson manifest(2);
  manifest.begin_object()
      .field("releaseId", release_id)
      .field("editionId", "LXX2012")
      .field("name", kEnglishSeptuagintName)
      .field("verseCount", total_verses)
      .field("sourceSha256", sha256_digest(listing))
      .field("numbering", numbering);
  // Fixture builds carry the sample notice in the manifest and also use it in place of the real
  // notice.
  if (options.fixtures) manifest.field("sample", kSampleNotice);
  manifest.key("books").begin_array();
  for (const ManifestBook& entry : manifest_books) {
    manifest.begin_object()
        .field("code", entry.book->code)
        .field("name", entry.book->name)
        .key("apocrypha").boolean(entry.book->apocrypha)
        .field("greekBook", entry.book->greek_book)
        .key("chapters").begin_array();
    for (int chapter : entry.chapters) manifest.num(chapter);
    manifest.end_array().field("verses", entry.verses).end_object();
  }
  manifest.end_array().end_object();
  write_output_file(out / "manifest.json", manifest.text());

  PrettyJson notice(2);
  notice.begin_object().field("releaseId", release_id).field("text", options.fixtures ? kSampleNotice : kNotice).end_object();
  write_output_file(out / "notice.json", notice.text());

  PrettyJson provenance(2);
  provenance.begin_object().field("releaseId", release_id).key("sources").begin_array();
  for (const auto& [path, digest] : artifacts) provenance.begin_object().field("path", path).field("sha256", digest).end_object();
  // Provenance lists every source file read, including duplicates, each expected book file that is
  // absent, the dropped duplicates with their reasons, and every space repair together with the
  // rule that produced it.
  provenance.end_array().key("missing").begin_array();
  for (const BrentonBook* book : missing) provenance.str(std::string(kFolder) + "/" + book->file + ".json");
  provenance.end_array().key("dropped").begin_array();
  for (const auto& [path, reason] : dropped) provenance.begin_object().field("path", path).field("reason", reason).end_object();
  provenance.end_array()
      .key("spaceRepairs").begin_object()
      .field("rule",
             "A word token that neither the BSB nor the YLT text uses, that is not a name (never in lower case, "
             "capitalised inside a sentence) and not a frequent word of this edition unexplained by two words, is "
             "cut into two listed words where that pair is most often written with a space in the BSB, YLT and "
             "this edition; with no such evidence it is left as it is, and a joined form this edition uses three times "
             "or more is cut only when this edition writes the pair with a space at least half as often. A repair is doubtful when its pair was seen "
             "fewer than 3 times or another cut has at least half its evidence. A comma, semicolon or colon "
             "directly followed by a letter, and a full stop directly followed by a lower-case letter, get a space.")
      .field("repairs", static_cast<long long>(repairs.size()))
      .field("doubtfulRepairs", doubtful_repairs)
      .field("doubtfulLeft", static_cast<long long>(doubtful_left.size()))
      .key("list").begin_array();
  // The doubtful key appears only on doubtful repairs; its absence means the repair is not
  // doubtful.
  for (const RepairRecord& record : repairs) {
    provenance.begin_object().field("ref", record.ref).field("from", record.repair.from).field("to", record.repair.to);
    if (record.repair.doubtful) provenance.key("doubtful").boolean(true);
    provenance.end_object();
  }
  provenance.end_array().key("doubtfulLeftList").begin_array();
  for (const auto& [ref, token] : doubtful_left) provenance.begin_object().field("ref", ref).field("token", token).end_object();
  provenance.end_array().end_object().end_object();
  write_output_file(out / "provenance.json", provenance.text());

  report.built = true;
  report.inventory = {{"books", static_cast<std::int64_t>(read.size())},
                      {"chapters", total_chapters},
                      {"verses", total_verses},
                      {"spaceRepairs", static_cast<std::int64_t>(repairs.size())},
                      {"doubtfulRepairs", doubtful_repairs},
                      {"doubtfulLeft", static_cast<std::int64_t>(doubtful_left.size())}};
  CompactJson descriptor;
  descriptor.begin_object()
      .field("releaseId", release_id)
      .field("editionId", "LXX2012")
      .field("name", kEnglishSeptuagintName)
      .field("books", static_cast<long long>(read.size()))
      .field("chapters", total_chapters)
      .field("verseCount", total_verses)
      .end_object();
  report.descriptor_json = descriptor.text();
  report.descriptor_json.pop_back();
  // The summary reads, for example, "corpus/<id>: 51 books, … verses, 12 spaces restored (2
  // doubtful), 3 doubtful tokens left".
  report.line = "corpus/" + release_id + ": " + std::to_string(read.size()) + " books, " + std::to_string(total_chapters) +
                " chapters, " + std::to_string(total_verses) + " verses, " + std::to_string(repairs.size()) +
                " spaces restored (" + std::to_string(doubtful_repairs) + " doubtful), " +
                std::to_string(doubtful_left.size()) + " doubtful tokens left";
  return report;
}

}  // namespace tessera::content
