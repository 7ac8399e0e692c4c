/**
 * Textual units: places where the editions differ, each with what every edition prints there and
 * an observation. This build's units come from the BSB's own textual footnotes (status
 * `publisher-note`): they quote the footnote and interpret nothing, and the views say so.
 */
import { studyAddress } from '../../foundations/addresses';
import {
  compareAnchors,
  expandRange,
  parseAnchor,
  rangesOverlap,
  type Anchor,
  type Range,
} from '../../foundations/references';
import { EDITION_IDS, findEdition } from '../../foundations/releases';
import { comparisonMessages as m } from './messages';

export type ReadingState = 'present' | 'absent' | 'bracketed' | 'relocated' | 'mixed';
/** A reading of an edition this build does not install: it has no text. */
export type SummaryState = ReadingState | 'not-installed';

export interface Span {
  readonly segmentId: string;
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

export interface Focus {
  readonly state: 'present' | 'absent' | 'bracketed';
  readonly spans: readonly Span[];
}

export interface UnitReading {
  readonly editionId: string;
  readonly releaseId: string;
  readonly state: SummaryState;
  readonly spans: readonly Span[];
  readonly focus?: Focus;
  readonly coverage?: readonly { anchor: Anchor; dataState: string; textState: string }[];
}

export interface ExplanationSource {
  readonly id: string;
  readonly label: string;
  readonly locator: string;
  readonly url?: string;
}

export interface UnitPublisherNote {
  readonly editionId: string;
  readonly releaseId: string;
  readonly noteId: string;
  readonly body: string;
}

export interface Citation {
  readonly editionId: string;
  readonly releaseId: string;
  readonly sourceId: string;
  readonly url: string;
}

/** `approved`: a reviewed explanation; `publisher-note`: generated from a publisher footnote. */
export type UnitStatus = 'approved' | 'publisher-note';

export interface TextualUnit {
  readonly id: string;
  readonly title: string;
  readonly ranges: readonly Range[];
  readonly status: UnitStatus;
  readonly presentation?: 'publisher-note';
  readonly readings: readonly UnitReading[];
  readonly citations: readonly Citation[];
  readonly significance: { readonly sourceObservation: string; readonly interpretation: string };
  readonly author: string;
  readonly byline?: string;
  readonly explanationSources: readonly ExplanationSource[];
  readonly publisherNotes?: readonly UnitPublisherNote[];
  readonly relatedUnits?: readonly string[];
  readonly comparisonNotice?: string;
}

export class UnitsShapeError extends Error {}

const STATES: readonly string[] = ['present', 'absent', 'bracketed', 'relocated', 'mixed', 'not-installed'];
const STATUSES: readonly string[] = ['approved', 'publisher-note'];

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function fail(detail: string): never {
  throw new UnitsShapeError(detail);
}

function checkRange(value: unknown, where: string): Range {
  if (!isObject(value) || typeof value.start !== 'string' || typeof value.end !== 'string') fail(`${where}: range`);
  const start = value.start;
  const end = value.end;
  try {
    parseAnchor(start);
    parseAnchor(end);
  } catch {
    fail(`${where}: anchor`);
  }
  if (compareAnchors(start, end) > 0) fail(`${where}: range order`);
  return { start, end };
}

function checkUnit(value: unknown, index: number): TextualUnit {
  const where = `unit ${index}`;
  if (!isObject(value) || typeof value.id !== 'string' || value.id === '') fail(`${where}: id`);
  if (typeof value.title !== 'string') fail(`${where}: title`);
  if (typeof value.status !== 'string' || !STATUSES.includes(value.status)) fail(`${where}: status`);
  if (!Array.isArray(value.ranges) || value.ranges.length === 0) fail(`${where}: ranges`);
  value.ranges.forEach((range) => checkRange(range, where));
  if (!Array.isArray(value.readings)) fail(`${where}: readings`);
  for (const reading of value.readings) {
    if (!isObject(reading) || typeof reading.editionId !== 'string' || typeof reading.state !== 'string') fail(`${where}: reading`);
    if (!STATES.includes(reading.state) || !Array.isArray(reading.spans)) fail(`${where}: reading state`);
  }
  if (!isObject(value.significance)) fail(`${where}: significance`);
  if (!Array.isArray(value.explanationSources) || !Array.isArray(value.citations)) fail(`${where}: sources`);
  return value as unknown as TextualUnit;
}

/** The checks of the units file; returns the units in file order. */
export function checkUnitsFile(value: unknown): TextualUnit[] {
  if (!isObject(value) || value.schemaVersion !== 1) fail('schemaVersion');
  if (!Array.isArray(value.units)) fail('units');
  const units = value.units.map(checkUnit);
  if (new Set(units.map((unit) => unit.id)).size !== units.length) fail('duplicate id');
  return units;
}

// ---- Lookups ----

/** The units with any verse of their own ranges among the verses of the given ranges. */
export function overlappingUnits(units: readonly TextualUnit[], ranges: readonly Range[]): TextualUnit[] {
  return units.filter((unit) => unit.ranges.some((own) => ranges.some((range) => rangesOverlap(own, range))));
}

function covers(range: Range, anchor: Anchor): boolean {
  return compareAnchors(range.start, anchor) <= 0 && compareAnchors(anchor, range.end) <= 0;
}

/** The units whose ranges cover any of the anchors (the reader's markers). */
export function unitsAtAnchors(units: readonly TextualUnit[], anchors: readonly Anchor[]): TextualUnit[] {
  return units.filter((unit) => unit.ranges.some((range) => anchors.some((anchor) => covers(range, anchor))));
}

/** The units with any verse in the chapter. */
export function unitsOfChapter(units: readonly TextualUnit[], book: string, chapter: number): TextualUnit[] {
  return units.filter((unit) =>
    unit.ranges.some((range) =>
      expandRange(range).some((anchor) => {
        const parts = parseAnchor(anchor);
        return parts.book === book && parts.chapter === chapter;
      }),
    ),
  );
}

/** A unit explaining one publisher footnote and nothing else (shown in the note study). */
export function isNoteUnit(unit: TextualUnit): boolean {
  return unit.presentation === 'publisher-note';
}

/** A unit the note study can show: a note unit, or a unit generated from a footnote it quotes. */
function hasStudiableNote(unit: TextualUnit): boolean {
  return isNoteUnit(unit) || (unit.status === 'publisher-note' && (unit.publisherNotes?.length ?? 0) > 0);
}

export interface UnitSelection {
  readonly noteOnly: boolean;
  /** The units to explain, the requested one first. */
  readonly explained: readonly TextualUnit[];
  /** Note units offered as links to their own study. */
  readonly noteLinks: readonly TextualUnit[];
  /** Units of the file that the overlapping units name as related. */
  readonly related: readonly TextualUnit[];
}

export type SelectionResult = { readonly ok: true; readonly selection: UnitSelection } | { readonly ok: false; readonly message: string };

/** Which units a study explains, given the passage's overlapping units, the requested id and the mode. */
export function selectUnits(
  overlapping: readonly TextualUnit[],
  requested: string | undefined,
  notesMode: boolean,
  all: readonly TextualUnit[] = overlapping,
): SelectionResult {
  const wanted = requested === undefined ? undefined : overlapping.find((unit) => unit.id === requested);
  if (requested !== undefined && !wanted) return { ok: false, message: m.unitNotHere };
  const noteOnly =
    notesMode ||
    (wanted !== undefined && isNoteUnit(wanted)) ||
    (overlapping.length === 1 && isNoteUnit(overlapping[0]!));
  if (notesMode && (!wanted || !hasStudiableNote(wanted))) return { ok: false, message: m.chooseNoteUnit };

  let explained: TextualUnit[];
  if (noteOnly) explained = wanted ? [wanted] : overlapping.filter(isNoteUnit);
  else explained = overlapping.filter((unit) => !isNoteUnit(unit));
  if (wanted && explained.includes(wanted)) explained = [wanted, ...explained.filter((unit) => unit !== wanted)];

  const relatedIds = new Set(overlapping.flatMap((unit) => unit.relatedUnits ?? []));
  return {
    ok: true,
    selection: {
      noteOnly,
      explained,
      noteLinks: noteOnly ? [] : overlapping.filter(isNoteUnit),
      related: all.filter((unit) => relatedIds.has(unit.id)),
    },
  };
}

// ---- Edition summary ----

export interface SummaryEntry {
  readonly editionId: string;
  readonly name: string;
  readonly state: SummaryState;
  readonly label: string;
}

/** One entry per edition of the registry, in its order; the focus state wins over the reading's. */
export function editionSummary(unit: TextualUnit): { entries: SummaryEntry[]; problems: string[] } {
  const entries: SummaryEntry[] = [];
  const problems: string[] = [];
  for (const editionId of EDITION_IDS) {
    const reading = unit.readings.find((candidate) => candidate.editionId === editionId);
    const name = findEdition(editionId)?.name ?? m.editionNames[editionId] ?? editionId;
    if (!reading) {
      problems.push(m.missingReading(editionId, unit.id));
      continue;
    }
    const state = reading.focus?.state ?? reading.state;
    entries.push({ editionId, name, state, label: m.stateLabels[state] });
  }
  return { entries, problems };
}

/** Whether every edition of the summary prints a reading. */
export function allPrint(entries: readonly SummaryEntry[]): boolean {
  return entries.length === EDITION_IDS.length && entries.every((entry) => entry.state === 'present');
}

// ---- Addresses ----

/** The study of a unit: `notes` for a note unit, else `compare`, in the given edition. */
export function unitAddress(unit: TextualUnit, edition: string | undefined, mode?: 'compare' | 'notes'): string {
  return studyAddress(unit.ranges, edition ?? 'BSB', mode ?? (isNoteUnit(unit) ? 'notes' : 'compare'), unit.id);
}
