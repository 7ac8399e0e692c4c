/**
 * The frame the source-edition readers share: the page frame with its toolbar (chapter steps
 * through the edition's own book order, the passage picker, the edition switch, the go-to and
 * search form), the reading settings, the focus button, paged search results and the about
 * section. Each reader supplies its books, its text and what a choice does.
 */
import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { editionRegistry } from '../foundations/releases';
import { localKeys, readTextSize, savePreference, TEXT_SIZE } from '../foundations/storage';
import { PageFrame, PassageNav, Popover } from '../reader';
import { sourceReaderMessages as m } from './messages';
import { adjacentSourceChapter, pageOf, type ChapterPlace, type SourceBookEntry } from './sourceReaderModel';
import './sourceReader.css';

export const ABOUT_ID = 'source-about';

export interface SourceReaderFrameProps {
  /** The edition shown, as the edition select's value. */
  readonly editionId: string;
  /** The edition's books in its own order; empty until loaded. */
  readonly books: readonly SourceBookEntry[];
  readonly place: ChapterPlace;
  /** The book's display name. */
  readonly bookName: string;
  readonly searchPlaceholder: string;
  readonly searching: boolean;
  readonly focusMode: boolean;
  readonly busy?: boolean;
  readonly onGoTo: (place: ChapterPlace) => void;
  readonly onEdition: (choice: string) => void;
  readonly onSubmit: (text: string) => void;
  readonly children: ComponentChildren;
}

export function SourceReaderFrame(props: SourceReaderFrameProps): JSX.Element {
  const { place } = props;
  const here = `${location.pathname}${location.search}`;
  const toolbar = (
    <>
      <PassageNav
        current={place}
        bookName={props.bookName}
        books={props.books}
        previous={adjacentSourceChapter(props.books, place, -1)}
        next={adjacentSourceChapter(props.books, place, 1)}
        onGoToChapter={props.onGoTo}
      />
      <EditionSelect value={props.editionId} onChoose={props.onEdition} />
      <GoToForm placeholder={props.searchPlaceholder} searching={props.searching} onSubmit={props.onSubmit} />
    </>
  );
  return (
    <PageFrame
      links={{ read: here, library: '/library', sources: `#${ABOUT_ID}`, downloads: '/downloads' }}
      toolbar={toolbar}
      focusMode={props.focusMode}
      busy={props.busy}
    >
      {props.children}
    </PageFrame>
  );
}

/** The English editions, the English Septuagint, the Hebrew and the Latin. */
export function EditionSelect({ value, onChoose }: { value: string; onChoose: (choice: string) => void }): JSX.Element {
  const english = editionRegistry.editions.filter((edition) => edition.language === 'en');
  return (
    <label class="edition-picker">
      <span class="toolbar-label">{m.edition}</span>
      <select value={value} onChange={(event) => onChoose((event.currentTarget as HTMLSelectElement).value)}>
        <optgroup label={m.groupEnglish}>
          {english.map((edition) => (
            <option key={edition.editionId} value={edition.editionId}>
              {edition.name}
            </option>
          ))}
          <option value="LXX2012">{m.lxx2012Option}</option>
        </optgroup>
        <optgroup label={m.groupHebrew}>
          <option value="WLC">{m.wlcOption}</option>
        </optgroup>
        <optgroup label={m.groupLatin}>
          <option value="CVUL">{m.cvulOption}</option>
        </optgroup>
      </select>
    </label>
  );
}

function GoToForm(props: { placeholder: string; searching: boolean; onSubmit: (text: string) => void }): JSX.Element {
  const [text, setText] = useState('');
  return (
    <div class="search-box">
      <form
        role="search"
        aria-label={m.searchForm}
        onSubmit={(event) => {
          event.preventDefault();
          if (text.trim() !== '') props.onSubmit(text.trim());
        }}
      >
        <input
          type="search"
          aria-label={m.searchForm}
          placeholder={props.placeholder}
          value={text}
          onInput={(event) => setText((event.currentTarget as HTMLInputElement).value)}
        />
        <button type="submit" disabled={props.searching}>
          {m.go}
        </button>
      </form>
    </div>
  );
}

/** The saved text size (18–32 points) and its setter; the text is set at size / 16 rem. */
export function useTextSize(): [number, (size: number) => void] {
  const [size, setSize] = useState(readTextSize);
  return [
    size,
    (next) => {
      const clamped = Math.min(TEXT_SIZE.max, Math.max(TEXT_SIZE.min, next));
      setSize(clamped);
      savePreference(localKeys.textSize, String(clamped));
    },
  ];
}

/** Focus mode: a class on the page body while on. */
export function useFocusMode(): [boolean, () => void] {
  const [on, setOn] = useState(false);
  useEffect(() => {
    document.body.classList.toggle('reader-focus-mode', on);
    return () => document.body.classList.remove('reader-focus-mode');
  }, [on]);
  return [on, () => setOn((value) => !value)];
}

export function ReadingSettings(props: { textSize: number; onTextSize: (size: number) => void; children?: ComponentChildren }): JSX.Element {
  const [open, setOpen] = useState(false);
  return (
    <Popover open={open} onOpenChange={setOpen} trigger={m.readingSettings} triggerClass="quiet settings-trigger" label={m.readingSettings} class="settings-popover">
      <h3 class="popover-title">{m.readingSettings}</h3>
      <div class="text-size" role="group" aria-label={m.textSize}>
        <span>{m.textSize}</span>
        <button type="button" class="quiet" aria-label={m.smallerLabel} disabled={props.textSize <= TEXT_SIZE.min} onClick={() => props.onTextSize(props.textSize - 1)}>
          {m.smaller}
        </button>
        <output class="text-size-value">{props.textSize}</output>
        <button type="button" class="quiet" aria-label={m.largerLabel} disabled={props.textSize >= TEXT_SIZE.max} onClick={() => props.onTextSize(props.textSize + 1)}>
          {m.larger}
        </button>
      </div>
      {props.children}
    </Popover>
  );
}

export function FocusButton({ on, onToggle }: { on: boolean; onToggle: () => void }): JSX.Element {
  return (
    <button type="button" class="quiet" id="focus-toggle" aria-pressed={on} onClick={onToggle}>
      <span aria-hidden="true">◫ </span>
      {on ? m.exitFocus : m.focus}
    </button>
  );
}

export interface SearchHit {
  readonly key: string;
  readonly label: string;
  readonly href: string;
  readonly text: string;
}

/** Paged search results: the count, optional notes, 20 links per page with their verse text. */
export function SearchResultsList(props: {
  hits: readonly SearchHit[];
  page: number;
  onPage: (page: number) => void;
  heading: string;
  note?: string;
  textClass?: string;
  textDir?: 'rtl' | 'ltr';
  textLang?: string;
  /** The pager's page text; by default "Page " and the number. */
  pageText?: (page: number, pages: number) => string;
}): JSX.Element {
  const shown = pageOf(props.hits, props.page);
  return (
    <section class="source-search" aria-label={m.searchResults}>
      <h2 class="search-status">{props.heading}</h2>
      {props.note && <p class="muted">{props.note}</p>}
      <ul class="search-hits">
        {shown.items.map((hit) => (
          <li key={hit.key}>
            <a href={hit.href}>{hit.label}</a>
            <p class={props.textClass} dir={props.textDir} lang={props.textLang}>
              {hit.text}
            </p>
          </li>
        ))}
      </ul>
      {shown.pages > 1 && (
        <div class="pager">
          <button type="button" class="quiet" disabled={shown.page <= 1} onClick={() => props.onPage(shown.page - 1)}>
            {m.previousResults}
          </button>
          <span>{props.pageText ? props.pageText(shown.page, shown.pages) : `${m.page}${shown.page}`}</span>
          <button type="button" class="quiet" disabled={shown.page >= shown.pages} onClick={() => props.onPage(shown.page + 1)}>
            {m.nextResults}
          </button>
        </div>
      )}
    </section>
  );
}
