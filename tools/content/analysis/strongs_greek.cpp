/*
 * Splits strongsgreek.xml into entries by searching for the literal `<entry ` and `</entry>`
 * markers, parses each slice as its own small XML document, and builds a StrongsGreekEntry from
 * its attributes and a flattened text. Entry numbers must be positive and unique across the file.
 * The raw element is kept verbatim beside the flattened, whitespace-collapsed form.
 */
#include "strongs_greek.hpp"

#include "../lexicons/xml_text.hpp"
#include "text_util.hpp"

#include <charconv>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace tessera::content {

namespace {

// Returns -1 for empty input, non-digits or trailing characters: "976" gives 976, "976a" gives -1;
// callers treat anything below 1 as invalid.
int parse_number(std::string_view digits) {
  int value = 0;
  const auto* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || ec != std::errc() || ptr != end) return -1;
  return value;
}

// Greek and Hebrew cross-references print as G/H numbers so the flattened text stays readable.
void flatten(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content) out += reinterpret_cast<const char*>(child->content);
      continue;
    }
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = local_name(child);
    if (name == "greek") {
      out += ' ' + attribute(child, "unicode") + ' ';
    } else if (name == "pronunciation") {
      out += ' ' + attribute(child, "strongs") + ' ';
    } else if (name == "strongsref") {
      const std::string language = attribute(child, "language");
      const int number = parse_number(attribute(child, "strongs"));
      // An unparsable strongs attribute is printed as written; a parsed one loses leading zeros,
      // so "0976" prints as G976.
      out += (language == "HEBREW" ? "H" : "G") + (number >= 0 ? std::to_string(number) : attribute(child, "strongs"));
    } else {
      // These three get a leading space so their text does not run into what came before; any
      // other element is flattened in place with no separator.
      if (name == "kjv_def" || name == "strongs_def" || name == "strongs_derivation") out += ' ';
      flatten(child, out);
    }
  }
}

}  // namespace

std::string strongs_greek_id(int number) { return "G" + std::to_string(number); }

std::string strongs_greek_source_id(int number) {
  char buffer[16];
  // %05d pads to five digits: 976 gives "entry-00976".
  std::snprintf(buffer, sizeof buffer, "%05d", number);
  return std::string("strongsgreek.xml#entry-") + buffer;
}

std::vector<StrongsGreekEntry> parse_strongs_greek(std::string_view xml) {
  std::vector<StrongsGreekEntry> entries;
  std::set<int> seen;
  size_t pos = 0;
  static constexpr std::string_view kOpen = "<entry ";
  static constexpr std::string_view kClose = "</entry>";
  // The search is purely textual: the first `</entry>` after an opening marker closes it, and
  // scanning resumes just past that close.
  while ((pos = xml.find(kOpen, pos)) != std::string_view::npos) {
    const size_t close = xml.find(kClose, pos);
    if (close == std::string_view::npos) throw std::runtime_error("strongsgreek.xml: unterminated entry");
    const std::string_view element = xml.substr(pos, close + kClose.size() - pos);
    pos = close + kClose.size();

    XmlDocument doc = parse_xml(element, "strongsgreek.xml entry");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const std::string number_text = attribute(root, "strongs");
    const int number = parse_number(number_text);
    if (number < 1) throw std::runtime_error("strongsgreek.xml: entry with number \"" + number_text + "\"");
    if (!seen.insert(number).second) {
      throw std::runtime_error("strongsgreek.xml: entry " + std::to_string(number) + " appears twice");
    }

    StrongsGreekEntry entry;
    entry.number = number;
    entry.original_xml = std::string(element);
    const auto greek = child_elements(root, "greek");
    if (!greek.empty()) entry.headword = attribute(greek.front(), "unicode");
    std::string flat;
    flatten(root, flat);
    entry.text = collapse_unicode_whitespace(flat);
    // The flattening leaves a space before punctuation that followed an inserted word.
    for (const std::string_view mark : {" ;", " ,", " .", " )", " :"}) {
      size_t at = 0;
      while ((at = entry.text.find(mark, at)) != std::string::npos) entry.text.erase(at, 1);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tessera::content
