#pragma once
// The N1904 release from nestle1904-xml/ (text logic in n1904_text.hpp).

#include "import_context.hpp"
#include "release_writer.hpp"

namespace tessera::content {

void import_n1904(const ImportContext& ctx, ReleaseWriter& writer);

}  // namespace tessera::content
