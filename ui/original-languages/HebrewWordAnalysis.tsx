/** What the study pane and the Hebrew reader's panel both show of a chosen word. */
import type { JSX } from 'preact';
import { hebrewExplorerAddress } from '../foundations/addresses';
import { currentAddress } from '../foundations/navigation';
import { hebrewViewExtensions } from './extensions';
import { studyMatchesWord } from './hebrew';
import { DictionaryReferences } from './HebrewDictionary';
import { GlossDetail } from './HebrewGlossBlocks';
import type { GlossRow, HebrewIndex, HebrewStudy, HebrewToken, MorphologyFile } from './hebrewTypes';
import { hebrewStudyMessages as m } from './hebrewMessages';

const counts = new Intl.NumberFormat('en-US');

export function morphologyDescription(morphology: MorphologyFile | undefined, tag: string): string | undefined {
  const codes = morphology?.codes;
  return codes && Object.hasOwn(codes, tag) ? codes[tag] : undefined;
}

/** The studies of the index that treat this word in its verse (a phrase study needs the verse). */
export function wordStudies(index: HebrewIndex | undefined, verseTokens: readonly HebrewToken[], token: HebrewToken): HebrewStudy[] {
  return (index?.articles ?? []).filter((study) => studyMatchesWord(study, verseTokens, token.id));
}

/**
 * A study's link: its transliteration, " — " and its description. It opens in the program when the
 * library placed its study link here and the study is installed, else on the website.
 */
export function HebrewStudyLink({ study }: { readonly study: HebrewStudy }): JSX.Element {
  const content = (
    <>
      {study.transliteration ?? study.headword ?? study.slug}
      {m.studyJoin}
      {study.description ?? ''}
    </>
  );
  const { StudyLink } = hebrewViewExtensions();
  if (StudyLink && study.url) return <StudyLink address={study.url}>{content}</StudyLink>;
  return (
    <a href={study.url ?? '#'} rel="external noopener">
      {content}
    </a>
  );
}

interface HebrewWordAnalysisProps {
  readonly token: HebrewToken;
  readonly index: HebrewIndex | undefined;
  readonly morphology: MorphologyFile | undefined;
  readonly glossRow: GlossRow | undefined;
  readonly glossLoading: boolean;
}

/** What the study pane and the reader's panel both show of a word: its analysis, gloss, dictionaries and occurrences. */
export function HebrewWordAnalysis(props: HebrewWordAnalysisProps): JSX.Element {
  const { token, index, morphology } = props;
  const description = morphologyDescription(morphology, token.morph);
  return (
    <>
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
            {morphology ? (description ?? m.noMorphology) : ''}
          </dd>
        </div>
      </dl>
      <GlossDetail row={props.glossRow} loading={props.glossLoading} />
      <DictionaryReferences keys={token.keys} />
      {hebrewViewExtensions().explorer === true && token.keys.length > 0 && (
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
    </>
  );
}
