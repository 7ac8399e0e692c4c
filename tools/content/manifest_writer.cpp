/*
 * Serialises a ManifestInput into manifest JSON through a rapidjson pretty writer with two-space
 * indentation. `manifest_to_json` writes the edition and release ids and then picks one of two
 * layouts by the descriptor's `new_testament` flag. The New Testament layout carries the
 * provenance texts, artifacts, mapping rules, verified gaps and a five-count inventory. The other
 * layout carries an inventory with book and structure-role counts and a null difference count. The
 * helpers each write a key and its value into the object currently open, so they must run between
 * StartObject and EndObject.
 */
#include "manifest_writer.hpp"

#include "json_out.hpp"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace tessera::content {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void field(Writer& w, const char* name, const std::string& value) {
  w.Key(name);
  json_string(w, value);
}

void list(Writer& w, const char* name, const std::vector<std::string>& values) {
  w.Key(name);
  json_strings(w, values);
}

// Each artifact becomes an object of path, optional url, sha256 and byte count. The url key is
// left out for fixture builds and wherever `upstream_url` gives an empty string. This helper also
// writes the "evidence" key with an empty array, so it adds two keys.
void artifacts(Writer& w, const ManifestInput& in) {
  w.Key("artifacts");
  w.StartArray();
  for (const auto& a : in.artifacts) {
    w.StartObject();
    field(w, "path", a.path);
    const std::string url = in.fixtures ? "" : upstream_url(a.path);
    if (!url.empty()) field(w, "url", url);
    field(w, "sha256", a.sha256);
    w.Key("bytes");
    w.Uint64(a.bytes);
    w.EndObject();
  }
  w.EndArray();
  // Rights evidence files: none of the sources ships one beside its text.
  w.Key("evidence");
  w.StartArray();
  w.EndArray();
}

// Writes two keys. `mappingRules` holds the descriptor's notes as plain strings. `mappings` holds
// one object per applied rule, with its segment, its mapping type, the mapping type of each anchor
// and the reason.
void mapping_rules(Writer& w, const ManifestInput& in) {
  w.Key("mappingRules");
  w.StartArray();
  for (const auto& note : in.descriptor->mapping_notes) json_string(w, note);
  w.EndArray();
  w.Key("mappings");
  w.StartArray();
  for (const auto& rule : in.applied_rules) {
    w.StartObject();
    field(w, "segment", rule.segment);
    field(w, "mappingType", rule.mapping_type);
    w.Key("anchors");
    w.StartArray();
    for (const auto& a : rule.anchors) {
      w.StartObject();
      field(w, "anchor", a.anchor);
      field(w, "mappingType", a.mapping);
      w.EndObject();
    }
    w.EndArray();
    field(w, "reason", rule.reason);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

std::string manifest_to_json(const ManifestInput& in) {
  // Dereferenced unchecked: the caller must set `descriptor`.
  const ReleaseDescriptor& d = *in.descriptor;
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 2);
  w.StartObject();
  field(w, "editionId", d.edition_id);
  field(w, "releaseId", d.release_id);
  if (d.new_testament) {
    field(w, "name", d.name);
    field(w, "language", d.language);
    field(w, "group", d.group);
    field(w, "description", d.description);
    field(w, "editionLabel", d.edition_label);
    field(w, "authority", d.authority);
    field(w, "url", d.url);
    field(w, "rightsUrl", d.rights_url);
    field(w, "rights", d.rights);
    // An empty attribution is omitted, not written as "".
    if (!d.attribution.empty()) field(w, "attribution", d.attribution);
    list(w, "included", d.included);
    list(w, "excluded", d.excluded);
    artifacts(w, in);
    field(w, "scope", d.scope);
    field(w, "status", d.status);
    list(w, "verifiedGaps", in.gaps);
    mapping_rules(w, in);
    w.Key("inventory");
    w.StartObject();
    w.Key("chapters"); w.Int64(in.inventory.chapters);
    w.Key("segments"); w.Int64(in.inventory.segments);
    w.Key("notes"); w.Int64(in.inventory.notes);
    w.Key("alternatives"); w.Int64(in.inventory.alternatives);
    w.Key("gaps"); w.Int64(in.inventory.gaps);
    w.EndObject();
  } else {
    field(w, "status", d.status);
    field(w, "scope", d.scope);
    field(w, "predecessorNtRelease", d.predecessor_nt_release);
    field(w, "editionLabel", d.edition_label);
    field(w, "authority", d.authority);
    field(w, "rights", d.rights);
    field(w, "url", d.url);
    field(w, "rightsUrl", d.rights_url);
    artifacts(w, in);
    w.Key("inventory");
    w.StartObject();
    field(w, "releaseId", d.release_id);
    w.Key("books"); w.Int64(in.inventory.books);
    w.Key("chapters"); w.Int64(in.inventory.chapters);
    w.Key("segments"); w.Int64(in.inventory.segments);
    w.Key("notes"); w.Int64(in.inventory.notes);
    // No plain-text edition was reconciled against the structured source (bsb-display is a list of
    // interlinear chunks, not a plain text), so there is no count: null, not a zero that claims a match.
    w.Key("normalizedDifferences"); w.Null();
    w.Key("differenceKinds");
    w.StartObject();
    w.EndObject();
    field(w, "differenceSource", "None: no plain-text edition was compared with the structured source.");
    w.Key("structureRoles");
    w.StartObject();
    // `structure_roles` is a std::map, so the role keys come out sorted and the output is the same
    // on every run.
    for (const auto& [role, count] : in.inventory.structure_roles) {
      w.Key(role.c_str());
      w.Int64(count);
    }
    w.EndObject();
    w.EndObject();
    list(w, "included", d.included);
    list(w, "excluded", d.excluded);
    w.Key("ntGroupNotApplicableToOt");
    w.Bool(true);
    if (!d.ot_disclosure.empty()) field(w, "otDisclosure", d.ot_disclosure);
  }
  w.Key("fixture");
  w.Bool(in.fixtures);
  w.EndObject();
  // Copies exactly GetSize bytes and ends the text with a newline.
  std::string out(buffer.GetString(), buffer.GetSize());
  out.push_back('\n');
  return out;
}

}  // namespace tessera::content
