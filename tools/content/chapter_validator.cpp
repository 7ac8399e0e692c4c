/*
 * Parses a written chapter file and checks it rule by rule, returning the first failure as a
 * sentence, or nullopt when every rule passes. The checks run in a fixed order: header fields,
 * then the four lists, then segment and note ids gathered into sets. Later checks on runs and
 * coverage entries look ids up in those sets. Coverage must hold one entry per canonical verse, in
 * verse order. From there Old and New Testament chapters need different things in each entry.
 */
#include "chapter_validator.hpp"

#include "canon.hpp"
#include "coverage.hpp"

#include <rapidjson/document.h>

#include <set>
#include <string>

namespace tessera::content {

namespace {

using Value = rapidjson::Value;

// True only when the member exists and is a string; it guards every str() call on a named member.
bool is_string(const Value& obj, const char* name) { return obj.HasMember(name) && obj[name].IsString(); }

// Uses the stored length, so a string with embedded NUL bytes keeps all its bytes.
std::string str(const Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// A missing or non-array anchors member counts as not containing the anchor; non-string items are
// skipped.
bool anchors_contain(const Value& segment, const std::string& anchor) {
  if (!segment.HasMember("anchors") || !segment["anchors"].IsArray()) return false;
  for (const auto& a : segment["anchors"].GetArray()) {
    if (a.IsString() && str(a) == anchor) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> validate_chapter(std::string_view json, const std::string& release_id,
                                            const std::string& book_code, int chapter_number) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  // Parse takes the view's length, so the view need not end in a NUL.
  if (doc.HasParseError() || !doc.IsObject()) return "not a JSON object";
  if (!is_string(doc, "releaseId") || str(doc["releaseId"]) != release_id) return "releaseId is not " + release_id;
  if (!is_string(doc, "book") || str(doc["book"]) != book_code) return "book is not " + book_code;
  if (!doc.HasMember("chapter") || !doc["chapter"].IsInt() || doc["chapter"].GetInt() != chapter_number) {
    return "chapter is not " + std::to_string(chapter_number);
  }
  // Each of the four lists must exist and be an array. Notes may be empty, but the next checks
  // reject empty segments and blocks.
  for (const char* list : {"segments", "blocks", "coverage", "notes"}) {
    if (!doc.HasMember(list) || !doc[list].IsArray()) return std::string(list) + " is not a list";
  }
  const auto& segments = doc["segments"];
  const auto& blocks = doc["blocks"];
  const auto& coverage = doc["coverage"];
  if (segments.Empty()) return "segments is empty";
  if (blocks.Empty()) return "blocks is empty";

  const Book* book = Canon::get().find(book_code);
  if (!book) return "unknown book " + book_code;
  // verse_count gives the canon's count for this chapter; a chapter of 31 verses needs exactly 31
  // coverage entries.
  const int verses = book->verse_count(chapter_number);
  if (static_cast<int>(coverage.Size()) != verses) {
    return "coverage has " + std::to_string(coverage.Size()) + " entries, the canon " + std::to_string(verses);
  }

  std::set<std::string> segment_ids;
  for (const auto& s : segments.GetArray()) {
    if (!s.IsObject() || !is_string(s, "id") || !is_string(s, "text") || !s.HasMember("anchors") ||
        !s["anchors"].IsArray() || s["anchors"].Empty()) {
      return "a segment lacks id, text or anchors";
    }
    // set::insert reports false for an id already present, which is how a repeated id is caught.
    if (!segment_ids.insert(str(s["id"])).second) return "segment " + str(s["id"]) + " appears twice";
  }

  std::set<std::string> note_ids;
  for (const auto& n : doc["notes"].GetArray()) {
    if (!n.IsObject() || !is_string(n, "id") || !is_string(n, "body") || !n.HasMember("original")) {
      return "a note lacks id, body or original";
    }
    if (!note_ids.insert(str(n["id"])).second) return "note " + str(n["id"]) + " appears twice";
  }
  for (const auto& b : blocks.GetArray()) {
    if (!b.IsObject() || !is_string(b, "marker") || !is_string(b, "role") || !b.HasMember("runs") ||
        !b["runs"].IsArray()) {
      return "a block lacks marker, role or runs";
    }
    for (const auto& r : b["runs"].GetArray()) {
      // A run's anchor may be null (headings), but the key must be present.
      if (!r.IsObject() || !r.HasMember("anchor")) return "a run lacks its anchor";
      if (r.HasMember("noteId") && (!r["noteId"].IsString() || !note_ids.count(str(r["noteId"])))) {
        return "a note run names a note the chapter does not have";
      }
      // Only a string sourceAnchor is checked against the segment ids; an absent or non-string one
      // passes.
      if (r.HasMember("sourceAnchor") && r["sourceAnchor"].IsString() && !segment_ids.count(str(r["sourceAnchor"]))) {
        return "a run's sourceAnchor " + str(r["sourceAnchor"]) + " is not a segment of the chapter";
      }
    }
  }

  // Old Testament files carry no placements: the loader derives them when every verse has one
  // segment, so such a file must have exactly as many segments as coverage entries.
  const bool old_testament = book->old_testament();
  if (old_testament && segments.Size() != coverage.Size()) {
    return "an Old Testament chapter needs one segment per verse (" + std::to_string(segments.Size()) +
           " segments, " + std::to_string(coverage.Size()) + " verses)";
  }

  // Entry i must be the anchor of verse i + 1 as make_anchor builds it. Entries therefore run in
  // verse order with no gaps: index 0 is verse 1.
  for (rapidjson::SizeType i = 0; i < coverage.Size(); ++i) {
    const auto& e = coverage[i];
    const std::string expected = make_anchor(book_code, chapter_number, static_cast<int>(i) + 1);
    if (!e.IsObject() || !is_string(e, "anchor") || str(e["anchor"]) != expected) {
      return "coverage entry " + std::to_string(i) + " is not " + expected;
    }
    if (!is_string(e, "dataState") || str(e["dataState"]) != "available") return expected + ": dataState is not available";
    if (!is_string(e, "textState")) return expected + ": no textState";
    const std::string state = str(e["textState"]);
    if (state != "present" && state != "absent" && state != "relocated" && state != "bracketed") {
      return expected + ": textState " + state + " is not allowed";
    }
    if (!e.HasMember("publisherNoteIds") || !e["publisherNoteIds"].IsArray()) return expected + ": no publisherNoteIds";
    for (const auto& id : e["publisherNoteIds"].GetArray()) {
      if (!id.IsString() || !note_ids.count(str(id))) return expected + ": names a note the chapter does not have";
    }
    // Old Testament entries take no placements and are never absent, and some segment's anchors
    // must list the verse. The continue skips the placement checks below.
    if (old_testament) {
      if (e.HasMember("placements")) return expected + ": Old Testament entries carry no placements";
      if (state == "absent") return expected + ": an Old Testament verse cannot be absent";
      bool carried = false;
      // Scans every segment for each entry, so the cost grows with segments times verses.
      for (const auto& s : segments.GetArray()) carried = carried || anchors_contain(s, expected);
      if (!carried) return expected + ": no segment carries the verse";
      continue;
    }
    if (!e.HasMember("placements") || !e["placements"].IsArray()) return expected + ": no placements list";
    if (!is_string(e, "evidence")) return expected + ": no evidence";
    const auto& placements = e["placements"];
    // An absent verse must have no placements, and any other state needs at least one.
    if (state == "absent" && !placements.Empty()) return expected + ": absent but placed";
    if (state != "absent" && placements.Empty()) return expected + ": " + state + " but not placed";
    for (const auto& p : placements.GetArray()) {
      if (!p.IsObject() || !is_string(p, "book") || !p.HasMember("chapter") || !p["chapter"].IsInt() ||
          !is_string(p, "segmentId") || !is_string(p, "sourceRef") || !is_string(p, "mappingType")) {
        return expected + ": a placement lacks book, chapter, segmentId, sourceRef or mappingType";
      }
      // A placement in another book or chapter cannot be checked against this file's segments, so
      // it is skipped.
      if (str(p["book"]) != book_code || p["chapter"].GetInt() != chapter_number) continue;
      bool found = false;
      for (const auto& s : segments.GetArray()) {
        // The named segment must exist in this chapter and list the verse among its anchors.
        if (str(s["id"]) == str(p["segmentId"]) && anchors_contain(s, expected)) found = true;
      }
      if (!found) return expected + ": placement names " + str(p["segmentId"]) + ", which does not carry the verse";
    }
  }
  return std::nullopt;
}

}  // namespace tessera::content
