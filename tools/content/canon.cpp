/*
 * Builds the canon table from JSON text with rapidjson and answers lookups over it. Canon::parse
 * checks each book entry and numbers the books in list order. Canon::get parses the built-in table
 * on its first call and returns that same object on every later call.
 */
#include "canon.hpp"

#include <rapidjson/document.h>

#include <stdexcept>

namespace tessera::content {

// The JSON text that get() parses; the order of its book list becomes each Book's order.
extern const std::string_view kCanonJson;

// Chapter 0, negative chapters and chapters past the last return 0 instead of indexing out of
// range; chapter 3 of a two-chapter book gives 0.
int Book::verse_count(int chapter) const {
  if (chapter < 1 || chapter > chapters()) return 0;
  return verses[static_cast<size_t>(chapter - 1)];
}

Canon Canon::parse(std::string_view json) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("books") || !doc["books"].IsArray()) {
    throw std::runtime_error("canon table: not an object with a books list");
  }
  Canon canon;
  // Counts entries as they are read, so the first book gets order 0; old_testament() relies on
  // this numbering through order < 39.
  int order = 0;
  for (const auto& entry : doc["books"].GetArray()) {
    if (!entry.IsObject() || !entry.HasMember("code") || !entry["code"].IsString() ||
        !entry.HasMember("name") || !entry["name"].IsString() || !entry.HasMember("verses") ||
        !entry["verses"].IsArray() || !entry.HasMember("aliases") || !entry["aliases"].IsArray()) {
      throw std::runtime_error("canon table: malformed book entry " + std::to_string(order));
    }
    Book book;
    book.order = order++;
    book.code = entry["code"].GetString();
    book.name = entry["name"].GetString();
    for (const auto& alias : entry["aliases"].GetArray()) {
      if (!alias.IsString()) throw std::runtime_error("canon table: alias of " + book.code);
      book.aliases.emplace_back(alias.GetString());
    }
    for (const auto& count : entry["verses"].GetArray()) {
      // Zero and negative counts are rejected, so every chapter the table lists has at least one
      // verse.
      if (!count.IsInt() || count.GetInt() < 1) throw std::runtime_error("canon table: verses of " + book.code);
      book.verses.push_back(count.GetInt());
    }
    if (book.verses.empty()) throw std::runtime_error("canon table: no chapters in " + book.code);
    canon.books_.push_back(std::move(book));
  }
  return canon;
}

const Canon& Canon::get() {
  // A function-local static: its initialisation is thread-safe and runs once. A malformed table
  // throws from the first call.
  static const Canon canon = parse(kCanonJson);
  return canon;
}

// Linear search on the exact code; aliases and names are not matched, and an unknown code gives
// nullptr.
const Book* Canon::find(std::string_view code) const {
  for (const auto& book : books_) {
    if (book.code == code) return &book;
  }
  return nullptr;
}

int Canon::total_chapters() const {
  int total = 0;
  for (const auto& book : books_) total += book.chapters();
  return total;
}

int Canon::total_verses() const {
  int total = 0;
  for (const auto& book : books_) {
    for (int count : book.verses) total += count;
  }
  return total;
}

}  // namespace tessera::content
