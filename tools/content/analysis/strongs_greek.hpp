#pragma once
// Strong's Greek dictionary (1890), from the XML edition `strongsgreek.xml`: one entry per number,
// kept verbatim as XML beside a flattened one-line text.

#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

struct StrongsGreekEntry {
  int number = 0;
  std::string headword;      // the `unicode` attribute of the entry's `greek` element, or ""
  std::string text;          // number, headword, pronunciation, derivation, definition, ":--" uses
  std::string original_xml;  // the `<entry …>…</entry>` element exactly as in the file
};

// Entries in file order. Throws std::runtime_error on a malformed or duplicate entry.
std::vector<StrongsGreekEntry> parse_strongs_greek(std::string_view xml);

// "G976".
std::string strongs_greek_id(int number);
// "strongsgreek.xml#entry-00976".
std::string strongs_greek_source_id(int number);

}  // namespace tessera::content
