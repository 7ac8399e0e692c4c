/** The details of one Hebrew word in the study pane: its analysis, gloss, dictionaries, occurrences and studies. */
import type { JSX, RefObject } from 'preact';
import type { GlossRow, HebrewIndex, HebrewToken, MorphologyFile } from './hebrewTypes';
import { HebrewStudyLink, HebrewWordAnalysis, wordStudies } from './HebrewWordAnalysis';
import { hebrewStudyMessages as m } from './hebrewMessages';

export const HEBREW_DETAILS_HEADING_ID = 'hebrew-word-heading';

export interface HebrewWordDetailsProps {
  readonly token: HebrewToken;
  /** The tokens of the token's verse, for phrase studies. */
  readonly verseTokens: readonly HebrewToken[];
  readonly index: HebrewIndex | undefined;
  readonly morphology: MorphologyFile | undefined;
  readonly glossRow: GlossRow | undefined;
  readonly glossLoading: boolean;
  readonly onClose: () => void;
  readonly headingRef?: RefObject<HTMLHeadingElement>;
}

export function HebrewWordDetails(props: HebrewWordDetailsProps): JSX.Element {
  const { token } = props;
  const studies = wordStudies(props.index, props.verseTokens, token);
  return (
    <section class="hebrew-word-details" aria-label={m.detailsLabel} data-study-pause>
      <div class="hebrew-details-top">
        <h3 id={HEBREW_DETAILS_HEADING_ID} class="hebrew-details-word hebrew" dir="rtl" lang="he" tabIndex={-1} ref={props.headingRef}>
          {token.surface}
        </h3>
        <button type="button" class="hebrew-close-word" onClick={props.onClose}>
          {m.closeWord}
        </button>
      </div>
      <HebrewWordAnalysis {...props} token={token} />
      {studies.length > 0 && (
        <ul class="hebrew-studies">
          {studies.map((study) => (
            <li key={study.slug}>
              <p class="hebrew-note">
                {m.studyAuthor}
                {study.author ?? ''}
              </p>
              <HebrewStudyLink study={study} />
            </li>
          ))}
        </ul>
      )}
      <p class="hebrew-note">{m.detailsCaution}</p>
    </section>
  );
}
