/**
 * The reader shell: the frame of every path but `/library`, the reading dispatch that loads and
 * shows chapters, and the Scripture search. Each dispatch starts afresh; a late result of an
 * older dispatch is dropped.
 */
import './reader.css';
import { useEffect, useState } from 'preact/hooks';
import { readerAddress, searchAddress, sourcesAddress, type StudyMode } from '../foundations/addresses';
import { getEditionLoader } from '../foundations/editionLoader';
import { openAddress, pushAddress, replaceAddress } from '../foundations/navigation';
import { adjacentChapter, chapterRange, expandRange, parseAnchor, type Range } from '../foundations/references';
import { editionRegistry, findEdition, touchesOldTestament, type Edition } from '../foundations/releases';
import {
  localKeys,
  onPreferenceNotice,
  readPosition,
  readPreference,
  readTextSize,
  savePreference,
  sessionKeys,
  TEXT_SIZE,
  writeSession,
} from '../foundations/storage';
import { lazyView, RequestError, type ReaderShellProps } from '../foundations/shell';
import { EditionPicker } from './EditionPicker';
import { readerHooks } from './hooks';
import { pinnedNoteBodies } from './noteBodies';
import { PageFrame, type FrameLinks } from './PageFrame';
import { PassageNav, registryBooks, type ChapterPlace } from './PassageNav';
import { ReadingContent } from './ReadingContent';
import {
  applyVerseSelection,
  chapterTarget,
  clearSelection,
  closeStudyPane,
  copySelection,
  editionChoiceTarget,
  goToChapter,
  openStudyMode,
} from './readingSession';
import { SearchBox, type SearchBoxOutcome } from './SearchBox';
import { centre, useReadingDispatch, useScriptureSearch, useScrollPositionSaver } from './readerLoads';

export { resetReaderDocument, startReader } from './readerLoads';

const SOURCE_EDITIONS = new Set(['WLC', 'CVUL', 'LXX2012']);

// The Scripture search has documents of its own: reading documents never load its code.
const searchView = () => import('./SearchView');
const SearchResults = lazyView(() => searchView().then((module) => module.SearchResults));
const SearchWithin = lazyView(() => searchView().then((module) => module.SearchWithin));

function defaultEdition(id: string): Edition {
  return findEdition(id) ?? findEdition('BSB') ?? ({ editionId: 'BSB', name: 'BSB', language: 'en' } as Edition);
}

/**
 * The search view's own changes (page, book filter, a new query) stay in the document, so that
 * the edition's search list is loaded once; the shell dispatches the written address again.
 */
function searchInPlace(address: string, how: 'push' | 'replace'): void {
  if (how === 'push') pushAddress(address);
  else replaceAddress(address);
  window.scrollTo(0, 0);
  document.getElementById('reading')?.focus();
}

const READING_PATH = /^\/read\/([A-Z0-9]{3})\/(\d+)(?:\?|$)/;

/** The first verse of the chapter read last, when the saved position names one that exists. */
function lastReadChapter(): Range {
  const match = READING_PATH.exec(readPosition()?.url ?? '');
  if (match) {
    try {
      const start = chapterRange(match[1]!, Number(match[2])).start;
      return { start, end: start };
    } catch {
      // An unknown chapter: fall back to John 1.
    }
  }
  return { start: 'JHN.1.1', end: 'JHN.1.1' };
}

function place(anchor: string): ChapterPlace {
  const { book, chapter } = parseAnchor(anchor);
  return { book, chapter };
}

/** How long a document's first chapter may keep the page empty before the loading frame shows. */
const FIRST_CHAPTER_HOLD_MS = 150;

/**
 * While the document's first chapter loads (briefly), nothing is drawn: the chapter and its frame
 * then appear in one layout and paint, and the window keeps showing the page it came from until
 * then, rather than the frame without its text for a moment. A slower load shows the loading frame.
 */
function useFirstChapterHold(waiting: boolean): boolean {
  const [held, setHeld] = useState(waiting);
  useEffect(() => {
    if (!held) return undefined;
    const timer = setTimeout(() => setHeld(false), FIRST_CHAPTER_HOLD_MS);
    return () => clearTimeout(timer);
  }, []);
  useEffect(() => {
    if (held && !waiting) setHeld(false);
  }, [waiting]);
  return held && waiting;
}

export function ReaderShell({ route, ticket, content }: ReaderShellProps) {
  const edition = defaultEdition(route.edition);
  const [textSize, setTextSize] = useState(readTextSize);
  const [guideShown, setGuideShown] = useState(() => readPreference(localKeys.readerGuideDismissed) !== 'true');
  const [notice, setNotice] = useState<string>();
  const [focusMode, setFocusMode] = useState(false);
  const [boxError, setBoxError] = useState<string>();
  const [copyStatus, setCopyStatus] = useState<string>();

  useEffect(() => onPreferenceNotice(setNotice), []);

  const { reading, recent } = useReadingDispatch(route, ticket, edition);
  const holding = useFirstChapterHold(route.kind === 'reading' && reading.chapters.length === 0 && reading.error === undefined);
  const search = useScriptureSearch(route, ticket, edition);
  useScrollPositionSaver();

  useEffect(() => {
    setBoxError(undefined);
    setCopyStatus(undefined);
  }, [ticket.id]);

  // Where the passage is: the passage's first and last chapters; outside reading, the chapter of
  // the last reading position, else John 1.
  const ranges: readonly Range[] = route.kind === 'reading' ? route.ranges : [lastReadChapter()];
  const firstPlace = place(ranges[0]!.start);
  const lastPlace = place(ranges[ranges.length - 1]!.end);
  const previous = adjacentChapter(firstPlace.book, firstPlace.chapter, -1);
  const next = adjacentChapter(lastPlace.book, lastPlace.chapter, 1);
  const hasSelection = route.kind === 'reading' && route.selection !== 'chapter';
  const view = route.kind === 'search' ? 'search' : route.kind === 'sources' ? 'sources' : 'read';
  const readHref =
    route.kind === 'reading' ? chapterTarget(firstPlace.book, firstPlace.chapter, edition) : (readPosition()?.url ?? chapterTarget('JHN', 1, edition));
  const links: FrameLinks = { read: readHref, library: '/library', sources: sourcesAddress(edition.editionId), downloads: '/downloads' };

  const onSearchBox = (outcome: SearchBoxOutcome) => {
    if (outcome.kind === 'error') {
      setBoxError(outcome.message);
    } else if (outcome.kind === 'passage') {
      openAddress(readerAddress(outcome.ranges, edition.editionId), { focusReading: true });
    } else {
      const address = searchAddress({ q: outcome.query, translation: edition.editionId });
      // Within the search view a new query stays in this document, where the search list is loaded.
      if (route.kind === 'search') searchInPlace(address, 'push');
      else openAddress(address, { focusReading: true });
    }
  };

  const searchBook = route.kind === 'search' ? route.book : '';
  const toolbar =
    route.kind === 'connections' || route.kind === 'greek-research' ? undefined : (
      <>
        {view !== 'search' && (
          <PassageNav
            current={firstPlace}
            books={registryBooks}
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
              searchInPlace(searchAddress({ q: route.q, translation: edition.editionId, book, page: 1 }), 'replace')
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
        dispatchId={ticket.id}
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
          searchInPlace(searchAddress({ q: route.q, translation: edition.editionId, book: route.book, page }), 'replace')
        }
      />
    );
  }

  if (holding) return null;
  return (
    <PageFrame
      links={links}
      toolbar={toolbar}
      loadingEdition={loadingEdition}
      notice={notice}
      focusMode={focusMode && route.kind === 'reading'}
      busy={reading.loading || (reading.chapters.length > 0 && !reading.settled)}
    >
      {error !== undefined ? <RequestError message={error} edition={edition.editionId} /> : body}
    </PageFrame>
  );
}
