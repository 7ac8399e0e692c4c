/*
 * Serializes a Pins value into the pins.json text described in pins.hpp, using a rapidjson pretty
 * writer with two-space indent. pins_to_json writes the top-level keys in a fixed order, calling
 * put_editions for both edition lists and put_digests for each release's digest map; write_pins
 * hands the finished text to write_output_file. Every list and map keeps the order of the vectors
 * in Pins, since nothing here sorts.
 */
#include "pins.hpp"

#include "file_util.hpp"
#include "json_out.hpp"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace tessera::content {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Writes every edition, including those with installed false, so each one appears in the array
// whether or not its release was built.
void put_editions(Writer& w, const std::vector<PinnedEdition>& editions) {
  w.StartArray();
  for (const auto& e : editions) {
    w.StartObject();
    w.Key("editionId"); json_string(w, e.edition_id);
    w.Key("releaseId"); json_string(w, e.release_id);
    w.Key("installed"); w.Bool(e.installed);
    w.EndObject();
  }
  w.EndArray();
}

// Pairs are written in vector order, so the caller decides the key order of the digest map.
void put_digests(Writer& w, const std::vector<std::pair<std::string, std::string>>& digests) {
  w.StartObject();
  for (const auto& [file, digest] : digests) {
    w.Key(file.c_str());
    json_string(w, digest);
  }
  w.EndObject();
}

}  // namespace

std::string pins_to_json(const Pins& pins) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 2);
  w.StartObject();
  w.Key("schemaVersion"); w.Int(1);
  // The origin string is derived from from_fixtures alone.
  w.Key("origin"); json_string(w, pins.from_fixtures ? "fixtures" : "sources");
  w.Key("notice"); json_string(w, pins.notice);
  w.Key("books");
  // Null stands for "all books"; an empty vector would instead be written as an empty array.
  if (pins.books) {
    json_strings(w, *pins.books);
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
    w.Key("family"); json_string(w, r.family);
    w.Key("kind"); json_string(w, r.kind);
    if (!r.edition_id.empty()) { w.Key("editionId"); json_string(w, r.edition_id); }
    // The path is always derived from family and release id rather than stored, e.g. family
    // "corpus" and id "x" give "/corpus/x/".
    w.Key("path"); json_string(w, "/" + r.family + "/" + r.release_id + "/");
    w.Key("fromFixtures"); w.Bool(r.from_fixtures);
    if (!r.registry.empty()) {
      w.Key("registry");
      w.StartObject();
      for (const auto& f : r.registry) {
        w.Key(f.key.c_str());
        if (f.is_list) {
          json_strings(w, f.list);
        } else {
          json_string(w, f.text);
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
    // Generic releases close their object here and skip verified gaps and chapters; digests and
    // descriptor are written only when non-empty.
    if (r.generic) {
      if (!r.digests.empty()) {
        w.Key("digests");
        put_digests(w, r.digests);
      }
      if (!r.descriptor_json.empty()) {
        w.Key("descriptor");
        // The descriptor text is inserted as written, so it must already be one JSON object.
        w.RawValue(r.descriptor_json.data(), r.descriptor_json.size(), rapidjson::kObjectType);
      }
      w.EndObject();
      continue;
    }
    w.Key("verifiedGaps");
    json_strings(w, r.verified_gaps);
    w.Key("chapters");
    w.StartObject();
    for (const auto& [book, chapters] : r.chapters) {
      w.Key(book.c_str());
      // Each chapter list is printed on one line; the format is reset before the next key so the
      // rest stays indented.
      w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
      w.StartArray();
      for (int c : chapters) w.Int(c);
      w.EndArray();
      w.SetFormatOptions(rapidjson::kFormatDefault);
    }
    w.EndObject();
    w.Key("digests");
    // Non-generic releases always get a digests object, even when it is empty.
    put_digests(w, r.digests);
    w.EndObject();

  }
  w.EndObject();
  // The libraryIndex object is written only when the index was built; its path is fixed.
  if (pins.library_index) {
    w.Key("libraryIndex");
    w.StartObject();
    w.Key("path"); json_string(w, "/library/index.json");
    w.Key("comparisonCount"); w.Int64(pins.library_index->comparisons);
    w.Key("articleCount"); w.Int64(pins.library_index->articles);
    w.Key("lemmaCount"); w.Int64(pins.library_index->lemmas);
    w.EndObject();
  }
  // The whole key is left out when no release has matching notes.
  if (!pins.note_category_bodies.empty()) {
    w.Key("noteCategoryBodies");
    w.StartObject();
    for (const auto& [release, bodies] : pins.note_category_bodies) {
      w.Key(release.c_str());
      w.StartObject();
      for (const auto& [id, body] : bodies) {
        w.Key(id.c_str());
        json_string(w, body);
      }
      w.EndObject();
    }
    w.EndObject();
  }
  w.EndObject();
  std::string out(buffer.GetString(), buffer.GetSize());
  // The text ends with a newline after the closing brace.
  out.push_back('\n');
  return out;
}

void write_pins(const Pins& pins, const std::filesystem::path& file) { write_output_file(file, pins_to_json(pins)); }

}  // namespace tessera::content
