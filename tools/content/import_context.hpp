#pragma once
// What every importer is given: where the sources are, which books to build, and whether a book
// whose source file is missing may be skipped (fixture sources hold only a few books).

#include "chapter_model.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

class ReleaseWriter;

struct ImportContext {
  std::filesystem::path sources;   // the sources root
  std::vector<std::string> books;  // book codes of the release's Testament, canonical order
  bool allow_missing = false;      // skip books (and optional files) the sources lack
};

// The bytes of the file `relative` under the sources root, recorded among the release's artifacts;
// nothing when it is missing and `ctx.allow_missing`, and std::runtime_error naming it when it is
// missing otherwise.
std::optional<std::string> read_source_artifact(const ImportContext& ctx, ReleaseWriter& writer,
                                                 const std::string& relative);

// Adds every book of `ctx.books` to the release: its one source file `relative_of(code)` is read
// as read_source_artifact reads it (a missing book is skipped or fails), then `parse(code, bytes,
// relative)` makes its text.
using BookParser = std::function<BookText(const std::string& code, std::string_view bytes, const std::string& relative)>;
void import_books(const ImportContext& ctx, ReleaseWriter& writer,
                  const std::function<std::string(const std::string& code)>& relative_of, const BookParser& parse);

}  // namespace tessera::content
