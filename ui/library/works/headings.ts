/**
 * Matching article headings of the encyclopedias: the index rows of the collection and the heading
 * matches shown beside other views. Both run on every keystroke over some thirteen thousand
 * headings, so each catalog is prepared once (normalised titles, display order) and kept with it.
 */
import type { Catalog, CatalogEntry, WorkCatalog } from './encyclopedias';

/** Accents and case left out (locale-independent), for comparing headings. */
export function normalise(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
}

export interface IndexRow {
  readonly work: WorkCatalog;
  readonly entry: CatalogEntry;
}

interface PreparedRow extends IndexRow {
  readonly title: string;
}

interface Prepared {
  /** Every article of both works in display order (before an exact title is lifted to the top). */
  readonly ordered: readonly PreparedRow[];
  /** Per work, its articles in catalog order. */
  readonly byWork: ReadonlyMap<string, readonly PreparedRow[]>;
}

const collator = new Intl.Collator('en');
const numeric = new Intl.Collator('en', { numeric: true });
const prepared = new WeakMap<Catalog, Prepared>();

function prepare(catalog: Catalog): Prepared {
  let ready = prepared.get(catalog);
  if (ready) return ready;
  const byWork = new Map<string, PreparedRow[]>();
  for (const work of catalog.works) {
    byWork.set(
      work.id,
      work.entries.filter((entry) => entry.kind === 'article').map((entry) => ({ work, entry, title: normalise(entry.title) })),
    );
  }
  const ordered = [...byWork.values()]
    .flat()
    .sort(
      (a, b) =>
        collator.compare(a.entry.title, b.entry.title) ||
        (a.work.id < b.work.id ? -1 : a.work.id > b.work.id ? 1 : 0) ||
        numeric.compare(a.entry.label, b.entry.label) ||
        (a.entry.id < b.entry.id ? -1 : a.entry.id > b.entry.id ? 1 : 0),
    );
  ready = { ordered, byWork };
  prepared.set(catalog, ready);
  return ready;
}

/**
 * The articles of the work (or both) whose heading begins with the initial and contains the query,
 * a heading equal to the query first, then by heading, work, label and id.
 */
export function indexRows(catalog: Catalog, work: string | undefined, initial: string | undefined, q: string): IndexRow[] {
  const query = normalise(q.trim());
  const start = initial ? normalise(initial) : '';
  const exact: IndexRow[] = [];
  const rest: IndexRow[] = [];
  for (const row of prepare(catalog).ordered) {
    if (work && row.work.id !== work) continue;
    if (start && !row.title.startsWith(start)) continue;
    if (query && !row.title.includes(query)) continue;
    (query && row.title === query ? exact : rest).push({ work: row.work, entry: row.entry });
  }
  return exact.length ? [...exact, ...rest] : rest;
}

export type HeadingMode = 'exact' | 'prefix';

/** The terms worth looking up: normalised, trimmed, at least three code units, each once. */
export function headingTerms(terms: readonly string[]): string[] {
  return [...new Set(terms.map((term) => normalise(term).trim()).filter((term) => term.length >= 3))];
}

/** Articles whose heading equals (exact) or begins with (prefix) a term: the first ten, or five. */
export function headingMatches(catalog: Catalog, terms: readonly string[], mode: HeadingMode): IndexRow[] {
  const limit = mode === 'exact' ? 10 : 5;
  const found: IndexRow[] = [];
  if (terms.length === 0) return found;
  for (const rows of prepare(catalog).byWork.values()) {
    for (const row of rows) {
      if (mode === 'exact' ? terms.includes(row.title) : terms.some((term) => row.title.startsWith(term))) {
        found.push({ work: row.work, entry: row.entry });
        if (found.length === limit) return found;
      }
    }
  }
  return found;
}
