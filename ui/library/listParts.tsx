/** Pieces the collection lists and the word page share: paging, the pager and the Save button. */
import type { JSX } from 'preact';
import type { LibraryItem, NewLibraryItem } from '../foundations/storage';
import { libraryMessages, listMessages as m } from './messages';

export const PAGE_SIZES = { comparisons: 24, studies: 24, lemmas: 40, occurrences: 30 } as const;

export interface PageSlice {
  /** The page shown: the route's page, at most the last page. */
  readonly page: number;
  readonly pages: number;
  readonly start: number;
  readonly end: number;
}

/** Which entries a page shows: a page past the end shows the last page. */
export function pageSlice(count: number, size: number, requested: number): PageSlice {
  const pages = Math.max(1, Math.ceil(count / size));
  const page = Math.min(Math.max(1, requested), pages);
  return { page, pages, start: (page - 1) * size, end: Math.min(page * size, count) };
}

export const numbers = new Intl.NumberFormat();

export function Pager({
  slice,
  href,
  label = m.resultPages,
}: {
  slice: PageSlice;
  href: (page: number) => string;
  label?: string;
}): JSX.Element | null {
  if (slice.pages <= 1) return null;
  return (
    <nav class="library-pager" aria-label={label}>
      {slice.page > 1 ? <a href={href(slice.page - 1)}>{m.previous}</a> : <span />}
      <span class="library-pager-position">
        {m.pagePosition(numbers.format(slice.page), numbers.format(slice.pages))}
      </span>
      {slice.page < slice.pages ? <a href={href(slice.page + 1)}>{m.next}</a> : <span />}
    </nav>
  );
}

export function SaveButton({
  item,
  bookmarks,
  toggle,
}: {
  item: NewLibraryItem;
  bookmarks: readonly LibraryItem[];
  toggle: (item: NewLibraryItem) => void;
}): JSX.Element {
  // Addresses are compared as whole strings.
  const saved = bookmarks.some((bookmark) => bookmark.url === item.url);
  return (
    <button type="button" class="library-save" aria-pressed={saved} onClick={() => toggle(item)}>
      {saved ? libraryMessages.saved : libraryMessages.save}
    </button>
  );
}
