#include "pins.hpp"

#include "file_util.hpp"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace tessera::content {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void put(Writer& w, const std::string& s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

void put_editions(Writer& w, const std::vector<PinnedEdition>& editions) {
  w.StartArray();
  for (const auto& e : editions) {
    w.StartObject();
    w.Key("editionId"); put(w, e.edition_id);
    w.Key("releaseId"); put(w, e.release_id);
    w.Key("installed"); w.Bool(e.installed);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

std::string pins_to_json(const Pins& pins) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 2);
  w.StartObject();
  w.Key("schemaVersion"); w.Int(1);
  w.Key("origin"); put(w, pins.from_fixtures ? "fixtures" : "sources");
  w.Key("notice"); put(w, pins.notice);
  w.Key("books");
  if (pins.books) {
    w.StartArray();
    for (const auto& b : *pins.books) put(w, b);
    w.EndArray();
  } else {
    w.Null();
  }
  w.Key("editions"); put_editions(w, pins.editions);
  w.Key("otEditions"); put_editions(w, pins.ot_editions);
  w.Key("releases");
  w.StartObject();
  for (const auto& r : pins.releases) {
    w.Key(r.release_id.c_str());
    w.StartObject();
    w.Key("family"); put(w, r.family);
    w.Key("kind"); put(w, r.kind);
    if (!r.edition_id.empty()) { w.Key("editionId"); put(w, r.edition_id); }
    w.Key("path"); put(w, "/" + r.family + "/" + r.release_id + "/");
    w.Key("fromFixtures"); w.Bool(r.from_fixtures);
    if (!r.registry.empty()) {
      w.Key("registry");
      w.StartObject();
      for (const auto& f : r.registry) {
        w.Key(f.key.c_str());
        if (f.is_list) {
          w.StartArray();
          for (const auto& item : f.list) put(w, item);
          w.EndArray();
        } else {
          put(w, f.text);
        }
      }
      w.EndObject();
    }
    w.Key("inventory");
    w.StartObject();
    for (const auto& [name, count] : r.inventory) {
      w.Key(name.c_str());
      w.Int64(count);
    }
    w.EndObject();
    if (r.generic) {
      if (!r.descriptor_json.empty()) {
        w.Key("descriptor");
        w.RawValue(r.descriptor_json.data(), r.descriptor_json.size(), rapidjson::kObjectType);
      }
      w.EndObject();
      continue;
    }
    w.Key("verifiedGaps");
    w.StartArray();
    for (const auto& g : r.verified_gaps) put(w, g);
    w.EndArray();
    w.Key("chapters");
    w.StartObject();
    for (const auto& [book, chapters] : r.chapters) {
      w.Key(book.c_str());
      w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
      w.StartArray();
      for (int c : chapters) w.Int(c);
      w.EndArray();
      w.SetFormatOptions(rapidjson::kFormatDefault);
    }
    w.EndObject();
    w.Key("digests");
    w.StartObject();
    for (const auto& [file, digest] : r.digests) {
      w.Key(file.c_str());
      put(w, digest);
    }
    w.EndObject();
    w.EndObject();
  }
  w.EndObject();
  if (!pins.note_category_bodies.empty()) {
    w.Key("noteCategoryBodies");
    w.StartObject();
    for (const auto& [release, bodies] : pins.note_category_bodies) {
      w.Key(release.c_str());
      w.StartObject();
      for (const auto& [id, body] : bodies) {
        w.Key(id.c_str());
        put(w, body);
      }
      w.EndObject();
    }
    w.EndObject();
  }
  w.EndObject();
  std::string out(buffer.GetString(), buffer.GetSize());
  out.push_back('\n');
  return out;
}

void write_pins(const Pins& pins, const std::filesystem::path& file) { write_output_file(file, pins_to_json(pins)); }

}  // namespace tessera::content
