#pragma once
// The Textus Receptus release from tr-robinson/<BOOK>.UTR: Robinson's parsed, unaccented beta code
// ("1:1 biblov 976 {N-NSF} …"). Words become Unicode Greek; Strong's numbers and parsing codes are
// dropped. Where the file gives two readings between vertical bars (| first | second |), the
// first is printed and the second becomes a note. A bracketed subscription at the end of an
// epistle becomes a heading block. Parenthesised verse numbers "(1:15)" give another edition's
// numbering and are not printed. No layout: every verse is its own block.

#include "import_context.hpp"
#include "release_writer.hpp"

#include <string>
#include <string_view>

namespace tessera::content {

void import_tr(const ImportContext& ctx, ReleaseWriter& writer);

// Unaccented beta code ("cristou", "logov") to Unicode Greek ("χριστου", "λογος"); a sigma at the
// end of a word is final. Throws std::invalid_argument on a character outside the alphabet.
std::string beta_to_greek(std::string_view word);

// The source file name of a book ("MT.UTR").
std::string tr_file_name(const std::string& code);

BookText tr_book(const std::string& code, std::string_view utr, const std::string& source_path);

}  // namespace tessera::content
