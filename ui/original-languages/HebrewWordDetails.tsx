/** The details of one Hebrew word: its parts, lemma field, morphology, gloss, dictionaries, occurrences and studies. */
import type { JSX, RefObject } from 'preact';
import { hebrewExplorerAddress } from '../foundations/addresses';
import { currentAddress } from '../foundations/navigation';
import { hebrewViewExtensions } from './extensions';
import { studyMatchesWord } from './hebrew';
import { DictionaryReferences } from './HebrewDictionary';
import { GlossDetail } from './HebrewGlossBlocks';
import type { GlossRow, HebrewIndex, HebrewToken, MorphologyFile } from './hebrewTypes';
import { hebrewStudyMessages as m } from './hebrewMessages';

export const HEBREW_DETAILS_HEADING_ID = 'hebrew-word-heading';
const counts = new Intl.NumberFormat('en-US');

export function morphologyDescription(morphology: MorphologyFile | undefined, tag: string): string | undefined {
  const codes = morphology?.codes;
  return codes && Object.hasOwn(codes, tag) ? codes[tag] : undefined;
}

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
  const { token, index, morphology } = props;
  const description = morphologyDescription(morphology, token.morph);
  const studies = (index?.articles ?? []).filter((study) => studyMatchesWord(study, props.verseTokens, token.id));
  const explorer = hebrewViewExtensions().explorer === true;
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
            <code>{token.morph}</code>
            <br />
            {morphology ? (description ?? m.noMorphology) : ''}
          </dd>
        </div>
      </dl>
      <GlossDetail row={props.glossRow} loading={props.glossLoading} />
      <DictionaryReferences keys={token.keys} />
      {explorer && token.keys.length > 0 && (
        <ul class="hebrew-explore">
          {token.keys.map((key) => {
            const count = index?.counts.get(key);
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
        <ul class="hebrew-studies">
          {studies.map((study) => (
            <li key={study.slug}>
              <p class="hebrew-note">
                {m.studyAuthor}
                {study.author ?? ''}
              </p>
              <a href={study.url ?? '#'} rel="external noopener">
                {study.transliteration ?? study.headword ?? study.slug}
                {m.studyJoin}
                {study.description ?? ''}
              </a>
            </li>
          ))}
        </ul>
      )}
      <p class="hebrew-note">{m.detailsCaution}</p>
    </section>
  );
}
