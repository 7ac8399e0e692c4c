/**
 * A Hebrew word study inside the library's Hebrew collection. Links to other Hebrew studies on the
 * author's website stay in the collection, keeping its other keys; a build without the Hebrew study
 * release says so instead.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { linkAttributes } from '../foundations/outsideLinks';
import { StudyLoadError, loadStudyList, loadStudyMarkdown, sharedStudyList, websiteHost, type StudyList, type StudyLoadOptions } from './studies';
import { studyMarkdownHtml } from './studyMarkdown';
import { studyMessages as m } from './studyMessages';

export interface HebrewStudyPageProps {
  /** The Hebrew collection's current query, `article` included. */
  readonly params: URLSearchParams;
  readonly studies?: StudyLoadOptions;
}

type Article = { status: 'loading' } | { status: 'shown'; markdown: string } | { status: 'failed'; message: string };

function collectionAddress(params: URLSearchParams, article: string): string {
  const query = new URLSearchParams(params);
  if (article) query.set('article', article);
  else query.delete('article');
  return `/library?${query.toString()}`;
}

export function HebrewStudyPage({ params, studies }: HebrewStudyPageProps): JSX.Element {
  const slug = params.get('article') ?? '';
  const [list, setList] = useState<StudyList | undefined>(undefined);
  const [article, setArticle] = useState<Article>({ status: 'loading' });
  useEffect(() => {
    let live = true;
    (studies ? loadStudyList(studies) : sharedStudyList()).then((loaded) => live && setList(loaded));
    return () => {
      live = false;
    };
  }, [studies]);
  // A new study is a new page: the library's main area takes focus and the window goes to the top.
  useEffect(() => {
    document.getElementById('library-top')?.focus({ preventScroll: true });
    const frame = requestAnimationFrame(() => window.scrollTo(0, 0));
    return () => cancelAnimationFrame(frame);
  }, [slug]);
  const entry = list?.entries.find((candidate) => candidate.language === 'hebrew' && candidate.slug === slug);
  useEffect(() => {
    if (!list || !list.installed.hebrew) return;
    if (!entry) {
      const indexRead = list.entries.some((candidate) => candidate.language === 'hebrew');
      setArticle({ status: 'failed', message: indexRead ? m.hebrewNotListed : m.hebrewIndexFailed });
      return;
    }
    const controller = new AbortController();
    setArticle({ status: 'loading' });
    loadStudyMarkdown(entry, {
      ...(studies?.loader ? { loader: studies.loader } : {}),
      ...(studies?.releases ? { releases: studies.releases } : {}),
      signal: controller.signal,
    }).then(
      (markdown) => setArticle({ status: 'shown', markdown }),
      (error: unknown) => {
        if (controller.signal.aborted) return;
        const mismatch = error instanceof StudyLoadError && error.kind === 'mismatch';
        setArticle({ status: 'failed', message: mismatch ? m.hebrewMismatch : m.hebrewNotLoaded });
      },
    );
    return () => controller.abort();
  }, [list, entry, studies]);

  const html = useMemo(() => {
    if (!entry || article.status !== 'shown') return '';
    const origin = new URL(entry.url).origin;
    const hebrewStudy = (url: string) => {
      const target = new URL(url);
      const match = /^\/hebrew\/([a-z0-9-]+)\/$/.exec(target.pathname);
      return target.origin === origin && match ? collectionAddress(params, match[1]!) : undefined;
    };
    return studyMarkdownHtml(article.markdown, entry.url, hebrewStudy);
  }, [entry, article, params]);

  const explorer = (params.get('hebrew') ?? '') !== '' || params.get('words') === '1';
  return (
    <article class="library-study-page">
      <p class="library-return">
        <a href={collectionAddress(params, '')}>{m.backToHebrew(explorer)}</a>
      </p>
      <p class="eyebrow">{m.hebrewPageType}</p>
      {!list ? (
        <p class="muted">{m.loadingArticle}</p>
      ) : !list.installed.hebrew ? (
        <p class="notice">{m.hebrewNotInstalled}</p>
      ) : article.status === 'failed' ? (
        <p class="notice library-alert" role="alert">
          {article.message}
        </p>
      ) : (
        entry && (
          <>
            <h1>{entry.title}</h1>
            {entry.subtitle && <p class="library-entry-subtitle">{entry.subtitle}</p>}
            <p class="muted">{m.byline(entry.author, entry.snapshotDate)}</p>
            <p class="muted">{m.hebrewNote}</p>
            {article.status === 'loading' && <p class="muted">{m.loadingArticle}</p>}
            {/* The markdown was rendered without raw HTML and its links rewritten; see studyMarkdown. */}
            {article.status === 'shown' && <div class="study-markdown" dangerouslySetInnerHTML={{ __html: html }} />}
            <p>
              <a href={entry.url} {...linkAttributes(entry.url)}>
                {m.readOn(websiteHost(entry))}
              </a>
              {m.internetRequired}
            </p>
          </>
        )
      )}
    </article>
  );
}
