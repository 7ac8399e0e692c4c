/**
 * A Hebrew word study inside the library's Hebrew collection. Links to other Hebrew studies on the
 * author's website stay in the collection, keeping its other keys; a build without the Hebrew study
 * release says so instead.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo } from 'preact/hooks';
import { type StudyEntry, type StudyList, type StudyLoadOptions } from './studies';
import { studyMarkdownHtml } from './studyMarkdown';
import { studyMessages as m } from './studyMessages';
import { StudyTitle, StudyWebsiteLink, useStudyArticle, useStudyList, type StudyArticle } from './useStudyArticle';

export interface HebrewStudyPageProps {
  /** The Hebrew collection's current query, `article` included. */
  readonly params: URLSearchParams;
  readonly studies?: StudyLoadOptions;
}

function collectionAddress(params: URLSearchParams, article: string): string {
  const query = new URLSearchParams(params);
  if (article) query.set('article', article);
  else query.delete('article');
  return `/library?${query.toString()}`;
}

/** The page's alert: the index unread or not the release, the slug not listed, or the article missing or mismatched. */
function failureMessage(list: StudyList, entry: StudyEntry | undefined, article: StudyArticle): string | undefined {
  const failed = list.failures.hebrew;
  if (failed) return failed === 'mismatch' ? m.hebrewReleaseMismatch : m.hebrewIndexFailed;
  if (!entry) return m.hebrewNotListed;
  if (article.status !== 'failed') return undefined;
  return article.kind === 'mismatch' ? m.hebrewMismatch : m.hebrewNotLoaded;
}

export function HebrewStudyPage({ params, studies }: HebrewStudyPageProps): JSX.Element {
  const slug = params.get('article') ?? '';
  const list = useStudyList(studies);
  // A new study is a new page: the library's main area takes focus and the window goes to the top.
  useEffect(() => {
    document.getElementById('library-top')?.focus({ preventScroll: true });
    const frame = requestAnimationFrame(() => window.scrollTo(0, 0));
    return () => cancelAnimationFrame(frame);
  }, [slug]);
  const entry = list?.entries.find((candidate) => candidate.language === 'hebrew' && candidate.slug === slug);
  const article = useStudyArticle(list?.installed.hebrew ? entry : undefined, studies);
  const failure = list && failureMessage(list, entry, article);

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
      ) : failure ? (
        <p class="notice library-alert" role="alert">
          {failure}
        </p>
      ) : (
        entry && (
          <>
            <h1>
              <StudyTitle entry={entry} />
            </h1>
            {entry.subtitle && <p class="library-entry-subtitle">{entry.subtitle}</p>}
            <p class="muted">{m.byline(entry.author, entry.snapshotDate)}</p>
            <p class="muted">{m.hebrewNote}</p>
            {article.status === 'loading' && <p class="muted">{m.loadingArticle}</p>}
            {/* The markdown was rendered without raw HTML and its links rewritten; see studyMarkdown. */}
            {article.status === 'shown' && <div class="study-markdown" dangerouslySetInnerHTML={{ __html: html }} />}
            <StudyWebsiteLink entry={entry} />
          </>
        )
      )}
    </article>
  );
}
