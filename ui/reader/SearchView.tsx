/** The Scripture search view: the "Search within" picker, and the results with their pager. */
import { formatAnchor, books } from '../foundations/references';
import { highlightMatches } from './highlight';
import { readerMessages as m } from './messages';

export interface SearchHit {
  readonly anchor: string;
  readonly text: string;
}

export interface SearchPage {
  readonly hits: readonly SearchHit[];
  readonly total: number;
  readonly page: number;
}

export const SEARCH_HITS_PER_PAGE = 20;

function count(value: number): string {
  return value.toLocaleString();
}

export function SearchWithin({ value, onChoose }: { value: string; onChoose: (book: string) => void }) {
  return (
    <label class="search-within">
      <span class="toolbar-label">{m.searchWithin}</span>
      <select value={value} onChange={(event) => onChoose((event.currentTarget as HTMLSelectElement).value)}>
        <option value="">{m.allBooks(count(books.length))}</option>
        <option value="OT">{m.oldTestament}</option>
        <option value="NT">{m.newTestament}</option>
        {books.map((book) => (
          <option key={book.code} value={book.code}>
            {book.name}
          </option>
        ))}
      </select>
    </label>
  );
}

export interface SearchResultsProps {
  edition: string;
  query: string;
  /** Undefined while the first result is loading. */
  result: SearchPage | undefined;
  hitAddress: (anchor: string) => string;
  onPage: (page: number) => void;
}

export function SearchResults({ edition, query, result, hitAddress, onPage }: SearchResultsProps) {
  const pages = result ? Math.max(1, Math.ceil(result.total / SEARCH_HITS_PER_PAGE)) : 1;
  const page = result?.page ?? 1;
  const lastShown = (page - 1) * SEARCH_HITS_PER_PAGE + (result?.hits.length ?? 0);
  return (
    <section class="search-view" aria-labelledby="search-heading">
      <p class="eyebrow">{m.searchEyebrow(edition)}</p>
      <h1 id="search-heading">{m.searchHeading}</h1>
      <p class="muted">{m.searchIntro}</p>
      {result && (
        <>
          <p class="search-status" role="status">
            {m.searchStatus(count(result.total), query)}
          </p>
          {result.hits.length === 0 ? (
            <p class="search-none">{m.searchNone}</p>
          ) : (
            <ol class="search-hits" aria-label={m.searchResults}>
              {result.hits.map((hit) => (
                <li key={hit.anchor}>
                  <a href={hitAddress(hit.anchor)}>{formatAnchor(hit.anchor)}</a>
                  <p>
                    {highlightMatches(hit.text, query).map((piece, i) =>
                      piece.marked ? <mark key={i}>{piece.text}</mark> : piece.text,
                    )}
                  </p>
                </li>
              ))}
            </ol>
          )}
          <nav class="pager" aria-label={m.searchResults}>
            <button type="button" class="quiet" disabled={page <= 1} onClick={() => onPage(page - 1)}>
              {m.previousResults}
            </button>
            <span>{m.pageOf(count(page), count(pages))}</span>
            <button type="button" class="quiet" disabled={lastShown >= result.total} onClick={() => onPage(page + 1)}>
              {m.nextResults}
            </button>
          </nav>
        </>
      )}
    </section>
  );
}
