/**
 * The lectionary's operations over the compiled calendar: dates, observances, selections and
 * their packet ranges, and the passage search. Pure functions of the calendar passed in, so that
 * the view, the packet builder and the tests share them.
 */
import { DEFAULT_EDITION } from '../../foundations/addresses';
import { CodedError } from '../../foundations/errors';
import {
  books,
  compareAnchors,
  expandRange,
  findBook,
  parseAnchor,
  parseRangeList,
  rangesOverlap,
  type Range,
} from '../../foundations/references';
import type { CalendarRelease, LectionaryChoice, LectionaryCycle, LectionarySeries, Observance, ReadingRole } from './calendarTypes';
import { addDays, isoDate, sundayOnOrAfter, toDate, weekday } from './churchYear';
import { lectionaryMessages as messages } from './messages';

const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** The date itself when it is a valid `YYYY-MM-DD`, else undefined. */
export function validDate(text: string | null | undefined): string | undefined {
  const match = ISO_DATE.exec(text ?? '');
  if (!match) return undefined;
  const date = toDate(text!);
  return Number.isNaN(date.getTime()) || isoDate(date) !== text ? undefined : text!;
}

/** The date if it is a Sunday, else the next Sunday. */
export function upcomingSunday(date: string): string {
  const valid = validDate(date);
  if (!valid) throw new CodedError('invalid-date', messages.invalidDate);
  return sundayOnOrAfter(valid);
}

/** Today's local calendar date. */
export function localToday(now: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

export function seriesLabel(series: LectionarySeries, cycle: LectionaryCycle | null): string {
  return series === 'one-year' ? messages.oneYear : `${messages.threeYear} · ${messages.seriesCycle(cycle ?? '')}`;
}

export function observanceOn(
  calendar: CalendarRelease,
  series: LectionarySeries,
  date: string,
  id?: string | null,
): Observance | undefined {
  const onDate = calendar.observances.filter((o) => o.series === series && o.date === date);
  return (id ? onDate.find((o) => o.id === id) : undefined) ?? onDate[0];
}

/** The last Sunday with an observance before the date, or the first after it. */
export function adjacentSunday(
  calendar: CalendarRelease,
  series: LectionarySeries,
  date: string,
  direction: -1 | 1,
): string | undefined {
  const sundays = [...new Set(calendar.observances.filter((o) => o.series === series && weekday(o.date) === 0).map((o) => o.date))].sort();
  if (direction < 0) return sundays.filter((d) => d < date).pop();
  return sundays.find((d) => d > date);
}

export interface LectionarySelection {
  readonly observanceId: string;
  readonly choices: readonly number[];
  readonly extended: boolean;
}

export interface ResolvedReading {
  readonly role: ReadingRole;
  readonly choice: LectionaryChoice;
  readonly ranges: readonly Range[];
}

export interface ResolvedSelection {
  readonly observance: Observance;
  readonly readings: readonly ResolvedReading[];
  /** The readings' verses merged into ordered, joined ranges. */
  readonly packetRanges: readonly Range[];
}

const PACKET_RANGE_LIMIT = 12;
const PACKET_VERSE_LIMIT = 400;

function selectionError(message: string): CodedError<'invalid-selection'> {
  return new CodedError('invalid-selection', message);
}

export function resolveSelection(calendar: CalendarRelease, selection: LectionarySelection): ResolvedSelection {
  const observance = calendar.observances.find((o) => o.id === selection.observanceId);
  if (
    !observance ||
    typeof selection.extended !== 'boolean' ||
    !Array.isArray(selection.choices) ||
    selection.choices.length !== observance.readings.length
  ) {
    throw selectionError(messages.selectionUnavailable);
  }
  const readings = observance.readings.map((reading, index): ResolvedReading => {
    const at = selection.choices[index]!;
    const choice = Number.isInteger(at) ? reading.choices[at] : undefined;
    if (!choice || choice.unresolved || choice.ranges.length === 0) throw selectionError(messages.chooseLinkedReading(reading.role));
    return { role: reading.role, choice, ranges: selection.extended ? choice.extendedRanges : choice.ranges };
  });
  const packetRanges = mergeRanges(readings.flatMap((reading) => reading.ranges));
  const verses = packetRanges.reduce((sum, range) => sum + expandRange(range).length, 0);
  if (packetRanges.length > PACKET_RANGE_LIMIT || verses > PACKET_VERSE_LIMIT) throw selectionError(messages.packetLimit);
  return { observance, readings, packetRanges };
}

/** The verse right after an anchor in the same book, if the book goes on. */
function nextVerseInBook(anchor: string): string | undefined {
  const { book, chapter, verse } = parseAnchor(anchor);
  const counts = books.find((b) => b.code === book)!.verses;
  if (verse < counts[chapter - 1]!) return `${book}.${chapter}.${verse + 1}`;
  if (chapter < counts.length) return `${book}.${chapter + 1}.1`;
  return undefined;
}

/** Sorted, overlapping ranges merged, then neighbours in the same book joined (across chapters too). */
export function mergeRanges(ranges: readonly Range[]): Range[] {
  const sorted = [...ranges].sort((a, b) => compareAnchors(a.start, b.start) || compareAnchors(a.end, b.end));
  const merged: Range[] = [];
  for (const range of sorted) {
    const last = merged[merged.length - 1];
    if (last && compareAnchors(range.start, last.end) <= 0) {
      if (compareAnchors(range.end, last.end) > 0) merged[merged.length - 1] = { start: last.start, end: range.end };
    } else merged.push(range);
  }
  const joined: Range[] = [];
  for (const range of merged) {
    const last = joined[joined.length - 1];
    if (last && nextVerseInBook(last.end) === range.start) joined[joined.length - 1] = { start: last.start, end: range.end };
    else joined.push(range);
  }
  return joined;
}

/** The packet builder's address for a selection; throws the selection's message when it does not resolve. */
export function packetAddress(calendar: CalendarRelease, selection: LectionarySelection, edition: string = DEFAULT_EDITION): string {
  resolveSelection(calendar, selection);
  return (
    `/library?view=packets&lectionary=${encodeURIComponent(selection.observanceId)}` +
    `&readingChoices=${selection.choices.join(',')}&extended=${selection.extended ? 1 : 0}` +
    `&packetEdition=${encodeURIComponent(edition)}`
  );
}

/** The selection an address names (none without `lectionary`), checked as in resolving. */
export function selectionFromAddress(calendar: CalendarRelease, params: URLSearchParams): LectionarySelection | undefined {
  const observanceId = params.get('lectionary');
  if (!observanceId) return undefined;
  const parts = (params.get('readingChoices') ?? '0,0,0,0').split(',');
  const choices = parts.map((part) => (/^\d+$/.test(part) ? Number(part) : Number.NaN));
  const selection = { observanceId, choices, extended: params.get('extended') === '1' };
  resolveSelection(calendar, selection);
  return selection;
}

function distinctVerses(ranges: readonly Range[]): string[] {
  const seen = new Set<string>();
  const verses: string[] = [];
  for (const range of ranges) {
    for (const verse of expandRange(range)) {
      if (!seen.has(verse)) {
        seen.add(verse);
        verses.push(verse);
      }
    }
  }
  return verses;
}

/** True when the ranges cover exactly the selection's packet verses, in the same order. */
export function samePassage(calendar: CalendarRelease, ranges: readonly Range[], selection: LectionarySelection): boolean {
  const packet = distinctVerses(resolveSelection(calendar, selection).packetRanges);
  const given = distinctVerses(ranges);
  return packet.length === given.length && packet.every((verse, index) => verse === given[index]);
}

export interface SearchFilters {
  readonly series?: LectionarySeries | undefined;
  readonly cycle?: LectionaryCycle | undefined;
  readonly churchYear?: string | undefined;
}

export interface SearchMatch {
  readonly readingIndex: number;
  readonly choiceIndex: number;
  readonly role: ReadingRole;
  readonly choice: LectionaryChoice;
  /** Only the parenthesised optional verses overlap the query. */
  readonly optionalOnly: boolean;
  /** The reading offers several choices. */
  readonly severalChoices: boolean;
}

export interface SearchResult {
  readonly observance: Observance;
  readonly matches: readonly SearchMatch[];
}

/** The ranges a query names: a book name means the whole book, anything else a reference list. */
export function queryRanges(query: string): Range[] {
  const text = query.trim();
  if (text === '') throw new CodedError('invalid-reference', messages.emptyQuery);
  const book = findBook(text);
  if (book) {
    const last = book.verses.length;
    return [{ start: `${book.code}.1.1`, end: `${book.code}.${last}.${book.verses[last - 1]}` }];
  }
  return parseRangeList(text);
}

export const SEARCH_PAGE_SIZE = 10;

export function searchPassage(calendar: CalendarRelease, query: string, filters: SearchFilters = {}): SearchResult[] {
  const wanted = queryRanges(query);
  const overlaps = (ranges: readonly Range[]) => ranges.some((range) => wanted.some((want) => rangesOverlap(range, want)));
  const results: SearchResult[] = [];
  for (const observance of calendar.observances) {
    if (filters.series && observance.series !== filters.series) continue;
    if (filters.cycle && filters.series !== 'one-year' && observance.cycle !== filters.cycle) continue;
    if (filters.churchYear && observance.churchYear !== filters.churchYear) continue;
    const matches: SearchMatch[] = [];
    observance.readings.forEach((reading, readingIndex) => {
      reading.choices.forEach((choice, choiceIndex) => {
        if (choice.unresolved || !overlaps(choice.extendedRanges)) return;
        matches.push({
          readingIndex,
          choiceIndex,
          role: reading.role,
          choice,
          optionalOnly: !overlaps(choice.ranges),
          severalChoices: reading.choices.length > 1,
        });
      });
    });
    if (matches.length > 0) results.push({ observance, matches });
  }
  return results.sort(
    (a, b) =>
      (a.observance.date < b.observance.date ? -1 : a.observance.date > b.observance.date ? 1 : 0) ||
      (a.observance.series < b.observance.series ? -1 : a.observance.series > b.observance.series ? 1 : 0),
  );
}

/** The view address a search match opens: its observance with the matched choice chosen. */
export function matchAddress(current: string, result: SearchResult, match: SearchMatch, edition: string): string {
  const url = new URL(current, 'http://tessera.invalid');
  const params = url.searchParams;
  const choices = result.observance.readings.map((_, index) => (index === match.readingIndex ? match.choiceIndex : 0));
  params.set('view', 'lectionary');
  params.set('series', result.observance.series);
  params.set('date', result.observance.date);
  params.set('observance', result.observance.id);
  params.set('lectionaryEdition', edition);
  params.set('readingChoices', choices.join(','));
  params.set('extended', match.optionalOnly ? '1' : '0');
  return `${url.pathname}?${params.toString()}`;
}

