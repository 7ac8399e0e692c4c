/**
 * The edition chapter file as the reader reads it. Only the fields the reader uses are typed;
 * provenance fields travel along untouched.
 */
import type { Anchor } from '../foundations/references';

export interface TextRun {
  readonly text: string;
  readonly anchor: Anchor | null;
  readonly anchors?: readonly Anchor[];
  readonly sourceAnchor?: string;
  readonly marks?: readonly string[];
  readonly layoutSeparator?: boolean;
}

export interface VerseRun {
  readonly verse: string;
  readonly anchor: Anchor;
  readonly anchors?: readonly Anchor[];
  readonly sourceAnchor?: string;
}

export interface NoteRun {
  readonly noteId: string;
  readonly anchor: Anchor | null;
  readonly anchors?: readonly Anchor[];
  readonly sourceAnchor?: string;
}

export type Run = TextRun | VerseRun | NoteRun;

export type BlockRole = 'scripture' | 'scripture-title' | 'publisher-heading' | 'publisher-alternative';

export interface Block {
  readonly marker: string;
  readonly role: BlockRole | string;
  readonly sourceId: string;
  readonly runs: readonly Run[];
}

export type MappingType = 'exact' | 'join' | 'split' | 'relocated' | 'renumbered';

export interface Segment {
  readonly id: string;
  readonly sourceRef: string;
  readonly sourceLabel: string;
  readonly anchors: readonly Anchor[];
  readonly mappingType: MappingType | string;
  readonly text: string;
}

export interface Placement {
  readonly book: string;
  readonly chapter: number;
  readonly segmentId: string;
  readonly sourceRef: string;
  readonly mappingType: MappingType | string;
}

export type TextState = 'present' | 'absent' | 'relocated' | 'bracketed' | 'unknown';

export interface CoverageEntry {
  readonly anchor: Anchor;
  readonly dataState: string;
  readonly textState: TextState | string;
  readonly publisherNoteIds: readonly string[];
  readonly placements?: readonly Placement[];
  readonly evidence?: string;
}

export type NoteNode =
  | string
  | {
      readonly type?: string;
      readonly marker?: string;
      readonly caller?: string;
      readonly loc?: string;
      readonly content?: readonly NoteNode[];
    };

export interface Note {
  readonly id: string;
  readonly anchor: Anchor;
  readonly type?: string;
  readonly marker?: string;
  readonly body: string;
  readonly original?: NoteNode;
}

export interface Alternative {
  readonly label: string;
  readonly sourceRef: string;
  readonly text: string;
}

export interface ChapterFile {
  readonly book: string;
  readonly chapter: number;
  readonly releaseId: string;
  readonly blocks: readonly Block[];
  readonly segments: readonly Segment[];
  readonly coverage: readonly CoverageEntry[];
  readonly notes: readonly Note[];
  readonly alternatives?: readonly Alternative[];
}

export function isVerseRun(run: Run): run is VerseRun {
  return 'verse' in run;
}

export function isNoteRun(run: Run): run is NoteRun {
  return 'noteId' in run;
}

export function isTextRun(run: Run): run is TextRun {
  return 'text' in run && !('verse' in run) && !('noteId' in run);
}
