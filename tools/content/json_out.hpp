#pragma once
// Thin wrappers over RapidJSON's writers so builders can write std::string values and keys
// directly. Output is deterministic: callers write keys in a fixed order.

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

// A string value (embedded NULs kept) on any RapidJSON writer.
template <typename Writer>
void json_string(Writer& writer, std::string_view value) {
  writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// A list of strings as an array.
template <typename Writer>
void json_strings(Writer& writer, const std::vector<std::string>& values) {
  writer.StartArray();
  for (const auto& value : values) json_string(writer, value);
  writer.EndArray();
}

// The builder the Greek releases write with: chained calls on a string buffer.
template <typename Writer>
class JsonOut {
 public:
  JsonOut() : writer_(buffer_) {}
  explicit JsonOut(int indent) : writer_(buffer_) { writer_.SetIndent(' ', static_cast<unsigned>(indent)); }

  JsonOut& key(std::string_view k) {
    writer_.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
    return *this;
  }
  JsonOut& str(std::string_view v) {
    json_string(writer_, v);
    return *this;
  }
  JsonOut& str_or_null(const std::optional<std::string>& v) {
    if (v) return str(*v);
    writer_.Null();
    return *this;
  }
  JsonOut& num(long long v) {
    writer_.Int64(v);
    return *this;
  }
  JsonOut& boolean(bool v) {
    writer_.Bool(v);
    return *this;
  }
  JsonOut& null() {
    writer_.Null();
    return *this;
  }
  JsonOut& begin_object() {
    writer_.StartObject();
    return *this;
  }
  JsonOut& end_object() {
    writer_.EndObject();
    return *this;
  }
  JsonOut& begin_array() {
    writer_.StartArray();
    return *this;
  }
  JsonOut& end_array() {
    writer_.EndArray();
    return *this;
  }
  JsonOut& strings(const std::vector<std::string>& values) {
    json_strings(writer_, values);
    return *this;
  }
  JsonOut& field(std::string_view k, std::string_view v) { return key(k).str(v); }
  JsonOut& field(std::string_view k, long long v) { return key(k).num(v); }

  // The document text, with a final newline.
  std::string text() const { return std::string(buffer_.GetString(), buffer_.GetSize()) + "\n"; }

 private:
  rapidjson::StringBuffer buffer_;
  Writer writer_;
};

using CompactJson = JsonOut<rapidjson::Writer<rapidjson::StringBuffer>>;
using PrettyJson = JsonOut<rapidjson::PrettyWriter<rapidjson::StringBuffer>>;

}  // namespace tessera::content
