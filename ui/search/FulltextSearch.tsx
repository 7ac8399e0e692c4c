/**
 * "Search resource text" in the Study Library: the query form, the filters, the result list with
 * highlighted excerpts and the pager, and the reading of one match in context. The list and the
 * context are two states of one view, chosen by the address's `resource`. One search worker lives
 * as long as the view; every address change starts a new request, and only the reply to the
 * newest one is shown.
 */
import type { JSX } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { Link } from '../foundations/Link';
import { books } from '../foundations/references';
import { readSession, sessionKeys, writeSession } from '../foundations/storage';
import type { LibraryViewProps } from '../library';
import { blockMarkdownHtml } from './blockMarkdown';
import { loadResourceContext, releaseSource, type ResourceContext } from './contextLoader';
import { changedAddress, contextAddress, linkTarget, listAddress, readFulltextKeys, type FulltextKeys } from './fulltextAddress';
import { Highlighted, markMatches } from './Highlighted';
import { fulltextMessages as m, SearchError, searchMessages } from './messages';
import { connectSearchWorker, type ConnectSearch, type SearchChannel } from './searchChannel';
import { collectionLabel, searchRelease, type PinnedSearchRelease } from './searchPins';
import type { SearchPage, SearchResult, SearchSource } from './searchRelease';
import type { SearchReply } from './searchService';
import { parseQuery } from './tokenize';
import './search.css';

type Groups = readonly (readonly string[])[];

const numbers = new Intl.NumberFormat();
const excerptsShown = 5;

/** The query's groups for highlighting; a query that does not parse highlights nothing. */
function highlightGroups(q: string): Groups {
  try {
    return parseQuery(q);
  } catch {
    return [];
  }
}

export interface FulltextSearchProps extends LibraryViewProps {
  /** Starts the view's worker; the real worker unless a test gives another. */
  readonly connect?: ConnectSearch;
  /** Reads the release for the context view. */
  readonly source?: SearchSource;
  readonly release?: PinnedSearchRelease;
}

let pageSource: SearchSource | undefined;

/** The release as the context view reads it: one reader for the page's life. */
function defaultSource(release: PinnedSearchRelease): SearchSource {
  pageSource ??= releaseSource({ base: release.basePath, releaseId: release.releaseId });
  return pageSource;
}

export function FulltextSearch(props: FulltextSearchProps): JSX.Element {
  const release = props.release ?? searchRelease;
  const keys = useMemo(() => readFulltextKeys(props.params), [props.locationKey]);
  const source = props.source ?? defaultSource(release);
  const worker = useSearchWorker(props.connect ?? connectSearchWorker, release);
  // Submitting the query the address already holds asks again (after a failed read, say).
  const [attempt, setAttempt] = useState(0);
  const search = useSearchCycle(worker, keys, release, attempt);
  return keys.resource ? (
    <ContextView {...props} keys={keys} source={source} release={release} />
  ) : (
    <ResultList {...props} keys={keys} release={release} search={search} retry={() => setAttempt((n) => n + 1)} />
  );
}

interface WorkerLine {
  readonly channel: { current: SearchChannel | undefined };
  readonly broken: boolean;
  /** The reply handler of the current render. */
  readonly onReply: { current: (reply: SearchReply) => void };
}

/** One worker for the view's life, started with the view and ended when it goes. */
function useSearchWorker(connect: ConnectSearch, release: PinnedSearchRelease): WorkerLine {
  const channel = useRef<SearchChannel | undefined>(undefined);
  const onReply = useRef<(reply: SearchReply) => void>(() => undefined);
  const [broken, setBroken] = useState(false);
  // Declared before the request cycle, so the worker exists when the first request is sent.
  useLayoutEffect(() => {
    try {
      channel.current = connect(
        { base: release.basePath, releaseId: release.releaseId },
        { reply: (reply) => onReply.current(reply), broken: () => setBroken(true) },
      );
    } catch {
      setBroken(true);
    }
    return () => {
      channel.current?.close();
      channel.current = undefined;
    };
  }, []);
  return { channel, broken, onReply };
}

interface SearchState {
  readonly page?: SearchPage;
  readonly message?: string;
  readonly busy: boolean;
}

/** The request cycle: each address change clears the list and, for a usable query, asks the worker. */
function useSearchCycle(worker: WorkerLine, keys: FulltextKeys, release: PinnedSearchRelease, attempt: number): SearchState {
  const [state, setState] = useState<SearchState>({ busy: false });
  const latest = useRef(0);
  worker.onReply.current = (reply) => {
    if (reply.id !== latest.current) return;
    if ('error' in reply) setState({ message: reply.error, busy: false });
    else setState({ page: reply, busy: false });
  };
  // Sent as soon as the address is drawn, not a frame later.
  useLayoutEffect(() => {
    const id = ++latest.current;
    if (keys.resource || keys.q.trim() === '') {
      setState({ busy: false });
      return;
    }
    if (keys.collection && !release.collections.some((collection) => collection.id === keys.collection)) {
      setState({ message: m.unsupportedCollection, busy: false });
      return;
    }
    let groups: Groups;
    try {
      groups = parseQuery(keys.q);
    } catch (error) {
      setState({ message: error instanceof SearchError ? error.message : searchMessages.searchFailed, busy: false });
      return;
    }
    if (groups.length === 0) {
      setState({ message: m.enterWord, busy: false });
      return;
    }
    setState({ busy: true });
    worker.channel.current?.send({ id, query: keys.q, collection: keys.collection, book: keys.searchBook, page: keys.page });
  }, [keys, attempt]);
  if (worker.broken) return { message: m.cannotStart, busy: false };
  return state;
}

function Alert({ message }: { message: string }): JSX.Element {
  return (
    <p class="notice search-alert" role="alert">
      {message}
      {m.noCount}
    </p>
  );
}

/** Following a result link keeps the list's scroll offset and the link followed, for the return. */
function rememberFollowed(event: MouseEvent, list: string, target: string): void {
  if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
  writeSession(sessionKeys.searchScroll(list), String(Math.round(window.scrollY)));
  writeSession(sessionKeys.searchFocus(list), target);
}

function ResultList(
  props: FulltextSearchProps & { keys: FulltextKeys; release: PinnedSearchRelease; search: SearchState; retry: () => void },
): JSX.Element {
  const { keys, release, search, params, navigate, retry } = props;
  const [input, setInput] = useState(keys.q);
  // Every address change puts its query into the input.
  useEffect(() => setInput(keys.q), [keys]);
  const groups = useMemo(() => highlightGroups(keys.q), [keys.q]);
  const list = listAddress(params);
  const go = (changes: Parameters<typeof changedAddress>[1]) => navigate(changedAddress(params, changes));
  const page = search.page;
  const shown = page !== undefined && !search.busy;

  // A list that arrives for an address left through one of its links returns to where it was.
  const resultsRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!shown) return undefined;
    const offset = readSession(sessionKeys.searchScroll(list));
    if (offset === undefined) return undefined;
    const target = readSession(sessionKeys.searchFocus(list)) ?? '';
    const frame = requestAnimationFrame(() => {
      window.scrollTo(0, Number(offset) || 0);
      const links = resultsRef.current?.querySelectorAll<HTMLAnchorElement>('a[data-result-target]') ?? [];
      const link = [...links].find((candidate) => candidate.dataset.resultTarget === target);
      link?.focus({ preventScroll: true });
    });
    return () => cancelAnimationFrame(frame);
  }, [page, shown]);

  const countOf = (id: string) => page?.counts[id] ?? 0;
  const allCount = page ? Object.values(page.counts).reduce((sum, count) => sum + count, 0) : 0;
  const optionLabel = (label: string, count: number) => (page ? m.withCount(label, numbers.format(count)) : label);

  return (
    <div class="search-view">
      <h1>{m.heading}</h1>
      <p class="search-intro">{m.intro}</p>
      <form
        class="search-form"
        role="search"
        onSubmit={(event) => {
          event.preventDefault();
          const target = changedAddress(params, { q: input.trim(), page: '' });
          if (target === `/library${props.locationKey}`) retry();
          else navigate(target);
        }}
      >
        <label for="search-query">{m.queryLabel}</label>
        <div class="search-form-row">
          <input
            id="search-query"
            type="search"
            maxLength={250}
            placeholder={m.placeholder}
            value={input}
            onInput={(event) => setInput(event.currentTarget.value)}
          />
          <button type="submit" class="search-submit">
            {m.submit}
          </button>
        </div>
      </form>
      <p class="search-help">{m.help}</p>
      <div class="search-filters">
        <label class="search-filter">
          <span>{m.collectionFilter}</span>
          <select value={keys.collection} onChange={(event) => go({ collection: event.currentTarget.value, page: '' })}>
            <option value="">{optionLabel(m.allCollections, allCount)}</option>
            {release.collections.map((collection) => (
              <option key={collection.id} value={collection.id}>
                {optionLabel(collection.label, countOf(collection.id))}
              </option>
            ))}
          </select>
        </label>
        <label class="search-filter">
          <span>{m.bookFilter}</span>
          <select value={keys.searchBook} onChange={(event) => go({ searchBook: event.currentTarget.value, page: '' })}>
            <option value="">{m.allBooks}</option>
            {books.map((book) => (
              <option key={book.code} value={book.code}>
                {book.name}
              </option>
            ))}
          </select>
        </label>
      </div>
      {keys.searchBook && <p class="search-help">{m.bookFilterHelp}</p>}
      {search.message && <Alert message={search.message} />}
      {search.busy && (
        <p class="search-busy" role="status">
          {m.searching}
        </p>
      )}
      {keys.q === '' && !search.busy && <p class="search-hint">{m.emptyHint}</p>}
      {shown && page && (
        <div class="search-results" ref={resultsRef}>
          <p class="search-status" role="status">
            {m.status(numbers.format(page.total), numbers.format(page.page), numbers.format(page.pages))}
          </p>
          {page.total === 0 && <p class="search-hint">{m.noResults}</p>}
          {page.results.length > 0 && (
            <ol class="search-cards" aria-label={m.results}>
              {page.results.map((result) => (
                <ResultCard
                  key={result.doc.id}
                  result={result}
                  groups={groups}
                  params={params}
                  list={list}
                  label={collectionLabel(result.doc.collection, release)}
                />
              ))}
            </ol>
          )}
          {page.total > 0 && (
            <nav class="search-pager" aria-label={m.pager}>
              <button type="button" disabled={page.page <= 1} onClick={() => go({ page: String(page.page - 1) })}>
                {m.previous}
              </button>
              <span>{m.pagePosition(numbers.format(page.page), numbers.format(page.pages))}</span>
              <button type="button" disabled={page.page >= page.pages} onClick={() => go({ page: String(page.page + 1) })}>
                {m.next}
              </button>
            </nav>
          )}
        </div>
      )}
    </div>
  );
}

function ResultCard({
  result,
  groups,
  params,
  list,
  label,
}: {
  result: SearchResult;
  groups: Groups;
  params: URLSearchParams;
  list: string;
  label: string;
}): JSX.Element {
  const { doc, matches, excerpts } = result;
  const first = matches[0] ?? 0;
  const firstTarget = linkTarget(doc.id, first);
  const follow = (target: string) => (event: MouseEvent) => rememberFollowed(event, list, target);
  const [lead, ...more] = excerpts;
  return (
    <li class="search-card">
      <p class="eyebrow search-card-type">{m.byline(label, doc.author)}</p>
      <h2 class="search-card-title">
        <a href={contextAddress(params, doc.id, first)} onClick={follow(firstTarget)}>
          {doc.title}
        </a>
      </h2>
      <p class="search-card-count">{m.matchingBlocks(numbers.format(matches.length), matches.length === 1)}</p>
      {lead && (
        <p class="search-excerpt">
          <Highlighted text={lead.text} groups={groups} />
        </p>
      )}
      <p class="search-card-open">
        <a href={contextAddress(params, doc.id, first)} data-result-target={firstTarget} onClick={follow(firstTarget)}>
          {m.openInContext}
        </a>
      </p>
      {more.length > 0 && (
        <details class="search-more">
          <summary>{m.moreExcerpts}</summary>
          <ul>
            {more.map((item) => (
              <li key={item.block}>
                <p class="search-excerpt">
                  <Highlighted text={item.text} groups={groups} />
                </p>
                <a href={contextAddress(params, doc.id, item.block)} onClick={follow(linkTarget(doc.id, item.block))}>
                  {m.openThisMatch}
                </a>
              </li>
            ))}
          </ul>
          {matches.length > excerptsShown && <p class="search-hint">{m.firstFive}</p>}
        </details>
      )}
    </li>
  );
}

type ContextState =
  | { readonly status: 'loading' }
  | { readonly status: 'failed'; readonly message: string }
  | { readonly status: 'ready'; readonly context: ResourceContext };

function ContextView(
  props: FulltextSearchProps & { keys: FulltextKeys; source: SearchSource; release: PinnedSearchRelease },
): JSX.Element {
  const { keys, source, release, params, navigate } = props;
  const [state, setState] = useState<ContextState>({ status: 'loading' });
  const back = () => navigate(listAddress(params));

  useEffect(() => {
    let live = true;
    setState({ status: 'loading' });
    const load = async () => {
      // The query's own messages come first: a context is read for a query that parses.
      parseQuery(keys.q);
      const ids = release.collections.map((collection) => collection.id);
      return loadResourceContext(source, ids, keys.resource, keys.match);
    };
    load().then(
      (context) => live && setState({ status: 'ready', context }),
      (error: unknown) =>
        live && setState({ status: 'failed', message: error instanceof SearchError ? error.message : searchMessages.searchFailed }),
    );
    return () => {
      live = false;
    };
  }, [keys.resource, keys.match, keys.q]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) back();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [params]);

  const backButton = (
    <button type="button" class="search-back" onClick={back}>
      {m.backToResults}
    </button>
  );
  return (
    <div class="search-view search-context">
      <nav class="search-actions" aria-label={m.matchActions}>
        {backButton}
      </nav>
      {state.status === 'loading' && (
        <p class="search-busy" role="status">
          {m.loadingContext}
        </p>
      )}
      {state.status === 'failed' && (
        <p class="notice search-alert" role="alert">
          {state.message}
        </p>
      )}
      {state.status === 'ready' && <ContextDocument key={`${state.context.doc.id}:${state.context.match}`} context={state.context} q={keys.q} label={collectionLabel(state.context.doc.collection, release)} />}
      {state.status === 'ready' && <p class="search-actions">{backButton}</p>}
    </div>
  );
}

function ContextDocument({ context, q, label }: { context: ResourceContext; q: string; label: string }): JSX.Element {
  const { doc, blocks, match } = context;
  const article = useRef<HTMLElement>(null);
  const outside = /^https:/i.test(doc.sourceUrl);
  // The author's website is where relative links of a block point; the tree names none, so
  // they resolve against the program itself and stay text.
  const base = outside ? doc.sourceUrl : location.origin;

  useEffect(() => {
    const root = article.current;
    if (!root) return;
    markMatches(root, highlightGroups(q));
    const target = root.querySelector<HTMLElement>('[data-search-target]');
    target?.focus({ preventScroll: true });
    target?.scrollIntoView({ block: 'center' });
  }, [context, q]);

  return (
    <>
      <header class="search-context-header">
        <p class="eyebrow">{label}</p>
        <h2>{doc.title}</h2>
        {doc.author && <p class="search-byline">{m.by(doc.author)}</p>}
        {doc.notice && <p class="notice search-notice">{doc.notice}</p>}
        {doc.sourceUrl && (
          <p>
            <Link href={doc.sourceUrl}>{outside ? m.openAuthorSite : m.openViewer}</Link>
          </p>
        )}
      </header>
      <article class="search-article" aria-label={m.resourceContext} ref={article}>
        {blocks.map((block, index) => (
          <ContextBlockView key={index} index={index} text={block.text} markdown={block.markdown} target={index === match} base={base} />
        ))}
      </article>
      <p class="search-release">{m.sourceRelease(doc.release)}</p>
    </>
  );
}

function ContextBlockView({
  index,
  text,
  markdown,
  target,
  base,
}: {
  index: number;
  text: string;
  markdown?: string;
  target: boolean;
  base: string;
}): JSX.Element {
  const marked = target ? { 'data-search-target': '', tabIndex: -1, class: 'search-block search-target' } : { class: 'search-block' };
  if (index === 0) return <h3 {...marked}>{text}</h3>;
  if (markdown !== undefined) {
    return <div {...marked} dangerouslySetInnerHTML={{ __html: blockMarkdownHtml(markdown, base) }} />;
  }
  return (
    <p {...marked} dir="ltr">
      <Highlighted text={text} groups={[]} />
    </p>
  );
}
