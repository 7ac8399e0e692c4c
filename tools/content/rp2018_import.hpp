#pragma once
// The RP2018 release from rp2018/ccat/no-variants/<BOOK>.csv (chapter,verse,text with ¶ paragraph
// marks) and the separately supplied texts PA.csv (John 7:53–8:11) and ACT24.csv (Acts 24:6–8),
// which become the chapters' `alternatives`.

#include "import_context.hpp"
#include "release_writer.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

void import_rp2018(const ImportContext& ctx, ReleaseWriter& writer);

struct CsvRow {
  std::vector<std::string> fields;
  int line = 0;
};

// Rows of a CSV file (quoted fields with doubled quotes; the header row included). Throws
// std::runtime_error naming the file and line on an unterminated quote.
std::vector<CsvRow> parse_csv(std::string_view text, const std::string& source_path);

// One book's chapters from its CSV text.
BookText rp2018_book(const std::string& code, std::string_view csv, const std::string& source_path);

}  // namespace tessera::content
