#pragma once
// The BSB releases from bsb-usfm/<BOOK>.usfm: the New Testament, the Old Testament, and the MSB
// Old Testament (the same files under the MSB release id).

#include "import_context.hpp"
#include "release_writer.hpp"

namespace tessera::content {

void import_bsb(const ImportContext& ctx, ReleaseWriter& writer);

}  // namespace tessera::content
