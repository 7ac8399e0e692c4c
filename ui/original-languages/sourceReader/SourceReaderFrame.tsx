/**
 * The frame every source-edition reader draws around its text: the reader shell's masthead, a
 * toolbar with the chapter arrows, the passage picker, the edition switch and the go-to-or-search
 * form, and the pieces a reader places in its reading area (study tools, reading settings, focus,
 * search results, the study pane, the about section). A reader supplies its books, its text and its
 * edition-specific sentences; the frame keeps no edition knowledge of its own.
 */
import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { localKeys, readTextSize, savePreference, TEXT_SIZE } from '../../foundations/storage';
import { editionRegistry } from '../../foundations/releases';
import { EditionPicker, PageFrame, Popover } from '../../reader';
import { StudyPane, type SourceContext } from '../../study';
import type { SourcePlace, SourceStudyMode } from './frame';
import { sourceFrameMessages as m } from './messages';
import './sourceReader.css';

export interface PickerBook {
  readonly code: string;
  readonly name: string;
  readonly chapters: readonly number[];
}

export interface PickerGroup {
  /** The group's heading in the book list; none for a single group. */
  readonly label?: string;
  readonly books: readonly PickerBook[];
}

export const ABOUT_SECTION_ID = 'source-about';

function SourcePassageNav(props: {
  groups: readonly PickerGroup[];
  place: SourcePlace;
  placeName: string;
  previous: SourcePlace | undefined;
  next: SourcePlace | undefined;
  onGoTo: (place: SourcePlace) => void;
}) {
  const all = props.groups.flatMap((group) => group.books);
  const [open, setOpen] = useState(false);
  const [book, setBook] = useState(props.place.book);
  const [chapter, setChapter] = useState(props.place.chapter);
  const chapters = all.find((entry) => entry.code === book)?.chapters ?? [];
  const onOpenChange = (next: boolean) => {
    if (next) {
      setBook(props.place.book);
      setChapter(props.place.chapter);
    }
    setOpen(next);
  };
  const options = (books: readonly PickerBook[]) =>
    books.map((entry) => (
      <option key={entry.code} value={entry.code}>
        {entry.name}
      </option>
    ));
  return (
    <div class="passage-nav">
      <button
        type="button"
        class="quiet arrow"
        aria-label={m.previousChapter}
        title={m.previousChapter}
        disabled={!props.previous}
        onClick={() => props.previous && props.onGoTo(props.previous)}
      >
        ←
      </button>
      <span class="toolbar-label">{m.passageLabel}</span>
      <Popover
        open={open}
        onOpenChange={onOpenChange}
        trigger={m.passageTrigger(props.placeName, props.place.chapter)}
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
            props.onGoTo({ book, chapter });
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
              {props.groups.map((group) =>
                group.label ? (
                  <optgroup key={group.label} label={group.label}>
                    {options(group.books)}
                  </optgroup>
                ) : (
                  options(group.books)
                ),
              )}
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
      </Popover>
      <button
        type="button"
        class="quiet arrow"
        aria-label={m.nextChapter}
        title={m.nextChapter}
        disabled={!props.next}
        onClick={() => props.next && props.onGoTo(props.next)}
      >
        →
      </button>
    </div>
  );
}

function SourceSearchForm(props: { placeholder: string; busy: boolean; onSubmit: (text: string) => void }) {
  const [text, setText] = useState('');
  return (
    <div class="search-box">
      <form
        role="search"
        aria-label={m.searchForm}
        onSubmit={(event) => {
          event.preventDefault();
          props.onSubmit(text);
        }}
      >
        <input
          type="search"
          aria-label={m.searchForm}
          placeholder={props.placeholder}
          value={text}
          onInput={(event) => setText((event.currentTarget as HTMLInputElement).value)}
        />
        <button type="submit" disabled={props.busy}>
          {m.go}
        </button>
      </form>
    </div>
  );
}

export interface SourceReaderFrameProps {
  edition: 'LXX2012' | 'WLC' | 'CVUL';
  /** The address of the chapter shown ("Read" and the brand link). */
  readHref: string;
  groups: readonly PickerGroup[];
  /** The chapter shown, once the books are known. */
  place: SourcePlace | undefined;
  placeName: string;
  previous: SourcePlace | undefined;
  next: SourcePlace | undefined;
  onGoTo: (place: SourcePlace) => void;
  onEdition: (choice: string) => void;
  searchPlaceholder: string;
  searchBusy: boolean;
  onSearchText: (text: string) => void;
  focusMode: boolean;
  /** The reading area is still being filled or scrolled into place. */
  busy: boolean;
  children: ComponentChildren;
}

export function SourceReaderFrame(props: SourceReaderFrameProps): JSX.Element {
  const toolbar = (
    <>
      {props.place && (
        <SourcePassageNav
          groups={props.groups}
          place={props.place}
          placeName={props.placeName}
          previous={props.previous}
          next={props.next}
          onGoTo={props.onGoTo}
        />
      )}
      <EditionPicker editions={editionRegistry.editions} value={props.edition} showGreek={false} onChoose={props.onEdition} />
      <SourceSearchForm placeholder={props.searchPlaceholder} busy={props.searchBusy} onSubmit={props.onSearchText} />
    </>
  );
  return (
    <PageFrame
      links={{ read: props.readHref, library: '/library', sources: `#${ABOUT_SECTION_ID}`, downloads: '/downloads' }}
      toolbar={toolbar}
      focusMode={props.focusMode}
      busy={props.busy}
    >
      <div class="source-reader">{props.children}</div>
    </PageFrame>
  );
}

/** The text size in points, kept in local storage; a stored value outside the range is ignored. */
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

/** Focus mode, shown on the page body as `reader-focus-mode` while on. */
export function useFocusMode(): [boolean, () => void] {
  const [on, setOn] = useState(false);
  useEffect(() => {
    document.body.classList.toggle('reader-focus-mode', on);
    return () => document.body.classList.remove('reader-focus-mode');
  }, [on]);
  return [on, () => setOn((value) => !value)];
}

export function ReadingSettingsPopover(props: { textSize: number; onTextSize: (size: number) => void; children?: ComponentChildren }) {
  const [open, setOpen] = useState(false);
  return (
    <Popover
      open={open}
      onOpenChange={setOpen}
      trigger={m.readingSettings}
      triggerClass="quiet settings-trigger"
      label={m.readingSettings}
      class="settings-popover"
    >
      <h3 class="popover-title">{m.readingSettings}</h3>
      <div class="text-size" role="group" aria-label={m.textSize}>
        <span>{m.textSize}</span>
        <button
          type="button"
          class="quiet"
          aria-label={m.smallerLabel}
          disabled={props.textSize <= TEXT_SIZE.min}
          onClick={() => props.onTextSize(props.textSize - 1)}
        >
          {m.smaller}
        </button>
        <output class="text-size-value">{props.textSize}</output>
        <button
          type="button"
          class="quiet"
          aria-label={m.largerLabel}
          disabled={props.textSize >= TEXT_SIZE.max}
          onClick={() => props.onTextSize(props.textSize + 1)}
        >
          {m.larger}
        </button>
      </div>
      {props.children}
    </Popover>
  );
}

export function FocusToggle({ on, onToggle }: { on: boolean; onToggle: () => void }) {
  return (
    <button type="button" class="quiet" id="focus-toggle" aria-pressed={on} onClick={onToggle}>
      <span aria-hidden="true">◫ </span>
      {on ? m.exitFocus : m.focus}
    </button>
  );
}

/** "Greek" (when the reader offers it) and "Hebrew" (for Old Testament canon books). */
export function StudyToolButtons(props: {
  greek: boolean;
  hebrew: boolean;
  mode: SourceStudyMode | null;
  onOpen: (mode: SourceStudyMode) => void;
}) {
  const tools: { mode: SourceStudyMode; label: string; symbol: string; shown: boolean }[] = [
    { mode: 'greek', label: m.greek, symbol: 'α', shown: props.greek },
    { mode: 'hebrew', label: m.hebrew, symbol: 'א', shown: props.hebrew },
  ];
  return (
    <>
      {tools
        .filter((tool) => tool.shown)
        .map((tool) => (
          <button
            key={tool.mode}
            type="button"
            id={`open-${tool.mode}`}
            class="quiet"
            aria-pressed={props.mode === tool.mode}
            onClick={() => props.onOpen(tool.mode)}
          >
            <span class="action-symbol" aria-hidden="true">
              {tool.symbol}{' '}
            </span>
            {tool.label}
          </button>
        ))}
    </>
  );
}

/** The study pane beside a source text, with the source context the pane's modes read. */
export function SourceStudyPane(props: {
  mode: SourceStudyMode;
  edition: string;
  context: SourceContext;
  onClose: () => void;
}) {
  return <StudyPane passage={[]} mode={props.mode} edition={props.edition} source={props.context} onClose={props.onClose} />;
}

export interface SearchState<T> {
  readonly query: string;
  readonly running: boolean;
  readonly hits?: readonly T[];
  readonly error?: string;
  readonly page: number;
}

/** The results of a full-text search of the edition, 20 to a page. */
export function SourceSearchResults<T>(props: {
  state: SearchState<T>;
  shown: readonly T[];
  pages: number;
  countText: (count: number) => string;
  pageText?: (page: number, pages: number) => string;
  renderHit: (hit: T) => ComponentChildren;
  onPage: (page: number) => void;
}) {
  const { state } = props;
  if (state.running) return <p class="source-search-status" role="status">{m.searching}</p>;
  if (state.error) return <p class="notice" role="alert">{state.error}</p>;
  if (!state.hits) return null;
  return (
    <section class="source-search" aria-label={m.searchResults}>
      <p class="source-search-status" role="status">
        {props.countText(state.hits.length)}
      </p>
      <ol class="source-search-hits">{props.shown.map((hit, i) => <li key={i}>{props.renderHit(hit)}</li>)}</ol>
      {props.pages > 1 && (
        <nav class="source-search-pager" aria-label={m.searchResults}>
          <button type="button" class="quiet" disabled={state.page <= 1} onClick={() => props.onPage(state.page - 1)}>
            {m.previousResults}
          </button>
          {props.pageText && <span>{props.pageText(state.page, props.pages)}</span>}
          <button type="button" class="quiet" disabled={state.page >= props.pages} onClick={() => props.onPage(state.page + 1)}>
            {m.nextResults}
          </button>
        </nav>
      )}
    </section>
  );
}

/** The collapsible about section at the end of a reader, the target of "Sources & Editions". */
export function AboutSection({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <details class="source-about" id={ABOUT_SECTION_ID}>
      <summary>{title}</summary>
      <div class="source-about-body">{children}</div>
    </details>
  );
}

/** "← Previous chapter" and "Next chapter →" at the end of the text. */
export function SourceChapterNav(props: { label: string; previousHref: string | undefined; nextHref: string | undefined }) {
  return (
    <nav class="chapter-nav" aria-label={props.label}>
      {props.previousHref ? <a href={props.previousHref}>{m.previousChapterLink}</a> : <span />}
      {props.nextHref ? <a href={props.nextHref}>{m.nextChapterLink}</a> : <span />}
    </nav>
  );
}
