/** The side panel of the Hebrew reader: the chosen word's analysis, gloss, dictionaries, occurrences and studies. */
import type { JSX } from 'preact';
import './hebrewStudy.css';
import type { GlossRow, HebrewIndex, HebrewToken, MorphologyFile } from './hebrewTypes';
import { HebrewStudyLink, HebrewWordAnalysis, wordStudies } from './HebrewWordAnalysis';
import { hebrewReaderMessages as r, hebrewStudyMessages as m } from './hebrewMessages';

export const HEBREW_READER_HEADING_ID = 'hebrew-reader-word-heading';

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
  const studies = token ? wordStudies(props.index, props.verseTokens, token) : [];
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
            <HebrewWordAnalysis {...props} token={token} />
            {studies.length > 0 && (
              <section class="hebrew-studies">
                <h3>{r.studiesHeading}</h3>
                <ul>
                  {studies.map((study) => (
                    <li key={study.slug}>
                      <HebrewStudyLink study={study} />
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
