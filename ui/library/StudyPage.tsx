/**
 * The Greek Word Studies collection: its list, or one study's page when the address names it. A
 * build without the publisher's study release says so instead of showing any study.
 */
import type { JSX } from 'preact';
import { useContext, useMemo } from 'preact/hooks';
import { findEdition } from '../foundations/releases';
import { StudyList } from './CollectionLists';
import { LibraryIndexContext } from './indexContext';
import type { LibraryViewProps } from './registry';
import { libraryRouteAddress } from './route';
import { type StudyEntry, type StudyList as Studies, type StudyLoadOptions } from './studies';
import { studyMarkdownHtml } from './studyMarkdown';
import { studyMessages as m } from './studyMessages';
import { StudyTitle, StudyWebsiteLink, useStudyArticle, useStudyList, type StudyArticle } from './useStudyArticle';

const TEXT_RELEASE = 'n1904-2026-09-05-m2-v1';

export function ArticlesView(props: LibraryViewProps): JSX.Element {
  return props.route.article ? <StudyPage {...props} /> : <StudyList {...props} />;
}

export function StudyPage(props: LibraryViewProps & { readonly studies?: StudyLoadOptions }): JSX.Element {
  const { route, studies } = props;
  const list = useStudyList(studies);
  const entry = list?.entries.find((candidate) => candidate.language === 'greek' && candidate.slug === route.article);
  const loaded = useStudyArticle(entry, studies);
  // A slug the list does not hold has no article to load.
  const article: StudyArticle = list && !entry ? { status: 'failed', kind: 'unreadable' } : loaded;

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
  article: StudyArticle;
  route: LibraryViewProps['route'];
}): JSX.Element {
  const index = useContext(LibraryIndexContext);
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
      {article.kind === 'mismatch' ? m.pageMismatch : m.pageNotLoaded}
    </p>
  );
  if (!entry) return <>{alert}</>;
  const releaseId = index?.textReleaseId || findEdition('N1904')?.releaseId || TEXT_RELEASE;
  const lemma = index?.words.find((word) => word.articleSlugs.includes(entry.slug));
  return (
    <>
      <h1>
        <StudyTitle entry={entry} />
      </h1>
      {entry.subtitle && <p class="library-entry-subtitle">{entry.subtitle}</p>}
      <p class="muted">{m.byline(entry.author, entry.snapshotDate)}</p>
      <p class="muted">{m.commentaryDistinct}</p>
      {lemma && (
        <p>
          <a href={libraryRouteAddress(route, { view: 'lexicon', lemma: lemma.lemmaId, page: 1, article: '', category: '' })}>
            {m.exploreInLexicon(entry.headword || lemma.lemma)}
          </a>
        </p>
      )}
      {alert}
      {article.status === 'loading' && <p class="muted">{m.loadingArticle}</p>}
      {/* The markdown was rendered without raw HTML and its links rewritten; see studyMarkdown. */}
      {article.status === 'shown' && <div class="study-markdown" dangerouslySetInnerHTML={{ __html: html }} />}
      <p class="muted study-occurrence-note">{m.occurrenceNote(releaseId)}</p>
      <StudyWebsiteLink entry={entry} />
    </>
  );
}
