/**
 * The English Septuagint reader (`/read/<BOOK>/<chapter>?translation=LXX2012`): Brenton's text in
 * its own numbering across every book of the release, inside the shared source-reader frame, with
 * the Greek and Hebrew study beside it.
 */
import type { JSX } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useState } from 'preact/hooks';
import { isCancellation } from '../../foundations/dataErrors';
import { currentAddress, openAddress, pushAddress, replaceAddress } from '../../foundations/navigation';
import { isOldTestament } from '../../foundations/references';
import { addToList, localKeys, takeReadingFocusRequest } from '../../foundations/storage';
import type { RouteViewProps } from '../../foundations/shell';
import { findEdition, pinnedRelease } from '../../foundations/releases';
import { Popover, writeClipboard } from '../../reader';
import {
  ABOUT_ID,
  adjacentSourceChapter,
  editionSwitchTarget,
  findSourceBook,
  FocusButton,
  parseTypedReference,
  ReadingSettings,
  SearchResultsList,
  SourceReaderFrame,
  sourceReaderMessages as f,
  useFocusMode,
  useTextSize,
  type ChapterPlace,
  type SourceBookEntry,
} from '../../source-readers';
import { StudyPane } from '../../study';
import { hebrewCorpus } from '../hebrew';
import {
  ENGLISH_SEPTUAGINT_RELEASE_ID,
  englishSeptuagintAddress,
  englishSeptuagintBookName,
  loadEnglishSeptuagintBook,
  loadEnglishSeptuagintInventory,
  loadEnglishSeptuagintNotice,
  searchEnglishSeptuagint,
  type SeptuagintBook,
  type SeptuagintChapter,
  type SeptuagintManifest,
  type SeptuagintSearchVerse,
  type SeptuagintVerse,
} from './englishSeptuagint';
import { englishSeptuagintReaderMessages as m } from './messages';
import { closeStudyPaneAddress, keepStudyPane, openStudyToolAddress, sourceStudyMode, type SourceStudyMode } from './studyTools';
import './englishSeptuagintReader.css';

const PATH = /^\/read\/([A-Z0-9]{3})\/(\d+)$/;

// The document's own chapter is asked for as soon as this code arrives; the reader's loads share it.
{
  const opened = PATH.exec(location.pathname);
  if (opened && new URLSearchParams(location.search).get('translation') === 'LXX2012') {
    loadEnglishSeptuagintInventory().catch(() => undefined);
    loadEnglishSeptuagintBook(opened[1]!).catch(() => undefined);
    loadEnglishSeptuagintNotice().catch(() => undefined);
  }
}

interface Loaded {
  readonly inventory: SeptuagintManifest;
  readonly book: SeptuagintBook;
  readonly chapter: SeptuagintChapter;
  readonly notice: string;
}

type LoadState = { readonly kind: 'loading' } | { readonly kind: 'error'; readonly message: string } | ({ readonly kind: 'ready' } & Loaded);

interface SearchState {
  readonly running: boolean;
  readonly hits?: readonly SeptuagintSearchVerse[];
  readonly error?: string;
  readonly page: number;
}

/** Book and chapter of the address (Genesis 1 for a bare path), and the selected verse number. */
export function septuagintPlace(address: string, params: URLSearchParams): ChapterPlace & { verse: number | undefined } {
  const path = address.split('?')[0]!;
  const match = PATH.exec(path);
  const verses = Number(params.get('verses') ?? '');
  return {
    book: match?.[1] ?? 'GEN',
    chapter: match ? Number(match[2]) : 1,
    verse: Number.isInteger(verses) && verses > 0 ? verses : undefined,
  };
}

/** The verse that covers a number: a combined verse covers every number from its first to its last. */
export function verseCovering(chapter: SeptuagintChapter, number: number): SeptuagintVerse | undefined {
  return chapter.verses.find((verse) => verse.verse <= number && number <= verse.endVerse);
}

/** The books in manifest order under "Old Testament" and "Apocrypha", with their display names. */
export function septuagintBooks(inventory: SeptuagintManifest): SourceBookEntry[] {
  return inventory.books.map((book) => ({
    code: book.code,
    name: englishSeptuagintBookName(book) + (book.code === 'PSA' && book.chapters.includes(151) ? m.psalm151 : ''),
    chapters: book.chapters,
    group: book.apocrypha ? m.apocrypha : m.oldTestament,
  }));
}

function formatCount(count: number): string {
  return count.toLocaleString();
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function VerseText({ verse }: { verse: SeptuagintVerse }) {
  if (verse.textState === 'source-empty') return <span class="muted source-empty">{m.sourceEmpty}</span>;
  return (
    <>
      {verse.parts.map((part, i) => (part.kind === 'text' ? <span key={i}>{part.text}</span> : <em key={i}>{part.text}</em>))}
    </>
  );
}

function VersePicker(props: { chapter: SeptuagintChapter; selected: SeptuagintVerse | undefined; onApply: (verse: number) => void }) {
  const first = () => String(props.selected?.verse ?? props.chapter.verses[0]?.verse ?? 1);
  const [open, setOpen] = useState(false);
  const [choice, setChoice] = useState(first);
  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        if (next) setChoice(first());
        setOpen(next);
      }}
      trigger={props.selected ? m.editSelection : m.selectVerse}
      triggerClass="quiet"
      label={m.versePickerTitle}
      class="verse-picker"
      focusFirst
    >
      <h3 class="popover-title">{m.versePickerTitle}</h3>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          setOpen(false);
          props.onApply(Number(choice));
        }}
      >
        <label>
          {m.verse}
          <select value={choice} onChange={(event) => setChoice((event.currentTarget as HTMLSelectElement).value)}>
            {props.chapter.verses.map((verse) => (
              <option key={verse.verse} value={String(verse.verse)}>
                {verse.label}
              </option>
            ))}
          </select>
        </label>
        <div class="popover-actions">
          <button type="submit" class="primary">
            {m.applySelection}
          </button>
          <button type="button" class="quiet" onClick={() => setOpen(false)}>
            {m.cancel}
          </button>
        </div>
      </form>
    </Popover>
  );
}

/** "Greek" (α) and, for Old Testament canon books, "Hebrew" (א). */
function StudyTools(props: { hebrew: boolean; mode: SourceStudyMode | null; onOpen: (mode: SourceStudyMode) => void }) {
  const tools: { mode: SourceStudyMode; label: string; symbol: string }[] = [{ mode: 'greek', label: m.greek, symbol: 'α' }];
  if (props.hebrew) tools.push({ mode: 'hebrew', label: m.hebrew, symbol: 'א' });
  return (
    <>
      {tools.map((tool) => (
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

export function EnglishSeptuagintReader({ route, ticket }: RouteViewProps<'septuagint-reader'>): JSX.Element {
  const { params, address } = route;
  const place = septuagintPlace(address, params);
  const [state, setState] = useState<LoadState>({ kind: 'loading' });
  const [inventory, setInventory] = useState<SeptuagintManifest>();
  const [textSize, setTextSize] = useTextSize();
  const [focusMode, toggleFocus] = useFocusMode();
  const [status, setStatus] = useState<string>();
  const [boxError, setBoxError] = useState<string>();
  const [search, setSearch] = useState<SearchState>();
  const [settled, setSettled] = useState(false);

  const mode = sourceStudyMode(params, place.book, true);
  const hebrewOffered = isOldTestament(place.book);

  useEffect(() => {
    let live = true;
    setState({ kind: 'loading' });
    setSettled(false);
    loadEnglishSeptuagintInventory().then(
      (loaded) => live && setInventory(loaded),
      () => undefined,
    );
    Promise.all([loadEnglishSeptuagintInventory(), loadEnglishSeptuagintBook(place.book), loadEnglishSeptuagintNotice()]).then(
      ([loadedInventory, book, notice]) => {
        if (!live || !ticket.isCurrent()) return;
        const chapter = book.chapters.find((entry) => entry.chapter === place.chapter);
        if (!chapter) return setState({ kind: 'error', message: m.chapterMissing });
        if (place.verse !== undefined && !verseCovering(chapter, place.verse)) return setState({ kind: 'error', message: m.verseMissing });
        setState({ kind: 'ready', inventory: loadedInventory, book, chapter, notice });
        addToList(localKeys.recentPassages, {
          url: englishSeptuagintAddress(place.book, place.chapter),
          label: `${book.name} ${place.chapter}`,
          detail: m.edition,
        });
      },
      (error: unknown) => {
        if (!live || !ticket.isCurrent() || isCancellation(error)) return;
        setState({ kind: 'error', message: messageOf(error) });
      },
    );
    return () => {
      live = false;
    };
  }, [place.book, place.chapter, place.verse]);

  // Focus and scroll follow the load: the selected verse, else the reading area.
  useLayoutEffect(() => {
    if (state.kind === 'loading') return;
    const wanted = state.kind === 'ready' && place.verse !== undefined ? verseCovering(state.chapter, place.verse) : undefined;
    const target = wanted ? document.getElementById(`lxx-verse-${wanted.verse}`) : null;
    if (target) {
      target.querySelector<HTMLElement>('a.verse-label')?.focus({ preventScroll: true });
      target.scrollIntoView({ block: 'center' });
    } else if (takeReadingFocusRequest() || state.kind === 'error') {
      document.getElementById('reading')?.focus({ preventScroll: true });
    }
    setSettled(true);
  }, [state]);

  const ready = state.kind === 'ready' ? state : undefined;
  const manifestBook = inventory?.books.find((book) => book.code === place.book);
  const displayName = manifestBook ? englishSeptuagintBookName(manifestBook) : place.book;
  const books = useMemo(() => (inventory ? septuagintBooks(inventory) : []), [inventory]);
  const knownPlace = manifestBook?.chapters.includes(place.chapter) === true;
  const previous = knownPlace ? adjacentSourceChapter(books, place, -1) : undefined;
  const next = knownPlace ? adjacentSourceChapter(books, place, 1) : undefined;
  const selected = ready && place.verse !== undefined ? verseCovering(ready.chapter, place.verse) : undefined;

  const chapterHref = (target: ChapterPlace, verse?: number) =>
    keepStudyPane(englishSeptuagintAddress(target.book, target.chapter, verse), params, mode, target.book === place.book);
  const goTo = (target: ChapterPlace, verse?: number) => openAddress(chapterHref(target, verse), { focusReading: true });

  const submit = (text: string) => {
    setBoxError(undefined);
    const typed = parseTypedReference(text);
    if (!typed) {
      setSearch({ running: true, page: 1 });
      searchEnglishSeptuagint(text).then(
        (hits) => setSearch({ running: false, hits, page: 1 }),
        (error: unknown) => setSearch({ running: false, page: 1, error: messageOf(error) }),
      );
      return;
    }
    const book = findSourceBook(books, typed.name, (code) => {
      const entry = inventory?.books.find((candidate) => candidate.code === code);
      return entry ? entry.name : undefined;
    });
    if (!book) return setBoxError(f.bookNotIncluded);
    if (!book.chapters.includes(typed.chapter)) return setBoxError(f.referenceUnavailable);
    if (typed.verse === undefined) return goTo({ book: book.code, chapter: typed.chapter });
    loadEnglishSeptuagintBook(book.code).then(
      (loaded) => {
        const chapter = loaded.chapters.find((entry) => entry.chapter === typed.chapter);
        if (!chapter || !verseCovering(chapter, typed.verse!)) return setBoxError(f.referenceUnavailable);
        goTo({ book: book.code, chapter: typed.chapter }, typed.verse);
      },
      (error: unknown) => setBoxError(messageOf(error)),
    );
  };

  const chooseEdition = async (choice: string) => {
    try {
      const sourceBooks = choice === 'WLC' || choice === 'CVUL' ? (await hebrewCorpus().loadSourceEdition(choice)).books : undefined;
      const hasOldTestament = findEdition(choice)?.oldTestament !== undefined;
      openAddress(editionSwitchTarget(choice, { book: place.book, ...(sourceBooks ? { sourceBooks } : {}), hasOldTestament }), {
        focusReading: true,
      });
    } catch (error) {
      setBoxError(messageOf(error));
    }
  };

  const openTool = (tool: SourceStudyMode) => pushAddress(openStudyToolAddress(currentAddress(), tool));
  const closePane = () => {
    const was = mode;
    replaceAddress(closeStudyPaneAddress(currentAddress()));
    requestAnimationFrame(() => document.getElementById(`open-${was ?? 'greek'}`)?.focus());
  };

  const copy = (text: string, done: string) =>
    writeClipboard(text).then(
      () => setStatus(done),
      () => setStatus(m.copyFailed),
    );

  const release = pinnedRelease(ENGLISH_SEPTUAGINT_RELEASE_ID)?.inventory;

  return (
    <SourceReaderFrame
      editionId="LXX2012"
      books={books}
      place={place}
      bookName={displayName}
      searchPlaceholder={m.searchPlaceholder}
      searching={search?.running === true}
      focusMode={focusMode}
      busy={state.kind === 'loading' || !settled}
      onGoTo={(target) => goTo(target)}
      onEdition={(choice) => void chooseEdition(choice)}
      onSubmit={submit}
    >
      <div class={`source-reader lxx-reader${mode ? ' has-study' : ''}`}>
        {boxError && (
          <p class="notice" role="alert">
            {boxError}
          </p>
        )}
        {search?.running && <p class="muted" role="status">{f.searching}</p>}
        {search?.error && (
          <p class="notice" role="alert">
            {search.error}
          </p>
        )}
        {search?.hits && (
          <SearchResultsList
            heading={m.searchCount(formatCount(search.hits.length))}
            hits={search.hits.map((hit) => {
              const book = inventory?.books.find((entry) => entry.code === hit.book);
              return {
                key: `${hit.book}.${hit.chapter}.${hit.verse}`,
                label: `${book ? englishSeptuagintBookName(book) : hit.book} ${hit.chapter}:${hit.verse}`,
                href: englishSeptuagintAddress(hit.book, hit.chapter, hit.verse),
                text: hit.text,
              };
            })}
            page={search.page}
            onPage={(page) => setSearch({ ...search, page })}
            textClass="lxx-search-text"
            pageText={(page, pages) => m.pageOf(formatCount(page), formatCount(pages))}
          />
        )}
        {state.kind === 'loading' && <p class="loading-label">{m.loading}</p>}
        {state.kind === 'error' && (
          <section class="request-error" role="alert">
            <p>{state.message}</p>
            <a href={englishSeptuagintAddress('GEN', 1)}>{m.openGenesis}</a>
          </section>
        )}
        {ready && (
          <>
            <div class={`source-tools${focusMode ? ' focus-exit-bar' : ''}`}>
              {!focusMode && <StudyTools hebrew={hebrewOffered} mode={mode} onOpen={openTool} />}
              {!focusMode && (
                <ReadingSettings textSize={textSize} onTextSize={setTextSize}>
                  <p class="settings-edition">
                    <strong>{m.edition}</strong>
                    <br />
                    <span class="muted">{m.settingsDescription}</span>
                  </p>
                  <a href={`#${ABOUT_ID}`}>{m.sourcesAndEditions}</a>
                </ReadingSettings>
              )}
              <FocusButton on={focusMode} onToggle={toggleFocus} />
            </div>
            {!focusMode && (
              <div class="source-selection">
                {selected ? (
                  <>
                    <span class="source-hint selection-hint">{f.selected(displayName, place.chapter, selected.label)}</span>
                    <VersePicker chapter={ready.chapter} selected={selected} onApply={(verse) => goTo(place, verse)} />
                    <button type="button" class="quiet" onClick={() => goTo(place)}>
                      {f.clearSelection}
                    </button>
                    <button
                      type="button"
                      class="quiet"
                      onClick={() => void copy(`${displayName} ${place.chapter}:${selected.label} (${m.editionShort})\n${selected.text}`, f.copied)}
                    >
                      {f.copySelection}
                    </button>
                  </>
                ) : (
                  <>
                    <span class="source-hint selection-hint">{m.hint}</span>
                    <VersePicker chapter={ready.chapter} selected={undefined} onApply={(verse) => goTo(place, verse)} />
                  </>
                )}
                {status && (
                  <span class="copy-status" role="status">
                    {status}
                  </span>
                )}
              </div>
            )}
            <article class="scripture lxx-text" aria-label={m.textLabel} lang="en" style={{ fontSize: `${textSize / 16}rem` }}>
              <header class="lxx-heading">
                <p class="eyebrow">{m.reading}</p>
                <p class="source-edition-name">{m.edition}</p>
                <h1>
                  {displayName} {place.chapter}
                </h1>
              </header>
              {place.chapter === ready.book.chapters[0]?.chapter && ready.book.preface.length > 0 && (
                <details class="lxx-notes">
                  <summary>{m.preface}</summary>
                  {ready.book.preface.map((paragraph, i) => (
                    <p key={i}>{paragraph}</p>
                  ))}
                  {ready.book.otherNotes.map((note) => (
                    <p key={note.id}>
                      {m.publisherNote}
                      {note.text}
                    </p>
                  ))}
                </details>
              )}
              {ready.chapter.headings.map((heading, i) => (
                <h2 key={i} class="lxx-heading-text">
                  {heading}
                </h2>
              ))}
              {ready.chapter.headingNotes.length > 0 && (
                <details class="lxx-notes">
                  <summary>{m.headingNotes}</summary>
                  {ready.chapter.headingNotes.map((note) => (
                    <p key={note.id}>{note.text}</p>
                  ))}
                </details>
              )}
              {ready.chapter.verses.map((verse) => {
                const numbers: string[] = [];
                for (let n = verse.verse; n <= verse.endVerse; n++) numbers.push(`${place.chapter}:${n}`);
                return (
                  <div
                    key={verse.verse}
                    id={`lxx-verse-${verse.verse}`}
                    class={`lxx-verse${selected === verse ? ' selected' : ''}`}
                    data-sync-edition="LXX2012"
                    data-sync-numbers={numbers.join(' ')}
                  >
                    <p>
                      <a
                        class="verse-label"
                        href={chapterHref(place, verse.verse)}
                        aria-label={m.verseLinkLabel(displayName, place.chapter, verse.label)}
                        aria-current={selected === verse ? 'true' : undefined}
                      >
                        {verse.label}
                      </a>{' '}
                      <VerseText verse={verse} />
                    </p>
                    {verse.notes.length > 0 && (
                      <details class="lxx-notes">
                        <summary>{m.verseNotes(verse.notes.length, place.chapter, verse.label)}</summary>
                        {verse.notes.map((note) => (
                          <p key={note.id}>{note.text}</p>
                        ))}
                      </details>
                    )}
                  </div>
                );
              })}
              <button
                type="button"
                class="quiet copy-chapter"
                onClick={() =>
                  void copy(
                    `${displayName} ${place.chapter} (${m.editionShort})\n` + ready.chapter.verses.map((verse) => `${verse.label} ${verse.text}`).join('\n'),
                    m.chapterCopied,
                  )
                }
              >
                {m.copyChapter}
              </button>
            </article>
            {mode && (
              <StudyPane
                passage={[]}
                mode={mode}
                edition="LXX2012"
                source={{
                  book: place.book,
                  chapter: place.chapter,
                  label: `${displayName} ${place.chapter}${selected ? `:${selected.label}` : ''}`,
                  greek: true,
                  sync: true,
                  revision: `${place.book}.${place.chapter}.${selected?.verse ?? ''}`,
                }}
                onClose={closePane}
              />
            )}
            <nav class="chapter-nav" aria-label={m.chapterNavigation}>
              {previous ? <a href={chapterHref(previous)}>{f.previousChapterLink}</a> : <span />}
              {next ? <a href={chapterHref(next)}>{f.nextChapterLink}</a> : <span />}
            </nav>
            <details class="source-about" id={ABOUT_ID}>
              <summary>{m.aboutTitle}</summary>
              {release && <p>{m.aboutEdition(formatCount(release.books ?? 0), formatCount(release.chapters ?? 0), formatCount(release.verses ?? 0))}</p>}
              {release && <p>{m.aboutRepairs(formatCount(release.spaceRepairs ?? 0))}</p>}
              <p>{m.aboutBooks}</p>
              <p>{m.aboutSwitching}</p>
              <p>{ready.inventory.numbering}</p>
              <p>{m.aboutGreek}</p>
              <p>{ready.notice}</p>
            </details>
          </>
        )}
      </div>
    </SourceReaderFrame>
  );
}

export default EnglishSeptuagintReader;
