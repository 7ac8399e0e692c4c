/**
 * Packet options: their defaults, their validation into packet passages, the commentary chapter
 * groups they cover, and the saved configuration. Pure apart from the storage calls at the end.
 */
import { CodedError } from '../../foundations/errors';
import { books, expandRange, parseAnchor, parseRangeList, type Range } from '../../foundations/references';
import { editionsForPassage } from '../../foundations/releases';
import { localKeys, readStudyPacketConfig, writeLocal } from '../../foundations/storage';
import type { CalendarRelease } from '../lectionary/calendarTypes';
import { resolveSelection, samePassage } from '../lectionary/lectionary';
import { packetMessages as m } from './messages';

export interface PacketLectionary {
  readonly id: string;
  readonly choices: readonly number[];
  readonly extended: boolean;
}

export interface PacketOptions {
  readonly title: string;
  readonly reference: string;
  readonly editionIds: readonly string[];
  readonly explanations: boolean;
  readonly relatedConnections: boolean;
  readonly relatedParallels: boolean;
  readonly relatedGreek: boolean;
  readonly relatedHebrew: boolean;
  readonly publisherNotes: boolean;
  readonly resourceLinks: boolean;
  readonly writingSpace: boolean;
  readonly relatedCommentary: boolean;
  readonly lectionary?: PacketLectionary;
}

export const FLAG_KEYS = [
  'explanations',
  'relatedConnections',
  'relatedParallels',
  'relatedGreek',
  'relatedHebrew',
  'publisherNotes',
  'resourceLinks',
  'writingSpace',
  'relatedCommentary',
] as const;
export type FlagKey = (typeof FLAG_KEYS)[number];

export const DEFAULT_OPTIONS: PacketOptions = {
  title: 'Study packet',
  reference: 'John 3:16–21',
  editionIds: ['BSB'],
  explanations: true,
  relatedConnections: false,
  relatedParallels: false,
  relatedGreek: false,
  relatedHebrew: false,
  publisherNotes: true,
  resourceLinks: true,
  writingSpace: false,
  relatedCommentary: false,
};

export const REFERENCE_LIMIT = 1_500;
export const RANGE_LIMIT = 12;
export const VERSE_LIMIT = 120;
export const LECTIONARY_VERSE_LIMIT = 400;
export const EDITION_LIMIT = 7;
export const COMMENTARY_GROUP_LIMIT = 20;
export const TITLE_LIMIT = 120;

function packetError(message: string): CodedError<'invalid-packet'> {
  return new CodedError('invalid-packet', message);
}

/** The book of an anchor and its last verse, for cutting ranges at book ends. */
function lastVerseOf(book: string): string {
  const entry = books.find((b) => b.code === book)!;
  return `${book}.${entry.verses.length}.${entry.verses[entry.verses.length - 1]}`;
}

/** The reference text as packet ranges: checked against the limits, then cut at book boundaries. */
export function packetPassages(text: string, verseLimit: number): Range[] {
  if (text.length > REFERENCE_LIMIT) throw packetError(m.shorterReference);
  const ranges = parseRangeList(text);
  const verses = ranges.reduce((sum, range) => sum + expandRange(range).length, 0);
  if (ranges.length > RANGE_LIMIT || verses > verseLimit) throw packetError(m.rangeLimit(verseLimit));
  const cut: Range[] = [];
  for (const range of ranges) {
    let start = range.start;
    const endBook = parseAnchor(range.end).book;
    for (let book = parseAnchor(start).book; book !== endBook; ) {
      cut.push({ start, end: lastVerseOf(book) });
      const next = books[books.findIndex((b) => b.code === book) + 1]!;
      book = next.code;
      start = `${book}.1.1`;
    }
    cut.push({ start, end: range.end });
  }
  return cut;
}

/** A commentary chapter group: one chapter of one book in the commentary that covers its Testament. */
export interface CommentaryGroup {
  readonly id: string;
  readonly collection: string;
  readonly book: string;
  readonly chapter: number;
  readonly title: string;
}

/** The commentary that covers each Testament, with the word its group titles use. */
export interface CommentaryChoice {
  /** What the builder's help line says commentary includes. */
  readonly description: string;
  readonly oldTestament: { readonly collection: string; readonly label: string };
  readonly newTestament: { readonly collection: string; readonly label: string };
}

export function commentaryGroups(ranges: readonly Range[], choice: CommentaryChoice): CommentaryGroup[] {
  const seen = new Set<string>();
  const groups: CommentaryGroup[] = [];
  for (const range of ranges) {
    for (const anchor of expandRange(range)) {
      const { book, chapter } = parseAnchor(anchor);
      const entry = books.find((b) => b.code === book)!;
      const side = entry.order < 39 ? choice.oldTestament : choice.newTestament;
      const id = `${side.collection}:${book}:${chapter}`;
      if (seen.has(id)) continue;
      seen.add(id);
      groups.push({ id, collection: side.collection, book, chapter, title: `${entry.name} · ${side.label} ${chapter}` });
    }
  }
  return groups;
}

export interface ValidatedPacket {
  readonly ranges: readonly Range[];
  readonly groups: readonly CommentaryGroup[];
}

export interface ValidationContext {
  readonly calendar?: CalendarRelease;
  readonly commentary?: CommentaryChoice;
}

/** Checks the options in the fixed order and returns the packet passages. */
export function validateOptions(options: PacketOptions, context: ValidationContext = {}): ValidatedPacket {
  const title = typeof options.title === 'string' ? options.title.trim() : '';
  if (title.length < 1 || title.length > TITLE_LIMIT) throw packetError(m.titleLength);
  const lectionary = options.lectionary;
  const selection = lectionary && { observanceId: lectionary.id, choices: lectionary.choices, extended: lectionary.extended };
  if (selection) {
    if (!context.calendar) throw packetError(m.selectionUnavailable);
    resolveSelection(context.calendar, selection);
  }
  if (typeof options.reference !== 'string') throw packetError(m.invalidOption);
  const ranges = packetPassages(options.reference, selection ? LECTIONARY_VERSE_LIMIT : VERSE_LIMIT);
  if (selection && !samePassage(context.calendar!, ranges, selection)) throw packetError(m.differsFromAppointed);
  const ids = options.editionIds;
  const available = new Set(editionsForPassage(ranges).map((edition) => edition.editionId as string));
  if (
    !Array.isArray(ids) ||
    ids.length < 1 ||
    ids.length > EDITION_LIMIT ||
    new Set(ids).size !== ids.length ||
    !ids.every((id) => available.has(id))
  ) {
    throw packetError(m.editionsUnavailable);
  }
  if (!FLAG_KEYS.every((key) => typeof options[key] === 'boolean')) throw packetError(m.invalidOption);
  let groups: CommentaryGroup[] = [];
  if (options.relatedCommentary && context.commentary) {
    groups = commentaryGroups(ranges, context.commentary);
    if (groups.length > COMMENTARY_GROUP_LIMIT) throw packetError(m.commentaryLimit);
  }
  return { ranges, groups };
}

/** True when both option sets agree field by field (the preview is then current). */
export function sameOptions(a: PacketOptions, b: PacketOptions): boolean {
  if (a.title !== b.title || a.reference !== b.reference) return false;
  if (a.editionIds.length !== b.editionIds.length || a.editionIds.some((id, i) => id !== b.editionIds[i])) return false;
  if (FLAG_KEYS.some((key) => a[key] !== b[key])) return false;
  const x = a.lectionary;
  const y = b.lectionary;
  if (!x || !y) return x === y;
  return x.id === y.id && x.extended === y.extended && x.choices.length === y.choices.length && x.choices.every((c, i) => c === y.choices[i]);
}

// --- The saved configuration --------------------------------------------------------------------

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The options of a stored configuration text; fails with the unsupported message or a validation message. */
export function parseSavedConfig(text: string, context: ValidationContext = {}): PacketOptions {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw packetError(m.unsupportedConfig);
  }
  if (!isRecord(value) || (value.schemaVersion !== 1 && value.schemaVersion !== 2) || !isRecord(value.options)) {
    throw packetError(m.unsupportedConfig);
  }
  const stored = value.options;
  const options: Record<string, unknown> = {
    title: stored.title,
    reference: stored.reference,
    editionIds: stored.editionIds,
    explanations: stored.explanations,
    publisherNotes: stored.publisherNotes,
    resourceLinks: stored.resourceLinks,
    writingSpace: stored.writingSpace,
  };
  for (const key of ['relatedConnections', 'relatedParallels', 'relatedGreek', 'relatedHebrew', 'relatedCommentary'] as const) {
    options[key] = stored[key] ?? false;
  }
  const lectionary = stored.lectionary;
  if (lectionary !== undefined) {
    if (!isRecord(lectionary)) throw packetError(m.selectionUnavailable);
    options.lectionary = { id: lectionary.id, choices: lectionary.choices, extended: lectionary.extended };
  }
  const result = options as unknown as PacketOptions;
  validateOptions(result, context);
  return result;
}

export type SavedConfig =
  | { readonly kind: 'none' }
  | { readonly kind: 'restored'; readonly options: PacketOptions }
  | { readonly kind: 'failed' };

export function readSavedConfig(context: ValidationContext = {}): SavedConfig {
  const text = readStudyPacketConfig();
  if (text === undefined) return { kind: 'none' };
  try {
    return { kind: 'restored', options: parseSavedConfig(text, context) };
  } catch {
    return { kind: 'failed' };
  }
}

export function configText(options: PacketOptions): string {
  return JSON.stringify({ schemaVersion: 2, options });
}

/**
 * Stores the options when they validate: 'saved', 'invalid' (nothing stored, nothing said) or
 * 'failed' (the storage refused).
 */
export function saveConfig(options: PacketOptions, context: ValidationContext = {}): 'saved' | 'invalid' | 'failed' {
  try {
    validateOptions(options, context);
  } catch {
    return 'invalid';
  }
  return writeLocal(localKeys.studyPacket, configText(options)) ? 'saved' : 'failed';
}
