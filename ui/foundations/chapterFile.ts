/**
 * The chapter file of the Scripture editions (`/corpus/<release>/<BOOK>/<chapter>.json`) as
 * records, and the checks a file must pass before any view sees it. Canonical verses (coverage)
 * and the source's own verse units (segments) are kept apart; placements join them.
 */
import type { Anchor } from './references';

export type BlockRole = 'scripture' | 'scripture-title' | 'publisher-heading' | 'publisher-alternative';
export type MappingType = 'exact' | 'join' | 'split' | 'relocated' | 'renumbered';
export type TextState = 'present' | 'absent' | 'relocated' | 'bracketed';

export interface TextRun {
  readonly text: string;
  /** Null in headings. */
  readonly anchor: Anchor | null;
  readonly anchors?: readonly Anchor[];
  readonly sourceAnchor?: string;
  readonly marks?: readonly string[];
  readonly originalText?: string;
  readonly layoutSeparator?: boolean;
}

export interface VerseRun {
  /** The verse number as the source prints it. */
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

export interface Block {
  readonly marker: string;
  readonly role: BlockRole;
  readonly sourceId: string;
  readonly runs: readonly Run[];
}

export interface Segment {
  readonly id: string;
  readonly sourceRef: string;
  readonly sourceId: string;
  readonly sourceLabel: string;
  readonly anchors: readonly Anchor[];
  readonly mappingType: MappingType;
  readonly text: string;
}

export interface Placement {
  readonly book: string;
  readonly chapter: number;
  readonly segmentId: string;
  readonly sourceRef: string;
  readonly mappingType: MappingType;
}

/** A checked coverage entry: every entry of a loaded chapter has placements and evidence. */
export interface CoverageEntry {
  readonly anchor: Anchor;
  readonly dataState: 'available';
  readonly textState: TextState;
  readonly publisherNoteIds: readonly string[];
  readonly placements: readonly Placement[];
  readonly evidence: string;
}

/** Stands in a passage record for a verse that no loaded chapter covers. */
export interface CoveragePlaceholder {
  readonly anchor: Anchor;
  readonly dataState: 'unavailable';
  readonly textState: 'unknown';
  readonly publisherNoteIds: readonly string[];
}

export type NoteNode =
  | string
  | {
      readonly type?: 'note' | 'char' | 'ref';
      readonly marker?: string;
      readonly caller?: string;
      readonly loc?: string;
      readonly content?: readonly NoteNode[];
    };

export interface Note {
  readonly id: string;
  readonly anchor: Anchor;
  readonly sourceId: string;
  readonly type: string;
  readonly marker?: string;
  readonly body: string;
  readonly original: NoteNode;
}

export interface Alternative {
  readonly label: string;
  readonly sourceId: string;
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

/** One entry of a release's `search.json`. */
export interface SearchEntry {
  readonly anchor: Anchor;
  readonly book: string;
  readonly text: string;
}

export const OLD_TESTAMENT_EVIDENCE = 'Approved TXT/structured-source reconciliation; exact source address.';

export interface ChapterExpectation {
  readonly releaseId: string;
  readonly book: string;
  readonly chapter: number;
  /** The registry's verse count for the chapter. */
  readonly verses: number;
  readonly oldTestament: boolean;
}

/** Thrown by `checkChapter`; the loader turns it into its fixed message. */
export class ChapterShapeError extends Error {
  constructor(reason: string) {
    super(reason);
    this.name = 'ChapterShapeError';
  }
}

type Json = Record<string, unknown>;

function isObject(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isStringList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((item) => typeof item === 'string');
}

function fail(reason: string): never {
  throw new ChapterShapeError(reason);
}

/**
 * Old Testament files carry no placements: every verse there maps `exact` to the one segment whose
 * anchors contain it. Derived only when the file is of the expected release and has one segment per
 * coverage entry; otherwise the entries stay without placements and the check rejects the file.
 */
export function withOldTestamentPlacements(file: unknown, expected: ChapterExpectation): unknown {
  if (!isObject(file)) return file;
  const { coverage, segments } = file;
  if (file.releaseId !== expected.releaseId) return file;
  if (!Array.isArray(coverage) || !Array.isArray(segments) || coverage.length !== segments.length) return file;
  // Index the segments by the anchors they carry: a long psalm would otherwise cost verses × segments.
  const carriers = new Map<unknown, Json[]>();
  for (const segment of segments as unknown[]) {
    if (!isObject(segment) || !isStringList(segment.anchors)) continue;
    for (const anchor of new Set(segment.anchors)) {
      const list = carriers.get(anchor);
      if (list) list.push(segment);
      else carriers.set(anchor, [segment]);
    }
  }
  const derived = coverage.map((entry: unknown) => {
    if (!isObject(entry)) return entry;
    const placements = (carriers.get(entry.anchor) ?? []).map((segment) => ({
      book: expected.book,
      chapter: expected.chapter,
      segmentId: segment.id,
      sourceRef: typeof segment.sourceRef === 'string' ? segment.sourceRef : segment.id,
      mappingType: segment.mappingType,
    }));
    return { ...entry, placements, evidence: OLD_TESTAMENT_EVIDENCE };
  });
  return { ...file, coverage: derived };
}

function checkSegment(segment: unknown): asserts segment is Segment {
  if (!isObject(segment)) fail('segment is not an object');
  if (typeof segment.id !== 'string' || typeof segment.text !== 'string' || !isStringList(segment.anchors)) {
    fail(`segment ${String(segment.id)} lacks id, text or anchors`);
  }
}

function checkBlock(block: unknown): asserts block is Block {
  if (!isObject(block) || !Array.isArray(block.runs) || !block.runs.every(isObject)) fail('block without runs');
}

function checkPlacement(placement: unknown): asserts placement is Placement {
  if (
    !isObject(placement) ||
    typeof placement.book !== 'string' ||
    typeof placement.chapter !== 'number' ||
    typeof placement.segmentId !== 'string'
  ) {
    fail('malformed placement');
  }
}

/** Checks a chapter file (after any derivation) against the request and the registry. */
export function checkChapter(file: unknown, expected: ChapterExpectation): ChapterFile {
  if (!isObject(file)) fail('not an object');
  if (file.releaseId !== expected.releaseId) fail('another release');
  if (file.book !== expected.book || file.chapter !== expected.chapter) fail('another chapter');
  const { segments, blocks, coverage } = file;
  if (!Array.isArray(segments) || segments.length === 0) fail('no segments');
  if (!Array.isArray(blocks) || blocks.length === 0) fail('no blocks');
  segments.forEach(checkSegment);
  blocks.forEach(checkBlock);
  if (file.notes !== undefined && !Array.isArray(file.notes)) fail('notes is not a list');
  if (!Array.isArray(coverage) || coverage.length !== expected.verses) fail('coverage count');

  const segmentsById = new Map<string, Segment>();
  for (const segment of segments as Segment[]) segmentsById.set(segment.id, segment);

  coverage.forEach((entry: unknown, index) => {
    const anchor = `${expected.book}.${expected.chapter}.${index + 1}`;
    if (!isObject(entry) || entry.anchor !== anchor) fail(`coverage entry ${index} is not ${anchor}`);
    if (entry.dataState !== 'available') fail(`${anchor} not available`);
    if (!Array.isArray(entry.placements) || entry.evidence === undefined) fail(`${anchor} lacks placements or evidence`);
    if (!isStringList(entry.publisherNoteIds)) fail(`${anchor} note ids`);
    const placements: unknown[] = entry.placements;
    if (entry.textState === 'absent' ? placements.length > 0 : placements.length === 0) {
      fail(`${anchor} placements disagree with ${String(entry.textState)}`);
    }
    for (const placement of placements) {
      checkPlacement(placement);
      if (placement.book !== expected.book || placement.chapter !== expected.chapter) continue;
      const segment = segmentsById.get(placement.segmentId);
      if (!segment?.anchors.includes(anchor)) fail(`${anchor} placement names no segment carrying it`);
    }
  });

  const checked = file as unknown as ChapterFile;
  // A file without notes has none; the views read the list unconditionally.
  return file.notes === undefined ? { ...checked, notes: [] } : checked;
}

/** Checks a release's search list. */
export function checkSearchList(list: unknown): SearchEntry[] {
  if (!Array.isArray(list)) fail('search list is not a list');
  for (const entry of list) {
    if (!isObject(entry) || typeof entry.anchor !== 'string' || typeof entry.book !== 'string' || typeof entry.text !== 'string') {
      fail('malformed search entry');
    }
  }
  return list as SearchEntry[];
}
