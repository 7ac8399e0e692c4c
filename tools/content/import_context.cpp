/*
 * Reads source files under the context's root, records each file read as a release artifact, and
 * feeds one file per book to a parser.
 */
#include "import_context.hpp"

#include "file_util.hpp"
#include "release_writer.hpp"

#include <stdexcept>

namespace tessera::content {

std::optional<std::string> read_source_artifact(const ImportContext& ctx, ReleaseWriter& writer,
                                                 const std::string& relative) {
  const auto file = ctx.sources / relative;
  std::error_code ec;
  // With the error_code form a failed check does not throw; it counts as missing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (ctx.allow_missing) return std::nullopt;
    throw std::runtime_error("missing source file " + relative + " under " + ctx.sources.string());
  }
  std::string bytes = read_source_file(file);
  writer.add_artifact(relative, bytes);
  return bytes;
}

void import_books(const ImportContext& ctx, ReleaseWriter& writer,
                  const std::function<std::string(const std::string& code)>& relative_of, const BookParser& parse) {
  for (const auto& code : ctx.books) {
    const std::string relative = relative_of(code);
    const auto bytes = read_source_artifact(ctx, writer, relative);
    // Only a file missing under allow_missing is skipped; books are added in ctx.books order.
    if (!bytes) continue;
    writer.add_book(parse(code, *bytes, relative));
  }
}

}  // namespace tessera::content
