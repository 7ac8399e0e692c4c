/**
 * "Explore … across Greek sources": every occurrence of a word's lemma, page by page, with the
 * word marked in its verse. The list is part of every Greek word detail; its page's marks are
 * checked against the analysis chapters before they are drawn.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { formatAnchor } from '../foundations/references';
import type { VerifiedOccurrence } from './analysisTypes';
import type { LemmaOccurrencesProps } from './extensions';
import { occurrenceMessages as m } from './messages';
import {
  documentOccurrenceData,
  newTestamentOccurrences,
  occurrenceAddress,
  occurrenceBooks,
  occurrencePage,
  type Occurrence,
  type OccurrenceData,
  type OccurrenceSide,
} from './occurrences';
import './research.css';

const numbers = new Intl.NumberFormat('en-US');

type ListState =
  | { readonly phase: 'loading' }
  | { readonly phase: 'failed' }
  | { readonly phase: 'ready'; readonly occurrences: readonly Occurrence[] };

type MarkState =
  | { readonly phase: 'loading' }
  | { readonly phase: 'failed' }
  | { readonly phase: 'ready'; readonly marks: ReadonlyMap<string, VerifiedOccurrence<Occurrence>> };

function label(occurrence: Occurrence): string {
  try {
    return formatAnchor(occurrence.anchor || occurrence.sourceRef);
  } catch {
    return occurrence.sourceRef;
  }
}

function Snippet({ occurrence, mark }: { occurrence: Occurrence; mark: VerifiedOccurrence<Occurrence> | undefined }): JSX.Element {
  const text = occurrence.text;
  return (
    <p class="research-greek occurrence-text" lang="grc">
      {mark ? (
        <>
          {text.slice(0, mark.start)}
          <mark>{text.slice(mark.start, mark.end)}</mark>
          {text.slice(mark.end)}
        </>
      ) : (
        text
      )}
    </p>
  );
}

export interface LemmaOccurrenceListProps extends LemmaOccurrencesProps {
  /** The loaders; the document's by default. */
  readonly data?: OccurrenceData;
}

export function LemmaOccurrences({ lemma, lemmaId, startSide, data = documentOccurrenceData }: LemmaOccurrenceListProps): JSX.Element {
  const initialSide: OccurrenceSide = startSide === 'septuagint' ? 'lxx' : 'nt';
  const [side, setSide] = useState<OccurrenceSide>(initialSide);
  const [book, setBook] = useState('');
  const [page, setPage] = useState(1);
  const [list, setList] = useState<ListState>({ phase: 'loading' });
  const [marks, setMarks] = useState<MarkState>({ phase: 'loading' });

  useEffect(() => {
    setSide(initialSide);
    setBook('');
    setPage(1);
    setList({ phase: 'loading' });
    // Septuagint lemma ids name no New Testament file.
    if (lemmaId.startsWith('lxx-')) {
      setList({ phase: 'ready', occurrences: [] });
      return undefined;
    }
    let live = true;
    newTestamentOccurrences(lemma, lemmaId, data).then(
      (occurrences) => live && setList({ phase: 'ready', occurrences }),
      () => live && setList({ phase: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [lemma, lemmaId, data]);

  const occurrences = list.phase === 'ready' ? list.occurrences : [];
  const current = useMemo(() => occurrencePage(occurrences, book, page), [occurrences, book, page]);
  const bookCounts = useMemo(() => occurrenceBooks(occurrences), [occurrences]);

  useEffect(() => {
    if (side !== 'nt' || current.items.length === 0) return undefined;
    let live = true;
    setMarks({ phase: 'loading' });
    data.verifyOccurrences(current.items).then(
      (verified) => live && setMarks({ phase: 'ready', marks: new Map(verified.map((item) => [item.tokenId, item])) }),
      () => live && setMarks({ phase: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [current, side, data]);

  const choose = (next: OccurrenceSide): void => {
    setSide(next);
    setBook('');
    setPage(1);
  };

  return (
    <section class="lemma-occurrences" aria-labelledby={`occurrences-${lemmaId}`}>
      <h4 id={`occurrences-${lemmaId}`} class="lemma-occurrences-title">
        {m.headingStart}
        <span lang="grc">{lemma}</span>
        {m.headingEnd}
      </h4>
      <div class="occurrence-sides" role="group" aria-label={m.sideGroup}>
        <button type="button" aria-pressed={side === 'nt'} onClick={() => choose('nt')}>
          {m.newTestament}
          {list.phase === 'ready' && m.sideCount(numbers.format(occurrences.length))}
        </button>
        <button type="button" aria-pressed={side === 'lxx'} onClick={() => choose('lxx')}>
          {m.septuagint}
          {m.notInstalled}
        </button>
      </div>
      <p class="research-muted">
        {m.note}
        {m.zero}
      </p>
      {side === 'lxx' ? (
        <p class="research-error" role="alert">
          {m.lemmaIndex}
        </p>
      ) : list.phase === 'loading' ? (
        <p role="status">{m.loading}</p>
      ) : list.phase === 'failed' ? (
        <p class="research-error" role="alert">
          {m.failed}
        </p>
      ) : (
        <>
          <label class="occurrence-filter">
            <span>{m.bookFilter}</span>
            <select
              value={book}
              onChange={(event) => {
                setBook(event.currentTarget.value);
                setPage(1);
              }}
            >
              <option value="">{m.allBooks(numbers.format(occurrences.length))}</option>
              {bookCounts.map((entry) => (
                <option key={entry.book} value={entry.book}>
                  {m.bookOption(entry.name, numbers.format(entry.count))}
                </option>
              ))}
            </select>
          </label>
          <p class="occurrence-status" role="status">
            {current.total === 0 ? m.none : m.status(numbers.format(current.total), numbers.format(current.verses))}
          </p>
          {marks.phase === 'failed' && current.items.length > 0 && (
            <p class="research-error" role="alert">
              {m.highlightFailed}
            </p>
          )}
          <ol class="research-hits occurrence-list" start={current.first}>
            {current.items.map((occurrence) => (
              <li key={occurrence.tokenId} class="research-hit">
                <a class="occurrence-link" href={occurrenceAddress(occurrence)}>
                  {label(occurrence)} · <span lang="grc">{occurrence.surface}</span>
                </a>
                <p class="research-meta">
                  {m.sourceText}
                  {m.nestle} · {m.english}
                  {label(occurrence)}
                </p>
                <Snippet occurrence={occurrence} mark={marks.phase === 'ready' ? marks.marks.get(occurrence.tokenId) : undefined} />
              </li>
            ))}
          </ol>
          <nav class="research-paging" aria-label={m.pagesLabel}>
            <button type="button" disabled={current.page <= 1} onClick={() => setPage(current.page - 1)}>
              {m.previous}
            </button>
            <span>{m.page(numbers.format(current.page), numbers.format(current.pages))}</span>
            <button type="button" disabled={current.page >= current.pages} onClick={() => setPage(current.page + 1)}>
              {m.next}
            </button>
          </nav>
        </>
      )}
    </section>
  );
}
