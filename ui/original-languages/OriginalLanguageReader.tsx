/**
 * The `WLC` and `CVUL` reader: a chapter of the Hebrew or the Latin in its own numbering, inside
 * the source readers' frame. The Hebrew words are buttons once the chapter's analysis is in; the
 * chosen word's details stand beside the text. The comparison with the English reading context
 * and the Latin reader's Hebrew study open in the study pane.
 */
import type { JSX } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { chapterAddress, hebrewExplorerAddress, withKey, withoutKeys } from '../foundations/addresses';
import { getEditionLoader } from '../foundations/editionLoader';
import { currentAddress, openAddress, replaceAddress } from '../foundations/navigation';
import { books as canonBooks, formatAnchor, isOldTestament, parseAnchor, parseRangeList, type Range } from '../foundations/references';
import { editionRegistry, findEdition } from '../foundations/releases';
import type { RouteViewProps } from '../foundations/shell';
import { sessionKeys, takeSession, writeSession } from '../foundations/storage';
import { writeClipboard } from '../reader';
import {
  ABOUT_ID,
  editionSwitchTarget,
  findSourceBook,
  FocusButton,
  parseTypedReference,
  ReadingSettings,
  SearchResultsList,
  sourceReaderMessages as s,
  SourceReaderFrame,
  useFocusMode,
  useTextSize,
  type ChapterPlace,
  type SearchHit,
} from '../source-readers';
import { StudyPane, type SourceContext } from '../study';
import { blockDirection } from './dictionaryText';
import { hebrewViewExtensions } from './extensions';
import { englishContext } from './hebrew';
import { GlossError, GlossSourcesNotice } from './HebrewGlossBlocks';
import { HEBREW_READER_HEADING_ID, HebrewReaderDetails } from './HebrewReaderDetails';
import { useGlosses, useHebrewSources } from './hebrewSources';
import type {
  HebrewAnalysisFile,
  HebrewIndex,
  HebrewToken,
  MorphologyFile,
  SearchVerse,
  SourceBook,
  SourceEditionCode,
  SourceManifest,
  SourceNote,
  SourceVerse,
} from './hebrewTypes';
import { hasUnmatchedToken, HebrewVerseText, type HebrewWordGroup } from './HebrewVerseText';

const READING_PATH = /^\/read\/([A-Z0-9]{3})\/(\d+)$/;
const WORD_PREFIX = 'hebrew-token-';
const NARROW = 700;
/** Query keys a chapter move keeps: the open study pane and its mode. */
const PANE_KEYS = ['panel', 'parallel'];

interface Loaded {
  readonly manifest: SourceManifest;
  readonly book: SourceBook;
  readonly notice: string;
}

interface HebrewAnalysis {
  readonly analysis: HebrewAnalysisFile;
  readonly index: HebrewIndex;
  readonly morphology: MorphologyFile;
}

function placeOf(pathname: string): ChapterPlace {
  const match = READING_PATH.exec(pathname);
  return match ? { book: match[1]!, chapter: Number(match[2]) } : { book: 'GEN', chapter: 1 };
}

function message(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function address(edition: SourceEditionCode, place: ChapterPlace, keys: readonly (readonly [string, string])[] = []): string {
  const query = new URLSearchParams([['translation', edition], ...keys.map(([key, value]) => [key, value])]);
  return `/read/${place.book}/${place.chapter}?${query.toString()}`;
}

/** The pane keys of the current address that a move within the reader keeps. */
function keptPaneKeys(params: URLSearchParams): [string, string][] {
  return PANE_KEYS.flatMap((key) => (params.has(key) ? [[key, params.get(key)!] as [string, string]] : []));
}

function canonName(code: string): string | undefined {
  return canonBooks.find((book) => book.code === code)?.name;
}

export function OriginalLanguageReader({ route, ticket }: RouteViewProps<'source-reader'>): JSX.Element {
  const edition = route.edition;
  const hebrew = edition === 'WLC';
  const { corpus } = useHebrewSources();
  const params = route.params;
  const place = placeOf(location.pathname);
  const selectedVerse = Number(params.get('verses') ?? '0') || 0;
  const [loaded, setLoaded] = useState<Loaded | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const [analysis, setAnalysis] = useState<HebrewAnalysis | undefined>(undefined);
  const [analysisError, setAnalysisError] = useState<string | undefined>(undefined);
  const [wordId, setWordId] = useState<string | null>(() => params.get('word'));
  const [analysisDisplay, setAnalysisDisplay] = useState(() => params.get('hebrewView') === 'analysis');
  const [activeId, setActiveId] = useState<string | undefined>(undefined);
  const [status, setStatus] = useState<string | undefined>(undefined);
  const [search, setSearch] = useState<{ query: string; hits?: readonly SearchVerse[]; page: number } | undefined>(undefined);
  const [textSize, setTextSize] = useTextSize();
  const [focusMode, toggleFocus] = useFocusMode();
  const focusRequest = useRef<string | undefined>(undefined);
  const [focusTick, setFocusTick] = useState(0);

  // The edition, the book and the notice load together; the Hebrew analysis beside them.
  useLayoutEffect(() => {
    let live = true;
    setLoaded(undefined);
    setError(undefined);
    setAnalysis(undefined);
    setAnalysisError(undefined);
    Promise.all([corpus.loadSourceEdition(edition), corpus.loadSourceBook(edition, place.book), corpus.loadNotice()]).then(
      ([manifest, book, notice]) => {
        if (!live || !ticket.isCurrent()) return;
        const chapter = book.chapters.find((entry) => entry.chapter === place.chapter);
        if (!chapter || (selectedVerse > 0 && !chapter.verses.some((verse) => verse.verse === selectedVerse))) {
          setError(s.referenceUnavailable);
          return;
        }
        setLoaded({ manifest, book, notice });
        const returnTo = takeSession(sessionKeys.studyReturn);
        focusRequest.current = returnTo ? `return:${returnTo}` : selectedVerse > 0 ? 'verse' : wordId ? 'details' : 'reading';
        setFocusTick((n) => n + 1);
      },
      (caught: unknown) => live && ticket.isCurrent() && setError(message(caught)),
    );
    if (hebrew) {
      Promise.all([corpus.loadHebrewAnalysis(place.book, place.chapter), corpus.loadHebrewIndex(), corpus.loadMorphology()]).then(
        ([file, index, morphology]) => live && setAnalysis({ analysis: file, index, morphology }),
        (caught: unknown) => live && setAnalysisError(message(caught)),
      );
    }
    return () => {
      live = false;
    };
  }, [route.address, corpus]);

  const chapter = loaded?.book.chapters.find((entry) => entry.chapter === place.chapter);
  const bookName = canonName(place.book) ?? (loaded ? loaded.book.name.replace(/\s*\([^)]*\)\s*/g, ' ').trim() : place.book);
  const tokensByVerse = useMemo(
    () => new Map((analysis?.analysis.verses ?? []).map((verse) => [verse.verse, new Map(verse.tokens.map((token) => [token.id, token]))])),
    [analysis],
  );
  const allTokens = useMemo(() => analysis?.analysis.verses.flatMap((verse) => verse.tokens), [analysis]);
  const glossVerses = useMemo(
    () =>
      chapter && analysis
        ? chapter.verses.map((verse) => ({
            reference: `${place.book}.${place.chapter}.${verse.verse}`,
            tokens: analysis.analysis.verses.find((entry) => entry.verse === verse.verse)?.tokens ?? [],
          }))
        : undefined,
    [chapter, analysis],
  );
  const glosses = useGlosses(hebrew ? glossVerses : undefined, analysisDisplay || wordId !== null);

  const ids = useMemo(
    () =>
      (chapter?.verses ?? []).flatMap((verse) =>
        verse.parts.filter((part) => part.token && tokensByVerse.get(verse.verse)?.has(part.token)).map((part) => WORD_PREFIX + part.token),
      ),
    [chapter, tokensByVerse],
  );
  const group: HebrewWordGroup = { ids, activeId: activeId !== undefined && ids.includes(activeId) ? activeId : ids[0], onActivate: setActiveId };

  // After a load or a choice: the chosen verse, the word's details, or the reading area.
  useEffect(() => {
    const target = focusRequest.current;
    if (!target) return;
    focusRequest.current = undefined;
    if (target.startsWith('return:')) {
      document.getElementById(target.slice('return:'.length))?.focus();
    } else if (target === 'verse') {
      const verse = document.getElementById(`source-verse-${selectedVerse}`);
      verse?.querySelector<HTMLElement>('.source-verse-number')?.focus({ preventScroll: true });
      verse?.scrollIntoView?.({ block: 'center' });
    } else if (target === 'details') {
      const heading = document.getElementById(HEBREW_READER_HEADING_ID);
      heading?.focus({ preventScroll: true });
      if (window.innerWidth <= NARROW) heading?.scrollIntoView?.({ block: 'start' });
    } else {
      document.getElementById('reading')?.focus({ preventScroll: true });
    }
  }, [focusTick]);

  const parallel = params.get('parallel') === '1';
  const panel = params.get('panel');
  const comparing = parallel || panel === 'compare';
  const oldTestament = isOldTestament(place.book);
  const hebrewStudy = !hebrew && panel === 'hebrew' && oldTestament;
  const paneMode = comparing ? 'compare' : hebrewStudy ? 'hebrew' : null;
  const keep = keptPaneKeys(params);

  const goTo = (target: ChapterPlace, verse?: number) =>
    openAddress(address(edition, target, [...(verse ? [['verses', String(verse)] as const] : []), ...keep]), { focusReading: true });
  const chooseWord = (token: HebrewToken) => {
    setWordId(token.id);
    setActiveId(WORD_PREFIX + token.id);
    focusRequest.current = 'details';
    setFocusTick((n) => n + 1);
    if (comparing) {
      openAddress(withKey(withoutKeys(currentAddress(), ['parallel', 'panel']), 'word', token.id));
      return;
    }
    replaceAddress(withKey(currentAddress(), 'word', token.id), { redispatch: false });
  };
  const closeWord = () => {
    const id = wordId;
    setWordId(null);
    replaceAddress(withoutKeys(currentAddress(), ['word']), { redispatch: false });
    if (id) requestAnimationFrame(() => document.getElementById(WORD_PREFIX + id)?.focus());
  };
  const chooseDisplay = (on: boolean) => {
    setAnalysisDisplay(on);
    const here = currentAddress();
    replaceAddress(on ? withKey(here, 'hebrewView', 'analysis') : withoutKeys(here, ['hebrewView']), { redispatch: false });
  };
  const toggleCompare = () => {
    if (panel === 'hebrew') {
      openAddress(withKey(withoutKeys(currentAddress(), ['parallel']), 'panel', 'compare'));
      return;
    }
    setWordId(null);
    if (comparing) writeSession(sessionKeys.studyReturn, 'open-compare');
    const base = withoutKeys(currentAddress(), ['panel', 'word', 'parallel']);
    openAddress(comparing ? base : withKey(base, 'parallel', '1'));
  };
  const openHebrewStudy = () => {
    if (hebrewStudy) return;
    openAddress(withKey(withoutKeys(currentAddress(), ['parallel']), 'panel', 'hebrew'));
  };
  // The pane closes by loading the address without it; the tool that opened it takes the focus there.
  const closePane = () => {
    writeSession(sessionKeys.studyReturn, hebrewStudy ? 'open-hebrew' : 'open-compare');
    openAddress(withoutKeys(currentAddress(), ['panel', 'parallel', 'token', 'hebrewToken']));
  };
  const copy = async (verse: SourceVerse) => {
    const text = `${bookName} ${place.chapter}:${verse.verse} (${edition})\n${verse.text}`;
    try {
      await writeClipboard(text);
      setStatus(s.copied);
    } catch {
      setStatus(s.copyFailed);
    }
  };
  const chooseEdition = async (choice: string) => {
    try {
      const sourceBooks = choice === 'WLC' || choice === 'CVUL' ? (await corpus.loadSourceEdition(choice)).books : undefined;
      const hasOldTestament = findEdition(choice)?.oldTestament !== undefined;
      openAddress(editionSwitchTarget(choice, { book: place.book, ...(sourceBooks ? { sourceBooks } : {}), hasOldTestament }), {
        focusReading: true,
      });
    } catch (caught) {
      setError(message(caught));
    }
  };
  const submit = (text: string) => {
    if (!loaded) return;
    const typed = parseTypedReference(text);
    if (typed) {
      const book = findSourceBook(loaded.manifest.books, typed.name);
      if (!book) {
        setStatus(s.bookNotIncluded);
        return;
      }
      if (!book.chapters.includes(typed.chapter)) {
        setStatus(s.referenceUnavailable);
        return;
      }
      goTo({ book: book.code, chapter: typed.chapter }, typed.verse);
      return;
    }
    setSearch({ query: text, page: 1 });
    setStatus(undefined);
    corpus.searchSourceEdition(edition, text).then(
      (hits) => setSearch((current) => (current?.query === text ? { ...current, hits } : current)),
      (caught: unknown) => {
        setSearch(undefined);
        setStatus(message(caught));
      },
    );
  };

  const manifestBooks = loaded?.manifest.books ?? [];
  const nameOf = (code: string) => canonName(code) ?? manifestBooks.find((book) => book.code === code)?.name ?? code;
  const searchHits: SearchHit[] = (search?.hits ?? []).map((hit) => ({
    key: `${hit.book}.${hit.chapter}.${hit.verse}`,
    label: `${nameOf(hit.book)} ${hit.chapter}:${hit.verse}`,
    href: address(edition, { book: hit.book, chapter: hit.chapter }, [['verses', String(hit.verse)]]),
    text: hit.text,
  }));
  const explorer = hebrewViewExtensions().explorer === true;
  const explorerReturn = params.get('explorer');

  const source: SourceContext | undefined = paneMode
    ? {
        book: place.book,
        chapter: place.chapter,
        label: `${bookName} ${place.chapter}${selectedVerse ? `:${selectedVerse}` : ''}`,
        greek: false,
        sync: hebrew,
        revision: `${route.address}#${loaded ? 'loaded' : 'loading'}`,
        ...(comparing && chapter
          ? {
              comparison: (
                <EnglishComparison
                  edition={edition}
                  book={place.book}
                  verses={selectedVerse ? chapter.verses.filter((verse) => verse.verse === selectedVerse) : chapter.verses}
                  textSize={textSize}
                />
              ),
            }
          : {}),
      }
    : undefined;
  const paneRange: Range[] = oldTestament || canonName(place.book) ? safeChapterRange(place) : [{ start: 'GEN.1.1', end: 'GEN.1.1' }];

  const verseBlocks = (chapter?.verses ?? []).map((verse) => {
    const reference = `${bookName} ${place.chapter}:${verse.verse}`;
    const tokens = tokensByVerse.get(verse.verse);
    return (
      <div
        key={verse.verse}
        id={`source-verse-${verse.verse}`}
        class={`source-verse${verse.verse === selectedVerse ? ' is-selected' : ''}`}
        data-sync-numbers={`${place.chapter}:${verse.verse}`}
        data-sync-anchors={hebrew ? englishContext(verse).map((entry) => entry.reference).join(' ') : undefined}
      >
        <p class={hebrew ? `hebrew-verse-text hebrew${analysisDisplay ? ' is-analysis' : ''}` : 'source-verse-text'}>
          <a
            class="source-verse-number"
            href={address(edition, place, [['verses', String(verse.verse)], ...keep])}
            aria-label={reference}
          >
            {verse.verse}
          </a>
          {hebrew && tokens ? (
            <HebrewVerseText
              verse={verse}
              reference={reference}
              tokens={tokens}
              idPrefix={WORD_PREFIX}
              selectedId={wordId ?? undefined}
              analysis={analysisDisplay}
              analysisRows={false}
              glosses={glosses.rows}
              glossLoading={glosses.loading}
              group={group}
              onChoose={chooseWord}
            />
          ) : (
            verse.parts.map((part, index) => (
              <span key={index}>
                {part.prefix}
                {part.text}
              </span>
            ))
          )}
        </p>
        {hebrew && analysisDisplay && tokens && hasUnmatchedToken([...tokens.values()], glosses.rows) && (
          <p class="hebrew-note">{s.unmatchedVerse}</p>
        )}
        <VerseNotes notes={verse.notes ?? []} chapter={place.chapter} verse={verse.verse} />
      </div>
    );
  });

  const wordVerse = wordId ? analysis?.analysis.verses.find((verse) => verse.tokens.some((token) => token.id === wordId)) : undefined;
  const selected = chapter?.verses.find((verse) => verse.verse === selectedVerse);

  return (
    <SourceReaderFrame
      editionId={edition}
      books={manifestBooks.map((book) => ({ ...book, name: canonName(book.code) ?? book.name }))}
      place={place}
      bookName={bookName}
      searchPlaceholder={hebrew ? s.placeholderWlc : s.placeholderCvul}
      searching={search !== undefined && search.hits === undefined}
      focusMode={focusMode}
      busy={!loaded && error === undefined}
      onGoTo={(target) => goTo(target)}
      onEdition={(choice) => void chooseEdition(choice)}
      onSubmit={submit}
    >
      {error !== undefined ? (
        <section class="source-error" role="alert">
          <p>{error}</p>
          <a href={address(edition, { book: 'GEN', chapter: 1 })}>{s.openGenesis}</a>
        </section>
      ) : !loaded || !chapter ? (
        <p class="loading-label" role="status">
          {s.loading}
        </p>
      ) : (
        <div class={`source-reader${paneMode ? ' has-study' : ''}`} style={{ '--source-text-size': `${textSize / 16}rem` }}>
          <div class="source-tools">
            {!focusMode && (
              <>
                <button type="button" class="quiet" id="open-compare" aria-pressed={comparing} onClick={toggleCompare}>
                  {s.compare}
                </button>
                {!hebrew && oldTestament && (
                  <button type="button" class="quiet" id="open-hebrew" aria-pressed={hebrewStudy} onClick={openHebrewStudy}>
                    <span class="action-symbol" aria-hidden="true">
                      א{' '}
                    </span>
                    {s.hebrew}
                  </button>
                )}
                {hebrew && explorer && (
                  <a class="button quiet" href={`${hebrewExplorerAddress(undefined, currentAddress())}&words=1`}>
                    {s.hebrewExplorer}
                  </a>
                )}
                {explorerReturn && explorerReturn.startsWith('/library') && <a href={explorerReturn}>{s.backToExplorer}</a>}
                <ReadingSettings textSize={textSize} onTextSize={setTextSize} />
              </>
            )}
            <FocusButton on={focusMode} onToggle={toggleFocus} />
          </div>
          {selected ? (
            <div class="source-selection">
              <span>{s.selected(bookName, place.chapter, selected.verse)}</span>
              <button type="button" class="quiet" onClick={() => goTo(place)}>
                {s.clearSelection}
              </button>
              <button type="button" class="quiet" onClick={() => void copy(selected)}>
                {s.copySelection}
              </button>
            </div>
          ) : (
            <p class="source-hint">{hebrew ? s.hintWlc : s.hintCvul}</p>
          )}
          {status && (
            <p class="copy-status" role="status">
              {status}
            </p>
          )}
          {search && (
            <div class="source-search-area">
              {search.hits === undefined ? (
                <p role="status">{s.searching}</p>
              ) : (
                <SearchResultsList
                  hits={searchHits}
                  page={search.page}
                  onPage={(page) => setSearch({ ...search, page })}
                  heading={`${new Intl.NumberFormat('en-US').format(searchHits.length)}${s.matchingVerses}`}
                  {...(hebrew ? { note: s.hebrewSearchNote, textClass: 'hebrew', textDir: 'rtl' as const, textLang: 'he' } : {})}
                />
              )}
            </div>
          )}
          {hebrew && (
            <div class="hebrew-display" role="group" aria-label={s.display}>
              <div class="hebrew-display-buttons">
                <button type="button" aria-pressed={!analysisDisplay} onClick={() => chooseDisplay(false)}>
                  {s.hebrewText}
                </button>
                <button type="button" aria-pressed={analysisDisplay} onClick={() => chooseDisplay(true)}>
                  {s.wordAnalysis}
                </button>
              </div>
              <p class="hebrew-note">{s.displayNote}</p>
              {glosses.error !== undefined && <GlossError message={glosses.error} onRetry={glosses.retry} />}
            </div>
          )}
          {hebrew && analysisError !== undefined && !wordId && (
            <p class="hebrew-study-error" role="alert">
              {s.analysisUnavailable}
              {analysisError}
            </p>
          )}
          <div class={`source-with-panel${wordId && hebrew ? ' has-panel' : ''}`}>
            <section class="source-text" aria-label={s.textLabel} data-study-edition={loaded.manifest.name}>
              <p class="eyebrow source-eyebrow">
                {hebrew ? s.readingWlc : s.readingCvul}
                {s.numberingRetained}
              </p>
              <p class="muted">{loaded.manifest.name}</p>
              <h1>
                {bookName} {place.chapter}
              </h1>
              <article
                class="source-verses"
                lang={loaded.manifest.language}
                dir={loaded.manifest.direction}
                data-sync-edition={edition}
              >
                {verseBlocks}
              </article>
            </section>
            {hebrew && wordId && (
              <HebrewReaderDetails
                tokenId={wordId}
                tokens={allTokens}
                verseTokens={wordVerse?.tokens ?? []}
                analysisError={analysisError}
                index={analysis?.index}
                morphology={analysis?.morphology}
                glossRow={glosses.rows?.get(wordId)}
                glossLoading={glosses.loading}
                onClose={closeWord}
              />
            )}
          </div>
          <nav class="chapter-nav" aria-label={s.chapterNavigation}>
            <ChapterLinks edition={edition} books={manifestBooks} place={place} keep={keep} />
          </nav>
          {hebrew && <GlossSourcesNotice />}
          <details class="source-about" id={ABOUT_ID}>
            <summary>{s.about}</summary>
            <p>{loaded.notice}</p>
            <p>{s.aboutStatement}</p>
            <p>
              <a href={s.oshbUrl}>{s.oshbSource}</a>
              {' · '}
              <a href={s.ccByUrl}>{s.ccBy}</a>
              {' · '}
              <a href={s.clementineUrl}>{s.clementine}</a>
            </p>
          </details>
          {paneMode && (
            <StudyPane
              key={route.address}
              passage={paneRange}
              mode={paneMode}
              edition={hebrew ? 'WLC' : 'CVUL'}
              source={source}
              onClose={closePane}
              readerTexts={() => [...document.querySelectorAll('.source-verses')]}
            />
          )}
        </div>
      )}
    </SourceReaderFrame>
  );
}

function safeChapterRange(place: ChapterPlace): Range[] {
  try {
    return parseRangeList(`${place.book} ${place.chapter}`);
  } catch {
    return [{ start: `${place.book}.1.1`, end: `${place.book}.1.1` }];
  }
}

function ChapterLinks(props: {
  edition: SourceEditionCode;
  books: readonly { code: string; chapters: readonly number[] }[];
  place: ChapterPlace;
  keep: readonly [string, string][];
}): JSX.Element {
  const sequence = props.books.flatMap((book) => book.chapters.map((chapter) => ({ book: book.code, chapter })));
  const index = sequence.findIndex((entry) => entry.book === props.place.book && entry.chapter === props.place.chapter);
  const previous = index > 0 ? sequence[index - 1] : undefined;
  const next = index >= 0 ? sequence[index + 1] : undefined;
  return (
    <>
      {previous ? <a href={address(props.edition, previous, props.keep)}>{s.previousChapterLink}</a> : <span />}
      {next ? <a href={address(props.edition, next, props.keep)}>{s.nextChapterLink}</a> : <span />}
    </>
  );
}

const NOTE_HEADINGS: Readonly<Record<string, string>> = {
  variant: s.readingVariant,
  alternative: s.alternativeReading,
};

function VerseNotes({ notes, chapter, verse }: { notes: readonly SourceNote[]; chapter: number; verse: number }): JSX.Element | null {
  if (notes.length === 0) return null;
  return (
    <details class="source-verse-notes" dir="ltr" lang="en">
      <summary>{s.sourceNotes(chapter, verse)}</summary>
      {notes.map((note, index) => (
        <div key={index} class="source-note">
          <h3 class="hebrew-note-kind">{NOTE_HEADINGS[note.kind] ?? s.sourceAnnotation}</h3>
          {note.readings.length === 0 ? (
            <p dir={blockDirection(note.text)}>{note.text.replaceAll('/', '')}</p>
          ) : (
            <>
              <p class="hebrew-note">{s.additionalReading}</p>
              {note.readings.map((reading, n) => (
                <p key={n}>
                  {reading.type === 'x-qere' ? s.qere : reading.type}:{' '}
                  <bdi dir={blockDirection(reading.text)} class="hebrew-run">
                    {reading.text}
                  </bdi>
                </p>
              ))}
            </>
          )}
        </div>
      ))}
    </details>
  );
}

/** The English reading context beside the source text, in the chosen English edition. */
function EnglishComparison(props: { edition: SourceEditionCode; book: string; verses: readonly SourceVerse[]; textSize: number }): JSX.Element {
  const english = editionRegistry.editions.filter((entry) => entry.language === 'en');
  const [choice, setChoice] = useState<string>(english.some((entry) => entry.editionId === 'BSB') ? 'BSB' : (english[0]?.editionId ?? 'BSB'));
  const [typed, setTyped] = useState<readonly Range[] | undefined>(undefined);
  const [formText, setFormText] = useState('');
  const [state, setState] = useState<{ loading: boolean; error?: string; segments?: { anchors: readonly string[]; text: string }[] }>({
    loading: false,
  });
  const anchors = useMemo(
    () => [...new Set(props.verses.flatMap((verse) => englishContext(verse).map((entry) => entry.reference)))],
    [props.verses],
  );
  const ranges: readonly Range[] | undefined = props.edition === 'WLC' ? anchors.map((anchor) => ({ start: anchor, end: anchor })) : typed;
  const key = `${choice}|${(ranges ?? []).map((range) => range.start + range.end).join(',')}`;

  useEffect(() => {
    if (!ranges || ranges.length === 0) {
      setState({ loading: false });
      return undefined;
    }
    let live = true;
    setState({ loading: true });
    Promise.all(ranges.map((range) => getEditionLoader(choice).getPassage([range]))).then(
      (records) =>
        live &&
        setState({
          loading: false,
          segments: records.flatMap((record) => record.segments.map((segment) => ({ anchors: segment.anchors, text: segment.text }))),
        }),
      (caught: unknown) => live && setState({ loading: false, error: message(caught) }),
    );
    return () => {
      live = false;
    };
  }, [key]);

  return (
    <section class="english-context" aria-label={s.englishContext}>
      <h3>{s.englishContext}</h3>
      <label class="edition-picker">
        {s.englishEdition}{' '}
        <select value={choice} onChange={(event) => setChoice((event.currentTarget as HTMLSelectElement).value)}>
          {english.map((entry) => (
            <option key={entry.editionId} value={entry.editionId}>
              {entry.name}
            </option>
          ))}
        </select>
      </label>
      {props.edition === 'WLC' ? (
        <>
          {anchors.length === 0 && <p class="notice">{s.noEnglishContext}</p>}
          <p class="muted">{s.wlcComparisonNote}</p>
        </>
      ) : (
        <>
          <p class="muted">{s.cvulComparisonNote}</p>
          <form
            aria-label={s.englishPassage}
            onSubmit={(event) => {
              event.preventDefault();
              try {
                setTyped(parseRangeList(formText));
              } catch (caught) {
                setState({ loading: false, error: message(caught) });
              }
            }}
          >
            <input
              type="search"
              aria-label={s.englishPassage}
              placeholder={s.englishPassagePlaceholder}
              value={formText}
              onInput={(event) => setFormText((event.currentTarget as HTMLInputElement).value)}
            />
            <button type="submit">{s.read}</button>
          </form>
        </>
      )}
      {state.loading && <p role="status">{s.loadingEnglish}</p>}
      {state.error !== undefined && <p role="alert">{state.error}</p>}
      {(state.segments ?? []).map((segment, index) => {
        const first = segment.anchors[0];
        const numbers = segment.anchors
          .filter((anchor) => anchor.startsWith(`${props.book}.`))
          .map((anchor) => {
            const parts = parseAnchor(anchor);
            return `${parts.chapter}:${parts.verse}`;
          });
        return (
          <div
            key={index}
            class="english-context-block"
            data-sync-edition={choice}
            data-sync-numbers={numbers.join(' ')}
            data-sync-anchors={props.edition === 'WLC' ? segment.anchors.join(' ') : undefined}
          >
            {first && <a href={chapterAddress(parseAnchor(first).book, parseAnchor(first).chapter, choice) + `&verses=${parseAnchor(first).verse}`}>{formatAnchor(first)} →</a>}
            <p style={{ fontSize: `${props.textSize / 16}rem` }}>{segment.text}</p>
          </div>
        );
      })}
    </section>
  );
}
