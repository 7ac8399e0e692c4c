/**
 * The word detail of the Greek study: the chosen word's definition, analysis, Strong's entry and
 * sources. Its Strong's entry loads when the word is chosen; a later word's load supersedes it.
 */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { GreekToken, StrongsGreekEntry } from './analysisTypes';
import { DefinitionBlock } from './DefinitionBlock';
import { greekViewExtensions } from './extensions';
import { useGreekSources } from './greekSources';
import { strongsNumber } from './greekStudyModel';
import { greekStudyMessages as m, morphologyMessages } from './messages';
import { describeGreekForm, describeNestleTag } from './morphology';
import { transliterateGreek } from './transliteration';

export const DETAIL_HEADING_ID = 'greek-word-detail-heading';

type EntryState =
  | { readonly status: 'loading' }
  | { readonly status: 'failed'; readonly message: string }
  | { readonly status: 'ready'; readonly entry: StrongsGreekEntry | null };

export interface WordDetailProps {
  /** The chosen word, or none. */
  readonly token: GreekToken | undefined;
  /** Whether any verse has words to choose (the prompt is shown only then). */
  readonly choosable: boolean;
  readonly oldTestament: boolean;
  /** The pane's main edition. */
  readonly edition: string;
  readonly onReturn: () => void;
}

function useStrongsEntry(token: GreekToken | undefined): EntryState | undefined {
  const sources = useGreekSources();
  const [state, setState] = useState<EntryState | undefined>(undefined);
  useEffect(() => {
    if (!token) {
      setState(undefined);
      return undefined;
    }
    let current = true;
    setState({ status: 'loading' });
    sources.loadStrongsGreekEntry(token.strongs).then(
      (entry) => current && setState({ status: 'ready', entry }),
      (error: unknown) => current && setState({ status: 'failed', message: error instanceof Error ? error.message : String(error) }),
    );
    return () => {
      current = false;
    };
  }, [token?.id, sources]);
  return state;
}

function Pronunciation({ entry }: { readonly entry: EntryState | undefined }): JSX.Element {
  if (!entry || entry.status === 'loading') return <>{m.loadingPronunciation}</>;
  if (entry.status === 'failed' || entry.entry === null) return <>{m.noPronunciation}</>;
  const found = entry.entry;
  return (
    <>
      <span lang="grc">{found.headword}</span> · {found.transliteration ?? m.transliterationUnavailable}
      <br />
      {found.pronunciation ?? m.pronunciationUnavailable}
      <small class="word-detail-note">{m.pronunciationNote}</small>
    </>
  );
}

function WordAnalysis({ token, entry }: { readonly token: GreekToken; readonly entry: EntryState | undefined }): JSX.Element {
  const septuagint = token.analysisReleaseId !== undefined;
  return (
    <dl class="word-detail-list">
      <dt>{m.termTransliteration}</dt>
      <dd>{transliterateGreek(token.surface)}</dd>
      <dt>{m.termLemma}</dt>
      <dd lang="grc">{token.lemma}</dd>
      <dt>{m.termPronunciation}</dt>
      <dd>
        <Pronunciation entry={entry} />
      </dd>
      <dt>{m.termFunctional}</dt>
      <dd>
        {septuagint ? (
          token.functional || morphologyMessages.unspecified
        ) : (
          <>
            {describeNestleTag(token.functional)} <code>{token.functional}</code>
          </>
        )}
      </dd>
      <dt>{m.termForm}</dt>
      <dd>
        {describeGreekForm(token)} <code>{token.form}</code>
      </dd>
      <dt>{septuagint ? m.termSeptuagintGloss : m.termNestleGloss}</dt>
      <dd>{token.gloss ?? m.noGloss}</dd>
    </dl>
  );
}

function SourceDetails({ token, entry }: { readonly token: GreekToken; readonly entry: StrongsGreekEntry | null }): JSX.Element {
  return (
    <details class="word-source-details">
      <summary>{m.sourceDetails}</summary>
      <p>
        <code>{token.sourceId}</code>
      </p>
      {token.analysisReleaseId !== undefined && (
        <p>
          {m.upstreamAnalysis(
            token.analysisSource || undefined,
            token.confidence === undefined || token.confidence === null || token.confidence === '' ? undefined : String(token.confidence),
          )}
        </p>
      )}
      <p>
        {m.transliterationNoteStart} <a href={m.alaLcUrl}>{m.alaLc}</a>
        {m.transliterationNoteEnd}
      </p>
      {entry && <p>{m.readingGuide(entry.sourceId)}</p>}
      <p>{token.glossSourceId ?? m.noGlossSource}</p>
      <p>{m.rawStrongs(token.strongs)}</p>
    </details>
  );
}

export function WordDetail(props: WordDetailProps): JSX.Element {
  const { token } = props;
  const entry = useStrongsEntry(token);
  const { LemmaOccurrences, preloadOccurrences } = greekViewExtensions();
  const loaded = entry?.status === 'ready' ? entry.entry : null;
  const lemmaId = token?.lemmaId ?? '';
  useEffect(() => {
    if (lemmaId !== '' && LemmaOccurrences) preloadOccurrences?.(lemmaId);
  }, [lemmaId]);

  return (
    <section class="word-detail" aria-live="polite" aria-label={m.selectedWord} tabIndex={-1} data-study-pause data-focus-return>
      {!token && props.choosable && <p class="word-detail-prompt">{m.selectWord}</p>}
      {token && (
        <>
          {entry?.status === 'failed' && (
            <p class="word-detail-error" role="alert">
              {entry.message}
            </p>
          )}
          <h3 id={DETAIL_HEADING_ID} class="word-detail-heading" lang="grc" tabIndex={-1}>
            {token.surface}
          </h3>
          <button type="button" class="quiet word-detail-return" onClick={props.onReturn}>
            {m.returnToVerse}
          </button>
          <DefinitionBlock word={token} size="full" />
          <WordAnalysis token={token} entry={entry} />
          <p class="word-detail-note">{m.glossCaution}</p>
          {entry?.status === 'loading' && <p role="status">{m.loadingEntry}</p>}
          {entry?.status === 'ready' && (
            <>
              <details class="word-strongs">
                <summary>{m.strongsTitle(strongsNumber(token.strongs))}</summary>
                <p class="word-detail-note">{m.strongsCitation}</p>
                <p lang="en">{loaded ? loaded.text : m.noStrongsEntry}</p>
              </details>
              {LemmaOccurrences && (
                <LemmaOccurrences
                  lemma={token.lemma}
                  lemmaId={token.lemmaId}
                  startSide={props.oldTestament ? 'septuagint' : 'new-testament'}
                  edition={props.oldTestament ? props.edition : 'BSB'}
                />
              )}
            </>
          )}
          <SourceDetails token={token} entry={loaded} />
        </>
      )}
    </section>
  );
}
