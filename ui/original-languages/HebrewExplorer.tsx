/**
 * The Hebrew Word Explorer of the Study Library: every source lemma key of the WLC analysis with a
 * filter, and for one key its dictionary entry and its written-text occurrences, page by page.
 * Filter and paging rewrite the current history entry; a key is a new entry.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { hebrewExplorerAddress, readerReturn, sourceReaderAddress } from '../foundations/addresses';
import { Link } from '../foundations/Link';
import { HebrewStudyCards, HebrewStudyPage, type LibraryViewProps } from '../library';
import { LEMMA_KEY, sourceReferenceLabel } from './hebrew';
import { DictionaryBlock } from './HebrewDictionary';
import { useHebrewSources } from './hebrewSources';
import {
  KEYS_PER_PAGE,
  OCCURRENCES_PER_PAGE,
  dictionaryLine,
  filterLemmaKeys,
  filterStudies,
  type DictionaryRowText,
  pageOf,
  pageParameter,
  verseContext,
  type ContextPart,
} from './hebrewExplorer';
import { hebrewDictionaryMessages, hebrewExplorerMessages as m, sourceEditionMessages } from './hebrewMessages';
import type { HebrewDictionaryRow, HebrewIndex, HebrewLemmaFile, HebrewLemmaOccurrence } from './hebrewTypes';
import './hebrewStudy.css';
import './research.css';

const numbers = new Intl.NumberFormat('en-US');

type Load<T> = { readonly status: 'loading' } | { readonly status: 'failed'; readonly message: string } | { readonly status: 'ready'; readonly value: T };

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function Pager({ label, page, pages, go }: { label: string; page: number; pages: number; go: (page: number) => void }): JSX.Element {
  return (
    <nav class="research-paging" aria-label={label}>
      <button type="button" disabled={page <= 1} onClick={() => go(page - 1)}>
        {m.previous}
      </button>
      <span>{m.page(numbers.format(page))}</span>
      <button type="button" disabled={page >= pages} onClick={() => go(page + 1)}>
        {m.next}
      </button>
    </nav>
  );
}

/**
 * The library's Hebrew collection: the explorer for a key or with `words=1`, else the Hebrew Word
 * Studies — the publisher's studies when this tree holds their release, else a notice saying it
 * does not.
 */
export function HebrewExplorer(props: LibraryViewProps): JSX.Element {
  if (props.params.get('article')) return <HebrewStudyPage params={props.params} />;
  const explorer = (props.params.get('hebrew') ?? '') !== '' || props.params.get('words') === '1';
  return explorer ? <WordExplorer {...props} /> : <HebrewStudies {...props} />;
}

/** The index with its studies, read when the view is built; a result for a replaced view is dropped. */
function useHebrewIndex(load: boolean): Load<HebrewIndex> {
  const { corpus } = useHebrewSources();
  const [index, setIndex] = useState<Load<HebrewIndex>>({ status: 'loading' });
  useEffect(() => {
    if (!load) return undefined;
    let live = true;
    corpus
      .loadHebrewIndex()
      .then(
        (value) => live && setIndex({ status: 'ready', value }),
        (error: unknown) => live && setIndex({ status: 'failed', message: messageOf(error) }),
      );
    return () => {
      live = false;
    };
  }, [load, corpus]);
  return index;
}

/** The way back above each face, and back to the reader passage the user came from. */
function BackLinks({ href, label, returnTo }: { href: string; label: string; returnTo: string | undefined }): JSX.Element {
  return (
    <p>
      <a href={href} data-library-top="">
        {label}
      </a>
      {returnTo && (
        <>
          {' '}
          <a href={returnTo}>{m.returnToScripture}</a>
        </>
      )}
    </p>
  );
}

function FilterForm({ query, help, rewrite }: { query: string; help: string; rewrite: (changes: { q?: string; page?: number }) => void }): JSX.Element {
  const [input, setInput] = useState(query);
  return (
    <form
      class="research-form"
      role="search"
      onSubmit={(event) => {
        event.preventDefault();
        rewrite({ q: input.trim(), page: 1 });
      }}
    >
      <div class="research-row">
        <label class="research-query">
          <span>{m.find}</span>
          <input type="search" value={input} onInput={(event) => setInput(event.currentTarget.value)} />
        </label>
      </div>
      <button type="submit" class="research-submit">
        {m.search}
      </button>
      <p class="research-muted">
        {help}{' '}
        <a href="/library?view=fulltext" data-library-top="">
          {m.searchResourceText}
        </a>
      </p>
    </form>
  );
}

/** Writes the filter's query (removed when empty) and the page into the current history entry. */
function rewriter(params: URLSearchParams, navigate: LibraryViewProps['navigate']) {
  return (changes: { q?: string; page?: number }): void => {
    const next = new URLSearchParams(params);
    const q = changes.q ?? params.get('q') ?? '';
    if (q) next.set('q', q);
    else next.delete('q');
    next.set('page', String(changes.page ?? 1));
    navigate(`/library?${next.toString()}`, { replace: true });
  };
}

function HebrewStudies(props: LibraryViewProps): JSX.Element {
  const { params } = props;
  const returnTo = readerReturn(params.get('returnTo'));
  const installed = useHebrewSources().corpus.studiesInstalled();
  const index = useHebrewIndex(installed);
  const query = params.get('q') ?? '';
  const studies = useMemo(
    () => (index.status === 'ready' ? filterStudies(index.value.articles, '', query) : []),
    [index, query],
  );
  const studiesPart = (
    <>
      <p class="eyebrow">{m.studiesType}</p>
      <p class="research-intro">{m.studiesIntro}</p>
      <p>
        <a href={`${hebrewExplorerAddress(undefined, returnTo)}&words=1`} data-library-top="">
          {m.exploreWords}
        </a>
      </p>
    </>
  );
  return (
    <section class="hebrew-explorer greek-research greek-research-embedded" aria-label={m.studiesRegion}>
      <BackLinks href="/library?view=overview" label={m.backToLibrary} returnTo={returnTo} />
      <h2 class="research-title">{m.studiesRegion}</h2>
      {!installed ? (
        <>
          {studiesPart}
          <p class="notice">{m.studiesNotInstalled}</p>
        </>
      ) : (
        <>
          {index.status === 'failed' && <p role="alert" class="research-error">{index.message}</p>}
          {index.status === 'loading' && <p role="status">{m.loadingIndex}</p>}
          <FilterForm key={query} query={query} help={m.studiesHelp} rewrite={rewriter(params, props.navigate)} />
          {studiesPart}
          {index.status === 'ready' && (
            <HebrewStudyCards
              studies={studies}
              params={params}
              explored=""
              returnTo={returnTo}
              ready
              bookmarks={props.bookmarks}
              toggleBookmark={props.toggleBookmark}
            />
          )}
        </>
      )}
    </section>
  );
}

function WordExplorer({ params, navigate, bookmarks, toggleBookmark }: LibraryViewProps): JSX.Element {
  const { corpus, glosses } = useHebrewSources();
  const key = params.get('hebrew') ?? '';
  const query = params.get('q') ?? '';
  const page = pageParameter(params.get('page'));
  const returnTo = readerReturn(params.get('returnTo'));
  const index = useHebrewIndex(true);
  const [lemma, setLemma] = useState<Load<HebrewLemmaFile>>({ status: 'loading' });
  const [rows, setRows] = useState<Load<ReadonlyMap<string, KeyRow>>>({ status: 'loading' });

  // The dictionary index loads once per view: its headwords, transliterations and glosses filter the keys.
  useEffect(() => {
    let live = true;
    glosses
      .loadHebrewDictionaryFile('index.json')
      .then(
        (file) => {
          const entries = (file as { entries?: unknown }).entries;
          if (!Array.isArray(entries)) throw new Error(hebrewDictionaryMessages.unreadable);
          const map = new Map<string, KeyRow>();
          for (const row of entries as Partial<HebrewDictionaryRow>[]) {
            if (typeof row?.key === 'string') {
              map.set(row.key, {
                headword: String(row.headword ?? ''),
                transliteration: String(row.transliteration ?? ''),
                gloss: String(row.gloss ?? ''),
                language: String(row.language ?? ''),
              });
            }
          }
          if (live) setRows({ status: 'ready', value: map });
        },
      )
      .catch((error: unknown) => live && setRows({ status: 'failed', message: messageOf(error) }));
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    if (key === '') return undefined;
    if (!LEMMA_KEY.test(key)) {
      setLemma({ status: 'failed', message: sourceEditionMessages.unknownLemmaKey });
      return undefined;
    }
    let live = true;
    corpus
      .loadHebrewLemma(key)
      .then(
        (value) => live && setLemma({ status: 'ready', value }),
        (error: unknown) => live && setLemma({ status: 'failed', message: messageOf(error) }),
      );
    return () => {
      live = false;
    };
  }, [key]);

  const here = `/library?${params.toString()}`;
  const rewrite = rewriter(params, navigate);
  const home = hebrewExplorerAddress(undefined, returnTo);
  const form = index.status === 'ready' ? index.value.lemmas.find((entry) => entry.key === key) : undefined;
  const row = rows.status === 'ready' ? rows.value.get(key) : undefined;

  return (
    <section class="hebrew-explorer greek-research greek-research-embedded" aria-label={m.region}>
      <BackLinks href={key ? `${home}&words=1` : '/library?view=hebrew'} label={key ? m.backToExplorer : m.backToStudies} returnTo={returnTo} />
      <h2 class="research-title">{m.region}</h2>
      <p class="research-intro">{m.intro}</p>
      <p class="research-muted">{m.introDetail}</p>
      {index.status === 'failed' && <p role="alert" class="research-error">{index.message}</p>}
      {index.status === 'loading' && <p role="status">{m.loadingIndex}</p>}

      {rows.status === 'failed' && (
        <p role="alert" class="research-error">
          {m.dictionaryFailed(rows.message)}
        </p>
      )}
      {key === '' && rows.status === 'loading' && <p role="status">{m.loadingDictionary}</p>}
      {key === '' && index.status === 'ready' && (
        <KeyList
          index={index.value}
          rows={rows.status === 'ready' ? rows.value : undefined}
          query={query}
          page={page}
          rewrite={rewrite}
        />
      )}

      {key !== '' && index.status === 'ready' && corpus.studiesInstalled() && (
        <HebrewStudyCards
          studies={filterStudies(index.value.articles, key, query)}
          params={params}
          explored={key}
          returnTo={returnTo}
          ready={lemma.status !== 'loading'}
          bookmarks={bookmarks}
          toggleBookmark={toggleBookmark}
        />
      )}
      {key !== '' && (
        <>
          <header class="hebrew-explorer-key">
            <p class="eyebrow">{m.sourceForm}</p>
            <h3 class="research-title hebrew" lang={row?.language === 'arc' ? 'arc' : 'he'} dir="rtl">
              {form?.form ?? key}
            </h3>
            <p class="research-muted">
              {m.lemmaKey}
              {key}
            </p>
            {row?.transliteration && (
              <p class="research-muted">
                {m.dictionaryTransliteration}
                {row.transliteration}
              </p>
            )}
          </header>
          {/* The block names the transliteration itself only when the header could not. */}
          {LEMMA_KEY.test(key) && <DictionaryBlock lemmaKey={key} showTransliteration={!row?.transliteration} />}
          {lemma.status === 'loading' && <p role="status">{m.loadingOccurrences}</p>}
          {lemma.status === 'failed' && <p role="alert" class="research-error">{lemma.message}</p>}
          {lemma.status === 'ready' && <Occurrences file={lemma.value} page={page} here={here} go={(next) => rewrite({ page: next })} />}
        </>
      )}
      <p class="research-muted">
        {m.creditStart}
        <Link href="https://hb.openscriptures.org/">{m.creditProject}</Link>
        {m.creditMiddle}
        <Link href="https://creativecommons.org/licenses/by/4.0/">{m.creditLicence}</Link>
        {m.creditEnd}
      </p>
    </section>
  );
}

/** What the explorer keeps of a key's dictionary row: the filter's texts and the row's language. */
type KeyRow = DictionaryRowText & { readonly language: string };

function DictionaryLine({ row }: { row: DictionaryRowText | undefined }): JSX.Element | null {
  if (!row?.headword) return null;
  return (
    <p class="research-meta hebrew-key-line">
      <span lang="he" dir="rtl">
        {row.headword}
      </span>
      {dictionaryLine(row)}
    </p>
  );
}

function KeyList({
  index,
  rows,
  query,
  page,
  rewrite,
}: {
  index: HebrewIndex;
  rows: ReadonlyMap<string, DictionaryRowText> | undefined;
  query: string;
  page: number;
  rewrite: (changes: { q?: string; page?: number }) => void;
}): JSX.Element {
  const shown = useMemo(() => filterLemmaKeys(index.lemmas, query, rows, index.articles), [index, query, rows]);
  const current = pageOf(shown, page, KEYS_PER_PAGE);
  return (
    <>
      <FilterForm key={query} query={query} help={m.help} rewrite={rewrite} />
      <p class="research-status" role="status">
        {m.keys(numbers.format(shown.length))}
      </p>
      <ul class="research-hits">
        {current.items.map((entry) => (
          <li class="research-hit" key={entry.key}>
            <a href={hebrewExplorerAddress(entry.key)} data-library-top="">
              <span lang="he" dir="rtl">
                {entry.form}
              </span>
              {' · '}
              {entry.key}
            </a>
            {m.occurrencesOfKey(numbers.format(entry.count))}
            <DictionaryLine row={rows?.get(entry.key)} />
          </li>
        ))}
      </ul>
      <Pager label={m.keyPages} page={current.page} pages={current.pages} go={(next) => rewrite({ page: next })} />
    </>
  );
}

/** The occurrence's verse, right to left, its own word marked; its surface form while the book loads. */
function VerseContext({ occurrence }: { occurrence: HebrewLemmaOccurrence }): JSX.Element {
  const { corpus } = useHebrewSources();
  const [parts, setParts] = useState<ContextPart[] | null | undefined>(undefined);
  useEffect(() => {
    let live = true;
    setParts(undefined);
    corpus
      .loadSourceBook('WLC', occurrence.reference.split('.')[0] ?? '')
      .then(
        (book) => live && setParts(verseContext(book, occurrence.reference, occurrence.token)),
        () => live && setParts(null),
      );
    return () => {
      live = false;
    };
  }, [occurrence.reference, occurrence.token]);
  if (parts === null) return <p class="research-muted hebrew-context">{m.contextUnavailable}</p>;
  return (
    <p class="hebrew-context" lang="he" dir="rtl">
      {parts === undefined ? occurrence.surface : parts.map((part, index) => (part.own ? <mark key={index}>{part.text}</mark> : part.text))}
    </p>
  );
}

function Occurrences({ file, page, here, go }: { file: HebrewLemmaFile; page: number; here: string; go: (page: number) => void }): JSX.Element {
  const current = pageOf(file.occurrences, page, OCCURRENCES_PER_PAGE);
  const first = (current.page - 1) * OCCURRENCES_PER_PAGE + 1;
  return (
    <>
      <p class="research-status" role="status">
        {m.writtenOccurrences(numbers.format(file.occurrences.length))}
      </p>
      <p class="research-muted">{m.occurrenceHelp}</p>
      <ol class="research-hits" start={first}>
        {current.items.map((occurrence) => {
          const [book = '', chapter = '1', verse = ''] = occurrence.reference.split('.');
          const address = `${sourceReaderAddress({ edition: 'WLC', book, chapter: Number(chapter), verse, word: occurrence.token })}&explorer=${encodeURIComponent(here)}`;
          return (
            <li class="research-hit" key={occurrence.token}>
              <a href={address}>{sourceReferenceLabel(occurrence.reference)}</a>
              {' · '}
              <span lang="he" dir="rtl" class="hebrew-explorer-surface">
                {occurrence.surface}
              </span>{' '}
              <small class="research-muted">{occurrence.morph}</small>
              <VerseContext occurrence={occurrence} />
            </li>
          );
        })}
      </ol>
      <Pager label={m.occurrencePages} page={current.page} pages={current.pages} go={go} />
    </>
  );
}
