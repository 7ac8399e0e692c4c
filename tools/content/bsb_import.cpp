/*
 * Builds the BSB releases by reading one USFM file per requested book, bsb-usfm/<CODE>.usfm,
 * through the shared book loop.
 */
#include "bsb_import.hpp"

#include "usfm_import.hpp"

namespace tessera::content {

void import_bsb(const ImportContext& ctx, ReleaseWriter& writer) {
  import_books(ctx, writer, [](const std::string& code) { return "bsb-usfm/" + code + ".usfm"; }, import_usfm_book);
}

}  // namespace tessera::content
