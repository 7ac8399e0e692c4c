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

export interface PassageNavProps {
  /** The first chapter of the passage: the popover's label and its starting choice. */
  current: ChapterPlace;
  /** The neighbours of the passage's first and last chapter; none at the ends of the canon. */
  previous: ChapterPlace | undefined;
  next: ChapterPlace | undefined;
  recent: readonly LibraryItem[];
  onGoToChapter: (place: ChapterPlace) => void;
}

function bookOf(code: string) {
  return books.find((book) => book.code === code) ?? books[0]!;
}

export function PassageNav(props: PassageNavProps) {
  const { current } = props;
  const [open, setOpen] = useState(false);
  const [book, setBook] = useState(current.book);
  const [chapter, setChapter] = useState(current.chapter);
  const chapters = bookOf(book).verses.length;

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
        trigger={m.passageTrigger(bookOf(current.book).name, current.chapter)}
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
              {books.map((entry) => (
                <option key={entry.code} value={entry.code}>
                  {entry.name}
                </option>
              ))}
            </select>
          </label>
          <label>
            {m.chapter}
            <select value={String(chapter)} onChange={(event) => setChapter(Number((event.currentTarget as HTMLSelectElement).value))}>
              {Array.from({ length: chapters }, (_, i) => (
                <option key={i + 1} value={String(i + 1)}>
                  {i + 1}
                </option>
              ))}
            </select>
          </label>
          <button type="submit" class="primary">
            {m.ok}
          </button>
        </form>
        {props.recent.length > 0 && (
          <div class="recent-passages">
            <h4>{m.recentPassages}</h4>
            <ul>
              {props.recent.slice(0, 4).map((item) => (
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
