/**
 * Every passage pair of the connection index, filterable by New Testament book, Old Testament
 * book and category, twenty to a page. Each change is a new history entry, so back and forward
 * step through the filters and pages.
 */
import type { JSX } from 'preact';
import './connections.css';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { libraryAddress, readerAddress } from '../../foundations/addresses';
import { pushAddress } from '../../foundations/navigation';
import { books, formatRanges, isOldTestament, parseAnchor } from '../../foundations/references';
import {
  catalogEntries,
  filterCatalog,
  type CatalogEntry,
  type CatalogQuery,
  type Classification,
  type ConnectionRecord,
} from './connectionData';
import { catalogMessages as m } from './messages';
import { useConnectionData } from './ConnectionsPanel';
import { PublisherCitation } from './PublisherCitation';

// Stable empty lists, so that memoised pairs are not worked out again on every render.
const NONE: readonly Classification[] = [];
const NO_RECORDS: readonly ConnectionRecord[] = [];

export interface ConnectionCatalogProps {
  /** Inside the library workspace at `/library?view=connections`. */
  readonly embedded: boolean;
  /** Embedded: the workspace's in-place navigation (pushes a history entry). */
  readonly navigate?: (address: string) => void;
  /** Changes on every history step (the library's location key). */
  readonly locationKey?: string;
}

const CATEGORIES = ['', 'quotation', 'allusion', 'parallel', 'unclassified'];
const BOOK_CODE = /^[A-Z0-9]{3}$/;
// One formatter for every count: each toLocaleString call builds a new one.
const numbers = new Intl.NumberFormat();
const grouped = (n: number) => numbers.format(n);
const plainClick = (event: MouseEvent) => event.button === 0 && !event.metaKey && !event.ctrlKey && !event.shiftKey && !event.altKey;

export function readCatalogQuery(search: string): CatalogQuery {
  const params = new URLSearchParams(search);
  const nt = params.get('nt') ?? '';
  const ot = params.get('ot') ?? '';
  const category = params.get('category') ?? '';
  const page = Number(params.get('page') ?? '1');
  return {
    nt: BOOK_CODE.test(nt) && !isOldTestament(nt) && books.some((b) => b.code === nt) ? nt : '',
    ot: BOOK_CODE.test(ot) && isOldTestament(ot) ? ot : '',
    category: CATEGORIES.includes(category) ? category : '',
    page: Number.isInteger(page) && page > 1 ? page : 1,
  };
}

export function catalogAddress(query: CatalogQuery, embedded: boolean): string {
  const pairs: [string, string][] = [];
  if (query.nt) pairs.push(['nt', query.nt]);
  if (query.ot) pairs.push(['ot', query.ot]);
  if (query.category) pairs.push(['category', query.category]);
  if (query.page > 1) pairs.push(['page', String(query.page)]);
  if (embedded) return libraryAddress('connections', pairs);
  return pairs.length ? `/connections?${new URLSearchParams(pairs).toString()}` : '/connections';
}

/** The reader address that opens a pair from one side, on its first BSB record. */
function openAddress(entry: CatalogEntry, side: 'nt' | 'ot'): string {
  const record = entry.records.find((r) => r.sourceEdition === 'BSB') ?? entry.records[0]!;
  const ranges = side === 'nt' ? entry.ntSide : entry.otSide;
  return `${readerAddress(ranges, 'BSB')}&panel=connections&connection=${encodeURIComponent(record.id)}&connectionView=both`;
}

function bookName(record: ConnectionRecord): string {
  const code = parseAnchor(record.sourceRanges[0]!.start).book;
  return books.find((b) => b.code === code)?.name ?? code;
}

const LABELLED = /^\d+:\d+/;

/** A pair's original citations; their chapters are read once the disclosure is first opened. */
function CatalogCitations({ entry }: { entry: CatalogEntry }): JSX.Element {
  const [opened, setOpened] = useState(false);
  return (
    <details onToggle={(e) => (e.currentTarget as HTMLDetailsElement).open && setOpened(true)}>
      <summary>{m.originals(grouped(entry.records.length))}</summary>
      {entry.records.map((record) => (
        <blockquote key={record.id}>
          <p>
            {LABELLED.test(record.publisherNote) ? `${bookName(record)} ` : ''}
            <PublisherCitation record={record} shown={opened} />
          </p>
          <footer>
            {m.citationFooter(
              record.sourceEdition,
              record.kind === 'publisher-heading-reference',
              formatRanges(record.sourceRanges),
              record.noteId,
              record.sourceRelease,
            )}
          </footer>
        </blockquote>
      ))}
    </details>
  );
}

export function ConnectionCatalog(props: ConnectionCatalogProps): JSX.Element {
  const data = useConnectionData();
  const [query, setQuery] = useState<CatalogQuery>(() => readCatalogQuery(location.search));

  useEffect(() => {
    const again = () => setQuery(readCatalogQuery(location.search));
    again();
    window.addEventListener('popstate', again);
    return () => window.removeEventListener('popstate', again);
  }, [props.locationKey]);

  const change = (next: CatalogQuery) => {
    setQuery(next);
    const address = catalogAddress(next, props.embedded);
    if (props.embedded && props.navigate) props.navigate(address);
    else pushAddress(address, { redispatch: false });
  };

  const failed = data.connections.state === 'failed' || data.labels.state === 'failed';
  const ready = data.connections.state === 'ready' && data.labels.state === 'ready';
  const records = data.connections.state === 'ready' ? data.connections.value : NO_RECORDS;
  const labels = data.labels.state === 'ready' ? data.labels.value : NONE;
  const entries = useMemo(() => (ready ? catalogEntries(records, labels) : []), [ready, records, labels]);
  const result = filterCatalog(entries, query);
  const coverage = useMemo(() => {
    const counts = new Map<string, number>();
    for (const entry of entries) {
      const book = parseAnchor(entry.ntSide[0]!.start).book;
      counts.set(book, (counts.get(book) ?? 0) + 1);
    }
    return counts;
  }, [entries]);

  const select = (label: string, value: string, options: readonly (readonly [string, string])[], onChange: (value: string) => void) => (
    <label>
      {label}
      <select value={value} onChange={(e) => onChange((e.currentTarget as HTMLSelectElement).value)}>
        {options.map(([v, text]) => (
          <option key={v} value={v}>
            {text}
          </option>
        ))}
      </select>
    </label>
  );

  return (
    <section class="connection-catalog" aria-labelledby="connection-catalog-title">
      {!props.embedded && (
        <p>
          <a href={libraryAddress('connections')}>{m.back}</a>
        </p>
      )}
      <p class="eyebrow">{m.eyebrow}</p>
      <h1 id="connection-catalog-title">{m.title}</h1>
      <p>{m.lead}</p>
      {failed && (
        <p class="connections-alert" role="alert">
          {m.failed}
        </p>
      )}
      {!failed && !ready && (
        <p class="connections-status" role="status">
          {m.loading}
        </p>
      )}
      <div class="catalog-filters">
        {select(m.ntLabel, query.nt, [['', m.ntAll], ...books.filter((b) => !isOldTestament(b.code)).map((b) => [b.code, b.name] as const)], (nt) =>
          change({ ...query, nt, page: 1 }),
        )}
        {select(m.otLabel, query.ot, [['', m.otAll], ...books.filter((b) => isOldTestament(b.code)).map((b) => [b.code, b.name] as const)], (ot) =>
          change({ ...query, ot, page: 1 }),
        )}
        {select(m.categoryLabel, query.category, CATEGORIES.map((c) => [c, m.categories[c]!] as const), (category) =>
          change({ ...query, category, page: 1 }),
        )}
      </div>
      {ready && (
        <p class="catalog-status" role="status">
          {m.status(grouped(result.count), grouped(result.page), grouped(result.pages))}
        </p>
      )}
      {ready && (
        <ol class="catalog-entries">
          {result.entries.map((entry) => {
            const first = entry.records[0]!;
            const heading = first.kind === 'publisher-heading-reference';
            return (
              <li key={first.id} class="catalog-entry">
                <h2>
                  {formatRanges(entry.ntSide)} ↔ {formatRanges(entry.otSide)}
                </h2>
                <p class="catalog-kind">{entry.classification ? m.reviewed(entry.classification.kind) : m.unreviewed}</p>
                <p class="catalog-where">
                  {m.standsAt(heading, formatRanges(first.sourceRanges), first.sourceEdition)}
                </p>
                <p class="catalog-open">
                  {(['nt', 'ot'] as const).map((side) => (
                    <a
                      key={side}
                      href={openAddress(entry, side)}
                      onClick={(event) => {
                        if (!plainClick(event)) return;
                        event.preventDefault();
                        location.assign(openAddress(entry, side));
                      }}
                    >
                      {side === 'nt' ? m.openNt : m.openOt}
                    </a>
                  ))}
                </p>
                <CatalogCitations entry={entry} />
              </li>
            );
          })}
        </ol>
      )}
      {ready && (
        <div class="catalog-pages">
          <button type="button" disabled={result.page <= 1} onClick={() => change({ ...query, page: result.page - 1 })}>
            {m.previous}
          </button>
          <button type="button" disabled={result.page >= result.pages} onClick={() => change({ ...query, page: result.page + 1 })}>
            {m.next}
          </button>
        </div>
      )}
      <details class="catalog-about">
        <summary>{m.aboutSummary}</summary>
        {ready && <p>{m.aboutCounts(grouped(entries.length), grouped(records.length), grouped(labels.length))}</p>}
        <p>{m.aboutLimits}</p>
      </details>
      <details class="catalog-coverage">
        <summary>{m.coverageSummary}</summary>
        <ul>
          {books
            .filter((b) => !isOldTestament(b.code))
            .map((b) => (
              <li key={b.code}>{m.coverageLine(b.name, grouped(coverage.get(b.code) ?? 0))}</li>
            ))}
        </ul>
      </details>
    </section>
  );
}
