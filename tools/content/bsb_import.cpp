#include "bsb_import.hpp"

#include "file_util.hpp"
#include "usfm_import.hpp"

namespace tessera::content {

void import_bsb(const ImportContext& ctx, ReleaseWriter& writer) {
  for (const auto& code : ctx.books) {
    const std::string relative = "bsb-usfm/" + code + ".usfm";
    const auto file = source_file(ctx, relative);
    if (file.empty()) continue;
    const std::string usfm = read_source_file(file);
    writer.add_artifact(relative, usfm);
    writer.add_book(import_usfm_book(code, usfm, relative));
  }
}

}  // namespace tessera::content
