/*
 * Builds and checks the Greek analysis release. read_edition_chapters loads the stored edition's
 * chapters, and read_nestle_text_fabric loads the word table from seven feature files.
 * write_greek_analysis aligns each verse's source words to its stored text with align_words, then
 * writes chapter files, one file per lemma listing its hits, a compact search index, lexicon files
 * and a manifest. check_greek_analysis reads a written release back and reports up to 50
 * mismatches. A verse is aligned whole or not at all, so it is either available with all its
 * tokens or unavailable with none.
 */
#include "greek_analysis.hpp"

#include "canon.hpp"
#include "file_util.hpp"
#include "greek_text.hpp"
#include "json_out.hpp"
#include "text_fabric.hpp"
#include "text_util.hpp"

#include <rapidjson/document.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

// The set of characters passed to trim_to_word when source words are trimmed.
bool is_elision_mark(char32_t c) { return c == 0x2019 || c == 0x02BC || c == 0x1FBD || c == 0x0027; }

// The defaulted comparison orders by book, then chapter, then verse; book holds the canon order,
// so sorting follows canon order, not book codes.
struct VerseKey {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  auto operator<=>(const VerseKey&) const = default;
};

// BOOK.C.V → canonical position; throws on an unknown book or malformed reference.
VerseKey verse_key(std::string_view ref) {
  // "MAT.1.2" gives first = 3, second = 5, chapter 1 and verse 2. When there is no first dot,
  // second stays npos and the reference is refused. "MAT.1" fails for want of a second dot.
  const auto first = ref.find('.');
  const auto second = first == std::string_view::npos ? first : ref.find('.', first + 1);
  VerseKey key;
  const Book* book = first == std::string_view::npos ? nullptr : Canon::get().find(ref.substr(0, first));
  if (!book || second == std::string_view::npos || !parse_positive(ref.substr(first + 1, second - first - 1), key.chapter) ||
      !parse_positive(ref.substr(second + 1), key.verse)) {
    throw std::runtime_error("malformed verse reference \"" + std::string(ref) + "\"");
  }
  key.book = book->order;
  return key;
}

}  // namespace

// Books come in canon order, and a book without a directory is skipped. Only files named exactly
// N.json count ("01.json" does not match "1.json"). They are sorted as numbers, so 10.json follows
// 9.json.
std::vector<EditionChapter> read_edition_chapters(const fs::path& release_dir) {
  std::vector<EditionChapter> chapters;
  for (const Book& book : Canon::get().books()) {
    const fs::path dir = release_dir / book.code;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<int> numbers;
    for (const auto& item : fs::directory_iterator(dir)) {
      const std::string name = item.path().filename().string();
      int number = 0;
      if (item.path().extension() == ".json" && parse_positive(item.path().stem().string(), number) &&
          name == std::to_string(number) + ".json") {
        numbers.push_back(number);
      }
    }
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) {
      const fs::path file = dir / (std::to_string(number) + ".json");
      const std::string bytes = read_source_file(file);
      rapidjson::Document doc;
      doc.Parse(bytes.data(), bytes.size());
      // Every failure throws with the file's path, so one bad chapter stops the whole read.
      auto fail = [&](const std::string& why) { throw std::runtime_error(file.string() + ": " + why); };
      if (doc.HasParseError() || !doc.IsObject()) fail("not a JSON object");
      if (!doc.HasMember("segments") || !doc["segments"].IsArray()) fail("no segments list");
      EditionChapter chapter{book.code, number, {}};
      for (const auto& segment : doc["segments"].GetArray()) {
        if (!segment.IsObject() || !segment.HasMember("text") || !segment["text"].IsString() ||
            !segment.HasMember("anchors") || !segment["anchors"].IsArray()) {
          fail("malformed segment");
        }
        EditionSegment out;
        // sourceRef is preferred; a segment without a string sourceRef falls back to its id.
        const char* ref_field = segment.HasMember("sourceRef") && segment["sourceRef"].IsString() ? "sourceRef" : "id";
        if (!segment.HasMember(ref_field) || !segment[ref_field].IsString()) fail("segment without sourceRef");
        out.source_ref = segment[ref_field].GetString();
        out.text = std::string(segment["text"].GetString(), segment["text"].GetStringLength());
        for (const auto& anchor : segment["anchors"].GetArray()) {
          if (!anchor.IsString()) fail("malformed anchor");
          out.anchors.emplace_back(anchor.GetString());
        }
        chapter.segments.push_back(std::move(out));
      }
      chapters.push_back(std::move(chapter));
    }
  }
  return chapters;
}

// Each feature file's SHA-256 is recorded as an artifact, and the first header that carries a
// version names the folder: "tf/<version>/", or "tf/" when none has one. That folder prefix also
// goes into every artifact path and, later, into each token's sourceId.
GreekAnalysisSource read_nestle_text_fabric(const fs::path& dir) {
  GreekAnalysisSource source;
  std::map<std::string, TextFabricFeature> features;
  std::string version;
  for (const char* name : {"otype", "ref", "unicode", "lemma", "morph", "strong", "gloss"}) {
    const fs::path file = dir / (std::string(name) + ".tf");
    const std::string bytes = read_source_file(file);
    TextFabricFeature feature = TextFabricFeature::parse(bytes, file.filename().string());
    if (version.empty() && feature.header().count("version")) version = feature.header().at("version");
    source.artifacts.push_back({std::string(name) + ".tf", sha256_digest(bytes)});
    features.emplace(name, std::move(feature));
  }
  source.feature_folder = version.empty() ? "tf/" : "tf/" + version + "/";
  for (auto& artifact : source.artifacts) artifact.path = source.feature_folder + artifact.path;

  // Word nodes form the contiguous range first … last of type "w"; each is read from every feature
  // by node number.
  const auto types = text_fabric_object_types(features.at("otype"));
  const auto words = types.find("w");
  if (words == types.end()) throw std::runtime_error("otype.tf: no word nodes");
  const auto& ref = features.at("ref");
  const auto& unicode = features.at("unicode");
  const auto& lemma = features.at("lemma");
  const auto& morph = features.at("morph");
  const auto& strong = features.at("strong");
  const auto& gloss = features.at("gloss");
  source.words.reserve(static_cast<size_t>(words->second.last - words->second.first + 1));
  for (int node = words->second.first; node <= words->second.last; ++node) {
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("nestle1904-tf: word node " + std::to_string(node) + ": " + why);
    };
    // "MAT 1:1!1"
    const std::string_view r = ref.value(node);
    const auto space = r.find(' ');
    const auto colon = r.find(':');
    const auto bang = r.find('!');
    SourceWord word;
    word.node = node;
    int chapter = 0;
    int verse = 0;
    // The three separators must exist and stand in the order space, colon, bang; the chapter,
    // verse and word number between them must be positive.
    if (space == std::string_view::npos || colon == std::string_view::npos || bang == std::string_view::npos ||
        !(space < colon && colon < bang) || !parse_positive(r.substr(space + 1, colon - space - 1), chapter) ||
        !parse_positive(r.substr(colon + 1, bang - colon - 1), verse) || !parse_positive(r.substr(bang + 1), word.number)) {
      fail("malformed ref \"" + std::string(r) + "\"");
    }
    // Rebuilt as BOOK.C.V, the same form as a segment's sourceRef, which is how
    // write_greek_analysis joins words to verses.
    word.verse = std::string(r.substr(0, space)) + "." + std::to_string(chapter) + "." + std::to_string(verse);
    // unicode, lemma, morph and strong are required for every word node; gloss may be missing.
    if (!unicode.find(node) || !lemma.find(node) || !morph.find(node) || !strong.find(node)) fail("missing feature value");
    word.source_text = std::string(unicode.value(node));
    word.lemma = std::string(lemma.value(node));
    word.morph = std::string(morph.value(node));
    word.strongs = std::string(strong.value(node));
    int strongs_number = 0;
    // The value must parse as a positive number but is kept as its text.
    if (!parse_positive(word.strongs, strongs_number)) fail("Strong's number \"" + word.strongs + "\"");
    // An empty gloss counts as absent.
    if (const std::string* g = gloss.find(node); g && !g->empty()) word.gloss = *g;
    source.words.push_back(std::move(word));
  }
  return source;
}

std::string strip_word_punctuation(std::string_view source_text) { return trim_to_word(source_text, is_elision_mark); }

namespace {

// The word table and the stored text were transcribed separately and disagree in two ways that
// do not change the word: letter case (Θεὸς / θεὸς) and the breathing written on a capital
// (the table writes Ἠρῴδης for Ἡρῴδης). Anything else, elision marks included, stays a mismatch.
icu::UnicodeString transcription_key(const icu::UnicodeString& word) {
  // NFD splits precomposed letters into a base letter and combining marks, so the marks on a
  // capital can be dropped one by one.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU NFD is unavailable");
  icu::UnicodeString key = nfd->normalize(word, status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU NFD failed");
  // Only a word whose first letter is uppercase is changed; the case test runs before foldCase,
  // which would hide it.
  if (!key.isEmpty() && u_isupper(key.char32At(0))) {
    int32_t i = key.moveIndex32(0, 1);
    // Walks only the marks that follow the first letter, stopping at the first character of
    // combining class 0.
    while (i < key.length() && u_getCombiningClass(key.char32At(i)) != 0) {
      const UChar32 mark = key.char32At(i);
      // After a removal i is not advanced, since the next mark has moved into place.
      if (mark == 0x0313 || mark == 0x0314) key.remove(i, U16_LENGTH(mark));
      else i = key.moveIndex32(i, 1);
    }
  }
  return key.foldCase();
}

}  // namespace

// Walks the verse once, left to right: each trimmed source word must start at the next word
// character and end at a word boundary. Any miss fails the whole verse. Positions are UTF-16
// code-unit offsets into the ICU string, and check_greek_analysis reads spans in the same units.
std::optional<std::vector<AlignedWord>> align_words(std::string_view text, const std::vector<std::string>& source_texts) {
  const icu::UnicodeString verse = utf16(text);
  const int32_t length = verse.length();
  auto skip_between = [&](int32_t pos) {
    while (pos < length && !is_word_char(static_cast<char32_t>(verse.char32At(pos)))) pos = verse.moveIndex32(pos, 1);
    return pos;
  };
  std::vector<AlignedWord> aligned;
  aligned.reserve(source_texts.size());
  int32_t pos = 0;
  for (const std::string& source_text : source_texts) {
    const std::string surface = strip_word_punctuation(source_text);
    const icu::UnicodeString word = utf16(surface);
    // A source word that trims to nothing fails the verse, since it has no span.
    if (word.isEmpty()) return std::nullopt;
    pos = skip_between(pos);
    const int32_t end = pos + word.length();
    if (end > length) return std::nullopt;
    // The exact comparison comes first, and the key only on a mismatch. The span has the source
    // word's UTF-16 length, so the key can only match when both spellings have that length.
    if (verse.compare(pos, word.length(), word) != 0 &&
        transcription_key(verse.tempSubStringBetween(pos, end)) != transcription_key(word)) {
      return std::nullopt;
    }
    // The next character must not be a letter, so a source word that is only the start of a longer
    // verse word fails.
    if (end < length && is_word_char(static_cast<char32_t>(verse.char32At(end)))) return std::nullopt;
    // The surface is spelled as the stored text has it, so that its span always equals it.
    aligned.push_back({utf8(verse.tempSubStringBetween(pos, end)), pos, end});
    pos = end;
  }
  // Letters left after the last source word mean the verse holds words the source lacks, so it
  // fails.
  if (skip_between(pos) != length) return std::nullopt;
  return aligned;
}

std::string greek_analysis_coverage_json(const GreekAnalysisCoverage& coverage) {
  CompactJson json;
  json.begin_object()
      .field("sourceRows", coverage.source_rows)
      .field("matchedVerses", coverage.matched_verses)
      .field("glossMatchedVerses", coverage.gloss_matched_verses)
      .field("glossUnavailableVerses", coverage.gloss_unavailable_verses)
      .key("excludedSourceRefs")
      .strings(coverage.excluded_source_refs)
      .field("tokens", coverage.tokens)
      .field("lemmas", coverage.lemmas)
      .field("lexiconEntries", coverage.lexicon_entries)
      .end_object();
  // The final character of the compact text is removed before returning.
  std::string text = json.text();
  text.pop_back();
  return text;
}

namespace {

// Pointers refer to segments in the edition vector passed to write_greek_analysis and are read
// only within that call. verse and number are the sort key.
struct Hit {
  VerseKey verse;
  int number = 0;
  std::string token_id;
  const std::string* source_ref = nullptr;
  const std::string* anchor = nullptr;
  std::string surface;
  const std::string* text = nullptr;
};

struct Lemma {
  std::string spelling;  // as the first token spells it
  std::vector<Hit> hits;
};

// The one morph tag is written as both functional and form. gloss and glossSourceId are null
// together.
void write_token(CompactJson& json, const std::string& id, const AlignedWord& aligned, const SourceWord& word,
                 const std::string& lemma_id, const std::string& feature_folder) {
  const std::string node = std::to_string(word.node);
  json.begin_object()
      .field("id", id)
      .field("surface", aligned.surface)
      .field("start", aligned.start)
      .field("end", aligned.end)
      .field("sourceText", word.source_text)
      .field("sourceId", feature_folder + "unicode.tf#node=" + node)
      .field("lemma", word.lemma)
      .field("lemmaId", lemma_id)
      .field("functional", word.morph)
      .field("form", word.morph)
      .field("strongs", word.strongs)
      .key("gloss")
      .str_or_null(word.gloss)
      .key("glossSourceId")
      .str_or_null(word.gloss ? std::optional<std::string>(feature_folder + "gloss.tf#node=" + node) : std::nullopt)
      .end_object();
}

// Artifacts are listed source files first, then lexicon files. The coverage block repeats the
// fields of greek_analysis_coverage_json, so the two must change together.
void write_manifest(const fs::path& release_dir, const GreekAnalysisSource& source,
                    const std::vector<SourceArtifact>& lexicon_artifacts, const GreekAnalysisResult& result,
                    const std::string& sample_notice) {
  PrettyJson json(2);
  json.begin_object().field("releaseId", kGreekAnalysisReleaseId);
  if (!sample_notice.empty()) json.field("sample", sample_notice);
  json
      .field("editionId", "N1904")
      .field("textReleaseId", kN1904ReleaseId)
      .field("morphology",
             "Morphology tags of the Text-Fabric edition of Nestle 1904 (feature morph), the tag set of Ulrik "
             "Sandborg-Petersen's Nestle 1904 morphology. The source gives one tag per word; it is stored as both "
             "the functional and the form tag.")
      .field("glosses",
             "Contextual English glosses of the Berean Interlinear as carried by the Text-Fabric edition (feature "
             "gloss). A word whose source row has no gloss has a null gloss and a null glossSourceId.")
      .field("lexicon",
             "Strong's Greek dictionary (James Strong, 1890) in the XML edition prepared by Ulrik Sandborg-Petersen "
             "(strongsgreek.xml): one file per entry, the entry element kept verbatim beside a flattened text.")
      .field("matching",
             "For every verse of the stored N1904 text, the source words of the same verse reference are looked up "
             "in source order and must stand in the verse text as the source spells them (punctuation "
             "around a word excepted, and letter case and the breathing on a capital ignored, where the two "
             "transcriptions differ; the word is stored as the verse text spells it), with nothing but non-letters "
             "between them. A verse where this fails is "
             "marked unavailable and carries no words; no alignment is guessed. sourceId and glossSourceId give "
             "the word node, which addresses the same word in every feature file.")
      .field("scope",
             "The New Testament as printed in the N1904 edition. Source verses without an N1904 segment are "
             "excluded and listed in coverage.excludedSourceRefs.")
      .field("rights",
             "Text-Fabric edition of Nestle 1904 by the ETCBC, CC BY 4.0: attribute ETCBC / MACULA Greek (Clear "
             "Bible); morphology by Ulrik Sandborg-Petersen; glosses from the Berean Interlinear. Nestle 1904 text: "
             "public domain. Strong's Greek dictionary: public domain; XML edition CC0.")
      .field("review",
             "Built mechanically by tessera-content from the files listed in artifacts. Individual words were not "
             "reviewed by an editor; unavailable verses are listed in unavailableSourceRefs.")
      .key("sourceUrls")
      .strings({"https://github.com/ETCBC/nestle1904/tree/8b80772/tf/0.4.1",
                "https://github.com/morphgnt/strongs-dictionary-xml/blob/dd6758b/strongsgreek.xml"})
      .key("artifacts")
      .begin_array();
  for (const auto* list : {&source.artifacts, &lexicon_artifacts}) {
    for (const auto& artifact : *list) json.begin_object().field("path", artifact.path).field("sha256", artifact.sha256).end_object();
  }
  json.end_array()
      .key("coverage")
      .begin_object()
      .field("sourceRows", result.coverage.source_rows)
      .field("matchedVerses", result.coverage.matched_verses)
      .field("glossMatchedVerses", result.coverage.gloss_matched_verses)
      .field("glossUnavailableVerses", result.coverage.gloss_unavailable_verses)
      .key("excludedSourceRefs")
      .strings(result.coverage.excluded_source_refs)
      .field("tokens", result.coverage.tokens)
      .field("lemmas", result.coverage.lemmas)
      .field("lexiconEntries", result.coverage.lexicon_entries)
      .end_object()
      .key("unavailableSourceRefs")
      .strings(result.unavailable_source_refs)
      .end_object();
  write_output_file(release_dir / "manifest.json", json.text());
}

// The explorer's search index: every verse with its text and, per word, its span, lemma and tag as
// four integers, the lemmas and tags numbered in tables. The explorer reads one small file instead
// of every chapter's full analysis.
class SearchIndexWriter {
 public:
  // Calls must come in the order begin_verse, word for each word, end_verse, and one finish at the
  // end. Each verse becomes a four-element array [ref, anchors, text, numbers], and
  // check_greek_analysis requires that shape.
  SearchIndexWriter() {
    json_.begin_object()
        .field("schemaVersion", 1)
        .field("releaseId", kGreekAnalysisReleaseId)
        .field("textReleaseId", kN1904ReleaseId)
        .key("verses")
        .begin_array();
  }

  void begin_verse(const EditionSegment& segment) {
    json_.begin_array().str(segment.source_ref).strings(segment.anchors).str(segment.text).begin_array();
  }
  void word(const AlignedWord& at, const SourceWord& word) {
    // Four numbers per word: start, end, lemma index, tag index.
    json_.num(at.start).num(at.end).num(number(lemmas_, lemma_table_, word.lemma)).num(number(tags_, tag_table_, word.morph));
  }
  void end_verse() { json_.end_array().end_array(); }

  std::string finish() {
    json_.end_array().key("lemmas").strings(lemma_table_).key("tags").strings(tag_table_).end_object();
    return json_.text();
  }

 private:
  // The first sight of a value gives it the table's next index and appends it: lemmas A, B, A give
  // 0, 1, 0 with table [A, B].
  static long long number(std::unordered_map<std::string, long long>& numbers, std::vector<std::string>& table,
                          const std::string& value) {
    auto [it, fresh] = numbers.try_emplace(value, static_cast<long long>(table.size()));
    if (fresh) table.push_back(value);
    return it->second;
  }

  CompactJson json_;
  std::unordered_map<std::string, long long> lemmas_;
  std::unordered_map<std::string, long long> tags_;
  std::vector<std::string> lemma_table_;
  std::vector<std::string> tag_table_;
};

}  // namespace

// Needs the edition, source and lexicon to outlive the call, since by_verse and the hits point
// into them.
GreekAnalysisResult write_greek_analysis(const std::vector<EditionChapter>& edition, const GreekAnalysisSource& source,
                                         const std::vector<StrongsGreekEntry>& lexicon,
                                         const std::vector<SourceArtifact>& lexicon_artifacts,
                                         const fs::path& release_dir, const std::string& sample_notice) {
  GreekAnalysisResult result;
  result.coverage.source_rows = static_cast<long long>(source.words.size());

  // Groups pointers to the source words by verse reference; verse_order keeps each verse's first
  // appearance.
  std::unordered_map<std::string, std::vector<const SourceWord*>> by_verse;
  std::vector<std::string> verse_order;
  for (const SourceWord& word : source.words) {
    auto [it, inserted] = by_verse.try_emplace(word.verse);
    if (inserted) verse_order.push_back(word.verse);
    // Within each verse, numbers must run 1, 2, 3 in list order, so the position in the group
    // equals the word number minus one.
    if (word.number != static_cast<int>(it->second.size()) + 1) {
      throw std::runtime_error("nestle1904-tf: words of " + word.verse + " are not numbered 1, 2, 3, …");
    }
    it->second.push_back(&word);
  }

  std::unordered_set<std::string> segment_refs;
  for (const auto& chapter : edition) {
    for (const auto& segment : chapter.segments) {
      // A sourceRef appearing in two segments throws, since words and token ids are keyed by it.
      if (!segment_refs.insert(segment.source_ref).second) {
        throw std::runtime_error("N1904 segment " + segment.source_ref + " appears twice");
      }
    }
  }
  // Source verses with no segment are listed in source order; their words are never written.
  for (const auto& verse : verse_order) {
    if (!segment_refs.count(verse)) result.coverage.excluded_source_refs.push_back(verse);
  }

  std::map<std::string, Lemma> lemmas;  // by lemma id
  std::unordered_map<std::string, std::string> lemma_ids;  // lemma spelling → id
  SearchIndexWriter search;
  for (const auto& chapter : edition) {
    CompactJson json;
    json.begin_object()
        .field("editionId", "N1904")
        .field("releaseId", kGreekAnalysisReleaseId)
        .field("textReleaseId", kN1904ReleaseId)
        .field("book", chapter.book)
        .field("chapter", chapter.chapter)
        .key("segments")
        .begin_array();
    for (const auto& segment : chapter.segments) {
      ++result.segments;
      // A segment with no source words leaves aligned empty and is marked unavailable like a
      // failed alignment.
      const auto words = by_verse.find(segment.source_ref);
      std::optional<std::vector<AlignedWord>> aligned;
      if (words != by_verse.end()) {
        std::vector<std::string> texts;
        texts.reserve(words->second.size());
        for (const SourceWord* word : words->second) texts.push_back(word->source_text);
        aligned = align_words(segment.text, texts);
      }
      json.begin_object().field("sourceRef", segment.source_ref).key("anchors").strings(segment.anchors).field("text", segment.text);
      search.begin_verse(segment);
      // An unavailable verse still enters the search index with an empty word list and the chapter
      // file with no tokens.
      if (!aligned) {
        search.end_verse();
        result.unavailable_source_refs.push_back(segment.source_ref);
        json.field("status", "unavailable").field("reason", kUnavailableAnalysisReason).key("tokens").begin_array().end_array().end_object();
        continue;
      }
      ++result.coverage.matched_verses;
      json.field("status", "available").key("tokens").begin_array();
      // Parsed only for available verses, so a malformed reference throws only when its verse
      // aligned.
      const VerseKey verse = verse_key(segment.source_ref);
      // A segment without anchors uses its sourceRef as the hit's anchor.
      const std::string& anchor = segment.anchors.empty() ? segment.source_ref : segment.anchors.front();
      bool any_gloss = false;
      for (size_t i = 0; i < aligned->size(); ++i) {
        // align_words returns one entry per source word in the same order, so index i pairs them.
        const SourceWord& word = *words->second[i];
        const AlignedWord& at = (*aligned)[i];
        // Each distinct lemma spelling is hashed once by greek_lemma_id and reused.
        auto [known, fresh] = lemma_ids.try_emplace(word.lemma);
        if (fresh) known->second = greek_lemma_id(word.lemma);
        const std::string& lemma_id = known->second;
        // For example "MAT.1.1!3" for the third word; check_greek_analysis rebuilds ids the same
        // way.
        const std::string token_id = segment.source_ref + "!" + std::to_string(word.number);
        write_token(json, token_id, at, word, lemma_id, source.feature_folder);
        search.word(at, word);
        any_gloss = any_gloss || word.gloss.has_value();
        ++result.coverage.tokens;
        Lemma& lemma = lemmas[lemma_id];
        if (lemma.hits.empty()) lemma.spelling = word.lemma;
        lemma.hits.push_back({verse, word.number, token_id, &segment.source_ref, &anchor, at.surface, &segment.text});
      }
      json.end_array().end_object();
      search.end_verse();
      // A verse with tokens but no gloss on any of them counts as gloss-unavailable.
      ++(any_gloss ? result.coverage.gloss_matched_verses : result.coverage.gloss_unavailable_verses);
    }
    json.end_array().end_object();
    write_output_file(release_dir / chapter.book / (std::to_string(chapter.chapter) + ".json"), json.text());
    ++result.chapters;
  }

  for (auto& [lemma_id, lemma] : lemmas) {
    // Hits arrive in edition chapter order and are sorted into canon order by verse and word
    // number; the stable sort keeps ties in arrival order.
    std::stable_sort(lemma.hits.begin(), lemma.hits.end(), [](const Hit& a, const Hit& b) {
      return std::tie(a.verse, a.number) < std::tie(b.verse, b.number);
    });
    CompactJson json;
    json.begin_object()
        .field("lemma", lemma.spelling)
        .field("lemmaId", lemma_id)
        .field("releaseId", kGreekAnalysisReleaseId)
        .key("hits")
        .begin_array();
    for (const Hit& hit : lemma.hits) {
      json.begin_object()
          .field("tokenId", hit.token_id)
          .field("sourceRef", *hit.source_ref)
          .field("anchor", *hit.anchor)
          .field("surface", hit.surface)
          .field("text", *hit.text)
          .end_object();
    }
    json.end_array().end_object();
    write_output_file(release_dir / "lemmas" / (lemma_id + ".json"), json.text());
  }
  result.coverage.lemmas = static_cast<long long>(lemmas.size());
  const std::string search_index = search.finish();
  write_output_file(release_dir / "search.json", search_index);
  // The digest covers exactly the bytes written to search.json.
  result.search_sha256 = sha256_digest(search_index);

  for (const StrongsGreekEntry& entry : lexicon) {
    CompactJson json;
    json.begin_object()
        .field("id", strongs_greek_id(entry.number))
        .field("headword", entry.headword)
        .field("text", entry.text)
        .field("originalXml", entry.original_xml)
        .field("sourceId", strongs_greek_source_id(entry.number))
        .end_object();
    // The file name comes from the same id as the "id" field, which check_greek_analysis compares.
    write_output_file(release_dir / "lexicon" / (strongs_greek_id(entry.number) + ".json"), json.text());
  }
  result.coverage.lexicon_entries = static_cast<long long>(lexicon.size());

  // Written last, because it reports the coverage filled in above.
  write_manifest(release_dir, source, lexicon_artifacts, result, sample_notice);
  return result;
}

// Scans the whole release even after 50 problems; only the first 50 are kept.
std::vector<std::string> check_greek_analysis(const fs::path& release_dir) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& what) {
    if (problems.size() < 50) problems.push_back(what);
  };
  auto parse = [&](const fs::path& file, rapidjson::Document& doc) {
    const std::string bytes = read_source_file(file);
    doc.Parse(bytes.data(), bytes.size());
    if (doc.HasParseError() || !doc.IsObject()) {
      problem(file.string() + ": not a JSON object");
      return false;
    }
    return true;
  };
  auto text_of = [](const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); };
  auto is_string = [](const rapidjson::Value& object, const char* key) {
    return object.HasMember(key) && object[key].IsString();
  };

  // token id → lemma id, and the hits every lemma must hold
  std::map<std::string, std::string> token_lemmas;
  // token id → its span, lemma and tag, which the search index must repeat
  std::unordered_map<std::string, std::string> token_entries;
  // A single string built the same way from a chapter token and from a search entry; tabs separate
  // lemma and tag, so a space in either cannot shift the fields.
  auto entry_of = [](long long start, long long end, const std::string& lemma, const std::string& tag) {
    return std::to_string(start) + " " + std::to_string(end) + " " + lemma + "\t" + tag;
  };
  for (const Book& book : Canon::get().books()) {
    const fs::path dir = release_dir / book.code;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    // Unlike read_edition_chapters, every file in a book directory is parsed, whatever its name.
    for (const auto& item : fs::directory_iterator(dir)) {
      rapidjson::Document doc;
      if (!parse(item.path(), doc)) continue;
      const std::string where = book.code + "/" + item.path().filename().string();
      if (!doc.HasMember("segments") || !doc["segments"].IsArray()) {
        problem(where + ": no segments");
        continue;
      }
      for (const auto& segment : doc["segments"].GetArray()) {
        if (!is_string(segment, "sourceRef") || !is_string(segment, "text") || !segment.HasMember("tokens") ||
            !segment["tokens"].IsArray()) {
          problem(where + ": malformed segment");
          continue;
        }
        const std::string ref = text_of(segment["sourceRef"]);
        const icu::UnicodeString text = utf16(text_of(segment["text"]));
        int number = 0;
        for (const auto& token : segment["tokens"].GetArray()) {
          // number advances even for a malformed token, so the expected id always follows the
          // token's position.
          ++number;
          if (!is_string(token, "id") || !is_string(token, "surface") || !is_string(token, "lemma") ||
              !is_string(token, "lemmaId") || !token.HasMember("start") || !token["start"].IsInt() ||
              !token.HasMember("end") || !token["end"].IsInt()) {
            problem(ref + ": malformed token");
            continue;
          }
          const std::string id = text_of(token["id"]);
          if (id != ref + "!" + std::to_string(number)) problem(ref + ": token " + id + " out of order");
          const int start = token["start"].GetInt();
          const int end = token["end"].GetInt();
          // The span is checked in UTF-16 units against the stored text, the units align_words
          // wrote.
          if (start < 0 || end < start || end > text.length() ||
              utf8(text.tempSubStringBetween(start, end)) != text_of(token["surface"])) {
            problem(id + ": span " + std::to_string(start) + "-" + std::to_string(end) + " is not its surface");
          }
          const std::string lemma_id = text_of(token["lemmaId"]);
          if (lemma_id != greek_lemma_id(text_of(token["lemma"]))) problem(id + ": lemma id is not the lemma's digest");
          token_lemmas[id] = lemma_id;
          // Only tokens with a functional tag enter token_entries, the set the search index is
          // compared with.
          if (is_string(token, "functional")) token_entries[id] = entry_of(start, end, text_of(token["lemma"]), text_of(token["functional"]));
        }
        const bool available = is_string(segment, "status") && text_of(segment["status"]) == "available";
        // A segment must be available exactly when it has at least one token.
        if (available == (number == 0)) problem(ref + ": status does not match its tokens");
      }
    }
  }

  std::map<std::string, long long> hits_per_lemma;
  std::error_code ec;
  if (fs::is_directory(release_dir / "lemmas", ec)) {
    for (const auto& item : fs::directory_iterator(release_dir / "lemmas")) {
      rapidjson::Document doc;
      if (!parse(item.path(), doc)) continue;
      const std::string lemma_id = item.path().stem().string();
      if (!is_string(doc, "lemmaId") || text_of(doc["lemmaId"]) != lemma_id || !doc.HasMember("hits") || !doc["hits"].IsArray()) {
        problem("lemmas/" + lemma_id + ": malformed");
        continue;
      }
      for (const auto& hit : doc["hits"].GetArray()) {
        const auto token = is_string(hit, "tokenId") ? token_lemmas.find(text_of(hit["tokenId"])) : token_lemmas.end();
        if (token == token_lemmas.end() || token->second != lemma_id) {
          problem("lemmas/" + lemma_id + ": a hit that is no token of this lemma");
        }
      }
      // The hit counts per lemma must equal the token counts per lemma below, which catches
      // missing, extra or duplicated hits.
      hits_per_lemma[lemma_id] += static_cast<long long>(doc["hits"].Size());
    }
  }
  std::map<std::string, long long> tokens_per_lemma;
  for (const auto& [token, lemma_id] : token_lemmas) ++tokens_per_lemma[lemma_id];
  if (tokens_per_lemma != hits_per_lemma) problem("lemma hit counts differ from the token counts");

  // The search index holds every word of the chapters, as the chapters give it, and nothing more.
  rapidjson::Document index;
  if (!fs::is_regular_file(release_dir / "search.json", ec)) {
    problem("search.json: missing");
  } else if (parse(release_dir / "search.json", index)) {
    const bool shaped = index.HasMember("verses") && index["verses"].IsArray() && index.HasMember("lemmas") &&
                        index["lemmas"].IsArray() && index.HasMember("tags") && index["tags"].IsArray();
    size_t words = 0;
    // When the index has the wrong shape, this empty array makes the loop run zero times, and the
    // shape is reported below.
    const rapidjson::Value no_verses(rapidjson::kArrayType);
    for (const auto& verse : (shaped ? index["verses"] : no_verses).GetArray()) {
      if (!verse.IsArray() || verse.Size() != 4 || !verse[0].IsString() || !verse[3].IsArray() || verse[3].Size() % 4 != 0) {
        problem("search.json: malformed verse");
        continue;
      }
      const std::string ref = text_of(verse[0]);
      const auto& numbers = verse[3];
      for (rapidjson::SizeType i = 0; i < numbers.Size(); i += 4) {
        // A non-integer index is replaced by the table size, so the range test below reports it.
        const auto lemma = numbers[i + 2].IsUint() ? numbers[i + 2].GetUint() : index["lemmas"].Size();
        const auto tag = numbers[i + 3].IsUint() ? numbers[i + 3].GetUint() : index["tags"].Size();
        // The word's position gives its id: i = 8 is the third word, ref!3.
        const std::string id = ref + "!" + std::to_string(i / 4 + 1);
        const auto found = token_entries.find(id);
        if (!numbers[i].IsInt() || !numbers[i + 1].IsInt() || lemma >= index["lemmas"].Size() || tag >= index["tags"].Size() ||
            found == token_entries.end() ||
            found->second != entry_of(numbers[i].GetInt(), numbers[i + 1].GetInt(), text_of(index["lemmas"][lemma]),
                                      text_of(index["tags"][tag]))) {
          problem("search.json: " + id + " differs from its chapter");
        }
        ++words;
      }
    }
    // Every entry was matched to a chapter token, so an equal count means no chapter word is
    // missing from the index.
    if (!shaped || words != token_entries.size()) problem("search.json: does not hold every word of the chapters");
  }

  if (fs::is_directory(release_dir / "lexicon", ec)) {
    for (const auto& item : fs::directory_iterator(release_dir / "lexicon")) {
      rapidjson::Document doc;
      if (!parse(item.path(), doc)) continue;
      // A lexicon file must be named after its own id plus ".json".
      if (!is_string(doc, "id") || text_of(doc["id"]) + ".json" != item.path().filename().string()) {
        problem("lexicon/" + item.path().filename().string() + ": named for another entry");
      }
    }
  }
  return problems;
}

}  // namespace tessera::content
