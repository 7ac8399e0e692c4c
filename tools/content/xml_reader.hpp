#pragma once
// A small pull reader for the plain XML of the Greek sources: elements, attributes, text, the
// predefined and numeric entities; comments, processing instructions and doctype are skipped.
// Line numbers are kept so that records can point back into the file.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessera::content {

struct XmlEvent {
  enum class Kind { start, end, text, eof };
  Kind kind = Kind::eof;
  std::string name;  // element name (start, end)
  std::vector<std::pair<std::string, std::string>> attributes;
  bool self_closing = false;  // a start event of <x/>; no end event follows
  std::string text;           // decoded text
  int line = 0;

  const std::string* attribute(std::string_view key) const;
};

class XmlReader {
 public:
  XmlReader(std::string_view xml, std::string source_name);
  // The next event; throws std::runtime_error naming the file and line on malformed markup.
  XmlEvent next();
  // Byte offset of the next unread character: before next(), where the coming event's markup begins.
  size_t offset() const { return pos_; }

 private:
  [[noreturn]] void fail(const std::string& what) const;
  void advance_to(size_t pos);
  std::string decode(std::string_view raw) const;

  std::string_view xml_;
  std::string source_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace tessera::content
