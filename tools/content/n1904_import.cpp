#include "n1904_import.hpp"

#include "file_util.hpp"
#include "n1904_text.hpp"

namespace tessera::content {

void import_n1904(const ImportContext& ctx, ReleaseWriter& writer) {
  for (const auto& code : ctx.books) {
    const std::string relative = "nestle1904-xml/" + nestle_file_name(code);
    const auto file = source_file(ctx, relative);
    if (file.empty()) continue;
    const std::string xml = read_source_file(file);
    writer.add_artifact(relative, xml);
    int appended = 0;
    BookText book = nestle_book_text(parse_nestle_book(code, xml, relative), appended);
    writer.count_appended_blocks(appended);
    writer.add_book(std::move(book));
  }
}

}  // namespace tessera::content
