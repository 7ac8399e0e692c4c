/** Previous and next chapter, and the "Go to a passage" popover with the recent passages. */
import { useState } from 'preact/hooks';
import type { LibraryItem } from '../foundations/storage';
import { books } from '../foundations/references';
import { readerMessages as m } from './messages';
import { Popover } from './Popover';

export interface ChapterPlace {
  readonly book: string;
  readonly chapter: number;
}

/** A book the popover offers, with its chapters and the heading it is listed under (none: no headings). */
export interface PassageBook {
  readonly code: string;
  readonly name: string;
  readonly chapters: readonly number[];
  readonly group?: string;
}

/** The books of the reference registry, each with all its chapters: the English reader's choice. */
export const registryBooks: readonly PassageBook[] = books.map((book) => ({
  code: book.code,
  name: book.name,
  chapters: Array.from({ length: book.verses.length }, (_, i) => i + 1),
}));

export interface PassageNavProps {
  /** The first chapter of the passage: the popover's label and its starting choice. */
  current: ChapterPlace;
  /** The name of the current book on the popover's trigger; by default its name in `books`. */
  bookName?: string;
  /** The books to choose from, in reading order. */
  books: readonly PassageBook[];
  /** The neighbours of the passage's first and last chapter; none at the ends of the canon. */
  previous: ChapterPlace | undefined;
  next: ChapterPlace | undefined;
  recent?: readonly LibraryItem[];
  onGoToChapter: (place: ChapterPlace) => void;
}

/** Consecutive books of one heading together, in the given order. */
function bookGroups(books: readonly PassageBook[]): { group: string | undefined; books: PassageBook[] }[] {
  const groups: { group: string | undefined; books: PassageBook[] }[] = [];
  for (const book of books) {
    const last = groups[groups.length - 1];
    if (last && last.group === book.group) last.books.push(book);
    else groups.push({ group: book.group, books: [book] });
  }
  return groups;
}

export function PassageNav(props: PassageNavProps) {
  const { current } = props;
  const [open, setOpen] = useState(false);
  const [book, setBook] = useState(current.book);
  const [chapter, setChapter] = useState(current.chapter);
  const chapters = props.books.find((entry) => entry.code === book)?.chapters ?? [];
  const bookName = props.bookName ?? props.books.find((entry) => entry.code === current.book)?.name ?? current.book;
  const recent = props.recent ?? [];

  const openChange = (next: boolean) => {
    if (next) {
      setBook(current.book);
      setChapter(current.chapter);
    }
    setOpen(next);
  };

  return (
    <div class="passage-nav">
      <button
        type="button"
        class="quiet arrow"
        aria-label={m.previousChapter}
        title={m.previousChapter}
        disabled={!props.previous}
        onClick={() => props.previous && props.onGoToChapter(props.previous)}
      >
        ←
      </button>
      <span class="toolbar-label">{m.passageLabel}</span>
      <Popover
        open={open}
        onOpenChange={openChange}
        trigger={m.passageTrigger(bookName, current.chapter)}
        triggerClass="quiet passage-trigger"
        label={m.goToPassage}
        class="passage-popover"
        focusFirst
      >
        <h3 class="popover-title">{m.goToPassage}</h3>
        <form
          class="passage-form"
          onSubmit={(event) => {
            event.preventDefault();
            setOpen(false);
            props.onGoToChapter({ book, chapter });
          }}
        >
          <label>
            {m.book}
            <select
              value={book}
              onChange={(event) => {
                setBook((event.currentTarget as HTMLSelectElement).value);
                setChapter(1);
              }}
            >
              {bookGroups(props.books).map(({ group, books }) => {
                const options = books.map((entry) => (
                  <option key={entry.code} value={entry.code}>
                    {entry.name}
                  </option>
                ));
                return group ? (
                  <optgroup key={group} label={group}>
                    {options}
                  </optgroup>
                ) : (
                  options
                );
              })}
            </select>
          </label>
          <label>
            {m.chapter}
            <select value={String(chapter)} onChange={(event) => setChapter(Number((event.currentTarget as HTMLSelectElement).value))}>
              {chapters.map((number) => (
                <option key={number} value={String(number)}>
                  {number}
                </option>
              ))}
            </select>
          </label>
          <button type="submit" class="primary">
            {m.ok}
          </button>
        </form>
        {recent.length > 0 && (
          <div class="recent-passages">
            <h4>{m.recentPassages}</h4>
            <ul>
              {recent.slice(0, 4).map((item) => (
                <li key={item.url}>
                  <a href={item.url}>
                    <span class="recent-label">{item.label}</span>
                    {item.detail && <span class="recent-detail">{item.detail}</span>}
                  </a>
                </li>
              ))}
            </ul>
          </div>
        )}
      </Popover>
      <button
        type="button"
        class="quiet arrow"
        aria-label={m.nextChapter}
        title={m.nextChapter}
        disabled={!props.next}
        onClick={() => props.next && props.onGoToChapter(props.next)}
      >
        →
      </button>
    </div>
  );
}
