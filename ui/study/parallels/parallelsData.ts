/**
 * The Gospel parallels file: publisher sections from the BSB's Gospel headings, checked against
 * the digest, counts and release the content build pinned. Sections whose sorted passage lists are
 * equal form one group. Nothing is cached: every caller loads again.
 */
import { libraryAddress } from '../../foundations/addresses';
import { unavailableData } from '../../foundations/dataErrors';
import { compareAnchors, parseAnchor, parseRangeList, rangesOverlap, type Range } from '../../foundations/references';
import { sha256Hex } from '../../foundations/verifiedLoad';
import { parallelsMessages as m } from './messages';

export const GOSPELS = ['MAT', 'MRK', 'LUK', 'JHN'] as const;
export const PAGE_SIZE = 20;

export interface ParallelReference {
  readonly text: string;
  readonly path: string;
  readonly ranges: readonly Range[];
}

export interface ParallelSection {
  readonly id: string;
  readonly title: string;
  readonly sourceEdition: string;
  readonly sourceRelease: string;
  readonly sourceId: string;
  readonly sourceRange: Range;
  readonly targetRanges: readonly Range[];
  readonly publisherReference: string;
  readonly references: readonly ParallelReference[];
}

export { pinnedParallels, type ParallelsRelease } from './parallelsRelease';
import { pinnedParallels, type ParallelsRelease } from './parallelsRelease';

function isGospel(book: string): boolean {
  return (GOSPELS as readonly string[]).includes(book);
}

function validRange(value: unknown): value is Range {
  if (typeof value !== 'object' || value === null) return false;
  const { start, end } = value as { start?: unknown; end?: unknown };
  if (typeof start !== 'string' || typeof end !== 'string') return false;
  try {
    const a = parseAnchor(start);
    const b = parseAnchor(end);
    return a.book === b.book && isGospel(a.book) && compareAnchors(start, end) <= 0;
  } catch {
    return false;
  }
}

/** The checks of the parallels file, after its digest matched; throws with the fixed message. */
export function checkParallels(value: unknown, release: ParallelsRelease): ParallelSection[] {
  const incomplete = () => unavailableData(m.incomplete);
  if (typeof value !== 'object' || value === null) throw incomplete();
  const file = value as { schemaVersion?: unknown; releaseId?: unknown; records?: unknown };
  if (file.schemaVersion !== 1 || file.releaseId !== release.releaseId || !Array.isArray(file.records)) throw incomplete();
  const records = file.records as ParallelSection[];
  if (release.records !== undefined && records.length !== release.records) throw incomplete();
  if (new Set(records.map((record) => record?.id)).size !== records.length) throw incomplete();
  for (const record of records) {
    const ok =
      typeof record === 'object' &&
      record !== null &&
      typeof record.id === 'string' &&
      record.id !== '' &&
      typeof record.title === 'string' &&
      record.sourceEdition === 'BSB' &&
      (release.sourceRelease === undefined || record.sourceRelease === release.sourceRelease) &&
      typeof record.sourceId === 'string' &&
      validRange(record.sourceRange) &&
      Array.isArray(record.targetRanges) &&
      record.targetRanges.length > 0 &&
      record.targetRanges.every(validRange) &&
      Array.isArray(record.references) &&
      record.references.length > 0;
    if (!ok) throw incomplete();
  }
  return records;
}

export interface ParallelsLoadOptions {
  readonly release?: ParallelsRelease | undefined;
  readonly fetchText?: (path: string) => Promise<string>;
}

async function fetchText(path: string): Promise<string> {
  const response = await fetch(path);
  if (!response.ok) throw new Error(`${path}: status ${response.status}`);
  return response.text();
}

/** Loads and checks the file; every call loads again. */
export async function loadParallels(options: ParallelsLoadOptions = {}): Promise<ParallelSection[]> {
  const release = 'release' in options ? options.release : pinnedParallels();
  if (!release) throw unavailableData(m.notInstalled);
  let text: string;
  try {
    text = await (options.fetchText ?? fetchText)(release.path);
  } catch {
    throw unavailableData(m.notLoaded);
  }
  if (release.digest !== undefined && (await sha256Hex(new TextEncoder().encode(text))) !== release.digest) {
    throw unavailableData(m.mismatch);
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw unavailableData(m.incomplete);
  }
  return checkParallels(value, release);
}

// ---- Groups ----

/** The section's passages: its source range and targets, sorted by start in canonical order. */
export function sectionPassages(section: ParallelSection): Range[] {
  return [section.sourceRange, ...section.targetRanges]
    .map((range, index) => ({ range, index }))
    .sort((a, b) => compareAnchors(a.range.start, b.range.start) || a.index - b.index)
    .map(({ range }) => range);
}

export type ParallelGroup = readonly ParallelSection[];

export function parallelGroups(sections: readonly ParallelSection[]): ParallelGroup[] {
  const groups: ParallelSection[][] = [];
  const byKey = new Map<string, ParallelSection[]>();
  for (const section of sections) {
    const key = sectionPassages(section)
      .map((range) => `${range.start}-${range.end}`)
      .join(';');
    let group = byKey.get(key);
    if (!group) {
      group = [];
      byKey.set(key, group);
      groups.push(group);
    }
    group.push(section);
  }
  return groups;
}

function sectionOverlaps(section: ParallelSection, ranges: readonly Range[]): boolean {
  return [section.sourceRange, ...section.targetRanges].some((own) => ranges.some((range) => rangesOverlap(own, range)));
}

/** The groups with any section overlapping the ranges. */
export function groupsOfPassage(groups: readonly ParallelGroup[], ranges: readonly Range[]): ParallelGroup[] {
  return groups.filter((group) => group.some((section) => sectionOverlaps(section, ranges)));
}

export type PassageQuery = { readonly ranges: Range[] | undefined } | { readonly error: string };

/** The applied passage: none when empty, else its ranges, or the message that refuses it. */
export function parsePassage(text: string): PassageQuery {
  const trimmed = text.trim();
  if (trimmed === '') return { ranges: undefined };
  let ranges: Range[];
  try {
    ranges = parseRangeList(trimmed);
  } catch (error) {
    return { error: error instanceof Error ? error.message : String(error) };
  }
  if (ranges.some((range) => !isGospel(parseAnchor(range.start).book) || !isGospel(parseAnchor(range.end).book))) {
    return { error: m.outsideGospels };
  }
  return { ranges };
}

function fold(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLocaleLowerCase();
}

export interface GroupMatch {
  readonly group: ParallelGroup;
  readonly representative: ParallelSection;
}

/** The groups matching the passage and the heading filter, each with its representative section. */
export function matchGroups(
  groups: readonly ParallelGroup[],
  ranges: readonly Range[] | undefined,
  filter: string,
  display: (ranges: readonly Range[]) => string,
): GroupMatch[] {
  const wanted = fold(filter.trim());
  const matches: GroupMatch[] = [];
  for (const group of groups) {
    if (ranges && !group.some((section) => sectionOverlaps(section, ranges))) continue;
    if (wanted && !group.some((section) => fold(`${section.title} ${display(sectionPassages(section))}`).includes(wanted))) continue;
    const representative =
      (ranges && group.find((section) => ranges.some((range) => rangesOverlap(section.sourceRange, range)))) ?? group[0]!;
    matches.push({ group, representative });
  }
  return matches;
}

export function pageCount(count: number): number {
  return Math.max(1, Math.ceil(count / PAGE_SIZE));
}

// ---- Addresses ----

export interface ParallelsState {
  readonly passage: string;
  readonly q: string;
  readonly parallel: string;
  readonly edition: string;
  readonly page: number;
}

export function parallelsAddress(state: ParallelsState): string {
  const pairs: [string, string][] = [];
  if (state.passage) pairs.push(['passage', state.passage]);
  if (state.q) pairs.push(['q', state.q]);
  if (state.parallel) pairs.push(['parallel', state.parallel]);
  if (state.edition) pairs.push(['parallelEdition', state.edition]);
  if (state.page > 1) pairs.push(['page', String(state.page)]);
  return libraryAddress('parallels', pairs);
}
