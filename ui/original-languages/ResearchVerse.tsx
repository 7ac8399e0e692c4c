/**
 * One source verse of the research explorer, word by word: verse navigation within its book, an
 * optional interlinear of glosses, and the chosen word's definition, source details and its lemma
 * across the Greek sources. The verse's words come from its analysis chapter; the book's verse list
 * for navigation comes from the search index the explorer already holds.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { greekResearchVerseAddress, readerAddress } from '../foundations/addresses';
import { unavailableData } from '../foundations/dataErrors';
import { formatAnchor } from '../foundations/references';
import { ANALYSIS_RELEASE_ID, ANALYSIS_TEXT_RELEASE_ID, loadAnalysisFile } from './analysis';
import type { AnalysisSegment, GreekToken } from './analysisTypes';
import { DefinitionBlock } from './DefinitionBlock';
import { GreekVerse } from './GreekVerse';
import { wordElementId } from './greekStudyModel';
import { LemmaOccurrences } from './LemmaOccurrences';
import { researchMessages as m } from './messages';
import { describeNestleTag } from './morphology';
import { corpusReferences, loadResearchVerses, researchSourceBooks, verseLabel, type ResearchVerse } from './research';
import './greekStudy.css';

export interface ResearchVerseProps {
  readonly verse: string;
  readonly token: string | null;
  /** The search the reader came from, already made safe. */
  readonly from: string;
  readonly navigate: (address: string, options?: { readonly replace?: boolean }) => void;
}

/** The analysis segment of a verse, from its chapter file. */
export async function loadSourceVerse(sourceRef: string, load: (path: string) => Promise<unknown> = loadAnalysisFile): Promise<AnalysisSegment> {
  const [book, chapter] = sourceRef.split('.');
  if (!book || !/^[A-Z1-3]{3}$/.test(book) || !chapter || !/^\d+$/.test(chapter)) throw unavailableData(m.verseFailed);
  let file: unknown;
  try {
    file = await load(`${book}/${chapter}.json`);
  } catch {
    throw unavailableData(m.verseFailed);
  }
  const record = file as { releaseId?: unknown; textReleaseId?: unknown; segments?: unknown } | null;
  if (!record || record.releaseId !== ANALYSIS_RELEASE_ID || record.textReleaseId !== ANALYSIS_TEXT_RELEASE_ID || !Array.isArray(record.segments)) {
    throw unavailableData(m.verseFailed);
  }
  const segment = (record.segments as AnalysisSegment[]).find((candidate) => candidate?.sourceRef === sourceRef);
  if (!segment || typeof segment.text !== 'string' || !Array.isArray(segment.tokens)) throw unavailableData(m.verseFailed);
  return segment;
}

type State =
  | { readonly phase: 'loading' }
  | { readonly phase: 'failed' }
  | { readonly phase: 'ready'; readonly segment: AnalysisSegment; readonly book: readonly Pick<ResearchVerse, 'sourceRef' | 'anchors'>[] };

function chapterOf(sourceRef: string): string {
  return sourceRef.split('.')[1] ?? '';
}

function englishLine(anchors: readonly string[]): string {
  return anchors
    .map((anchor) => {
      try {
        return formatAnchor(anchor);
      } catch {
        return anchor;
      }
    })
    .join(', ');
}

function tagLine(tag: string): string {
  return tag ? `${tag} · ${describeNestleTag(tag)}` : m.unspecified;
}

const NO_ROWS = [] as const;

export function ResearchVerseView({ verse, token, from, navigate }: ResearchVerseProps): JSX.Element {
  const [state, setState] = useState<State>({ phase: 'loading' });
  const [interlinear, setInterlinear] = useState(false);
  const [activeId, setActiveId] = useState('');
  const heading = useRef<HTMLHeadingElement>(null);
  const bookId = verse.split('.')[0] ?? '';

  useEffect(() => {
    let live = true;
    setState({ phase: 'loading' });
    const book = researchSourceBooks().filter((candidate) => candidate.id === bookId);
    Promise.all([loadSourceVerse(verse), loadResearchVerses(book)]).then(
      ([segment, verses]) => live && setState({ phase: 'ready', segment, book: corpusReferences(verses) }),
      () => live && setState({ phase: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [verse]);

  const segment = state.phase === 'ready' ? state.segment : undefined;
  const selected = segment?.tokens.find((candidate) => candidate.id === token);
  const ids = useMemo(() => (segment ? segment.tokens.map((candidate) => wordElementId(candidate.id)) : []), [segment]);
  const group = useMemo(
    () => (ids.length > 0 ? { ids, activeId: ids.includes(activeId) ? activeId : (selected ? wordElementId(selected.id) : ids[0]!), onActivate: setActiveId } : undefined),
    [ids, activeId, selected],
  );
  const choose = useMemo(
    () => (chosen: GreekToken) => navigate(`${greekResearchVerseAddress(verse, from)}&token=${encodeURIComponent(chosen.id)}`, { replace: true }),
    [verse, from],
  );

  useEffect(() => {
    if (selected) heading.current?.focus();
  }, [selected?.id]);

  if (state.phase === 'loading') return <p role="status">{m.verseLoading}</p>;
  if (state.phase === 'failed') {
    return (
      <p role="alert" class="research-error">
        {m.verseFailed}
      </p>
    );
  }

  const { book } = state;
  const at = book.findIndex((candidate) => candidate.sourceRef === verse);
  const previous = at > 0 ? book[at - 1] : undefined;
  const next = at >= 0 && at + 1 < book.length ? book[at + 1] : undefined;
  const chapters = [...new Set(book.map((candidate) => chapterOf(candidate.sourceRef)))];
  const chapterVerses = book.filter((candidate) => chapterOf(candidate.sourceRef) === chapterOf(verse));
  const go = (sourceRef: string) => navigate(greekResearchVerseAddress(sourceRef, from));
  const bookName = researchSourceBooks().find((candidate) => candidate.id === bookId)?.name ?? bookId;
  const anchor = segment!.anchors[0];
  const returnToWord = (): void => {
    const id = selected ? wordElementId(selected.id) : '';
    navigate(greekResearchVerseAddress(verse, from), { replace: true });
    requestAnimationFrame(() => document.getElementById(id)?.focus());
  };

  return (
    <article class="research-verse">
      <h3 class="research-verse-title">{verseLabel({ sourceRef: verse, anchors: segment!.anchors })}</h3>
      <p class="research-meta">
        {bookName}. {m.englishLine}
        {englishLine(segment!.anchors)}
      </p>
      <nav class="research-verse-nav" aria-label={m.verseNavigation}>
        <div class="research-verse-steps">
          <button type="button" disabled={!previous} onClick={() => previous && go(previous.sourceRef)}>
            {m.previousVerse}
          </button>
          <button type="button" disabled={!next} onClick={() => next && go(next.sourceRef)}>
            {m.nextVerse}
          </button>
        </div>
        <div class="research-verse-steps">
          <label>
            <span>{m.chapterSelect}</span>
            <select
              value={chapterOf(verse)}
              onChange={(event) => {
                const first = book.find((candidate) => chapterOf(candidate.sourceRef) === event.currentTarget.value);
                if (first) go(first.sourceRef);
              }}
            >
              {chapters.map((chapter) => (
                <option key={chapter} value={chapter}>
                  {chapter}
                </option>
              ))}
            </select>
          </label>
          <label>
            <span>{m.verseSelect}</span>
            <select value={verse} onChange={(event) => go(event.currentTarget.value)}>
              {chapterVerses.map((candidate) => (
                <option key={candidate.sourceRef} value={candidate.sourceRef}>
                  {verseLabel(candidate)}
                </option>
              ))}
            </select>
          </label>
        </div>
      </nav>
      <label class="research-check">
        <input type="checkbox" checked={interlinear} onChange={(event) => setInterlinear(event.currentTarget.checked)} /> {m.interlinear}
      </label>
      <p class="research-muted">{m.verseNote}</p>
      <div class="research-verse-words greek-study">
        <GreekVerse
          segment={segment!}
          interlinear={interlinear}
          rows={NO_ROWS}
          selectedId={selected?.id}
          group={group}
          suppressed={false}
          onChoose={choose}
        />
      </div>
      {segment!.status === 'unavailable' && <p class="research-muted">{m.noWords}</p>}
      {anchor && (
        <p>
          <a href={`${readerAddress([{ start: anchor, end: anchor }], 'BSB')}&panel=greek`}>{m.openEnglish}</a>
        </p>
      )}
      {selected && (
        <section class="research-selected" aria-label={m.selectedRegion}>
          <h3 class="research-selected-title" tabIndex={-1} ref={heading}>
            <span lang="grc">{selected.surface}</span> · <span lang="grc">{selected.lemma || m.lemmaUnavailable}</span>
          </h3>
          <button type="button" class="research-return" onClick={returnToWord}>
            {m.returnToWord}
          </button>
          <DefinitionBlock word={selected} size="full" />
          <details class="research-details">
            <summary>{m.sourceDetails}</summary>
            <p>
              {m.functionalTag}
              {tagLine(selected.functional)}
            </p>
            <p>
              {m.formTag}
              {tagLine(selected.form)}
            </p>
            <p>
              {m.analysisSource}
              {m.nestleAnalysis}
              {m.confidence}
              {m.unspecified}
            </p>
            <p>
              <code>{selected.sourceId}</code>
            </p>
          </details>
          {selected.lemma && <LemmaOccurrences lemma={selected.lemma} lemmaId={selected.lemmaId} startSide="new-testament" edition="N1904" />}
        </section>
      )}
    </article>
  );
}
