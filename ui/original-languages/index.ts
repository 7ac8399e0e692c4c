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
export { installGreekStudy } from './install';
export { GreekStudy } from './GreekStudy';
export { WordButton, type WordButtonProps, type WordGroup } from './WordButton';
export { DefinitionBlock, type DefinitionBlockProps, type DefinitionWord } from './DefinitionBlock';
export { AbbottSmithBlock } from './AbbottSmithBlock';
export { GreekSourcesContext, documentGreekSources, type GreekSources } from './greekSources';
export { registerGreekViewExtensions, type GreekViewExtensions, type HeadingMatchesProps, type LemmaOccurrencesProps } from './extensions';
