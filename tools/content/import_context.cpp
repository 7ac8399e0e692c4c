#include "import_context.hpp"

#include <stdexcept>

namespace tessera::content {

std::filesystem::path source_file(const ImportContext& ctx, const std::string& relative) {
  const auto file = ctx.sources / relative;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return file;
  if (ctx.allow_missing) return {};
  throw std::runtime_error("missing source file " + relative + " under " + ctx.sources.string());
}

}  // namespace tessera::content
