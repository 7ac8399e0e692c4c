#pragma once
// The YLT releases from ylt-json/<English book name>.json ({Book: {chapter: {verse: text}}}):
// no layout, so every verse is its own `verse` block; no notes.

#include "import_context.hpp"
#include "release_writer.hpp"

#include <string>
#include <string_view>

namespace tessera::content {

void import_ylt(const ImportContext& ctx, ReleaseWriter& writer);

// The file name the source uses for a book ("1 John.json", "Psalm.json", "Song Of Solomon.json").
std::string ylt_file_name(const std::string& code);

// One book's chapters from the file's JSON text; throws std::runtime_error naming the file.
BookText ylt_book(const std::string& code, std::string_view json, const std::string& source_path);

}  // namespace tessera::content
