/**
 * The Abbott-Smith entries of a word in a collapsible section. Nothing is fetched until the reader
 * opens it; a failure stays inside the block with a retry.
 */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { classifyDictionaryParagraph, isolateHebrewRuns } from './dictionaryText';
import { useGreekSources } from './greekSources';
import { ABBOTT_SMITH_RELEASE_ID, type AbbottSmithEntry } from './lexicons';
import { wordMessages as m } from './messages';

export interface AbbottSmithBlockProps {
  readonly lemma: string;
  /** The word's Strong's field; none or blank matches by headword alone. */
  readonly strongs: string | null;
}

type LoadState =
  | { readonly status: 'idle' }
  | { readonly status: 'loading' }
  | { readonly status: 'failed'; readonly message: string }
  | { readonly status: 'ready'; readonly entries: readonly AbbottSmithEntry[] };

const NOTICE = `/lexical/${ABBOTT_SMITH_RELEASE_ID}/NOTICE.txt`;

function Paragraph({ text }: { readonly text: string }): JSX.Element {
  return (
    <p class={classifyDictionaryParagraph(text) ?? undefined} dir="ltr">
      {isolateHebrewRuns(text).map((run, index) =>
        run.rtl ? (
          <bdi key={index} dir="rtl" class="hebrew-text">
            {run.text}
          </bdi>
        ) : (
          run.text
        ),
      )}
    </p>
  );
}

function Entry({ entry, byHeadword }: { readonly entry: AbbottSmithEntry; readonly byHeadword: boolean }): JSX.Element {
  const headword = entry.headwords[0] ?? '';
  return (
    <section class="abbott-smith-entry" aria-label={m.abbottSmithEntry(headword)}>
      <h4 lang="grc">{headword}</h4>
      <p class="abbott-smith-identifiers">
        {entry.strongs.length > 0 ? m.sourceIdentifiers(entry.strongs) : m.noSourceIdentifier}
        {byHeadword && ` ${m.linkedByHeadword}`}
      </p>
      {entry.paragraphs.map((paragraph, index) => (
        <Paragraph key={index} text={paragraph} />
      ))}
      {entry.historicalNtCounts.length > 0 && <p class="abbott-smith-counts">{m.frequencyNote(entry.historicalNtCounts)}</p>}
    </section>
  );
}

export function AbbottSmithBlock({ lemma, strongs }: AbbottSmithBlockProps): JSX.Element {
  const sources = useGreekSources();
  const [open, setOpen] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const [state, setState] = useState<LoadState>({ status: 'idle' });
  const withNumber = (strongs ?? '').trim() !== '';

  useEffect(() => {
    if (!open) return undefined;
    let current = true;
    setState({ status: 'loading' });
    sources.findAbbottSmithEntries(lemma, strongs).then(
      (entries) => current && setState({ status: 'ready', entries }),
      (error: unknown) => current && setState({ status: 'failed', message: error instanceof Error ? error.message : String(error) }),
    );
    return () => {
      current = false;
    };
  }, [open, lemma, strongs, attempt, sources]);

  return (
    <details class="abbott-smith" onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>{m.abbottSmithTitle}</summary>
      {state.status === 'loading' && <p role="status">{m.loadingAbbottSmith}</p>}
      {state.status === 'failed' && (
        <div class="abbott-smith-error">
          <p role="alert">{state.message}</p>
          <button type="button" onClick={() => setAttempt((n) => n + 1)}>
            {m.retryAbbottSmith}
          </button>
        </div>
      )}
      {state.status === 'ready' && state.entries.length > 1 && (
        <p class="abbott-smith-count">{m.abbottSmithCount(state.entries.length.toLocaleString())}</p>
      )}
      {state.status === 'ready' &&
        state.entries.map((entry) => <Entry key={entry.id} entry={entry} byHeadword={!withNumber} />)}
      {state.status === 'ready' && state.entries.length === 0 && <p>{m.noAbbottSmith(withNumber)}</p>}
      <div class="abbott-smith-source">
        <p>
          <cite>{m.abbottSmithCitation}</cite> {m.abbottSmithCaution}
        </p>
        <p>
          <a href={m.abbottSmithProjectUrl}>{m.abbottSmithProject}</a> {m.publicDomain} <a href={NOTICE}>{m.sourceAndCoverage}</a>
        </p>
      </div>
    </details>
  );
}
