/** The side panel of the Hebrew reader: the chosen word's analysis, gloss, dictionaries, occurrences and studies. */
import type { JSX } from 'preact';
import './hebrewStudy.css';
import { hebrewExplorerAddress } from '../foundations/addresses';
import { currentAddress } from '../foundations/navigation';
import { hebrewViewExtensions } from './extensions';
import { studyMatchesWord } from './hebrew';
import { DictionaryReferences } from './HebrewDictionary';
import { GlossDetail } from './HebrewGlossBlocks';
import type { GlossRow, HebrewIndex, HebrewToken, MorphologyFile } from './hebrewTypes';
import { morphologyDescription } from './HebrewWordDetails';
import { hebrewReaderMessages as r, hebrewStudyMessages as m } from './hebrewMessages';

export const HEBREW_READER_HEADING_ID = 'hebrew-reader-word-heading';
const counts = new Intl.NumberFormat('en-US');

export interface HebrewReaderDetailsProps {
  readonly tokenId: string;
  /** The chapter's tokens, once the analysis is loaded. */
  readonly tokens: readonly HebrewToken[] | undefined;
  /** The tokens of the chosen word's verse, for phrase studies. */
  readonly verseTokens: readonly HebrewToken[];
  readonly analysisError: string | undefined;
  readonly index: HebrewIndex | undefined;
  readonly morphology: MorphologyFile | undefined;
  readonly glossRow: GlossRow | undefined;
  readonly glossLoading: boolean;
  readonly onClose: () => void;
}

export function HebrewReaderDetails(props: HebrewReaderDetailsProps): JSX.Element {
  const token = props.tokens?.find((entry) => entry.id === props.tokenId);
  const studies = token ? (props.index?.articles ?? []).filter((study) => studyMatchesWord(study, props.verseTokens, token.id)) : [];
  const description = token ? morphologyDescription(props.morphology, token.morph) : undefined;
  return (
    <aside class="hebrew-reader-panel" aria-label={r.studyPanel}>
      <section class="hebrew-word-details" aria-label={r.detailsLabel}>
        <div class="hebrew-details-top">
          <h2 id={HEBREW_READER_HEADING_ID} class="hebrew-reader-heading" tabIndex={-1}>
            {r.hebrewWord}
          </h2>
          <button type="button" class="hebrew-close-word" onClick={props.onClose}>
            {r.closeWord}
          </button>
        </div>
        {props.analysisError !== undefined && (
          <p class="hebrew-study-error" role="alert">
            {r.analysisUnavailable}
            {props.analysisError}
          </p>
        )}
        {!token && props.analysisError === undefined && (
          <p class={props.tokens ? 'notice' : 'hebrew-loading'}>{props.tokens ? r.tokenAbsent : r.loadingAnalysis}</p>
        )}
        {token && (
          <>
            <p class="hebrew-details-word hebrew" dir="rtl" lang="he">
              {token.surface}
            </p>
            <p class="hebrew-note">
              {token.language}
              {m.analysisSuffix}
            </p>
            <dl class="hebrew-details-list">
              <div>
                <dt>{m.sourceWordParts}</dt>
                <dd class="hebrew" dir="rtl" lang="he">
                  {token.sourceSurface}
                </dd>
              </div>
              <div>
                <dt>{m.sourceLemma}</dt>
                <dd>{token.lemma || m.unavailable}</dd>
              </div>
              <div>
                <dt>{m.morphology}</dt>
                <dd>
                  <code>{token.morph || m.unavailable}</code>
                  <br />
                  {description ?? m.noMorphology}
                </dd>
              </div>
            </dl>
            <GlossDetail row={props.glossRow} loading={props.glossLoading} />
            <DictionaryReferences keys={token.keys} />
            {hebrewViewExtensions().explorer === true && token.keys.length > 0 && (
              <ul class="hebrew-explore">
                {token.keys.map((key) => {
                  const count = props.index?.counts.get(key);
                  return (
                    <li key={key}>
                      <a href={hebrewExplorerAddress(key, currentAddress())}>
                        {m.explore}
                        {key} · {count === undefined ? '…' : counts.format(count)}
                        {m.occurrences}
                      </a>
                    </li>
                  );
                })}
              </ul>
            )}
            {studies.length > 0 && (
              <section class="hebrew-studies">
                <h3>{r.studiesHeading}</h3>
                <ul>
                  {studies.map((study) => (
                    <li key={study.slug}>
                      <a href={study.url ?? '#'} rel="external noopener">
                        {study.transliteration ?? study.slug}
                        {m.studyJoin}
                        {study.description ?? ''}
                      </a>
                      {r.studyByline}
                    </li>
                  ))}
                </ul>
              </section>
            )}
            <p class="hebrew-note">{r.caution}</p>
          </>
        )}
      </section>
    </aside>
  );
}
