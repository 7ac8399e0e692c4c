/*
 * Serialises a Chapter into the compact chapter JSON and streams the search list. ChapterJson
 * keeps references to the chapter and the release id, and indexes the segments by id when it is
 * built. write() then emits book, chapter, releaseId, blocks, segments, coverage, notes and, when
 * flagged, alternatives, in that fixed order. Whether the book is New Testament is looked up once
 * in the canon, and it decides which extra fields runs, coverage entries and notes get.
 * chapter_to_json uses the object only as a temporary, so it never outlives what it refers to.
 */
#include "chapter_writer.hpp"

#include "canon.hpp"
#include "file_util.hpp"
#include "json_out.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <stdexcept>

namespace tessera::content {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Small helpers so that every string value goes through json_string.
void put(JsonWriter& w, const std::string& s) { json_string(w, s); }
void key(JsonWriter& w, const char* k) { w.Key(k); }

// A text node becomes a bare JSON string. Any other node becomes an object that leaves out an
// empty type, marker, caller or loc. Its content array is always written, even when empty, and
// each child is written recursively.
void put_node(JsonWriter& w, const NoteNode& node) {
  if (node.is_text) {
    put(w, node.text);
    return;
  }
  w.StartObject();
  if (!node.type.empty()) { key(w, "type"); put(w, node.type); }
  if (!node.marker.empty()) { key(w, "marker"); put(w, node.marker); }
  if (!node.caller.empty()) { key(w, "caller"); put(w, node.caller); }
  if (!node.loc.empty()) { key(w, "loc"); put(w, node.loc); }
  key(w, "content");
  w.StartArray();
  for (const auto& child : node.content) put_node(w, child);
  w.EndArray();
  w.EndObject();
}

class ChapterJson {
 public:
  ChapterJson(const Chapter& chapter, const std::string& release_id)
      : chapter_(chapter), release_id_(release_id) {
    // An unknown book throws before any output is produced.
    const Book* book = Canon::get().find(chapter.book);
    if (!book) throw std::runtime_error("unknown book " + chapter.book);
    nt_ = !book->old_testament();
    // The pointers stay valid only while chapter.segments is unchanged; with duplicate ids the
    // later segment wins.
    for (const auto& s : chapter.segments) segments_[s.id] = &s;
  }

  std::string write() {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    key(w, "book"); put(w, chapter_.book);
    key(w, "chapter"); w.Int(chapter_.number);
    key(w, "releaseId"); put(w, release_id_);
    key(w, "blocks");
    w.StartArray();
    for (const auto& block : chapter_.blocks) write_block(w, block);
    w.EndArray();
    key(w, "segments");
    w.StartArray();
    for (const auto& segment : chapter_.segments) write_segment(w, segment);
    w.EndArray();
    key(w, "coverage");
    w.StartArray();
    for (const auto& entry : chapter_.coverage) write_coverage(w, entry);
    w.EndArray();
    key(w, "notes");
    w.StartArray();
    for (const auto& note : chapter_.notes) write_note(w, note);
    w.EndArray();
    if (chapter_.has_alternatives) {
      key(w, "alternatives");
      w.StartArray();
      for (const auto& alt : chapter_.alternatives) {
        w.StartObject();
        key(w, "label"); put(w, alt.label);
        key(w, "sourceId"); put(w, alt.source_id);
        key(w, "sourceRef"); put(w, alt.source_ref);
        key(w, "text"); put(w, alt.text);
        key(w, "originalText"); put(w, alt.original_text);
        w.EndObject();
      }
      w.EndArray();
    }
    w.EndObject();
    std::string out(buffer.GetString(), buffer.GetSize());
    out.push_back('\n');
    return out;
  }

 private:
  // An empty segment id (a heading run) writes a null anchor. Otherwise the anchor is the
  // segment's first anchor, so front() needs the segment to have at least one. New Testament files
  // also get anchors (an empty array for headings) and sourceAnchor (the segment id, or null). Old
  // Testament files stop after anchor.
  void write_anchor_fields(JsonWriter& w, const std::string& segment_id) {
    key(w, "anchor");
    if (segment_id.empty()) {
      w.Null();
    } else {
      put(w, segment(segment_id).anchors.front().anchor);
    }
    if (!nt_) return;
    key(w, "anchors");
    w.StartArray();
    if (!segment_id.empty()) {
      for (const auto& a : segment(segment_id).anchors) put(w, a.anchor);
    }
    w.EndArray();
    key(w, "sourceAnchor");
    if (segment_id.empty()) {
      w.Null();
    } else {
      put(w, segment_id);
    }
  }

  // Throws with the book and chapter in the message when a run names a segment that is not in the
  // map; this is the error chapter_to_json documents.
  const Segment& segment(const std::string& id) {
    const auto found = segments_.find(id);
    if (found == segments_.end()) {
      throw std::runtime_error(chapter_.book + " " + std::to_string(chapter_.number) + ": a run names segment " +
                               id + ", which the chapter does not have");
    }
    return *found->second;
  }

  void write_block(JsonWriter& w, const Block& block) {
    w.StartObject();
    key(w, "marker"); put(w, block.marker);
    key(w, "role"); put(w, block.role);
    key(w, "sourceId"); put(w, block.source_id);
    key(w, "runs");
    w.StartArray();
    for (const auto& run : block.runs) {
      w.StartObject();
      // Each kind writes its own key (text, verse or noteId) and then the anchor fields. Only text
      // runs carry marks, originalText and layoutSeparator.
      switch (run.kind) {
        case Run::Kind::text:
          key(w, "text"); put(w, run.text);
          write_anchor_fields(w, run.segment);
          key(w, "marks"); json_strings(w, run.marks);
          // Written only when it is non-empty and differs from the display text, so matching
          // provenance adds nothing.
          if (!run.original_text.empty() && run.original_text != run.text) {
            key(w, "originalText"); put(w, run.original_text);
          }
          // The flag is written only when true; a false separator leaves the key out.
          if (run.layout_separator) { key(w, "layoutSeparator"); w.Bool(true); }
          break;
        case Run::Kind::verse:
          key(w, "verse"); put(w, run.text);
          write_anchor_fields(w, run.segment);
          break;
        case Run::Kind::note:
          key(w, "noteId"); put(w, run.note_id);
          write_anchor_fields(w, run.segment);
          break;
      }
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }

  void write_segment(JsonWriter& w, const Segment& s) {
    w.StartObject();
    key(w, "id"); put(w, s.id);
    // sourceRef always repeats the id, since a segment's id is its sourceRef.
    key(w, "sourceRef"); put(w, s.id);
    key(w, "sourceId"); put(w, s.source_id);
    key(w, "sourceLabel"); put(w, s.source_label);
    key(w, "anchors");
    w.StartArray();
    for (const auto& a : s.anchors) put(w, a.anchor);
    w.EndArray();
    key(w, "mappingType"); put(w, s.mapping_type);
    key(w, "text"); put(w, s.text);
    if (!s.original_text.empty()) { key(w, "originalText"); put(w, s.original_text); }
    if (!s.original_structured_text.empty()) { key(w, "originalStructuredText"); put(w, s.original_structured_text); }
    if (!s.source_text.empty()) { key(w, "sourceText"); put(w, s.source_text); }
    if (!s.text_source_id.empty()) { key(w, "textSourceId"); put(w, s.text_source_id); }
    w.EndObject();
  }

  void write_coverage(JsonWriter& w, const CoverageEntry& e) {
    w.StartObject();
    key(w, "anchor"); put(w, e.anchor);
    // Always "available", the only dataState the validator accepts.
    key(w, "dataState"); put(w, "available");
    key(w, "textState"); put(w, e.text_state);
    key(w, "publisherNoteIds"); json_strings(w, e.note_ids);
    // Placements and evidence appear only in New Testament files; the validator rejects placements
    // in Old Testament entries.
    if (nt_) {
      key(w, "placements");
      w.StartArray();
      for (const auto& p : e.placements) {
        w.StartObject();
        key(w, "book"); put(w, p.book);
        key(w, "chapter"); w.Int(p.chapter);
        key(w, "segmentId"); put(w, p.segment_id);
        key(w, "sourceRef"); put(w, p.source_ref);
        key(w, "mappingType"); put(w, p.mapping_type);
        w.EndObject();
      }
      w.EndArray();
      key(w, "evidence"); put(w, kCoverageEvidence);
    }
    w.EndObject();
  }

  void write_note(JsonWriter& w, const Note& n) {
    w.StartObject();
    key(w, "id"); put(w, n.id);
    key(w, "anchor"); put(w, n.anchor);
    key(w, "sourceId"); put(w, n.source_id);
    key(w, "type"); put(w, "publisher-note");
    if (!n.marker.empty()) { key(w, "marker"); put(w, n.marker); }
    key(w, "body"); put(w, n.body);
    key(w, "original"); put_node(w, n.original);
    // Old Testament notes always get originalReferences, even when it is empty, and textOffset
    // only when it is set.
    if (!nt_) {
      key(w, "originalReferences"); json_strings(w, n.original_references);
      if (n.text_offset) { key(w, "textOffset"); w.Int(*n.text_offset); }
    }
    w.EndObject();
  }

  const Chapter& chapter_;
  // A reference, not a copy: the caller's string must stay alive until write() returns.
  const std::string& release_id_;
  bool nt_ = true;
  std::map<std::string, const Segment*> segments_;
};

}  // namespace

std::string chapter_to_json(const Chapter& chapter, const std::string& release_id) {
  return ChapterJson(chapter, release_id).write();
}

// Streams the entries straight into the file without building the whole text in memory. It adds a
// trailing newline and returns what the stream's finish() yields, which the header gives as the
// file's SHA-256.
std::string write_search_list(const std::filesystem::path& file, const std::vector<SearchEntry>& entries) {
  DigestingFileStream out(file);
  rapidjson::Writer<DigestingFileStream> w(out);
  w.StartArray();
  for (const auto& e : entries) {
    w.StartObject();
    w.Key("anchor");
    json_string(w, e.anchor);
    w.Key("book");
    json_string(w, e.book);
    w.Key("text");
    json_string(w, e.text);
    w.EndObject();
  }
  w.EndArray();
  out.Put('\n');
  return out.finish();
}

}  // namespace tessera::content
