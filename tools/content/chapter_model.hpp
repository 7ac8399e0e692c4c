#pragma once
// The in-memory form of an edition chapter, shared by every importer, the coverage resolver and
// the chapter writer. Importers fill blocks, segments and notes; coverage is derived afterwards
// from the segments' anchors, so no importer computes it on its own.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessera::content {

// A note's display tree: either a string, or a styled node with children.
struct NoteNode {
  bool is_text = false;
  std::string text;    // when is_text
  std::string type;    // "note", "char", "ref"; empty = omitted
  std::string marker;  // "f", "fr", "ft", "fqa", "fv", "span"; empty = omitted
  std::string caller;  // "+" on the note node
  std::string loc;     // reference target on "ref" nodes
  std::vector<NoteNode> content;

  static NoteNode str(std::string s) {
    NoteNode n;
    n.is_text = true;
    n.text = std::move(s);
    return n;
  }
};

struct Run {
  enum class Kind { text, verse, note };
  Kind kind = Kind::text;
  std::string text;          // display text, or the verse number as printed
  std::string segment;       // id of the segment the run belongs to; empty in headings (anchor null)
  std::string note_id;       // note runs
  std::vector<std::string> marks;
  std::string original_text; // written only when it differs from text
  bool layout_separator = false;
  std::string ref_target;    // a \ref's target as the source writes it ("JHN 1:1-5"); not written

  // The verse number as the source prints it, opening the verse's text in a block.
  static Run verse_label(std::string label, std::string segment) {
    Run run;
    run.kind = Kind::verse;
    run.text = std::move(label);
    run.segment = std::move(segment);
    return run;
  }
};

struct Block {
  std::string marker;
  std::string role;  // scripture, scripture-title, publisher-heading, publisher-alternative
  std::string source_id;
  std::vector<Run> runs;
};

// One canonical verse a segment carries, and how it relates to the segment.
struct SegmentAnchor {
  std::string anchor;
  std::string mapping;  // exact, join, split, relocated, renumbered
};

struct Segment {
  std::string id;  // = sourceRef
  std::string source_id;
  std::string source_label;
  std::vector<SegmentAnchor> anchors;
  std::string mapping_type = "exact";
  std::string text;
  // Provenance forms, written in this order when non-empty.
  std::string original_text;
  std::string original_structured_text;
  std::string source_text;
  std::string text_source_id;
  bool bracketed = false;  // the whole verse stands within the source's brackets
};

struct Note {
  std::string id;
  std::string anchor;
  std::string source_id;
  std::string marker;  // "f" or empty
  std::string body;
  NoteNode original;
  std::vector<int> mentions_verses;  // verse numbers the note prints (\fv), used for absent verses
  std::vector<std::string> original_references;  // written in Old Testament files
  std::optional<int> text_offset;                 // written in Old Testament files
};

struct Alternative {
  std::string label;
  std::string source_id;
  std::string source_ref;
  std::string text;
  std::string original_text;
};

struct Placement {
  std::string book;
  int chapter = 0;
  std::string segment_id;
  std::string source_ref;
  std::string mapping_type;
};

struct CoverageEntry {
  std::string anchor;
  std::string text_state;  // present, absent, relocated, bracketed
  std::vector<std::string> note_ids;
  std::vector<Placement> placements;
};

struct Chapter {
  std::string book;
  int number = 0;
  std::vector<Block> blocks;
  std::vector<Segment> segments;
  std::vector<Note> notes;
  std::vector<Alternative> alternatives;
  bool has_alternatives = false;  // write the list (only where the edition supplies them)
  std::vector<CoverageEntry> coverage;  // filled by resolve_coverage
};

// All chapters of one book that the source holds, in chapter order.
struct BookText {
  std::string code;
  std::vector<Chapter> chapters;
};

// An explicit mapping: the segment `segment` also (or instead) carries these canonical verses.
struct MappingRule {
  std::string segment;
  std::vector<SegmentAnchor> anchors;  // replaces the segment's anchors
  std::string mapping_type;
  std::string reason;
};

}  // namespace tessera::content
