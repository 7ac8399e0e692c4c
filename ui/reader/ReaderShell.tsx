/**
 * The reader shell: the frame of every path but `/library`, the reading dispatch that loads and
 * shows chapters, and the Scripture search. Each dispatch starts afresh; a late result of an
 * older dispatch is dropped.
 */
import './reader.css';
import { useEffect, useRef, useState } from 'preact/hooks';
import { readerAddress, searchAddress, sourcesAddress, type StudyMode } from '../foundations/addresses';
import { isCancellation } from '../foundations/dataErrors';
import { getEditionLoader } from '../foundations/editionLoader';
import { openAddress, replaceAddress } from '../foundations/navigation';
import { adjacentChapter, expandRange, parseAnchor, type Range } from '../foundations/references';
import { editionRegistry, findEdition, touchesOldTestament, type Edition } from '../foundations/releases';
import {
  localKeys,
  onPreferenceNotice,
  readList,
  readPosition,
  readPreference,
  readSession,
  readTextSize,
  removeSession,
  savePreference,
  sessionKeys,
  takeReadingFocusRequest,
  takeSession,
  TEXT_SIZE,
  writeSession,
  type LibraryItem,
} from '../foundations/storage';
import { RequestError, type ReaderShellProps } from '../foundations/shell';
import type { ChapterFile } from './chapterRecord';
import { isNoteRun } from './chapterRecord';
import { verseElementId } from './ChapterText';
import { EditionPicker } from './EditionPicker';
import { readerHooks } from './hooks';
import { pinnedNoteBodies } from './noteBodies';
import { PageFrame, type FrameLinks } from './PageFrame';
import { PassageNav, type ChapterPlace } from './PassageNav';
import { ReadingContent } from './ReadingContent';
import {
  applyVerseSelection,
  chapterTarget,
  clearSelection,
  closeStudyPane,
  copySelection,
  currentAddress,
  editionChoiceTarget,
  goToChapter,
  openStudyMode,
  recordRecentPassage,
  saveReadingPosition,
  takeStartRestore,
} from './readingSession';
import { SearchBox, type SearchBoxOutcome } from './SearchBox';
import { SearchResults, SearchWithin, type SearchPage } from './SearchView';

const SOURCE_EDITIONS = new Set(['WLC', 'CVUL', 'LXX2012']);

/** Delay after a load before focus, scroll and the saved position are settled. */
const SETTLE_MS = 80;
/** Quiet time after the last scroll before the reading position is saved. */
const SCROLL_SAVE_MS = 180;

/** What the document asked for when it started; read once per document. */
interface DocumentStart {
  redirect: string | undefined;
  /** Focus is to be restored after the first load. */
  focus: boolean;
  /** The scroll offset to restore after the first load. */
  pendingY: number | undefined;
}

let startState: DocumentStart | undefined;

function documentStart(): DocumentStart {
  startState ??= (() => {
    const focusFlag = takeReadingFocusRequest();
    const restore = takeStartRestore(currentAddress());
    return { redirect: restore.redirect, focus: focusFlag || restore.restoreFocus, pendingY: restore.y };
  })();
  return startState;
}

/** Forgets the document start (tests start many documents in one page). */
export function resetReaderDocument(): void {
  startState = undefined;
}

function defaultEdition(id: string): Edition {
  return findEdition(id) ?? findEdition('BSB') ?? ({ editionId: 'BSB', name: 'BSB', language: 'en' } as Edition);
}

function place(anchor: string): ChapterPlace {
  const { book, chapter } = parseAnchor(anchor);
  return { book, chapter };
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
  document.getElementById('reading')?.focus();
}

function centre(element: Element | null): boolean {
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

interface ReadingState {
  chapters: readonly ChapterFile[];
  loading: boolean;
  error: string | undefined;
  openNoteId: string | undefined;
}

const EMPTY_READING: ReadingState = { chapters: [], loading: false, error: undefined, openNoteId: undefined };

export function ReaderShell({ route, ticket, content }: ReaderShellProps) {
  const edition = defaultEdition(route.edition);
  const [textSize, setTextSize] = useState(readTextSize);
  const [guideShown, setGuideShown] = useState(() => readPreference(localKeys.readerGuideDismissed) !== 'true');
  const [notice, setNotice] = useState<string>();
  const [focusMode, setFocusMode] = useState(false);
  const [boxError, setBoxError] = useState<string>();
  const [copyStatus, setCopyStatus] = useState<string>();
  const [reading, setReading] = useState<ReadingState>(EMPTY_READING);
  const [search, setSearch] = useState<{ result?: SearchPage; loading: boolean; error?: string }>({ loading: false });
  const [recent, setRecent] = useState<LibraryItem[]>(() => readList(localKeys.recentPassages));
  const redirected = useRef(false);

  useEffect(() => onPreferenceNotice(setNotice), []);

  // Views without a load of their own take the requested focus at once.
  useEffect(() => {
    const start = documentStart();
    if (route.kind !== 'reading' && route.kind !== 'search' && start.focus) {
      start.focus = false;
      document.getElementById('reading')?.focus();
    }
  }, [ticket.id]);

  // The reading dispatch.
  useEffect(() => {
    setBoxError(undefined);
    setCopyStatus(undefined);
    if (route.kind !== 'reading') {
      setReading(EMPTY_READING);
      return undefined;
    }
    const start = documentStart();
    if (start.redirect && !redirected.current && route.address.split('?')[0] === '/') {
      // The document opened at `/`: continue at the saved reading position instead.
      redirected.current = true;
      const target = start.redirect;
      // After this render's effects, so that the shell listens for the written address.
      const timer = setTimeout(() => replaceAddress(target), 0);
      return () => clearTimeout(timer);
    }
    redirected.current = true;
    const hasSelection = route.selection !== 'chapter';
    const ranges = route.ranges;
    if (!route.panel) setRecent(recordRecentPassage(route.address, ranges, edition.name));
    setReading({ ...EMPTY_READING, loading: true });
    const controller = new AbortController();
    let settle: ReturnType<typeof setTimeout> | undefined;
    const first = parseAnchor(ranges[0]!.start);
    let load: Promise<ChapterFile[]>;
    try {
      const loader = getEditionLoader(edition.editionId);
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
        setReading({ chapters, loading: false, error: undefined, openNoteId });
        settle = setTimeout(() => {
          if (!ticket.isCurrent()) return;
          if (start.focus) {
            start.focus = false;
            restoreFocus();
          }
          const pendingY = start.pendingY;
          start.pendingY = undefined;
          scrollAfterLoad(pendingY, hasSelection ? expandRange(ranges[0]!)[0] : undefined);
          saveReadingPosition(currentAddress(), window.scrollY);
        }, SETTLE_MS);
      },
      (error: unknown) => {
        if (!ticket.isCurrent() || isCancellation(error)) return;
        setReading({ ...EMPTY_READING, error: error instanceof Error ? error.message : String(error) });
      },
    );
    return () => {
      controller.abort();
      if (settle !== undefined) clearTimeout(settle);
    };
  }, [ticket.id]);

  // The Scripture search.
  useEffect(() => {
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
        const start = documentStart();
        if (start.focus) {
          start.focus = false;
          setTimeout(() => document.getElementById('reading')?.focus(), 0);
        }
      },
      (error: unknown) => {
        if (!ticket.isCurrent() || isCancellation(error)) return;
        setSearch({ loading: false, error: error instanceof Error ? error.message : String(error) });
      },
    );
    return () => controller.abort();
  }, [ticket.id]);

  // Save the reading position a moment after scrolling stops.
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

  // Where the passage is: the passage's first and last chapters, or John 1 outside reading.
  const ranges: readonly Range[] = route.kind === 'reading' ? route.ranges : [{ start: 'JHN.1.1', end: 'JHN.1.1' }];
  const firstPlace = place(ranges[0]!.start);
  const lastPlace = place(ranges[ranges.length - 1]!.end);
  const previous = adjacentChapter(firstPlace.book, firstPlace.chapter, -1);
  const next = adjacentChapter(lastPlace.book, lastPlace.chapter, 1);
  const hasSelection = route.kind === 'reading' && route.selection !== 'chapter';
  const view = route.kind === 'search' ? 'search' : route.kind === 'sources' ? 'sources' : 'read';
  const readHref =
    route.kind === 'reading'
      ? chapterTarget(firstPlace.book, firstPlace.chapter, edition)
      : (readPosition()?.url ?? chapterTarget('JHN', 1, edition));
  const links: FrameLinks = { read: readHref, library: '/library', sources: sourcesAddress(edition.editionId), downloads: '/downloads' };

  const onSearchBox = (outcome: SearchBoxOutcome) => {
    if (outcome.kind === 'error') {
      setBoxError(outcome.message);
    } else if (outcome.kind === 'passage') {
      openAddress(readerAddress(outcome.ranges, edition.editionId), { focusReading: true });
    } else {
      openAddress(searchAddress({ q: outcome.query, translation: edition.editionId }), { focusReading: true });
    }
  };

  const searchBook = route.kind === 'search' ? route.book : '';
  const toolbar =
    route.kind === 'connections' || route.kind === 'greek-research' ? undefined : (
      <>
        {view !== 'search' && (
          <PassageNav
            current={firstPlace}
            previous={previous}
            next={next}
            recent={recent}
            onGoToChapter={(target) => goToChapter(target.book, target.chapter, edition)}
          />
        )}
        <EditionPicker
          editions={editionRegistry.editions}
          value={SOURCE_EDITIONS.has(route.edition) ? route.edition : edition.editionId}
          showGreek={view !== 'search' && !touchesOldTestament(ranges)}
          onChoose={(choice) =>
            openAddress(
              editionChoiceTarget(choice, {
                view,
                book: firstPlace.book,
                chapter: firstPlace.chapter,
                selection: hasSelection ? ranges : undefined,
                searchQuery: route.kind === 'search' ? route.q : '',
                searchBook,
              }),
              { focusReading: true },
            )
          }
        />
        {route.kind === 'search' && (
          <SearchWithin
            value={searchBook}
            onChoose={(book) =>
              openAddress(searchAddress({ q: route.q, translation: edition.editionId, book, page: 1 }), { focusReading: true })
            }
          />
        )}
        <SearchBox initialText={route.kind === 'search' ? route.q : ''} onSubmit={onSearchBox} suggestions={readerHooks().searchSuggestions} />
      </>
    );

  let body = content;
  let error = boxError;
  let loadingEdition: string | undefined;
  if (route.kind === 'reading') {
    error ??= reading.error;
    if (reading.loading) loadingEdition = edition.editionId;
    const studyMode: StudyMode | null = route.panel;
    body = (
      <ReadingContent
        edition={edition}
        passage={route.ranges}
        hasSelection={hasSelection}
        selected={hasSelection ? new Set(route.ranges.flatMap((range) => expandRange(range))) : new Set()}
        chapters={reading.chapters}
        studyMode={studyMode}
        textSize={textSize}
        guideShown={guideShown}
        focusMode={focusMode}
        copyStatus={copyStatus}
        noteBodies={pinnedNoteBodies}
        openNoteId={reading.openNoteId}
        previousHref={previous && chapterTarget(previous.book, previous.chapter, edition)}
        nextHref={next && chapterTarget(next.book, next.chapter, edition)}
        onOpenMode={(mode) => openStudyMode({ mode, openMode: studyMode, passage: route.ranges, edition: edition.editionId })}
        onCloseStudy={() => studyMode && closeStudyPane(studyMode)}
        onToggleFocus={() => setFocusMode((on) => !on)}
        onTextSize={(size) => {
          const clamped = Math.min(TEXT_SIZE.max, Math.max(TEXT_SIZE.min, size));
          setTextSize(clamped);
          savePreference(localKeys.textSize, String(clamped));
        }}
        onShowGuide={() => {
          setGuideShown(true);
          savePreference(localKeys.readerGuideDismissed, 'false');
        }}
        onDismissGuide={() => {
          setGuideShown(false);
          savePreference(localKeys.readerGuideDismissed, 'true');
        }}
        onApplyVerses={(span) => applyVerseSelection(firstPlace.book, firstPlace.chapter, span.from, span.through, edition.editionId)}
        onClearSelection={() => clearSelection(route.book, route.chapter, edition.editionId)}
        onCopy={() => {
          void copySelection(() => getEditionLoader(edition.editionId).getPassage(route.ranges), route.ranges, edition.name).then(
            (status) => ticket.isCurrent() && setCopyStatus(status),
          );
        }}
        onReadNote={(noteId) => {
          const entry = document.getElementById(noteId);
          if (entry instanceof HTMLDetailsElement) entry.open = true;
          const summary = entry?.querySelector<HTMLElement>('summary') ?? entry;
          summary?.focus();
          centre(entry);
        }}
        onReturnToVerse={(noteId) => {
          const marker = document.getElementById(`marker-${noteId}`);
          marker?.focus();
          centre(marker);
        }}
        onReadCommentary={(noteId, link) => {
          writeSession(sessionKeys.publisherOrigin, noteId);
          link.open();
        }}
        onChapterLink={() => writeSession(sessionKeys.focusReading, '1')}
      />
    );
  } else if (route.kind === 'search') {
    error ??= search.error;
    if (search.loading) loadingEdition = edition.editionId;
    body = (
      <SearchResults
        edition={edition.editionId}
        query={route.q}
        result={search.result}
        hitAddress={(anchor) => readerAddress([{ start: anchor, end: anchor }], edition.editionId)}
        onPage={(page) =>
          openAddress(searchAddress({ q: route.q, translation: edition.editionId, book: route.book, page }), { focusReading: true })
        }
      />
    );
  }

  return (
    <PageFrame
      links={links}
      toolbar={toolbar}
      loadingEdition={loadingEdition}
      notice={notice}
      focusMode={focusMode && route.kind === 'reading'}
    >
      {error !== undefined ? <RequestError message={error} edition={edition.editionId} /> : body}
    </PageFrame>
  );
}
