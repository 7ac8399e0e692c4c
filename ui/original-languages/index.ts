/** What other subsystems use of the original-language study. */
export {
  ANALYSIS_RELEASE_ID,
  ANALYSIS_TEXT_RELEASE_ID,
  analysisDescriptor,
  analyzeGreekPassage,
  createGreekAnalysis,
  loadAnalysisFile,
  loadGreekLemma,
  loadStrongsGreekEntry,
  verifyOccurrences,
} from './analysis';
export type * from './analysisTypes';
export { blockDirection, classifyDictionaryParagraph, isolateHebrewRuns } from './dictionaryText';
export type { DictionaryParagraphKind, TextRun } from './dictionaryText';
export {
  ABBOTT_SMITH_RELEASE_ID,
  DODSON_RELEASE_ID,
  findAbbottSmithEntries,
  lemmaKey,
  loadAbbottSmithFile,
  loadDodson,
  lookupDodson,
} from './lexicons';
export type { AbbottSmithEntry, DodsonEntry, DodsonLookup, DodsonResult, LexiconWord, WordStudyLink } from './lexicons';
export { describeGreekForm, describeNestleTag, describeSeptuagintParsing } from './morphology';
export { transliterateGreek } from './transliteration';
export { installGreekResearch, installGreekStudy, installHebrewExplorer } from './install';
export { installHebrewStudy } from './hebrewInstall';
export { registerHebrewViewExtensions, type HebrewViewExtensions } from './extensions';
export { greekViewExtensions, registerGreekViewExtensions, type GreekViewExtensions, type HeadingMatchesProps, type LemmaOccurrencesProps } from './extensions';
/** The word button, definition and Abbott-Smith blocks, loaded on first use so that a reading document carries none of them. */
export const loadGreekWordViews = (): Promise<typeof import('./wordViews')> => import('./wordViews');
export type { WordButtonProps, WordGroup, DefinitionBlockProps, DefinitionWord, GreekSources } from './wordViews';
export type * from './hebrewTypes';
/** The `WLC` and `CVUL` reader, loaded on first use. */
export const loadOriginalLanguageReader = () => import('./OriginalLanguageReader').then((module) => module.OriginalLanguageReader);
/** The English Septuagint reader, loaded on first use. */
export const loadEnglishSeptuagintReader = (): Promise<typeof import('./septuagint/EnglishSeptuagintReader')> =>
  import('./septuagint/EnglishSeptuagintReader');
/** The Greek research explorer page, loaded on first use. */
export const loadGreekResearchPage = () => import('./GreekResearch').then((module) => module.GreekResearchPage);
/** The word studies that bear on a packet's passages, loaded in full; the code loads on first use. */
export const loadRelatedStudies = (): Promise<typeof import('./relatedStudies')> => import('./relatedStudies');
export type { RelatedStudies, RelatedStudyFlags, RelatedStudySources } from './relatedStudies';
