/**
 * The Hebrew study view: the `WLC` verses of an English passage (located through their English
 * reading context) or of one Hebrew source chapter, every analysed word a button, the chosen
 * word's details beside the verses (docked pane) or under its verse. The display and the chosen
 * word live in the address, written in place.
 */
import type { JSX } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { sourceReaderAddress, withKey, withoutKeys } from '../foundations/addresses';
import { isCancellation } from '../foundations/dataErrors';
import { currentAddress, replaceAddress } from '../foundations/navigation';
import type { Range } from '../foundations/references';
import { sourceReferenceLabel } from './hebrew';
import { GlossError, GlossSourcesNotice } from './HebrewGlossBlocks';
import { useGlosses, useHebrewSources } from './hebrewSources';
import type { HebrewIndex, HebrewPassage, HebrewToken, MorphologyFile, StudyVerse } from './hebrewTypes';
import { hasUnmatchedToken, HebrewVerseText, type HebrewWordGroup } from './HebrewVerseText';
import { HEBREW_DETAILS_HEADING_ID, HebrewWordDetails } from './HebrewWordDetails';
import { blockDirection } from './dictionaryText';
import { hebrewStudyMessages as m } from './hebrewMessages';
import './hebrewStudy.css';

export type HebrewRequest =
  | { readonly kind: 'passage'; readonly ranges: readonly Range[] }
  | { readonly kind: 'chapter'; readonly book: string; readonly chapter: number };

const ID_PREFIX = 'hebrew-study-';
const SCROLL_WIDTH = 1100;

interface Loaded {
  readonly passage: HebrewPassage;
}

/** What the word details read beside the verses. */
interface Aids {
  readonly index: HebrewIndex;
  readonly morphology: MorphologyFile;
}

export interface HebrewPassageViewProps {
  readonly request: HebrewRequest;
  /** The address's query when the view opens: `hebrewToken` and `hebrewView` are read from it. */
  readonly params: URLSearchParams;
  readonly docked: boolean;
  /** Loading and error reports (the pane shows the error in place of the view). */
  readonly onStatus?: (status: { loading: boolean; error?: string | undefined }) => void;
}

function requestKey(request: HebrewRequest): string {
  return request.kind === 'passage'
    ? request.ranges.map((range) => `${range.start}-${range.end}`).join(',')
    : `${request.book}.${request.chapter}`;
}

/** Runs the callback once the next frame has been painted (at once where there are no frames). */
function afterNextPaint(callback: () => void): void {
  if (typeof requestAnimationFrame !== 'function') return callback();
  requestAnimationFrame(() => setTimeout(callback, 0));
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function HebrewPassageView(props: HebrewPassageViewProps): JSX.Element {
  const { request, params, docked } = props;
  const { corpus } = useHebrewSources();
  const [loaded, setLoaded] = useState<Loaded | undefined>(undefined);
  const [aids, setAids] = useState<Aids | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const [analysis, setAnalysis] = useState(() => params.get('hebrewView') === 'analysis');
  const [selectedId, setSelectedId] = useState<string | undefined>(undefined);
  const [activeId, setActiveId] = useState<string | undefined>(undefined);
  const [focusRequest, setFocusRequest] = useState(0);
  const returnTo = useRef<string | undefined>(undefined);
  const sidePanel = useRef<HTMLElement>(null);
  const key = requestKey(request);

  useLayoutEffect(() => {
    let live = true;
    setLoaded(undefined);
    setError(undefined);
    props.onStatus?.({ loading: true, error: undefined });
    const verses = request.kind === 'passage' ? corpus.hebrewPassage(request.ranges) : corpus.hebrewSourceChapter(request.book, request.chapter);
    const fail = (caught: unknown) => {
      if (!live || isCancellation(caught)) return;
      setError(errorText(caught));
      props.onStatus?.({ loading: false, error: errorText(caught) });
    };
    // The verses show as soon as they are located; the index and the descriptions, which only the
    // word details read, are asked for once they have been drawn, so that their megabyte does not
    // hold up the words. Any failure is the view's error.
    setAids(undefined);
    const loadAids = () =>
      void Promise.all([corpus.loadHebrewIndex(), corpus.loadMorphology()]).then(
        ([index, morphology]) => live && setAids({ index, morphology }),
        fail,
      );
    verses.then((passage) => {
      if (!live) return;
      setLoaded({ passage });
      afterNextPaint(loadAids);
      const wanted = params.get('hebrewToken');
      const token = wanted === null ? undefined : passage.verses.flatMap((verse) => verse.tokens).find((t) => t.id === wanted);
      if (token) {
        setSelectedId(token.id);
        setActiveId(ID_PREFIX + token.id);
        setFocusRequest((n) => n + 1);
      }
      props.onStatus?.({ loading: false });
    }, fail);
    return () => {
      live = false;
    };
  }, [key, corpus]);

  const verses = loaded?.passage.verses;
  const tokensById = useMemo(() => {
    const map = new Map<string, { token: HebrewToken; verse: StudyVerse }>();
    for (const verse of verses ?? []) for (const token of verse.tokens) map.set(token.id, { token, verse });
    return map;
  }, [verses]);
  const verseTokens = useMemo(() => new Map((verses ?? []).map((verse) => [verse.reference, new Map(verse.tokens.map((t) => [t.id, t]))])), [verses]);
  const ids = useMemo(
    () => (verses ?? []).flatMap((verse) => verse.parts.filter((part) => part.token && tokensById.has(part.token)).map((part) => ID_PREFIX + part.token)),
    [verses, tokensById],
  );
  const group: HebrewWordGroup = {
    ids,
    activeId: activeId !== undefined && ids.includes(activeId) ? activeId : ids[0],
    onActivate: setActiveId,
  };
  const selected = selectedId === undefined ? undefined : tokensById.get(selectedId);
  const glosses = useGlosses(verses, analysis || selected !== undefined);

  // A chosen word: its details take focus; on narrower windows they are scrolled to the middle.
  useEffect(() => {
    if (focusRequest === 0) return;
    const heading = document.getElementById(HEBREW_DETAILS_HEADING_ID);
    heading?.focus({ preventScroll: true });
    if (sidePanel.current) sidePanel.current.scrollTop = 0;
    if (window.innerWidth < SCROLL_WIDTH) heading?.scrollIntoView?.({ block: 'center' });
  }, [focusRequest]);

  // Back from the details to the word's button.
  useLayoutEffect(() => {
    const tokenId = returnTo.current;
    if (tokenId === undefined) return;
    returnTo.current = undefined;
    document.getElementById(ID_PREFIX + tokenId)?.focus();
  });

  const choose = (token: HebrewToken) => {
    setSelectedId(token.id);
    setActiveId(ID_PREFIX + token.id);
    setFocusRequest((n) => n + 1);
    replaceAddress(withKey(currentAddress(), 'hebrewToken', token.id), { redispatch: false });
  };
  const close = () => {
    if (selectedId === undefined) return;
    returnTo.current = selectedId;
    setSelectedId(undefined);
    replaceAddress(withoutKeys(currentAddress(), ['hebrewToken']), { redispatch: false });
  };
  const chooseDisplay = (on: boolean) => {
    setAnalysis(on);
    const here = currentAddress();
    replaceAddress(on ? withKey(here, 'hebrewView', 'analysis') : withoutKeys(here, ['hebrewView']), { redispatch: false });
  };

  if (error !== undefined) {
    return (
      <p class="hebrew-study-error" role="alert">
        {error}
      </p>
    );
  }
  if (!loaded || !verses) {
    return (
      <p class="hebrew-loading" role="status">
        {m.loading}
      </p>
    );
  }

  const readerVerse = selected?.verse ?? verses[0];
  const details = selected && (
    <HebrewWordDetails
      token={selected.token}
      verseTokens={selected.verse.tokens}
      index={aids?.index}
      morphology={aids?.morphology}
      glossRow={glosses.rows?.get(selected.token.id)}
      glossLoading={glosses.loading}
      onClose={close}
    />
  );
  const missing = loaded.passage.missing;

  const verseSections = verses.map((verse) => (
    <section
      key={verse.reference}
      class="hebrew-verse"
      data-sync-numbers={`${verse.chapter}:${verse.verse}`}
      data-sync-edition="WLC"
      data-sync-anchors={verse.anchors.join(' ')}
    >
      <h3 class="hebrew-verse-heading">
        {sourceReferenceLabel(verse.reference)}
        {m.verseHeadingSuffix}
      </h3>
      {verse.anchors.length > 0 && (
        <p class="hebrew-context">
          {m.englishContext}
          {verse.anchors.map(sourceReferenceLabel).join(', ')}
          {verse.partial && m.partial}.
        </p>
      )}
      <p class={`hebrew-verse-text hebrew${analysis ? ' is-analysis' : ''}`} dir="rtl" lang="he">
        <HebrewVerseText
          verse={verse}
          reference={sourceReferenceLabel(verse.reference)}
          tokens={verseTokens.get(verse.reference)}
          idPrefix={ID_PREFIX}
          selectedId={selectedId}
          analysis={analysis}
          glosses={glosses.rows}
          glossLoading={glosses.loading}
          group={group}
          onChoose={choose}
        />
      </p>
      {analysis && hasUnmatchedToken(verse.tokens, glosses.rows) && <p class="hebrew-note">{m.unmatchedVerse}</p>}
      <SourceReadingNotes verse={verse} />
      {!docked && selected?.verse === verse && details}
    </section>
  ));

  return (
    <div class="hebrew-study" role="region" aria-label={m.viewLabel}>
      <div class="hebrew-intro">
        <p class="hebrew-intro-line">
          <strong>{m.introName}</strong>
          {m.introLanguages}
        </p>
        <p class="hebrew-note">
          {m.introSelect}
          {request.kind === 'chapter' ? m.introSourceChapter : m.introPassage}
        </p>
      </div>
      <div class="hebrew-display" role="group" aria-label={m.display}>
        <div class="hebrew-display-buttons">
          <button type="button" aria-pressed={!analysis} onClick={() => chooseDisplay(false)}>
            {m.hebrewText}
          </button>
          <button type="button" aria-pressed={analysis} onClick={() => chooseDisplay(true)}>
            {m.wordAnalysis}
          </button>
        </div>
        <p class="hebrew-note">{m.displayNote}</p>
      </div>
      {glosses.error !== undefined && <GlossError message={glosses.error} onRetry={glosses.retry} />}
      {missing.length > 0 && (
        <p class="notice hebrew-missing">
          {m.missingStart}
          {missing.map(sourceReferenceLabel).join(', ')}
          {m.missingEnd}
        </p>
      )}
      {readerVerse && (
        <p class="hebrew-open-reader">
          <a
            href={sourceReaderAddress({ edition: 'WLC', book: readerVerse.book, chapter: readerVerse.chapter, verse: readerVerse.verse })}
          >
            {m.openReader}
          </a>
        </p>
      )}
      <div class={`hebrew-study-layout${docked ? ' is-side' : ''}`}>
        <div class="hebrew-verses" data-study-edition={m.editionName}>
          {verseSections}
        </div>
        {docked && details && (
          <aside class="hebrew-detail-side" ref={sidePanel}>
            {details}
          </aside>
        )}
      </div>
      <GlossSourcesNotice />
    </div>
  );
}

function SourceReadingNotes({ verse }: { verse: StudyVerse }): JSX.Element | null {
  const notes = verse.notes ?? [];
  if (notes.length === 0) return null;
  return (
    <details class="hebrew-source-notes">
      <summary>{m.readingNotes}</summary>
      <ul>
        {notes.map((note, index) => (
          <li key={index}>
            <span class="hebrew-note-kind">{note.kind}</span>{' '}
            {note.readings.length > 0 ? (
              note.readings.map((reading, n) => (
                <span key={n} class="hebrew-reading">
                  {reading.type === 'x-qere' ? m.qere : reading.type}:{' '}
                  <bdi dir={blockDirection(reading.text)} class="hebrew-run">
                    {reading.text}
                  </bdi>
                </span>
              ))
            ) : (
              <span dir={blockDirection(note.text)}>{note.text.replaceAll('/', '')}</span>
            )}
          </li>
        ))}
      </ul>
    </details>
  );
}
