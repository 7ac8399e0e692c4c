/**
 * The word page of one indexed Greek lemma: its Dodson meaning range, the encyclopedia headings
 * and the Abbott-Smith entry for it, and every occurrence in the Nestle 1904 text, paged, each
 * verse with the word marked and linked to its verse-level Greek study.
 */
import type { ComponentType, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { greekWordAddress } from '../foundations/addresses';
import { formatAnchor } from '../foundations/references';
import {
  ANALYSIS_RELEASE_ID,
  greekViewExtensions,
  loadAnalysisFile,
  loadGreekWordViews,
  transliterateGreek,
  verifyOccurrences,
  type LemmaHit,
} from '../original-languages';
import type { LemmaEntry, LibraryIndex } from './libraryIndex';
import { numbers, PAGE_SIZES, Pager, pageSlice } from './listParts';
import { libraryMessages, listMessages as m } from './messages';
import { libraryRouteAddress, type LibraryRoute } from './route';

type Occurrences =
  | { readonly status: 'loading' }
  | { readonly status: 'ready'; readonly hits: readonly LemmaHit[] }
  | { readonly status: 'failed'; readonly message: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The occurrence file's hits, when the file is the one the index describes. */
export function checkOccurrenceFile(file: unknown, index: Pick<LibraryIndex, 'analysisReleaseId'>, entry: LemmaEntry): readonly LemmaHit[] {
  if (
    !isRecord(file) ||
    file.releaseId !== index.analysisReleaseId ||
    file.lemmaId !== entry.lemmaId ||
    !Array.isArray(file.hits) ||
    file.hits.length !== entry.occurrenceCount
  ) {
    throw new Error(m.occurrencesMismatch);
  }
  return file.hits as LemmaHit[];
}

/** Loads the lemma's occurrence file whenever the release, the lemma or the expected count changes. */
function useOccurrences(index: LibraryIndex, entry: LemmaEntry): Occurrences {
  const [state, setState] = useState<Occurrences>({ status: 'loading' });
  useEffect(() => {
    const controller = new AbortController();
    setState({ status: 'loading' });
    const load = async (): Promise<readonly LemmaHit[]> => {
      // The analysis loader reads its own pinned release; an index naming another has no file here.
      if (index.analysisReleaseId !== ANALYSIS_RELEASE_ID) throw new Error(m.occurrencesMismatch);
      let file: unknown;
      try {
        file = await loadAnalysisFile(`lemmas/${entry.lemmaId}.json`, { signal: controller.signal });
      } catch {
        throw new Error(m.occurrencesNotLoaded);
      }
      return checkOccurrenceFile(file, index, entry);
    };
    load().then(
      (hits) => !controller.signal.aborted && setState({ status: 'ready', hits }),
      (error: unknown) =>
        !controller.signal.aborted &&
        setState({ status: 'failed', message: error instanceof Error ? error.message : m.occurrencesNotLoaded }),
    );
    return () => controller.abort();
  }, [index.analysisReleaseId, entry.lemmaId, entry.occurrenceCount]);
  return state;
}

/** Where each shown hit's word sits in its verse text, once the analysis chapters confirm it. */
function useMarks(hits: readonly LemmaHit[] | undefined): ReadonlyMap<string, readonly [number, number]> {
  const [marks, setMarks] = useState<ReadonlyMap<string, readonly [number, number]>>(new Map());
  useEffect(() => {
    if (!hits || hits.length === 0) return undefined;
    let live = true;
    verifyOccurrences(hits).then(
      (verified) => live && setMarks(new Map(verified.map((hit) => [hit.tokenId, [hit.start, hit.end] as const]))),
      // An occurrence the chapters do not confirm stays unmarked rather than marked in the wrong place.
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [hits]);
  return marks;
}

function VerseText({ text, mark }: { text: string; mark: readonly [number, number] | undefined }): JSX.Element {
  if (!mark) return <span lang="grc">{text}</span>;
  const [start, end] = mark;
  return (
    <span lang="grc">
      {text.slice(0, start)}
      <mark>{text.slice(start, end)}</mark>
      {text.slice(end)}
    </span>
  );
}

function OccurrenceList({ hits, first }: { hits: readonly LemmaHit[]; first: number }): JSX.Element {
  const marks = useMarks(hits);
  return (
    <ol class="library-occurrences" start={first + 1}>
      {hits.map((hit) => (
        <li key={hit.tokenId}>
          <a href={greekWordAddress(hit.anchor, hit.tokenId)}>
            <strong>{formatAnchor(hit.anchor)}</strong> · <span lang="grc">{hit.surface}</span>
          </a>
          <p class="library-occurrence-text">
            <VerseText text={hit.text} mark={marks.get(hit.tokenId)} />
          </p>
        </li>
      ))}
    </ol>
  );
}

type AbbottSmith = ComponentType<{ lemma: string; strongs: string | null }>;
let abbottSmith: AbbottSmith | undefined;

/** The Abbott-Smith block of the Greek word views, whose code loads on first use. */
function AbbottSmithEntry({ lemma, strongs }: { lemma: string; strongs: string | null }): JSX.Element | null {
  const [, setVersion] = useState(0);
  useEffect(() => {
    if (abbottSmith) return undefined;
    let live = true;
    loadGreekWordViews().then(
      (views) => {
        abbottSmith = views.AbbottSmithBlock;
        if (live) setVersion((version) => version + 1);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  const Block = abbottSmith;
  return Block ? <Block lemma={lemma} strongs={strongs} /> : null;
}

export function WordPage({ index, entry, route }: { index: LibraryIndex; entry: LemmaEntry; route: LibraryRoute }): JSX.Element {
  const occurrences = useOccurrences(index, entry);
  const slice = pageSlice(entry.occurrenceCount, PAGE_SIZES.occurrences, route.page);
  const { HeadingMatches } = greekViewExtensions();
  const studies = entry.articleSlugs.flatMap((slug) => index.articles.filter((article) => article.slug === slug));
  const single = entry.definitions.length === 1 ? entry.definitions[0]! : undefined;
  const hits = occurrences.status === 'ready' ? occurrences.hits.slice(slice.start, slice.end) : undefined;
  return (
    <article class="library-word" aria-labelledby="library-word-heading">
      <p class="library-return">
        <a href={libraryRouteAddress(route, { lemma: '', page: 1 })}>{libraryMessages.backToLibrary}</a>
      </p>
      <p class="eyebrow">{m.wordType}</p>
      <h1 id="library-word-heading" lang="grc">
        {entry.lemma}
      </h1>
      <p class="library-word-translit">{transliterateGreek(entry.lemma)}</p>

      <section class="library-word-meaning">
        {single ? (
          <>
            <h2>{m.meaningRange}</h2>
            <p class="library-word-brief">{single.brief}</p>
            <p class="muted">{m.dodsonSource(single.strongs)}</p>
          </>
        ) : (
          <p class="notice">{entry.definitions.length > 1 ? m.sharedHeadword : m.noUnambiguousDefinition}</p>
        )}
      </section>

      {HeadingMatches && <HeadingMatches terms={[entry.lemma, ...entry.definitions.map((definition) => definition.brief)]} />}
      <AbbottSmithEntry lemma={entry.lemma} strongs={single?.strongs ?? null} />

      {studies.length > 0 && (
        <section class="library-word-studies">
          <h2>{m.studiesAvailable}</h2>
          {studies.map((study) => (
            <h3 key={study.slug}>
              <a href={libraryRouteAddress(route, { view: 'articles', article: study.slug })}>
                {study.title}: {study.subtitle} →
              </a>
            </h3>
          ))}
        </section>
      )}

      <section class="library-word-occurrences" aria-labelledby="library-occurrence-heading">
        <h2 id="library-occurrence-heading">
          {m.occurrenceHeading(numbers.format(entry.occurrenceCount), entry.occurrenceCount)}
        </h2>
        <p class="muted">{m.occurrenceNote}</p>
        {occurrences.status === 'loading' && <p role="status">{m.loadingOccurrences}</p>}
        {occurrences.status === 'failed' && (
          <p class="notice library-alert" role="alert">
            {occurrences.message}
          </p>
        )}
        {hits && <OccurrenceList hits={hits} first={slice.start} />}
        <Pager slice={slice} href={(page) => libraryRouteAddress(route, { page })} />
      </section>
    </article>
  );
}
