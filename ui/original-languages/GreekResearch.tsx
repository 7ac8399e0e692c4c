/**
 * The Greek research explorer: search the installed Greek sources by words or phrase, exact lemma
 * or source morphology, page by page, with every matched word marked. It is drawn as a page at
 * `/greek` and inside the Study Library; both read the request from the address and navigate to
 * a new address on every search, so back and forward replay searches.
 */
import type { JSX, RefObject } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { greekResearchReturn, greekResearchVerseAddress } from '../foundations/addresses';
import { pushAddress, replaceAddress } from '../foundations/navigation';
import { pinnedRelease } from '../foundations/releases';
import type { RouteViewProps } from '../foundations/shell';
import type { LibraryViewProps } from '../library';
import { analysisDescriptor } from './analysis';
import { researchMessages as m } from './messages';
import { describeNestleTag } from './morphology';
import {
  QUERY_LIMIT,
  corpusPositions,
  countLemmas,
  loadResearchVerses,
  loadedResearchVerses,
  suggestLemmas,
  type LemmaCount,
  parseResearchRequest,
  preloadSearchIndex,
  researchSearchPairs,
  researchSourceBooks,
  searchGreekVerses,
  verseLabel,
  type ResearchHit,
  type ResearchMode,
  type ResearchRequest,
  type ResearchResult,
  type ResearchVerse,
} from './research';
import { ResearchVerseView } from './ResearchVerse';
import './research.css';

// Every search and every verse view needs the index first: its download starts with this code.
preloadSearchIndex();

const numbers = new Intl.NumberFormat('en-US');
const ENGLISH_SEPTUAGINT_RELEASE = 'lxx2012-2026-10-09-v2';
const LIBRARY_BASE = '/library?view=research';

export interface GreekResearchProps {
  readonly params: URLSearchParams;
  /** Inside the Study Library: second-level title and library addresses. */
  readonly embedded: boolean;
  readonly navigate: (address: string, options?: { readonly replace?: boolean }) => void;
}

export function researchAddress(embedded: boolean, request: ResearchRequest): string {
  const query = new URLSearchParams(researchSearchPairs(request)).toString();
  return embedded ? `${LIBRARY_BASE}&${query}` : `/greek?${query}`;
}

type State =
  | { readonly phase: 'loading' }
  | { readonly phase: 'failed'; readonly message: string }
  | { readonly phase: 'ready'; readonly result: ResearchResult; readonly positions: readonly string[] };

type Loading = { readonly phase: 'loading' } | { readonly phase: 'failed'; readonly key: string };

/** Marks the matched words of a verse, keeping the text between words. */
function MarkedText({ verse, matches }: { verse: ResearchVerse; matches: readonly number[] }): JSX.Element {
  const parts: (string | JSX.Element)[] = [];
  let at = 0;
  for (const index of matches) {
    const token = verse.tokens[index];
    if (!token || token.start < at) continue;
    parts.push(verse.text.slice(at, token.start));
    parts.push(<mark key={token.id}>{verse.text.slice(token.start, token.end)}</mark>);
    at = token.end;
  }
  parts.push(verse.text.slice(at));
  return (
    <p class="research-greek" lang="grc">
      {parts}
    </p>
  );
}

/** The hit's verse in the explorer, its first matched word chosen, returning to this search. */
function hitAddress(hit: ResearchHit, from: string): string {
  const first = hit.matches[0];
  const token = first === undefined ? undefined : hit.verse.tokens[first];
  const verse = greekResearchVerseAddress(hit.verse.sourceRef, from);
  return token ? `${verse}&token=${encodeURIComponent(token.id)}` : verse;
}

function HitItem({ hit, bookName, from }: { hit: ResearchHit; bookName: string; from: string }): JSX.Element {
  const label = verseLabel(hit.verse);
  return (
    <li class="research-hit">
      <h3 class="research-hit-title">
        <a href={hitAddress(hit, from)}>{label}</a>
      </h3>
      <p class="research-meta">
        {m.sourceText}
        {m.nestle} · {bookName}
        {' · '}
        {m.english}
        {hit.verse.anchors.map((anchor) => verseLabel({ sourceRef: anchor, anchors: [anchor] })).join(', ') || label}
      </p>
      <MarkedText verse={hit.verse} matches={hit.matches} />
    </li>
  );
}

function SourceList({ verses, tokens }: { verses: string; tokens: string }): JSX.Element {
  const sourceBooks = researchSourceBooks();
  return (
    <section class="research-sources" aria-labelledby="research-sources-title">
      <h2 id="research-sources-title" class="research-sources-title">
        {m.sourcesTitle}
      </h2>
      <ul>
        <li>
          <strong>{m.nestleSource}</strong> · {m.nestleCoverage(sourceBooks.length, verses, tokens)}
        </li>
        <li>
          <strong>{m.septuagintSource}</strong> · {m.notInstalled} <span class="research-muted">{m.septuagintInventory}</span>
        </li>
      </ul>
    </section>
  );
}

export function GreekResearch(props: GreekResearchProps): JSX.Element {
  return props.params.has('verse') ? <SourceVerse {...props} /> : <GreekSearch {...props} />;
}

/** The library's research view with the search keys of a return address. */
function libraryReturn(from: string): string {
  const back = greekResearchReturn(from);
  return back.startsWith('/library') ? back : `${LIBRARY_BASE}${back.replace(/^\/greek\??/, '&')}`.replace(/&$/, '');
}

function SourceVerse({ params, embedded, navigate }: GreekResearchProps): JSX.Element {
  const from = greekResearchReturn(params.get('from'));
  const Title = embedded ? 'h2' : 'h1';
  return (
    <div class={`greek-research${embedded ? ' greek-research-embedded' : ''}`}>
      <header class="research-header">
        <p class="research-returns">
          <a class="research-back" href={libraryReturn(from)}>
            {m.back}
          </a>
          <a class="research-back" href={from}>
            {m.backToResults}
          </a>
        </p>
        <p class="eyebrow">{m.eyebrow}</p>
        <Title class="research-title">{m.verseTitle}</Title>
      </header>
      <ResearchVerseView verse={params.get('verse') ?? ''} token={params.get('token')} from={from} navigate={navigate} />
    </div>
  );
}

function GreekSearch({ params, embedded, navigate }: GreekResearchProps): JSX.Element {
  const key = params.toString();
  const request = useMemo(() => parseResearchRequest(params), [key]);
  const sourceBooks = useMemo(() => researchSourceBooks(), []);
  const bookNames = useMemo(() => new Map(sourceBooks.map((book) => [book.id, book.name])), [sourceBooks]);
  const [loading, setLoading] = useState<Loading>({ phase: 'loading' });
  const [mode, setMode] = useState<ResearchMode>(request.mode);
  const [query, setQuery] = useState(request.q);
  const [book, setBook] = useState(request.book);
  const [pos, setPos] = useState(request.pos);
  const [form, setForm] = useState(request.form);
  const [fold, setFold] = useState(request.fold);
  const [only, setOnly] = useState(request.only);
  const status = useRef<HTMLParagraphElement>(null);
  const [lemmas, setLemmas] = useState<readonly LemmaCount[]>([]);

  // Once the index is read, a search runs as the address changes, in the same frame.
  const chosen = useMemo(
    () => (request.book === '' ? sourceBooks : sourceBooks.filter((candidate) => candidate.id === request.book)),
    [request.book, sourceBooks],
  );
  const corpus = sourceBooks.length === 0 ? undefined : loadedResearchVerses(chosen);
  const result = useMemo(() => corpus && searchGreekVerses(corpus, request), [corpus, request]);
  const state: State =
    sourceBooks.length === 0
      ? { phase: 'failed', message: m.inventory }
      : corpus && result
        ? { phase: 'ready', result, positions: corpusPositions(corpus) }
        : loading.phase === 'failed' && loading.key === key
          ? { phase: 'failed', message: m.searchData }
          : { phase: 'loading' };

  useEffect(() => {
    setMode(request.mode);
    setQuery(request.q);
    setBook(request.book);
    setPos(request.pos);
    setForm(request.form);
    setFold(request.fold);
    setOnly(request.only);
    if (sourceBooks.length === 0 || corpus) return undefined;
    let live = true;
    loadResearchVerses(chosen).then(
      () => live && setLoading({ phase: 'loading' }),
      () => live && setLoading({ phase: 'failed', key }),
    );
    return () => {
      live = false;
    };
  }, [key]);

  useEffect(() => {
    if (state.phase === 'ready' && params.has('q')) status.current?.focus();
  }, [result, state.phase]);

  // Lemma mode suggests lemmas of every installed book, counted once per document, after the
  // results are drawn (an effect runs after the paint; the timer lets the frame finish first).
  const ready = state.phase === 'ready';
  useEffect(() => {
    const all = ready && mode === 'lemma' && lemmas.length === 0 ? loadedResearchVerses(sourceBooks) : undefined;
    if (!all) return undefined;
    const timer = setTimeout(() => setLemmas(countLemmas(all)), 0);
    return () => clearTimeout(timer);
  }, [mode, ready]);
  const suggestions = useMemo(() => (mode === 'lemma' ? suggestLemmas(lemmas, query) : []), [mode, lemmas, query]);

  const go = (changes: Partial<ResearchRequest>): void => navigate(researchAddress(embedded, { ...request, ...changes }));
  const submit = (event: Event): void => {
    event.preventDefault();
    go({ q: mode === 'morphology' ? '' : query.slice(0, QUERY_LIMIT), mode, book, pos, form, fold: mode === 'text' && fold, only, page: 1 });
  };
  const filtersActive = pos !== '' || form.trim() !== '' || only || fold;
  const coverage = analysisDescriptor().coverage;
  const verseCount = numbers.format(coverage?.matchedVerses ?? 0);
  const tokenCount = numbers.format(coverage?.tokens ?? 0);
  const Title = embedded ? 'h2' : 'h1';
  const backAddress = libraryReturn(`/greek?${key}`);

  return (
    <div class={`greek-research${embedded ? ' greek-research-embedded' : ''}`}>
      <header class="research-header">
        {!embedded && (
          <a class="research-back" href={backAddress}>
            {m.back}
          </a>
        )}
        <p class="eyebrow">{m.eyebrow}</p>
        <Title class="research-title">{m.title}</Title>
        <p class="research-intro">
          {m.intro}
          {pinnedRelease(ENGLISH_SEPTUAGINT_RELEASE) && <a href="/read/GEN/1?translation=LXX2012">{m.englishSeptuagint}</a>}
        </p>
      </header>

      <form class="research-form" role="search" onSubmit={submit}>
        <div class="research-row">
          <label>
            <span>{m.searchType}</span>
            <select
              value={mode}
              onChange={(event) => {
                const next = event.currentTarget.value as ResearchMode;
                setMode(next);
                setQuery('');
                if (next === 'morphology') (event.currentTarget.form?.querySelector('details') as HTMLDetailsElement | null)?.setAttribute('open', '');
              }}
            >
              <option value="text">{m.modeText}</option>
              <option value="lemma">{m.modeLemma}</option>
              <option value="morphology">{m.modeMorphology}</option>
            </select>
          </label>
          <label class="research-query">
            <span>{m.query}</span>
            <input
              type="search"
              class="research-greek-input"
              lang="grc"
              maxLength={QUERY_LIMIT}
              value={query}
              disabled={mode === 'morphology'}
              placeholder={mode === 'lemma' ? m.placeholderLemma : mode === 'text' ? m.placeholderText : m.placeholderMorphology}
              list={mode === 'lemma' ? 'research-lemmas' : undefined}
              autoComplete="off"
              onInput={(event) => setQuery(event.currentTarget.value)}
            />
            <datalist id="research-lemmas">
              {suggestions.map((entry) => (
                <option key={entry.lemma} value={entry.lemma} label={m.suggestion(numbers.format(entry.count))} />
              ))}
            </datalist>
          </label>
          <label>
            <span>{m.sourceBook}</span>
            <select
              value={book}
              onChange={(event) => {
                setBook(event.currentTarget.value);
                setPos('');
              }}
            >
              <option value="">{m.allBooks}</option>
              {sourceBooks.map((candidate) => (
                <option key={candidate.id} value={candidate.id}>
                  {candidate.name}
                </option>
              ))}
              <option value="septuagint" disabled>
                {m.septuagintOption}
              </option>
            </select>
          </label>
        </div>
        <details class="research-advanced" open={request.mode === 'morphology' || request.pos !== '' || request.form !== '' || request.only || request.fold}>
          <summary>
            {m.advanced}
            {filtersActive && m.active}
          </summary>
          <div class="research-row">
            <label>
              <span>{m.pos}</span>
              <select value={pos} onChange={(event) => setPos(event.currentTarget.value)}>
                <option value="">{m.anyPos}</option>
                {(state.phase === 'ready' ? state.positions : pos ? [pos] : []).map((candidate) => (
                  <option key={candidate} value={candidate}>
                    {candidate} · {describeNestleTag(candidate).split(' · ')[0]}
                  </option>
                ))}
              </select>
            </label>
            <label class="research-query">
              <span>{m.form}</span>
              <input type="text" value={form} placeholder={m.formPlaceholder} onInput={(event) => setForm(event.currentTarget.value)} />
            </label>
          </div>
          {mode === 'text' && (
            <label class="research-check">
              <input type="checkbox" checked={fold} onChange={(event) => setFold(event.currentTarget.checked)} /> {m.fold}
            </label>
          )}
          <label class="research-check">
            <input type="checkbox" checked={only} onChange={(event) => setOnly(event.currentTarget.checked)} /> {m.only}
          </label>
          <p class="research-muted">{m.onlyNote}</p>
        </details>
        <button type="submit" class="research-submit">
          {m.submit}
        </button>
      </form>


      <section class="research-results" aria-label={m.resultsLabel} aria-busy={state.phase === 'loading'}>
        {state.phase === 'loading' && <p role="status">{m.loading}</p>}
        {state.phase === 'failed' && (
          <p role="alert" class="research-error">
            {state.message}
          </p>
        )}
        {state.phase === 'ready' && (
          <ResultList
            request={request}
            result={state.result}
            status={status}
            bookNames={bookNames}
            from={researchAddress(embedded, request)}
            onPage={(page) => go({ page })}
            onClear={() => go({ book: '', pos: '', form: '', only: false, page: 1 })}
          />
        )}
      </section>
      <details class="research-how">
        <summary>{m.howTitle}</summary>
        <p>{m.how(verseCount, tokenCount)}</p>
        <p>{m.howRules}</p>
      </details>
      <SourceList verses={verseCount} tokens={tokenCount} />
    </div>
  );
}

function ResultList({
  request,
  result,
  status,
  bookNames,
  from,
  onPage,
  onClear,
}: {
  from: string;
  request: ResearchRequest;
  result: ResearchResult;
  status: RefObject<HTMLParagraphElement | null>;
  bookNames: ReadonlyMap<string, string>;
  onPage: (page: number) => void;
  onClear: () => void;
}): JSX.Element {
  const browsing = request.q.trim() === '' && request.pos === '' && request.form.trim() === '';
  const scope = request.book === '' ? m.allScope : (bookNames.get(request.book) ?? request.book);
  return (
    <>
      <p class="research-status" tabIndex={-1} ref={status} role="status">
        {browsing ? m.browsing(scope, numbers.format(result.total)) : m.matching(numbers.format(result.total), numbers.format(result.words))}
      </p>
      {result.total === 0 && (
        <div class="research-empty">
          <p>{m.none}</p>
          <button type="button" onClick={onClear}>
            {m.clear}
          </button>
        </div>
      )}
      <ol class="research-hits">
        {result.hits.map((hit) => (
          <HitItem key={hit.verse.sourceRef} hit={hit} bookName={bookNames.get(hit.verse.book) ?? hit.verse.book} from={from} />
        ))}
      </ol>
      <nav class="research-paging" aria-label={m.resultsLabel}>
        <button type="button" disabled={result.page <= 1} onClick={() => onPage(result.page - 1)}>
          {m.previous}
        </button>
        <span>{m.page(numbers.format(result.page), numbers.format(result.pages))}</span>
        <button type="button" disabled={result.page >= result.pages} onClick={() => onPage(result.page + 1)}>
          {m.next}
        </button>
      </nav>
    </>
  );
}

/** The `/greek` page inside the reader shell. */
export function GreekResearchPage({ route }: RouteViewProps<'greek-research'>): JSX.Element {
  return (
    <GreekResearch
      params={route.params}
      embedded={false}
      navigate={(address, options) => (options?.replace ? replaceAddress(address) : pushAddress(address))}
    />
  );
}

/** The research collection of the Study Library. */
export function LibraryResearch(props: LibraryViewProps): JSX.Element {
  return (
    <GreekResearch
      params={props.params}
      embedded
      navigate={(address, options) => props.navigate(address, { toTop: false, replace: options?.replace === true })}
    />
  );
}
