/**
 * The Greek Word Studies collection: its list, or one study's page when the address names it. A
 * build without the publisher's study release says so instead of showing any study.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { findEdition } from '../foundations/releases';
import { linkAttributes } from '../foundations/outsideLinks';
import { StudyList } from './CollectionLists';
import type { LibraryViewProps } from './registry';
import { libraryRouteAddress } from './route';
import { StudyLoadError, loadStudyList, loadStudyMarkdown, sharedStudyList, websiteHost, type StudyEntry, type StudyList as Studies, type StudyLoadOptions } from './studies';
import { studyMarkdownHtml } from './studyMarkdown';
import { studyMessages as m } from './studyMessages';

const TEXT_RELEASE = 'n1904-2026-09-05-m2-v1';

function studyList(options: StudyLoadOptions | undefined): Promise<Studies> {
  return options ? loadStudyList(options) : sharedStudyList();
}

export function ArticlesView(props: LibraryViewProps): JSX.Element {
  return props.route.article ? <StudyPage {...props} /> : <StudyList {...props} />;
}

type Article = { status: 'loading' } | { status: 'shown'; markdown: string } | { status: 'failed'; message: string };

export function StudyPage(props: LibraryViewProps & { readonly studies?: StudyLoadOptions }): JSX.Element {
  const { route, studies } = props;
  const [list, setList] = useState<Studies | undefined>(undefined);
  const [article, setArticle] = useState<Article>({ status: 'loading' });
  useEffect(() => {
    let live = true;
    studyList(studies).then((loaded) => live && setList(loaded));
    return () => {
      live = false;
    };
  }, [studies]);
  const entry = list?.entries.find((candidate) => candidate.language === 'greek' && candidate.slug === route.article);
  useEffect(() => {
    if (!list) return;
    if (!entry) {
      setArticle({ status: 'failed', message: m.pageNotLoaded });
      return;
    }
    const controller = new AbortController();
    setArticle({ status: 'loading' });
    loadStudyMarkdown(entry, { ...(studies?.loader ? { loader: studies.loader } : {}), ...(studies?.releases ? { releases: studies.releases } : {}), signal: controller.signal }).then(
      (markdown) => setArticle({ status: 'shown', markdown }),
      (error: unknown) => {
        if (controller.signal.aborted) return;
        const mismatch = error instanceof StudyLoadError && error.kind === 'mismatch';
        setArticle({ status: 'failed', message: mismatch ? m.pageMismatch : m.pageNotLoaded });
      },
    );
    return () => controller.abort();
  }, [list, entry, studies]);

  const back = libraryRouteAddress(route, { article: '' });
  return (
    <article class="library-study-page">
      <p class="library-return">
        <a href={back}>{m.backToGreekStudies}</a>
      </p>
      <p class="eyebrow">{m.greekPageType}</p>
      {!list ? (
        <p class="muted">{m.loadingArticle}</p>
      ) : !list.installed.greek ? (
        <p class="notice">{m.notInstalled}</p>
      ) : (
        <StudyBody list={list} entry={entry} article={article} route={props.route} />
      )}
    </article>
  );
}

function StudyBody({
  list,
  entry,
  article,
  route,
}: {
  list: Studies;
  entry: StudyEntry | undefined;
  article: Article;
  route: LibraryViewProps['route'];
}): JSX.Element {
  const html = useMemo(() => {
    if (!entry || article.status !== 'shown') return '';
    const greekStudy = (url: string) => {
      const study = list.entries.find((candidate) => candidate.language === 'greek' && candidate.url === url);
      return study && libraryRouteAddress(route, { article: study.slug, lemma: '', page: 1 });
    };
    return studyMarkdownHtml(article.markdown, entry.url, greekStudy);
  }, [list, entry, article, route]);
  const alert = article.status === 'failed' && (
    <p class="notice library-alert" role="alert">
      {article.message}
    </p>
  );
  if (!entry) return <>{alert}</>;
  const releaseId = findEdition('N1904')?.releaseId ?? TEXT_RELEASE;
  return (
    <>
      <h1>{entry.title}</h1>
      {entry.subtitle && <p class="library-entry-subtitle">{entry.subtitle}</p>}
      <p class="muted">{m.byline(entry.author, entry.snapshotDate)}</p>
      <p class="muted">{m.commentaryDistinct}</p>
      {alert}
      {article.status === 'loading' && <p class="muted">{m.loadingArticle}</p>}
      {/* The markdown was rendered without raw HTML and its links rewritten; see studyMarkdown. */}
      {article.status === 'shown' && <div class="study-markdown" dangerouslySetInnerHTML={{ __html: html }} />}
      <p class="muted study-occurrence-note">{m.occurrenceNote(releaseId)}</p>
      <p>
        <a href={entry.url} {...linkAttributes(entry.url)}>
          {m.readOn(websiteHost(entry))}
        </a>
        {m.internetRequired}
      </p>
    </>
  );
}
