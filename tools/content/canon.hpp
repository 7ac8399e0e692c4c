#pragma once
// The 66-book canon table shared with the interface: book order, codes, names and the number of
// verses in every chapter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

struct Book {
  int order = 0;
  std::string code;
  std::string name;
  std::vector<std::string> aliases;  // beyond the code and the name
  std::vector<int> verses;           // one entry per chapter

  int chapters() const { return static_cast<int>(verses.size()); }
  bool old_testament() const { return order < 39; }
  // Verses in chapter `chapter` (1-based), or 0 when the chapter does not exist.
  int verse_count(int chapter) const;
};

class Canon {
 public:
  static const Canon& get();

  const std::vector<Book>& books() const { return books_; }
  const Book* find(std::string_view code) const;
  int total_chapters() const;
  int total_verses() const;

  // Parses the table from its JSON text; throws std::runtime_error on a malformed table.
  static Canon parse(std::string_view json);

 private:
  std::vector<Book> books_;
};

}  // namespace tessera::content
