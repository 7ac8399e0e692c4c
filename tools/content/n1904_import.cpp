/*
 * Imports the N1904 release. For each book, `import_books` is given its nestle1904-xml file name
 * and a parser that builds the book's text and reports its appended-block count to the writer.
 */
#include "n1904_import.hpp"

#include "n1904_text.hpp"

namespace tessera::content {

void import_n1904(const ImportContext& ctx, ReleaseWriter& writer) {
  import_books(
      ctx, writer, [](const std::string& code) { return "nestle1904-xml/" + nestle_file_name(code); },
      [&](const std::string& code, std::string_view xml, const std::string& relative) {
        int appended = 0;
        BookText book = nestle_book_text(parse_nestle_book(code, xml, relative), appended);
        writer.count_appended_blocks(appended);
        return book;
      });
}

}  // namespace tessera::content
