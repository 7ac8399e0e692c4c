/**
 * What the lectionary view shows, read from its address: the browsing state and the passage
 * search. Pure, so that every key's default and bad value is checked in a table.
 */
import { DEFAULT_EDITION } from '../../foundations/addresses';
import { CodedError } from '../../foundations/errors';
import type { CalendarRelease, LectionaryCycle, LectionarySeries, Observance } from './calendarTypes';
import { observanceOn, searchPassage, SEARCH_PAGE_SIZE, upcomingSunday, validDate, type SearchResult } from './lectionary';

export interface BrowseState {
  readonly series: LectionarySeries;
  readonly date: string;
  readonly observanceId: string | null;
  /** One index per reading; parts that are not numbers count as 0. */
  readonly choices: readonly number[];
  readonly extended: boolean;
  readonly edition: string;
  readonly observance: Observance | undefined;
}

export function isSeries(value: string | null | undefined): value is LectionarySeries {
  return value === 'one-year' || value === 'three-year';
}

export function browseState(
  calendar: CalendarRelease,
  params: URLSearchParams,
  savedSeries: string | undefined,
  today: string,
  englishEditions: readonly string[],
): BrowseState {
  const asked = params.get('series');
  const series: LectionarySeries = asked === 'one-year' || (!asked && savedSeries === 'one-year') ? 'one-year' : 'three-year';
  const date = validDate(params.get('date')) ?? upcomingSunday(today);
  const observanceId = params.get('observance');
  const choiceText = params.get('readingChoices');
  const choices = (choiceText ?? '0,0,0,0').split(',').map((part) => (/^\d+$/.test(part) ? Number(part) : 0));
  const editionParam = params.get('lectionaryEdition') ?? '';
  return {
    series,
    date,
    observanceId,
    choices,
    extended: params.get('extended') === '1',
    edition: englishEditions.includes(editionParam) ? editionParam : DEFAULT_EDITION,
    observance: observanceOn(calendar, series, date, observanceId),
  };
}

export interface SearchState {
  readonly query: string;
  readonly series: LectionarySeries | undefined;
  readonly cycle: LectionaryCycle | undefined;
  readonly churchYear: string | undefined;
  readonly page: number;
}

export function searchState(calendar: CalendarRelease, params: URLSearchParams): SearchState {
  const series = params.get('searchSeries');
  const cycle = params.get('searchCycle');
  const year = params.get('searchYear');
  const page = params.get('searchPage') ?? '';
  return {
    query: (params.get('lectionaryQuery') ?? '').trim(),
    series: isSeries(series) ? series : undefined,
    cycle: series !== 'one-year' && (cycle === 'A' || cycle === 'B' || cycle === 'C') ? cycle : undefined,
    churchYear: year && churchYears(calendar).includes(year) ? year : undefined,
    page: /^[1-9]\d*$/.test(page) ? Number(page) : 1,
  };
}

export function churchYears(calendar: CalendarRelease): string[] {
  return [...new Set(calendar.observances.map((o) => o.churchYear))].sort();
}

export type SearchOutcome =
  | { readonly kind: 'none' }
  | { readonly kind: 'error'; readonly message: string }
  | {
      readonly kind: 'results';
      readonly total: number;
      readonly page: number;
      readonly pages: number;
      readonly shown: readonly SearchResult[];
    };

export function runSearch(calendar: CalendarRelease, state: SearchState): SearchOutcome {
  if (state.query === '') return { kind: 'none' };
  try {
    const all = searchPassage(calendar, state.query, state);
    const pages = Math.max(1, Math.ceil(all.length / SEARCH_PAGE_SIZE));
    const page = Math.min(state.page, pages);
    return { kind: 'results', total: all.length, page, pages, shown: all.slice((page - 1) * SEARCH_PAGE_SIZE, page * SEARCH_PAGE_SIZE) };
  } catch (error) {
    if (error instanceof CodedError) return { kind: 'error', message: error.message };
    throw error;
  }
}

/** The first observance of a series in a church year, in stored order. */
export function firstOfYear(calendar: CalendarRelease, series: LectionarySeries, churchYear: string): Observance | undefined {
  return calendar.observances.find((o) => o.series === series && o.churchYear === churchYear);
}

/** Every observance of the series in the church year, for the "Sunday or festival" list. */
export function observancesOfYear(calendar: CalendarRelease, series: LectionarySeries, churchYear: string): Observance[] {
  return calendar.observances.filter((o) => o.series === series && o.churchYear === churchYear);
}

/** The church year of each cycle, for the year list's " · Series C" suffixes. */
export function cycleOfYear(calendar: CalendarRelease, churchYear: string): LectionaryCycle | null {
  return calendar.observances.find((o) => o.churchYear === churchYear && o.cycle)?.cycle ?? null;
}

/**
 * The address a browsing change writes: view, series, date and edition set and `observance`
 * dropped; then the change's own keys. Choices reset when the date, observance or series changed.
 */
export function browseAddress(
  current: string,
  state: BrowseState,
  change: {
    series?: LectionarySeries;
    date?: string;
    observanceId?: string;
    edition?: string;
    choices?: readonly number[];
    extended?: boolean;
  },
): string {
  const url = new URL(current, 'http://tessera.invalid');
  const params = url.searchParams;
  const series = change.series ?? state.series;
  const date = change.date ?? state.date;
  params.set('view', 'lectionary');
  params.set('series', series);
  params.set('date', date);
  params.set('lectionaryEdition', change.edition ?? state.edition);
  params.delete('observance');
  const keepsObservance = change.date === undefined && change.series === undefined && change.observanceId === undefined;
  const observanceId = change.observanceId ?? (keepsObservance ? state.observance?.id : undefined);
  if (observanceId) params.set('observance', observanceId);
  const moved = series !== state.series || date !== state.date || (change.observanceId !== undefined && change.observanceId !== state.observance?.id);
  if (moved) params.set('readingChoices', '0,0,0,0');
  else if (change.choices) params.set('readingChoices', change.choices.join(','));
  if (change.extended !== undefined) params.set('extended', change.extended ? '1' : '0');
  return `${url.pathname}?${params.toString()}`;
}

/** The address of a search change: `view=lectionary`, the given keys set or removed, the page dropped. */
export function searchAddress(current: string, changes: Readonly<Record<string, string | undefined>>): string {
  const url = new URL(current, 'http://tessera.invalid');
  const params = url.searchParams;
  params.set('view', 'lectionary');
  for (const [key, value] of Object.entries(changes)) {
    if (value === undefined || value === '') params.delete(key);
    else params.set(key, value);
  }
  if (!('searchPage' in changes)) params.delete('searchPage');
  return `${url.pathname}?${params.toString()}`;
}
