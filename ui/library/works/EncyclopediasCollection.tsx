/**
 * The Encyclopedias collection of the Study Library: the index of article headings by work,
 * initial and heading search, and the article page with its source reading, related entries and
 * alphabetical neighbours. Everything it shows follows from the address.
 */
import type { JSX } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { readerAddress } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { Link } from '../../foundations/Link';
import { addToList, localKeys, readSession, sessionKeys, writeSession } from '../../foundations/storage';
import type { LibraryViewProps } from '../registry';
import type { Annotations } from './annotations';
import { encyclopediaLoader, type Article, type Catalog, type CatalogEntry, type WorkCatalog } from './encyclopedias';
import { indexRows, normalise } from './headings';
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

function initialOf(params: URLSearchParams): string | undefined {
  const letter = params.get('letter');
  if (letter === 'all') return undefined;
  if (letter) return letter;
  return params.get('q') || params.get('entry') ? undefined : 'A';
}

/** The return point kept for an index address: the scroll offset and the entry opened from it. */
interface ReturnPoint {
  readonly y: number;
  readonly id: string;
}

function readReturn(address: string): ReturnPoint | undefined {
  try {
    const value: unknown = JSON.parse(readSession(sessionKeys.encyclopedia(address)) ?? 'null');
    if (typeof value !== 'object' || value === null) return undefined;
    const { y, id } = value as Record<string, unknown>;
    return typeof y === 'number' && Number.isFinite(y) && typeof id === 'string' ? { y, id } : undefined;
  } catch {
    return undefined;
  }
}

function plainClick(event: MouseEvent): boolean {
  return event.button === 0 && !event.metaKey && !event.ctrlKey && !event.shiftKey && !event.altKey;
}

/** The panel on the works, and the links to each work's front matter. */
function AboutWorks({ params, catalog, work }: { readonly params: URLSearchParams; readonly catalog: Catalog; readonly work: string | undefined }) {
  return (
    <details class="library-about encyclopedia-about">
      <summary>{m.aboutWorksAndAbbreviations}</summary>
      <details class="library-about">
        <summary>{m.aboutReferenceWorks}</summary>
        {m.aboutWorks.map((text) => (
          <p key={text}>{text}</p>
        ))}
      </details>
      <ul>
        {catalog.works.map((w) => (
          <li key={w.id}>
            <a href={encyclopediaAddress(params, { work: w.id, entry: 'front-matter', browseWork: work ?? 'all' })}>{m.frontMatterLink(w.title)}</a>
          </li>
        ))}
      </ul>
    </details>
  );
}

function IndexPage(props: LibraryViewProps & { readonly catalog: Catalog; readonly stale: boolean }): JSX.Element {
  const { params, catalog, stale } = props;
  const work = params.get('work') ?? undefined;
  const q = params.get('q') ?? '';
  const initial = initialOf(params);
  const rows = useMemo(() => indexRows(catalog, work, initial, q), [catalog, work, initial, q]);
  const pages = Math.max(1, Math.ceil(rows.length / PAGE_SIZE));
  const asked = Number(params.get('page'));
  const page = Number.isSafeInteger(asked) && asked > 0 ? Math.min(asked, pages) : 1;
  const [input, setInput] = useState(q);
  const list = useRef<HTMLDivElement>(null);
  const focusList = useRef(false);
  const restored = useRef<string | undefined>(undefined);
  const here = props.locationKey;

  // A letter, page or work chosen: the list takes the focus once it shows the new rows.
  const go = (changes: Partial<Record<Key, string | undefined>>) => {
    focusList.current = true;
    props.navigate(encyclopediaAddress(params, changes));
  };
  useLayoutEffect(() => {
    if (stale) return;
    if (focusList.current) {
      focusList.current = false;
      restored.current = here;
      list.current?.focus({ preventScroll: true });
      list.current?.scrollIntoView({ block: 'start' });
      return;
    }
    // Back at an index an entry was opened from: its offset, and the focus on that entry's row.
    if (restored.current === here || q) return;
    restored.current = here;
    const point = readReturn(location.pathname + location.search);
    if (!point) return;
    const frame = requestAnimationFrame(() => {
      window.scrollTo(0, point.y);
      list.current?.querySelector<HTMLElement>(`a[data-entry="${CSS.escape(point.id)}"]`)?.focus({ preventScroll: true });
    });
    return () => cancelAnimationFrame(frame);
  }, [stale, here]);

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
      <AboutWorks params={params} catalog={catalog} work={work} />
      <form
        role="search"
        class="encyclopedia-search"
        onSubmit={(e) => {
          e.preventDefault();
          props.navigate(encyclopediaAddress(params, { q: input.trim() || undefined, page: undefined }));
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
      <div class="encyclopedia-list" id="encyclopedia-index-list" tabIndex={-1} ref={list}>
        {stale ? (
          <p role="status">{m.loadingEncyclopedias}</p>
        ) : (
          <>
            <p role="status">{m.readings(rows.length.toLocaleString(), page, pages)}</p>
            {rows.length === 0 ? (
              <p class="notice">{m.noHeadings}</p>
            ) : (
              <ul class="encyclopedia-rows">
                {rows.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE).map(({ work: w, entry }) => (
                  <li key={`${w.id}:${entry.id}`}>
                    <span class="encyclopedia-row-work">
                      {w.shortTitle} · {w.year}
                    </span>
                    <a
                      href={encyclopediaAddress(params, { work: w.id, entry: entry.id, browseWork })}
                      data-entry={`${w.id}:${entry.id}`}
                      onClick={(event) => {
                        if (plainClick(event)) {
                          const point: ReturnPoint = { y: window.scrollY, id: `${w.id}:${entry.id}` };
                          writeSession(sessionKeys.encyclopedia(location.pathname + location.search), JSON.stringify(point));
                        }
                      }}
                    >
                      {entry.label}
                    </a>
                    <span class="encyclopedia-row-preview">{entry.preview}</span>
                  </li>
                ))}
              </ul>
            )}
          </>
        )}
      </div>
      <nav aria-label={m.pagerLabel} class="encyclopedia-pager">
        <button type="button" disabled={stale || page <= 1} onClick={() => go({ page: String(page - 1) })}>
          {m.previousPage}
        </button>
        <span>{m.pageOf(page, pages)}</span>
        <button type="button" disabled={stale || page >= pages} onClick={() => go({ page: String(page + 1) })}>
          {m.nextPage}
        </button>
      </nav>
    </div>
  );
}

/** A front matter's abbreviation list: runs of "abbreviation<TAB>expansion" paragraphs as tables. */
export function AbbreviationTable({ paragraphs }: { readonly paragraphs: readonly string[] }): JSX.Element {
  const parts: JSX.Element[] = [];
  let rows: [string, string][] = [];
  const flush = () => {
    if (rows.length === 0) return;
    parts.push(
      <table key={`t${parts.length}`} class="abbreviation-table">
        <thead>
          <tr>
            <th scope="col">{m.abbreviationColumn}</th>
            <th scope="col">{m.expansionColumn}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map(([abbreviation, expansion], i) => (
            <tr key={i}>
              <td>{abbreviation}</td>
              <td>{expansion}</td>
            </tr>
          ))}
        </tbody>
      </table>,
    );
    rows = [];
  };
  paragraphs.forEach((paragraph, i) => {
    const cells = paragraph.split('\t');
    if (cells.length === 2) {
      rows.push([cells[0]!, cells[1]!]);
      return;
    }
    flush();
    parts.push(<p key={`p${i}`}>{paragraph}</p>);
  });
  flush();
  return (
    <section class="abbreviation-list" aria-label={m.sourceAbbreviations}>
      {parts}
    </section>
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
  // A front matter's list of abbreviations shows as a table after the text before it.
  const abbreviationsAt = article && entry.kind === 'front-matter' ? article.paragraphs.findIndex((p) => /LIST OF ABBREVIATIONS/i.test(p)) : -1;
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
          {...(abbreviationsAt >= 0 ? { to: abbreviationsAt } : {})}
        />
      )}
      {article && abbreviationsAt >= 0 && <AbbreviationTable paragraphs={article.paragraphs.slice(abbreviationsAt)} />}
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
  const wanted = partial ?? '';
  const [loaded, setLoaded] = useState<{ readonly key: string; readonly catalog: Catalog } | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  useEffect(() => {
    const controller = new AbortController();
    setError(undefined);
    encyclopediaLoader()
      .loadCatalog(controller.signal, partial)
      .then(
        (catalog) => {
          if (!controller.signal.aborted) setLoaded((previous) => (previous?.key === wanted && previous.catalog === catalog ? previous : { key: wanted, catalog }));
        },
        (failure: unknown) => {
          if (!isCancellation(failure) && !controller.signal.aborted) setError(failure instanceof Error ? failure.message : m.catalogIncomplete);
        },
      );
    return () => controller.abort();
  }, [q, entryId, partial]);

  // Until the catalog of a new initial arrives, the index keeps its form and says it is loading.
  const catalog = loaded?.catalog;
  // The complete catalog (key '') serves every initial.
  const stale = loaded !== undefined && loaded.key !== wanted && loaded.key !== '';
  const workId = params.get('work');
  const work = catalog && workId ? catalog.works.find((w) => w.id === workId) : undefined;
  const entry = work && entryId ? work.entries.find((e) => e.id === entryId) : undefined;
  const unknown = catalog !== undefined && !stale && ((workId && !work) || (entryId && !entry));
  return (
    <div class="encyclopedias-collection">
      <p class="eyebrow">{m.referenceWorksType}</p>
      {error !== undefined && (
        <p class="library-alert" role="alert">
          {error}
        </p>
      )}
      {(!catalog || (stale && entryId)) && error === undefined && <p role="status">{m.loadingEncyclopedias}</p>}
      {unknown && (
        <p class="notice">
          {m.entryUnavailable}
          <a href="/library?view=encyclopedias">{m.browseEncyclopedias}</a>
        </p>
      )}
      {catalog && !stale && !unknown && work && entry && <ArticlePage {...props} catalog={catalog} work={work} entry={entry} />}
      {catalog && !unknown && !entryId && <IndexPage {...props} catalog={catalog} stale={stale} />}
    </div>
  );
}
