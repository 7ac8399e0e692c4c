/**
 * The library route: the state a `/library` address carries, and the one builder of library
 * addresses from it. Addresses are compared as whole strings, so the builder fixes the key order
 * and the encoding (form encoding, as every key-value builder of the program uses).
 */
import { CodedError } from '../foundations/errors';
import { collectionLabels, libraryMessages } from './messages';

/** The collections in their fixed order. */
export const COLLECTION_IDS = [
  'comparisons',
  'articles',
  'lexicon',
  'hebrew',
  'research',
  'connections',
  'parallels',
  'commentaries',
  'lectionary',
  'encyclopedias',
  'packets',
  'fulltext',
] as const satisfies readonly (keyof typeof collectionLabels)[];

export type CollectionId = (typeof COLLECTION_IDS)[number];
export type LibraryView = 'overview' | CollectionId;

export function isCollectionId(value: string | null | undefined): value is CollectionId {
  return (COLLECTION_IDS as readonly string[]).includes(value ?? '');
}

export interface LibraryRoute {
  readonly view: LibraryView;
  /** Filter text of the list views. */
  readonly q: string;
  /** Book code filter (comparisons). */
  readonly book: string;
  /** Presentation filter (comparisons) or `with-study` (lexicon). */
  readonly kind: string;
  /** Topic category filter (Greek word studies). */
  readonly category: string;
  /** Result page of a list, or occurrence page of a word page; 1 or more. */
  readonly page: number;
  /** Slug of an open Greek study (articles) or Hebrew study (hebrew). */
  readonly article: string;
  /** Lemma id of an open word page (lexicon). */
  readonly lemma: string;
}

export type LibraryRouteChanges = Partial<LibraryRoute>;

export const DEFAULT_ROUTE: LibraryRoute = Object.freeze({
  view: 'overview',
  q: '',
  book: '',
  kind: '',
  category: '',
  page: 1,
  article: '',
  lemma: '',
});

/** A page number as the address may carry it: a safe positive integer written in digits, else 1. */
function pageOf(value: string | null): number {
  if (value === null || !/^\d+$/.test(value)) return 1;
  const page = Number(value);
  return Number.isSafeInteger(page) && page >= 1 ? page : 1;
}

/** Without `view`, older addresses name their collection by the keys they carry. */
function inferredView(params: URLSearchParams): LibraryView {
  if (params.get('article')) return 'articles';
  if (params.get('lemma')) return 'lexicon';
  if (params.get('hebrew')) return 'hebrew';
  const filled = (key: string) => (params.get(key) ?? '').trim() !== '';
  if (filled('q') || filled('book') || filled('kind') || /^[1-9]\d*$/.test(params.get('page') ?? '')) return 'comparisons';
  return 'overview';
}

/** Decodes a `/library` query (with or without its "?"). */
export function parseLibraryRoute(query: string | URLSearchParams): LibraryRoute {
  const params = typeof query === 'string' ? new URLSearchParams(query) : query;
  const given = params.get('view');
  let view: LibraryView;
  if (given === null) view = inferredView(params);
  else view = given === 'overview' || isCollectionId(given) ? given : 'overview';
  if (view === 'overview') return DEFAULT_ROUTE;
  return {
    view,
    q: params.get('q') ?? '',
    book: params.get('book') ?? '',
    kind: params.get('kind') ?? '',
    category: params.get('category') ?? '',
    page: pageOf(params.get('page')),
    article: params.get('article') ?? '',
    lemma: params.get('lemma') ?? '',
  };
}

/** Which keys each view writes, beside `view`, `q` and `page`. */
const VIEW_KEYS: Readonly<Record<'book' | 'kind' | 'category' | 'article' | 'lemma', readonly LibraryView[]>> = {
  book: ['comparisons'],
  kind: ['comparisons', 'lexicon'],
  category: ['articles'],
  article: ['articles', 'hebrew'],
  lemma: ['lexicon'],
};

/**
 * The address of the route with the changes applied. Changes that name another view start from
 * the defaults, so that one collection's filters never leak into another's address.
 */
export function libraryRouteAddress(route: LibraryRoute, changes: LibraryRouteChanges = {}): string {
  const base = changes.view !== undefined && changes.view !== route.view ? DEFAULT_ROUTE : route;
  const next: LibraryRoute = { ...base, ...changes };
  if (next.view === 'overview') return '/library?view=overview';
  const pairs: [string, string][] = [['view', next.view]];
  const add = (key: keyof typeof VIEW_KEYS) => {
    if (next[key] && VIEW_KEYS[key].includes(next.view)) pairs.push([key, next[key]]);
  };
  if (next.q) pairs.push(['q', next.q]);
  add('book');
  add('kind');
  add('category');
  if (next.page > 1) pairs.push(['page', String(next.page)]);
  add('article');
  add('lemma');
  return `/library?${new URLSearchParams(pairs).toString()}`;
}

/** `/library?view=<id>` of a collection, or of the overview. */
export function collectionAddress(view: string): string {
  if (view !== 'overview' && !isCollectionId(view)) throw new CodedError('unknown-collection', libraryMessages.unknownCollection);
  return `/library?view=${view}`;
}
