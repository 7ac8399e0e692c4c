#include "n1904_import.hpp"

#include "n1904_text.hpp"

namespace tessera::content {

void import_n1904(const ImportContext& ctx, ReleaseWriter& writer) {
  for (const auto& code : ctx.books) {
    const std::string relative = "nestle1904-xml/" + nestle_file_name(code);
    const auto xml = read_source_artifact(ctx, writer, relative);
    if (!xml) continue;
    int appended = 0;
    BookText book = nestle_book_text(parse_nestle_book(code, *xml, relative), appended);
    writer.count_appended_blocks(appended);
    writer.add_book(std::move(book));
  }
}

}  // namespace tessera::content
