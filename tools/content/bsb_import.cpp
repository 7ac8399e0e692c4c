#include "bsb_import.hpp"

#include "usfm_import.hpp"

namespace tessera::content {

void import_bsb(const ImportContext& ctx, ReleaseWriter& writer) {
  for (const auto& code : ctx.books) {
    const std::string relative = "bsb-usfm/" + code + ".usfm";
    const auto usfm = read_source_artifact(ctx, writer, relative);
    if (!usfm) continue;
    writer.add_book(import_usfm_book(code, *usfm, relative));
  }
}

}  // namespace tessera::content
