/*
 * Turns an XML string into start, end and text events, pulled one at a time through next(). The
 * reader keeps a view of the caller's buffer, a byte position and a line count. Every move forward
 * goes through advance_to, so the line stays in step with the position and fail can report it.
 * Text and attribute values are decoded for entities, and comments and declarations are skipped
 * without producing events.
 */
#include "xml_reader.hpp"

#include "text_util.hpp"

#include <stdexcept>

namespace tessera::content {

// Returns the first attribute with that key, or null; the pointer points into this event's own
// vector.
const std::string* XmlEvent::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return &v;
  }
  return nullptr;
}

XmlReader::XmlReader(std::string_view xml, std::string source_name) : xml_(xml), source_(std::move(source_name)) {
  // A UTF-8 byte order mark is skipped so it never becomes part of the first text event.
  if (xml_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

// next() advances only after an event is fully parsed, so line_ here is still the line where the
// failing markup begins.
void XmlReader::fail(const std::string& what) const {
  throw std::runtime_error(source_ + ":" + std::to_string(line_) + ": " + what);
}

// Counts newlines in the bytes being passed over, so positions must only move forward; the size
// check stops a position past the end from reading beyond the buffer.
void XmlReader::advance_to(size_t pos) {
  for (size_t i = pos_; i < pos && i < xml_.size(); ++i) {
    if (xml_[i] == '\n') ++line_;
  }
  pos_ = pos;
}

std::string XmlReader::decode(std::string_view raw) const {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != '&') {
      out.push_back(raw[i++]);
      continue;
    }
    const size_t semi = raw.find(';', i);
    if (semi == std::string_view::npos) fail("an unterminated entity");
    const std::string_view entity = raw.substr(i + 1, semi - i - 1);
    if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "amp") out += '&';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else if (!entity.empty() && entity[0] == '#') {
      // The whole reference, with its '&' and ';', goes to decode_numeric_references, and a result
      // still starting with '&' counts as one it could not decode.
      const std::string decoded = decode_numeric_references(raw.substr(i, semi - i + 1));
      if (decoded.size() > 0 && decoded[0] == '&') fail("a bad character reference");
      out += decoded;
    } else {
      fail("unknown entity &" + std::string(entity) + ";");
    }
    i = semi + 1;
  }
  return out;
}

XmlEvent XmlReader::next() {
  while (pos_ < xml_.size()) {
    XmlEvent e;
    e.line = line_;
    if (xml_[pos_] != '<') {
      const size_t lt = xml_.find('<', pos_);
      // Text runs to the next '<' or to the end of input, so text after the last tag is still
      // returned.
      const size_t end = lt == std::string_view::npos ? xml_.size() : lt;
      e.kind = XmlEvent::Kind::text;
      e.text = decode(xml_.substr(pos_, end - pos_));
      advance_to(end);
      return e;
    }
    if (xml_.substr(pos_, 4) == "<!--") {
      const size_t end = xml_.find("-->", pos_);
      if (end == std::string_view::npos) fail("an unterminated comment");
      advance_to(end + 3);
      continue;
    }
    if (xml_.substr(pos_, 2) == "<?" || xml_.substr(pos_, 2) == "<!") {
      const size_t end = xml_.find('>', pos_);
      if (end == std::string_view::npos) fail("an unterminated declaration");
      advance_to(end + 1);
      continue;
    }
    const size_t gt = xml_.find('>', pos_);
    if (gt == std::string_view::npos) fail("an unterminated tag");
    std::string_view tag = xml_.substr(pos_ + 1, gt - pos_ - 1);
    if (!tag.empty() && tag[0] == '/') {
      e.kind = XmlEvent::Kind::end;
      e.name = collapse_whitespace(tag.substr(1));
      advance_to(gt + 1);
      return e;
    }
    e.kind = XmlEvent::Kind::start;
    // The trailing '/' is removed before the name is read: for <w n='1' /> the name is 'w',
    // attribute n is '1', and self_closing is set.
    if (!tag.empty() && tag.back() == '/') {
      e.self_closing = true;
      tag.remove_suffix(1);
    }
    size_t i = 0;
    while (i < tag.size() && !is_space(tag[i])) ++i;
    e.name = std::string(tag.substr(0, i));
    if (e.name.empty()) fail("a tag without a name");
    while (i < tag.size()) {
      while (i < tag.size() && is_space(tag[i])) ++i;
      if (i == tag.size()) break;
      const size_t eq = tag.find('=', i);
      if (eq == std::string_view::npos) fail("an attribute without a value in <" + e.name + ">");
      std::string key = collapse_whitespace(tag.substr(i, eq - i));
      size_t q = eq + 1;
      while (q < tag.size() && is_space(tag[q])) ++q;
      if (q == tag.size() || (tag[q] != '"' && tag[q] != '\'')) fail("an unquoted attribute in <" + e.name + ">");
      // The value ends at the next copy of whichever quote opened it, so a double-quoted value may
      // contain single quotes.
      const size_t close = tag.find(tag[q], q + 1);
      if (close == std::string_view::npos) fail("an unterminated attribute in <" + e.name + ">");
      e.attributes.emplace_back(std::move(key), decode(tag.substr(q + 1, close - q - 1)));
      i = close + 1;
    }
    advance_to(gt + 1);
    return e;
  }
  // Once input is exhausted, each call returns an eof event carrying the final line.
  XmlEvent eof;
  eof.kind = XmlEvent::Kind::eof;
  eof.line = line_;
  return eof;
}

}  // namespace tessera::content
