/**
 * The loads of the reader shell, one per dispatch: the reading dispatch (chapters, recent
 * passages, and after the load focus, scroll and the saved position) and the Scripture search.
 * A result is applied only while its dispatch is the newest.
 */
import { useEffect, useLayoutEffect, useState } from 'preact/hooks';
import { isCancellation } from '../foundations/dataErrors';
import { whenIdle } from '../foundations/idle';
import { getEditionLoader, type EditionLoader } from '../foundations/editionLoader';
import type { DispatchTicket } from '../foundations/navigation';
import { adjacentChapter, chapterRange, expandRange, parseAnchor, type Range } from '../foundations/references';
import { findEdition, type Edition } from '../foundations/releases';
import type { ShellRoute } from '../foundations/dispatch';
import {
  localKeys,
  readList,
  readSession,
  removeSession,
  sessionKeys,
  takeReadingFocusRequest,
  takeSession,
  type LibraryItem,
} from '../foundations/storage';
import type { ChapterFile } from './chapterRecord';
import { isNoteRun } from './chapterRecord';
import { verseElementId } from './ChapterText';
import { currentAddress, recordRecentPassage, saveReadingPosition, takeStartRestore } from './readingSession';
import type { SearchPage } from './SearchView';

/** Delay after a load before focus, scroll and the saved position are settled. */
const SETTLE_MS = 80;
/** Quiet time after the last scroll before the reading position is saved. */
const SCROLL_SAVE_MS = 180;

/** What the document asked for when it started; read once per document. */
interface DocumentStart {
  /** When set, the document was opened at `/` and continues at this saved reading address. */
  redirect: string | undefined;
  /** Focus is to be restored after the first load. */
  focus: boolean;
  /** The scroll offset to restore after the first load. */
  pendingY: number | undefined;
}

let startState: DocumentStart | undefined;

export function documentStart(): DocumentStart {
  startState ??= (() => {
    const focusFlag = takeReadingFocusRequest();
    // The window's first address, `/index.html`, is `/` too (boot normalises it a moment later).
    const atRoot = ['', '/', '/index.html'].includes(location.pathname);
    const restore = takeStartRestore(atRoot ? `/${location.search}` : currentAddress());
    return { redirect: restore.redirect, focus: focusFlag || restore.restoreFocus, pendingY: restore.y };
  })();
  return startState;
}

const CHAPTER_PATH = /^\/read\/([A-Z0-9]{3})\/(\d+)$/;

/**
 * A document opened on a chapter asks for it at once, while the rest of the document is still
 * being set up; the dispatch's own request then shares this load. Addresses whose passage names
 * other chapters, and editions the edition loader does not serve, wait for the dispatch.
 */
function requestAddressedChapter(): void {
  const match = CHAPTER_PATH.exec(location.pathname);
  const query = new URLSearchParams(location.search);
  if (!match || query.has('passage')) return;
  const edition = findEdition(query.get('translation') ?? 'BSB');
  const book = match[1]!;
  const chapter = Number(match[2]);
  if (!edition) return;
  try {
    chapterRange(book, chapter);
    getEditionLoader(edition.editionId).getChapter(book, chapter).catch(() => undefined);
  } catch {
    // Not a chapter of the canon: the dispatch reports it.
  }
}

/**
 * Run once before the shell's first dispatch: the addressed chapter is requested, and a document
 * opened at `/` continues at the saved reading position, in place of the current history entry
 * (whose chapter is then requested).
 */
export function startReader(): void {
  requestAddressedChapter();
  const { redirect } = documentStart();
  if (redirect === undefined) return;
  history.replaceState(history.state, '', redirect);
  requestAddressedChapter();
}

/** Forgets the document start (tests start many documents in one page). */
export function resetReaderDocument(): void {
  startState = undefined;
}

function focusReadingArea(): void {
  document.getElementById('reading')?.focus();
}

/** Takes the focus request of the document start, if it is still open. */
function takeFocusRequest(): boolean {
  const start = documentStart();
  if (!start.focus) return false;
  start.focus = false;
  return true;
}

function restoreFocus(): void {
  const dialog = document.querySelector<HTMLElement>('[data-study-dialog]');
  if (dialog) {
    if (!dialog.contains(document.activeElement)) {
      dialog.querySelector<HTMLElement>('[data-study-title]')?.focus();
    }
    return;
  }
  const id = takeSession(sessionKeys.studyReturn);
  const target = id ? document.getElementById(id) : null;
  if (target) {
    const details = target.closest('details');
    if (details) details.open = true;
    target.focus();
    return;
  }
  focusReadingArea();
}

export function centre(element: Element | null): boolean {
  if (!element) return false;
  element.scrollIntoView?.({ block: 'center' });
  return true;
}

function scrollAfterLoad(pendingY: number | undefined, firstSelected: string | undefined): void {
  if (pendingY !== undefined) {
    window.scrollTo(0, pendingY);
  } else if (firstSelected !== undefined) {
    if (!centre(document.getElementById(verseElementId(firstSelected)))) {
      centre(document.querySelector('#reading .is-selected'));
    }
  } else {
    window.scrollTo(0, 0);
  }
}

function noteCallers(chapters: readonly ChapterFile[]): Set<string> {
  const ids = new Set<string>();
  for (const chapter of chapters) {
    for (const block of chapter.blocks) for (const run of block.runs) if (isNoteRun(run)) ids.add(run.noteId);
  }
  return ids;
}

function chapterKey(book: string, chapter: number): string {
  return `${book}.${chapter}`;
}

/**
 * The chapters a reading route shows, in the loader's order, as far as the chapters already shown
 * tell: with a selection, the chapters of its verses and then the chapters their placements point
 * into; otherwise the passage's first chapter. Undefined when a chapter of a selected verse is not
 * shown (its placements are unknown until it is loaded).
 */
export function readingChapterKeys(
  ranges: readonly Range[],
  hasSelection: boolean,
  shown: readonly ChapterFile[],
): string[] | undefined {
  if (!hasSelection) {
    const first = parseAnchor(ranges[0]!.start);
    return [chapterKey(first.book, first.chapter)];
  }
  const verses = new Set(ranges.flatMap((range) => expandRange(range)));
  const byKey = new Map(shown.map((file) => [chapterKey(file.book, file.chapter), file]));
  const direct: string[] = [];
  for (const anchor of verses) {
    const { book, chapter } = parseAnchor(anchor);
    const key = chapterKey(book, chapter);
    if (!direct.includes(key)) direct.push(key);
  }
  const extra: string[] = [];
  for (const key of direct) {
    const file = byKey.get(key);
    if (!file) return undefined;
    for (const entry of file.coverage) {
      if (!verses.has(entry.anchor)) continue;
      for (const placement of entry.placements) {
        const target = chapterKey(placement.book, placement.chapter);
        if (!direct.includes(target) && !extra.includes(target)) extra.push(target);
      }
    }
  }
  return [...direct, ...extra];
}

/**
 * Whether a reading route can keep the chapters on the page: a passage selected in place, or a
 * step back or forward within the same chapters, changes only the highlight.
 */
export function keepsChapters(reading: ReadingState, editionId: string, ranges: readonly Range[], hasSelection: boolean): boolean {
  if (reading.loading || reading.error !== undefined || reading.editionId !== editionId || reading.chapters.length === 0) return false;
  const wanted = readingChapterKeys(ranges, hasSelection, reading.chapters);
  const shown = reading.chapters.map((file) => chapterKey(file.book, file.chapter));
  return wanted !== undefined && wanted.length === shown.length && wanted.every((key, i) => key === shown[i]);
}

/**
 * The chapters before and after the ones shown, asked for while the reader is idle: the next
 * document (the reader's previous and next chapter links) then finds its chapter in the cache.
 */
function prefetchNeighbours(loader: EditionLoader, chapters: readonly ChapterFile[]): void {
  const first = chapters[0];
  const last = chapters[chapters.length - 1];
  if (!first || !last) return;
  for (const neighbour of [adjacentChapter(last.book, last.chapter, 1), adjacentChapter(first.book, first.chapter, -1)]) {
    if (neighbour) loader.prefetchChapter(neighbour.book, neighbour.chapter);
  }
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export interface ReadingState {
  /** The edition the chapters (or the load) belong to. */
  readonly editionId: string | undefined;
  readonly chapters: readonly ChapterFile[];
  readonly loading: boolean;
  readonly error: string | undefined;
  /** The publisher note whose popover reopens (returning from its commentary). */
  readonly openNoteId: string | undefined;
  /** The chapters shown have had their after-load focus and scroll. */
  readonly settled: boolean;
}

const EMPTY_READING: ReadingState = {
  editionId: undefined,
  chapters: [],
  loading: false,
  error: undefined,
  openNoteId: undefined,
  settled: false,
};

/** The reading dispatch of the current route, and the recent passages it keeps. */
export function useReadingDispatch(
  route: ShellRoute,
  ticket: DispatchTicket,
  edition: Edition,
): { reading: ReadingState; recent: readonly LibraryItem[] } {
  const [reading, setReading] = useState<ReadingState>(EMPTY_READING);
  const [recent, setRecent] = useState<LibraryItem[]>(() => readList(localKeys.recentPassages));
  // A layout effect, so that the chapter is requested before the first paint rather than after it.
  useLayoutEffect(() => {
    if (route.kind !== 'reading') {
      setReading(EMPTY_READING);
      // Views without a load of their own take the requested focus at once.
      if (route.kind !== 'search' && takeFocusRequest()) focusReadingArea();
      return undefined;
    }
    const start = documentStart();
    const hasSelection = route.selection !== 'chapter';
    const ranges = route.ranges;
    if (!route.panel) setRecent(recordRecentPassage(route.address, ranges, edition.name));
    if (keepsChapters(reading, edition.editionId, ranges, hasSelection)) {
      // The reader's text selection, focus and scroll stay where the user left them.
      saveReadingPosition(currentAddress(), window.scrollY);
      return undefined;
    }
    setReading({ ...EMPTY_READING, editionId: edition.editionId, loading: true });

    const controller = new AbortController();
    let settle: ReturnType<typeof setTimeout> | undefined;
    let cancelPrefetch: (() => void) | undefined;
    const first = parseAnchor(ranges[0]!.start);
    let load: Promise<ChapterFile[]>;
    let loader: EditionLoader | undefined;
    try {
      loader = getEditionLoader(edition.editionId);
      load = hasSelection
        ? loader.getReadingChapters(ranges, { signal: controller.signal })
        : loader.getChapter(first.book, first.chapter, { signal: controller.signal }).then((chapter) => [chapter]);
    } catch (error) {
      load = Promise.reject(error);
    }
    load.then(
      (chapters) => {
        if (!ticket.isCurrent()) return;
        let openNoteId: string | undefined;
        const origin = route.panel ? undefined : readSession(sessionKeys.publisherOrigin);
        if (origin && noteCallers(chapters).has(origin)) {
          removeSession(sessionKeys.publisherOrigin);
          openNoteId = origin;
        }
        setReading({ editionId: edition.editionId, chapters, loading: false, error: undefined, openNoteId, settled: false });
        settle = setTimeout(() => {
          if (!ticket.isCurrent()) return;
          if (takeFocusRequest()) restoreFocus();
          const pendingY = start.pendingY;
          start.pendingY = undefined;
          scrollAfterLoad(pendingY, hasSelection ? expandRange(ranges[0]!)[0] : undefined);
          saveReadingPosition(currentAddress(), window.scrollY);
          setReading((current) => (current.chapters === chapters ? { ...current, settled: true } : current));
          const chosen = loader;
          if (chosen) cancelPrefetch = whenIdle(() => prefetchNeighbours(chosen, chapters));
        }, SETTLE_MS);
      },
      (error: unknown) => {
        if (!ticket.isCurrent() || isCancellation(error)) return;
        setReading({ ...EMPTY_READING, editionId: edition.editionId, error: messageOf(error) });
      },
    );
    return () => {
      controller.abort();
      if (settle !== undefined) clearTimeout(settle);
      cancelPrefetch?.();
    };
  }, [ticket.id]);

  return { reading, recent };
}

export interface SearchState {
  readonly result?: SearchPage;
  readonly loading: boolean;
  readonly error?: string;
}

/** The Scripture search of a `search` route. */
export function useScriptureSearch(route: ShellRoute, ticket: DispatchTicket, edition: Edition): SearchState {
  const [search, setSearch] = useState<SearchState>({ loading: false });
  useLayoutEffect(() => {
    if (route.kind !== 'search') {
      setSearch({ loading: false });
      return undefined;
    }
    setSearch({ loading: true });
    const controller = new AbortController();
    let pending: Promise<SearchPage>;
    try {
      pending = getEditionLoader(edition.editionId).searchText(route.q, route.book, Number(route.page || 1), {
        signal: controller.signal,
      });
    } catch (error) {
      pending = Promise.reject(error);
    }
    pending.then(
      (result) => {
        if (!ticket.isCurrent()) return;
        setSearch({ result, loading: false });
        if (takeFocusRequest()) setTimeout(focusReadingArea, 0);
      },
      (error: unknown) => {
        if (!ticket.isCurrent() || isCancellation(error)) return;
        setSearch({ loading: false, error: messageOf(error) });
      },
    );
    return () => controller.abort();
  }, [ticket.id]);
  return search;
}

/** Saves the reading position a moment after scrolling stops, on reading addresses. */
export function useScrollPositionSaver(): void {
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onScroll = () => {
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(() => {
        const path = location.pathname;
        if (path === '/' || path.startsWith('/read/')) saveReadingPosition(currentAddress(), window.scrollY);
      }, SCROLL_SAVE_MS);
    };
    window.addEventListener('scroll', onScroll, { passive: true });
    return () => {
      window.removeEventListener('scroll', onScroll);
      if (timer !== undefined) clearTimeout(timer);
    };
  }, []);
}
