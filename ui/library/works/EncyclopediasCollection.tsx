/**
 * The Encyclopedias collection of the Study Library: the index of article headings by work,
 * initial and heading search, and the article page with its source reading, related entries and
 * alphabetical neighbours. Everything it shows follows from the address.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { readerAddress } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { Link } from '../../foundations/Link';
import { addToList, localKeys } from '../../foundations/storage';
import type { LibraryViewProps } from '../registry';
import type { Annotations } from './annotations';
import { encyclopediaLoader, type Article, type Catalog, type CatalogEntry, type WorkCatalog } from './encyclopedias';
import { libraryMessages as m } from './messages';
import { ResourceHeader } from './ResourceHeader';
import { SourceReading } from './SourceReading';
import './works.css';

const PAGE_SIZE = 100;
const KEYS = ['work', 'entry', 'q', 'letter', 'page', 'browseWork'] as const;
type Key = (typeof KEYS)[number];
const PUBLIC_SITE = 'https://kestrelpress.org';
const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('');

/** `/library?view=encyclopedias` with the keys in their fixed order, each from the changes when named there. */
export function encyclopediaAddress(current: URLSearchParams, changes: Partial<Record<Key, string | undefined>> = {}): string {
  const query = new URLSearchParams([['view', 'encyclopedias']]);
  for (const key of KEYS) {
    const value = key in changes ? changes[key] : (current.get(key) ?? undefined);
    if (value) query.append(key, value);
  }
  return `/library?${query.toString()}`;
}

export function normalise(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
}

function initialOf(params: URLSearchParams): string | undefined {
  const letter = params.get('letter');
  if (letter === 'all') return undefined;
  if (letter) return letter;
  return params.get('q') || params.get('entry') ? undefined : 'A';
}

const collator = new Intl.Collator('en');
const numeric = new Intl.Collator('en', { numeric: true });

export interface IndexRow {
  readonly work: WorkCatalog;
  readonly entry: CatalogEntry;
}

/** The index rows of the works, initial and heading query, in display order. */
export function indexRows(catalog: Catalog, work: string | undefined, initial: string | undefined, q: string): IndexRow[] {
  const query = normalise(q.trim());
  const start = initial ? normalise(initial) : '';
  const rows: IndexRow[] = [];
  for (const w of catalog.works) {
    if (work && w.id !== work) continue;
    for (const entry of w.entries) {
      if (entry.kind !== 'article') continue;
      const title = normalise(entry.title);
      if (start && !title.startsWith(start)) continue;
      if (query && !title.includes(query)) continue;
      rows.push({ work: w, entry });
    }
  }
  return rows.sort(
    (a, b) =>
      Number(normalise(b.entry.title) === query) - Number(normalise(a.entry.title) === query) ||
      collator.compare(a.entry.title, b.entry.title) ||
      a.work.id.localeCompare(b.work.id) ||
      numeric.compare(a.entry.label, b.entry.label) ||
      a.entry.id.localeCompare(b.entry.id),
  );
}

function IndexPage(props: LibraryViewProps & { readonly catalog: Catalog }): JSX.Element {
  const { params, catalog } = props;
  const work = params.get('work') ?? undefined;
  const q = params.get('q') ?? '';
  const initial = initialOf(params);
  const rows = useMemo(() => indexRows(catalog, work, initial, q), [catalog, work, initial, q]);
  const pages = Math.max(1, Math.ceil(rows.length / PAGE_SIZE));
  const asked = Number(params.get('page'));
  const page = Number.isSafeInteger(asked) && asked > 0 ? Math.min(asked, pages) : 1;
  const [input, setInput] = useState(q);
  const go = (changes: Partial<Record<Key, string | undefined>>) => props.navigate(encyclopediaAddress(params, changes), { toTop: true });
  const shownWorks = catalog.works.filter((w) => !work || w.id === work);
  const letter = initial?.[0];
  const subletters = letter
    ? [...new Set(shownWorks.flatMap((w) => w.entries.filter((e) => e.kind === 'article' && e.title.toUpperCase().startsWith(letter)).map((e) => e.title.slice(0, 2).toUpperCase())))]
        .filter((two) => /^[A-Z]{2}$/.test(two))
        .sort()
    : [];
  const browseWork = work ?? 'all';
  // Each work is a collection of the library search under its own id.
  const fulltext = `/library?view=fulltext${work ? `&collection=${encodeURIComponent(work)}` : ''}${q ? `&q=${encodeURIComponent(q)}` : ''}`;
  return (
    <div class="encyclopedia-index">
      <h2>{m.encyclopediasHeading}</h2>
      <p class="library-help">{m.encyclopediasIntro}</p>
      <label class="encyclopedia-field">
        <span>{m.referenceWork}</span>
        <select value={work ?? ''} onChange={(e) => go({ work: (e.target as HTMLSelectElement).value || undefined, entry: undefined, page: undefined })}>
          <option value="">{m.bothWorks}</option>
          {catalog.works.map((w) => (
            <option key={w.id} value={w.id}>
              {w.title} ({w.year})
            </option>
          ))}
        </select>
      </label>
      <form
        role="search"
        class="encyclopedia-search"
        onSubmit={(e) => {
          e.preventDefault();
          go({ q: input.trim() || undefined, page: undefined });
        }}
      >
        <label>
          <span>{m.findHeading}</span>
          <input
            type="search"
            value={input}
            onInput={(e) => {
              const value = (e.target as HTMLInputElement).value;
              setInput(value);
              props.navigate(encyclopediaAddress(params, { q: value || undefined, page: undefined }), { replace: true });
            }}
          />
        </label>
        <button type="submit">{m.find}</button>
      </form>
      <p class="library-help">
        {m.headingsHelp}
        <Link href={fulltext}>{m.searchFullText}</Link>
      </p>
      <nav aria-label={m.articleInitial} class="encyclopedia-letters">
        <button type="button" aria-pressed={!initial} onClick={() => go({ letter: 'all', page: undefined })}>
          {m.all}
        </button>
        {LETTERS.map((l) => (
          <button key={l} type="button" aria-pressed={initial?.startsWith(l) === true} onClick={() => go({ letter: l, page: undefined })}>
            {l}
          </button>
        ))}
      </nav>
      {letter && (
        <nav aria-label={m.subletter} class="encyclopedia-letters">
          <button type="button" aria-pressed={initial!.length === 1} onClick={() => go({ letter, page: undefined })}>
            {m.allOf(letter)}
          </button>
          {subletters.map((two) => (
            <button key={two} type="button" aria-pressed={initial === two} onClick={() => go({ letter: two, page: undefined })}>
              {two}
            </button>
          ))}
        </nav>
      )}
      <p role="status">{m.readings(rows.length.toLocaleString(), page, pages)}</p>
      {rows.length === 0 ? (
        <p class="notice">{m.noHeadings}</p>
      ) : (
        <ul class="encyclopedia-rows" id="encyclopedia-index-list">
          {rows.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE).map(({ work: w, entry }) => (
            <li key={`${w.id}:${entry.id}`}>
              <span class="encyclopedia-row-work">
                {w.shortTitle} · {w.year}
              </span>
              <a href={encyclopediaAddress(params, { work: w.id, entry: entry.id, browseWork })}>{entry.label}</a>
              <span class="encyclopedia-row-preview">{entry.preview}</span>
            </li>
          ))}
        </ul>
      )}
      <nav aria-label={m.pagerLabel} class="encyclopedia-pager">
        <button type="button" disabled={page <= 1} onClick={() => go({ page: String(page - 1) })}>
          {m.previousPage}
        </button>
        <span>{m.pageOf(page, pages)}</span>
        <button type="button" disabled={page >= pages} onClick={() => go({ page: String(page + 1) })}>
          {m.nextPage}
        </button>
      </nav>
    </div>
  );
}

function baseHeading(title: string): string {
  return normalise(title.replace(/\s*\([^)]*\)\s*$/, ''));
}

function ArticlePage(props: LibraryViewProps & { readonly catalog: Catalog; readonly work: WorkCatalog; readonly entry: CatalogEntry }): JSX.Element {
  const { params, catalog, work, entry } = props;
  const [article, setArticle] = useState<Article | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const [annotations, setAnnotations] = useState<Annotations | undefined>(undefined);
  const titleRef = useRef<HTMLHeadingElement>(null);
  const own = `/library?view=encyclopedias&work=${work.id}&entry=${entry.id}`;

  useEffect(() => {
    const controller = new AbortController();
    setArticle(undefined);
    setError(undefined);
    encyclopediaLoader()
      .loadArticle(work.id, entry, controller.signal)
      .then(
        (loaded) => {
          setArticle(loaded);
          addToList(localKeys.recentStudies, { url: own, label: entry.label, detail: `${work.title} (${work.year})` });
          props.listsChanged();
          requestAnimationFrame(() => {
            titleRef.current?.focus({ preventScroll: true });
            if (!location.hash) titleRef.current?.scrollIntoView({ block: 'start' });
          });
        },
        (failure: unknown) => {
          if (!isCancellation(failure)) setError(failure instanceof Error ? failure.message : m.encyclopediaUnreadable);
        },
      );
    return () => controller.abort();
  }, [work.id, entry.id]);

  const back = encyclopediaAddress(params, {
    entry: undefined,
    browseWork: undefined,
    ...(params.has('browseWork') ? { work: params.get('browseWork') === 'all' ? undefined : (params.get('browseWork') ?? undefined) } : {}),
  });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) props.navigate(back);
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [back]);

  const firstCitation = annotations?.citations.find((c) => c.ref);
  const bookmarked = props.bookmarks.some((b) => b.url === own);
  const articles = work.entries.filter((e) => e.kind === 'article');
  const at = articles.findIndex((e) => e.id === entry.id);
  const previous = at > 0 ? articles[at - 1] : undefined;
  const next = at >= 0 && at < articles.length - 1 ? articles[at + 1] : undefined;

  const related: CatalogEntry[] = [];
  const add = (e: CatalogEntry | undefined) => {
    if (e && e.id !== entry.id && !related.includes(e)) related.push(e);
  };
  article?.redirect?.targets.forEach((id) => add(work.entries.find((e) => e.id === id)));
  work.entries.filter((e) => e.title === entry.title).forEach(add);
  annotations?.related.filter((r) => r.work === work.id).forEach((r) => add(work.entries.find((e) => e.id === r.id)));
  const twins = catalog.works
    .filter((w) => w.id !== work.id)
    .flatMap((w) => w.entries.filter((e) => e.kind === 'article' && baseHeading(e.title) === baseHeading(entry.title)).map((e) => ({ w, e })));

  return (
    <article class="encyclopedia-article">
      <p>
        <a href={back}>{m.backToEntries}</a>
      </p>
      <ResourceHeader
        eyebrow={`${work.title} · ${work.year} · ${work.editors}`}
        title={entry.label}
        titleRef={titleRef}
        citation={m.articleCitation(entry.label, work.title, work.year, work.editors, work.id, entry.id, PUBLIC_SITE + own)}
        readerAddress={firstCitation?.ref ? `${readerAddress([firstCitation.ref], 'BSB')}&panel=background` : undefined}
        actions={
          <button
            type="button"
            aria-pressed={bookmarked}
            disabled={!article}
            onClick={() => props.toggleBookmark({ url: own, label: entry.label, detail: `${work.title} (${work.year})` })}
          >
            {bookmarked ? m.removeBookmark : m.bookmark}
          </button>
        }
      />
      {error !== undefined && (
        <p class="library-alert" role="alert">
          {error}
        </p>
      )}
      {!article && error === undefined && <p role="status">{m.loadingArticle}</p>}
      {article && (
        <SourceReading
          paragraphs={article.paragraphs}
          annotationPath={`articles/${work.id}/${entry.id}.json`}
          sourceSha256={article.textSha256}
          idPrefix={`encyclopedia-${work.id}-${entry.id}`}
          onAnnotations={setAnnotations}
        />
      )}
      <aside aria-label={m.relatedEntries} class="encyclopedia-related">
        <h3>{m.related}</h3>
        {article?.redirect && article.redirect.targets.length === 0 && <p>{m.unresolvedRedirect(article.redirect.label)}</p>}
        <ul>
          {related.map((e) => (
            <li key={e.id}>
              <a href={encyclopediaAddress(params, { work: work.id, entry: e.id })}>{e.label}</a>
            </li>
          ))}
          {twins.map(({ w, e }) => (
            <li key={`${w.id}:${e.id}`}>
              <a href={encyclopediaAddress(params, { work: w.id, entry: e.id })}>
                {e.label} · {w.title}
              </a>{' '}
              <small>{m.sameBaseHeading}</small>
            </li>
          ))}
        </ul>
        <p class="encyclopedia-neighbours">
          {previous && <a href={encyclopediaAddress(params, { entry: previous.id })}>{m.previousEntry(previous.label)}</a>}
          {next && <a href={encyclopediaAddress(params, { entry: next.id })}>{m.nextEntry(next.label)}</a>}
        </p>
      </aside>
      <p>
        <a href={back}>{m.backToEntries}</a>
      </p>
    </article>
  );
}

export function EncyclopediasCollection(props: LibraryViewProps): JSX.Element {
  const { params } = props;
  const q = params.get('q') ?? '';
  const entryId = params.get('entry') ?? '';
  const initial = initialOf(params);
  const partial = !q && !entryId && initial ? initial[0] : undefined;
  const [catalog, setCatalog] = useState<Catalog | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  useEffect(() => {
    const controller = new AbortController();
    setError(undefined);
    encyclopediaLoader()
      .loadCatalog(controller.signal, partial)
      .then(setCatalog, (failure: unknown) => {
        if (!isCancellation(failure)) setError(failure instanceof Error ? failure.message : m.catalogIncomplete);
      });
    return () => controller.abort();
  }, [q, entryId, partial]);

  const workId = params.get('work');
  const work = catalog && workId ? catalog.works.find((w) => w.id === workId) : undefined;
  const entry = work && entryId ? work.entries.find((e) => e.id === entryId) : undefined;
  const unknown = catalog !== undefined && ((workId && !work) || (entryId && !entry));
  return (
    <div class="encyclopedias-collection">
      <p class="eyebrow">{m.referenceWorksType}</p>
      {error !== undefined && (
        <p class="library-alert" role="alert">
          {error}
        </p>
      )}
      {!catalog && error === undefined && <p role="status">{m.loadingEncyclopedias}</p>}
      {unknown && (
        <p class="notice">
          {m.entryUnavailable}
          <a href="/library?view=encyclopedias">{m.browseEncyclopedias}</a>
        </p>
      )}
      {catalog && !unknown && work && entry && <ArticlePage {...props} catalog={catalog} work={work} entry={entry} />}
      {catalog && !unknown && !entryId && <IndexPage {...props} catalog={catalog} />}
    </div>
  );
}
