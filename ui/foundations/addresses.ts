/**
 * In-app addresses: the one place that builds them. Views never assemble a path or query by hand,
 * because addresses are compared as whole strings (path and query) and a second builder with a
 * different key order or encoding would make "is this the current address?" answer wrongly.
 *
 * Two encodings are in use, each fixed per builder: the reader-family builders percent-encode each
 * value (";" travels as "%3B", a space as "%20"); the builders that assemble a query from key-value
 * pairs use form encoding (a space as "+").
 */
import type { Anchor, Range } from './references';

export const DEFAULT_EDITION = 'BSB';

export const STUDY_MODES = [
  'compare',
  'notes',
  'greek',
  'hebrew',
  'connections',
  'commentary',
  'background',
] as const;
export type StudyMode = (typeof STUDY_MODES)[number];

export function isStudyMode(value: string | null | undefined): value is StudyMode {
  return (STUDY_MODES as readonly string[]).includes(value ?? '');
}

export type SourceEditionId = 'WLC' | 'CVUL' | 'LXX2012';

/** The path and query of a location, the form in which addresses are compared. */
export function addressOf(location: { pathname: string; search: string }): string {
  return location.pathname + location.search;
}

export function sameAddress(a: string, b: string): boolean {
  return a === b;
}

function anchorParts(anchor: Anchor): { book: string; chapter: string } {
  const [book = '', chapter = ''] = anchor.split('.');
  return { book, chapter };
}

/** A range list as it travels in `passage`: "start" for one verse, else "start-end", joined by ";". */
export function formatPassageParam(ranges: readonly Range[]): string {
  return ranges.map((range) => (range.start === range.end ? range.start : `${range.start}-${range.end}`)).join(';');
}

export function chapterAddress(book: string, chapter: number, edition: string = DEFAULT_EDITION): string {
  return `/read/${book}/${chapter}?translation=${encodeURIComponent(edition)}`;
}

export function readerAddress(ranges: readonly Range[], edition: string = DEFAULT_EDITION): string {
  const first = ranges[0];
  if (!first) throw new Error('readerAddress needs at least one range');
  const { book, chapter } = anchorParts(first.start);
  return (
    `/read/${book}/${chapter}?translation=${encodeURIComponent(edition)}` +
    `&passage=${encodeURIComponent(formatPassageParam(ranges))}`
  );
}

export function studyAddress(
  ranges: readonly Range[],
  edition: string,
  mode: StudyMode,
  unit?: string,
): string {
  const address = `${readerAddress(ranges, edition)}&panel=${encodeURIComponent(mode)}`;
  return unit ? `${address}&unit=${encodeURIComponent(unit)}` : address;
}

export function greekWordAddress(anchor: Anchor, tokenId: string): string {
  return `${readerAddress([{ start: anchor, end: anchor }], 'N1904')}&panel=greek&token=${encodeURIComponent(tokenId)}`;
}

function withQuery(path: string, pairs: readonly (readonly [string, string])[]): string {
  const query = new URLSearchParams(pairs as [string, string][]).toString();
  return query ? `${path}?${query}` : path;
}

export interface SourceReaderTarget {
  edition: SourceEditionId;
  book: string;
  /** Chapter 1 when absent. */
  chapter?: number | undefined;
  verse?: number | string | undefined;
  word?: string | undefined;
}

export function sourceReaderAddress(target: SourceReaderTarget): string {
  const pairs: [string, string][] = [['translation', target.edition]];
  if (target.verse !== undefined && target.verse !== '') pairs.push(['verses', String(target.verse)]);
  if (target.word) pairs.push(['word', target.word]);
  return withQuery(`/read/${target.book}/${target.chapter ?? 1}`, pairs);
}

export interface SearchTarget {
  q: string;
  translation: string;
  /** Empty or absent for all books, `OT`, `NT`, or a book code. */
  book?: string | undefined;
  page?: number | undefined;
}

/** The Scripture search address, keys in the order q, book, page, translation. */
export function searchAddress(target: SearchTarget): string {
  const pairs: [string, string][] = [['q', target.q]];
  if (target.book) pairs.push(['book', target.book]);
  if (target.page !== undefined) pairs.push(['page', String(target.page)]);
  pairs.push(['translation', target.translation]);
  return withQuery('/search', pairs);
}

/** The Sources & Editions page, keeping the current edition. */
export function sourcesAddress(edition: string = DEFAULT_EDITION): string {
  return withQuery('/about/sources', [['translation', edition]]);
}

/** A library collection: `/library?view=<view>` and the collection's own keys in the given order. */
export function libraryAddress(view: string, pairs: readonly (readonly [string, string])[] = []): string {
  return withQuery('/library', [['view', view], ...pairs]);
}

const READER_RETURN_SHAPE = /^\/read\/[A-Z0-9]+\/\d+\?/;
const HEBREW_PANEL_EDITIONS = new Set(['BSB', 'BLB', 'MSB', 'YLT', 'LXX2012', 'CVUL']);

/** Splits an address at its first "?"; the query has no leading "?" and no fragment. */
function splitAddress(address: string): { path: string; query: string; hasQuery: boolean } {
  const hashAt = address.indexOf('#');
  const withoutHash = hashAt === -1 ? address : address.slice(0, hashAt);
  const queryAt = withoutHash.indexOf('?');
  if (queryAt === -1) return { path: withoutHash, query: '', hasQuery: false };
  return { path: withoutHash.slice(0, queryAt), query: withoutHash.slice(queryAt + 1), hasQuery: true };
}

function decodeFormComponent(text: string): string {
  try {
    return decodeURIComponent(text.replace(/\+/g, ' '));
  } catch {
    return text;
  }
}

/**
 * Drops every pair whose key is one of `keys`, leaving the other pairs byte for byte as they were
 * (a re-serialisation would change their encoding and so the whole-string identity of the
 * address). A fragment stays; a query left empty goes with its "?".
 */
export function withoutKeys(address: string, keys: readonly string[]): string {
  const hashAt = address.indexOf('#');
  const fragment = hashAt === -1 ? '' : address.slice(hashAt);
  const { path, query, hasQuery } = splitAddress(address);
  if (!hasQuery) return address;
  const kept = query
    .split('&')
    .filter((pair) => pair !== '' && !keys.includes(decodeFormComponent(pair.split('=')[0] ?? '')));
  return (kept.length ? `${path}?${kept.join('&')}` : path) + fragment;
}

/**
 * Sets one query key: an existing pair keeps its place (the first one; later duplicates go),
 * otherwise the pair is appended. The value is percent-encoded like the reader-family builders;
 * the other pairs stay byte for byte.
 */
export function withKey(address: string, key: string, value: string): string {
  const hashAt = address.indexOf('#');
  const fragment = hashAt === -1 ? '' : address.slice(hashAt);
  const { path, query } = splitAddress(address);
  const pair = `${encodeURIComponent(key)}=${encodeURIComponent(value)}`;
  let placed = false;
  const pairs: string[] = [];
  for (const existing of query.split('&')) {
    if (existing === '') continue;
    if (decodeFormComponent(existing.split('=')[0] ?? '') !== key) {
      pairs.push(existing);
    } else if (!placed) {
      pairs.push(pair);
      placed = true;
    }
  }
  if (!placed) pairs.push(pair);
  return `${path}?${pairs.join('&')}${fragment}`;
}

function queryOf(address: string): URLSearchParams {
  return new URLSearchParams(splitAddress(address).query);
}

/** The reader address a Hebrew explorer may return to, or "" when it is not one. */
export function readerReturn(address: string | null | undefined): string {
  if (!address) return '';
  const candidate = withoutKeys(address, ['explorer']);
  if (!READER_RETURN_SHAPE.test(candidate)) return '';
  const query = queryOf(candidate);
  const translation = query.get('translation') ?? '';
  if (translation === 'WLC') return candidate;
  if (HEBREW_PANEL_EDITIONS.has(translation) && query.get('panel') === 'hebrew') return candidate;
  return '';
}

/** The Hebrew explorer address a source reader may return to, or "" when it is not one. */
export function explorerReturn(address: string | null | undefined): string {
  if (!address || !address.startsWith('/library?')) return '';
  return queryOf(address).get('view') === 'hebrew' ? address : '';
}

export function hebrewExplorerAddress(lemmaKey?: string, returnTo?: string): string {
  const pairs: [string, string][] = [['view', 'hebrew']];
  if (lemmaKey) pairs.push(['hebrew', lemmaKey]);
  const back = readerReturn(returnTo);
  if (back) pairs.push(['returnTo', back]);
  return withQuery('/library', pairs);
}

const RESEARCH_KEYS = ['q', 'mode', 'book', 'pos', 'form', 'fold', 'only', 'page'] as const;
const RESEARCH_HOME = '/greek';

/**
 * Sanitises the address a Greek research view returns to: only `/greek` or the library's research
 * collection on this origin, with only the search keys. The library form keeps `view=research` in
 * front, since without it the address would open the library overview instead of the research.
 */
export function greekResearchReturn(address: string | null | undefined): string {
  if (!address || !address.startsWith('/') || address.startsWith('//')) return RESEARCH_HOME;
  let url: URL;
  try {
    url = new URL(address, 'http://origin.invalid');
  } catch {
    return RESEARCH_HOME;
  }
  if (url.origin !== 'http://origin.invalid') return RESEARCH_HOME;
  const isLibrary = url.pathname === '/library' && url.searchParams.get('view') === 'research';
  if (url.pathname !== '/greek' && !isLibrary) return RESEARCH_HOME;
  const pairs: [string, string][] = isLibrary ? [['view', 'research']] : [];
  for (const key of RESEARCH_KEYS) {
    const value = url.searchParams.get(key);
    if (value !== null) pairs.push([key, value]);
  }
  return withQuery(url.pathname, pairs);
}

export function greekResearchVerseAddress(sourceReference: string, returnAddress: string | null | undefined): string {
  const back = greekResearchReturn(returnAddress);
  const base = back.startsWith('/library') ? '/library?view=research' : RESEARCH_HOME;
  const query = new URLSearchParams([
    ['verse', sourceReference],
    ['from', back],
  ]).toString();
  return base.includes('?') ? `${base}&${query}` : `${base}?${query}`;
}
