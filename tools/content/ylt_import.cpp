/*
 * Converts one book of the YLT JSON source into chapters. ylt_file_name picks the file for a book
 * code, ylt_book parses it, and import_ylt passes both to import_books. Each verse becomes one
 * segment anchored exactly to its reference, plus one block holding a verse label and a text run
 * tied to that segment.
 */
#include "ylt_import.hpp"

#include "canon.hpp"
#include "coverage.hpp"
#include "text_util.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <stdexcept>

namespace tessera::content {

// Uses the canon's book name plus '.json', except for PSA and SNG; an unknown code throws.
std::string ylt_file_name(const std::string& code) {
  const Book* book = Canon::get().find(code);
  if (!book) throw std::runtime_error("unknown book " + code);
  if (code == "PSA") return "Psalm.json";
  if (code == "SNG") return "Song Of Solomon.json";
  return book->name + ".json";
}

BookText ylt_book(const std::string& code, std::string_view json, const std::string& source_path) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error(source_path + ": not a JSON object");
  const rapidjson::Value* chapters = nullptr;
  std::string book_key;
  // Apart from an 'Info' member, the top object must hold exactly one member, the book, and its
  // key is reused in each source id.
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    if (std::string(it->name.GetString()) == "Info") continue;
    if (chapters) throw std::runtime_error(source_path + ": more than one book");
    chapters = &it->value;
    book_key = it->name.GetString();
  }
  if (!chapters || !chapters->IsObject()) throw std::runtime_error(source_path + ": no book object");

  BookText book;
  book.code = code;
  // Chapters stay in the order the JSON object lists them; only verses are sorted.
  for (auto c = chapters->MemberBegin(); c != chapters->MemberEnd(); ++c) {
    const std::string chapter_key = c->name.GetString();
    Chapter chapter;
    chapter.book = code;
    chapter.number = source_number(chapter_key, source_path, "a number");
    if (!c->value.IsObject()) throw std::runtime_error(source_path + ": chapter " + chapter_key + " is not an object");
    std::vector<std::pair<int, std::string>> verses;
    for (auto v = c->value.MemberBegin(); v != c->value.MemberEnd(); ++v) {
      const std::string verse_key = v->name.GetString();
      if (!v->value.IsString()) throw std::runtime_error(source_path + ": " + chapter_key + ":" + verse_key + " is not text");
      verses.emplace_back(source_number(verse_key, source_path, "a number"),
                          std::string(v->value.GetString(), v->value.GetStringLength()));
    }
    // Verses are ordered by their parsed numbers, so '10' follows '9' rather than '1'.
    std::sort(verses.begin(), verses.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [verse, raw] : verses) {
      Segment s;
      s.id = make_anchor(code, chapter.number, verse);
      // Source path 'ylt-json/Ruth.json', key 'Ruth', chapter '1' and verse 2 give
      // 'ylt-json/Ruth.json#/Ruth/1/2'; the chapter part is the raw key but the verse part is the
      // parsed number.
      s.source_id = source_path + "#/" + book_key + "/" + chapter_key + "/" + std::to_string(verse);
      s.source_label = std::to_string(verse);
      s.anchors = {{s.id, "exact"}};
      // Text is whitespace-collapsed and NFC-normalized while the raw string is kept, so a verse
      // of only whitespace becomes empty and throws.
      s.text = nfc(collapse_whitespace(raw));
      s.original_text = raw;
      if (s.text.empty()) throw std::runtime_error(source_path + ": " + s.id + " has no text");
      Block block;
      block.marker = "verse";
      block.role = "scripture";
      Run text;
      text.kind = Run::Kind::text;
      text.text = s.text;
      text.segment = s.id;
      text.original_text = raw;
      block.runs = {Run::verse_label(s.source_label, s.id), text};
      // A repeated verse number throws before anything for it is added to the chapter.
      for (const auto& existing : chapter.segments) {
        if (existing.id == s.id) throw std::runtime_error(source_path + ": " + s.id + " appears twice");
      }
      chapter.blocks.push_back(std::move(block));
      chapter.segments.push_back(std::move(s));
    }
    book.chapters.push_back(std::move(chapter));
  }
  return book;
}

void import_ylt(const ImportContext& ctx, ReleaseWriter& writer) {
  import_books(ctx, writer, [](const std::string& code) { return "ylt-json/" + ylt_file_name(code); }, ylt_book);
}

}  // namespace tessera::content
