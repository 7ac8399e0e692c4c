/** The frame and rules the source-edition readers share (the Hebrew and Latin reader, the English Septuagint reader). */
export {
  ABOUT_ID,
  EditionSelect,
  FocusButton,
  ReadingSettings,
  SearchResultsList,
  SourceReaderFrame,
  useFocusMode,
  useTextSize,
  type SearchHit,
  type SourceReaderFrameProps,
} from './SourceReaderFrame';
export {
  adjacentSourceChapter,
  editionSwitchTarget,
  findSourceBook,
  pageOf,
  parseTypedReference,
  RESULTS_PER_PAGE,
  withoutParenthetical,
  type ChapterPlace,
  type EditionSwitch,
  type SourceBookEntry,
  type TypedReference,
} from './sourceReaderModel';
export { sourceReaderMessages } from './messages';
