/**
 * The "Recent and saved" shelves: which stored links are shown, in which form. Links of retired
 * collections are dropped; recent passages and studies are normalised so that two visits of the
 * same place that differ only in incidental keys show once.
 */
import type { LibraryItem } from '../foundations/storage';
import { shelfMessages as m } from './messages';

export interface ShelfItem {
  readonly url: string;
  readonly label: string;
  readonly detail?: string;
}

export interface Shelves {
  readonly passages: readonly ShelfItem[];
  readonly studies: readonly ShelfItem[];
  readonly bookmarks: readonly ShelfItem[];
}

const DUMMY_ORIGIN = 'http://shelf.invalid';
const RETIRED_VIEWS = new Set(['historical', 'confessions']);
const RETIRED_COLLECTIONS = ['walther', 'krauth', 'josephus', 'edersheim'];

function parse(url: string): URL | undefined {
  try {
    return new URL(url, DUMMY_ORIGIN);
  } catch {
    return undefined;
  }
}

/** Whether a stored link still leads somewhere: it parses, and is not one of a retired collection. */
export function isLiveLink(url: string): boolean {
  const parsed = parse(url);
  if (!parsed) return false;
  if (parsed.pathname !== '/library') return true;
  const query = parsed.searchParams;
  if (RETIRED_VIEWS.has(query.get('view') ?? '')) return false;
  if (RETIRED_COLLECTIONS.includes(query.get('collection') ?? '')) return false;
  const resource = query.get('resource') ?? '';
  return !RETIRED_COLLECTIONS.some((name) => resource.startsWith(`${name}:`));
}

function sortedQuery(query: URLSearchParams): URLSearchParams {
  const sorted = new URLSearchParams(query);
  sorted.sort();
  return sorted;
}

function withQuery(path: string, query: URLSearchParams): string {
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}

/** The description of a study's pane mode, from its (normalised) query; none for other modes. */
export function panelDescription(query: URLSearchParams): string | undefined {
  switch (query.get('panel')) {
    case 'connections': {
      const view = query.get('connectionView');
      const languages = view === 'greek' ? m.greek : view === 'english' ? m.english : m.englishAndGreek;
      return `${m.connections} · ${languages}`;
    }
    case 'greek':
      return m.greekExploration;
    case 'compare': {
      const editions = (query.get('compareEditions') ?? '').split(',').filter((id) => id !== '');
      return `${m.editionComparison} · ${editions.length ? editions.join(' / ') : m.allEditions}`;
    }
    case 'commentary':
      return m.historicalCommentary;
    case 'notes':
      return m.publisherNoteStudy;
    default:
      return undefined;
  }
}

function shown(url: string, label: string, description: string | undefined, stored: string | undefined): ShelfItem {
  const detail = [description, stored].filter((part) => part !== undefined && part !== '').join(' · ');
  return detail ? { url, label, detail } : { url, label };
}

function distinct(items: readonly { key: string; item: ShelfItem }[], limit: number): ShelfItem[] {
  const seen = new Set<string>();
  const kept: ShelfItem[] = [];
  for (const { key, item } of items) {
    if (seen.has(key)) continue;
    seen.add(key);
    kept.push(item);
    if (kept.length === limit) break;
  }
  return kept;
}

/** Recent passages as reading addresses of only their edition and passage. */
export function passageShelf(items: readonly LibraryItem[], limit = 4): ShelfItem[] {
  const normalised = items.flatMap((item) => {
    if (!isLiveLink(item.url)) return [];
    const parsed = parse(item.url)!;
    const kept = new URLSearchParams();
    for (const [key, value] of parsed.searchParams) if (key === 'translation' || key === 'passage') kept.append(key, value);
    const query = sortedQuery(kept);
    const url = withQuery(parsed.pathname, query);
    return [{ key: `${parsed.pathname}?${query.toString()}|`, item: shown(url, item.label, panelDescription(query), item.detail) }];
  });
  return distinct(normalised, limit);
}

/** Recent studies as stored, without duplicates that differ only in the unit or the layout. */
export function studyShelf(items: readonly LibraryItem[], limit = 4): ShelfItem[] {
  const normalised = items.flatMap((item) => {
    if (!isLiveLink(item.url)) return [];
    const parsed = parse(item.url)!;
    const query = new URLSearchParams(parsed.searchParams);
    query.delete('unit');
    query.delete('comparisonLayout');
    if (query.get('panel') === 'connections' && !query.has('connectionView')) query.set('connectionView', 'both');
    const sorted = sortedQuery(query);
    return [
      {
        key: `${parsed.pathname}?${sorted.toString()}|${item.label}`,
        item: shown(item.url, item.label, panelDescription(sorted), item.detail),
      },
    ];
  });
  return distinct(normalised, limit);
}

export function bookmarkShelf(items: readonly LibraryItem[], limit = 6): ShelfItem[] {
  return items
    .filter((item) => isLiveLink(item.url))
    .slice(0, limit)
    .map((item) => shown(item.url, item.label, undefined, item.detail));
}

export function buildShelves(lists: {
  recentPassages: readonly LibraryItem[];
  recentStudies: readonly LibraryItem[];
  bookmarks: readonly LibraryItem[];
}): Shelves {
  return {
    passages: passageShelf(lists.recentPassages),
    studies: studyShelf(lists.recentStudies),
    bookmarks: bookmarkShelf(lists.bookmarks),
  };
}
