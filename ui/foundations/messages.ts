/** Fixed sentences of the reference model; callers show them unchanged. */
export const referenceMessages = {
  malformedAnchor: 'Use a biblical reference, such as Genesis 1:1 or Romans 3:23.',
  outsideRegistry: 'That chapter or verse is outside the Bible reference registry.',
  endsBeforeStart: 'A passage must end after it begins.',
  notAReference: 'Enter a book and chapter, or a passage such as Romans 3:23–26.',
  unknownBook: 'Choose one of the 66 Bible books.',
  rangeSides: 'Use a start and end for each range.',
  rangeOrder: 'Separate ranges must be ordered and must not overlap.',
  unknownChapter: 'Unknown chapter.',
} as const;

/** Fixed sentences of the edition registry and the verified loaders. */
export const dataMessages = {
  notInstalled: (editionId: string) => `The edition ${editionId} is not installed.`,
  localDataUnavailable: (editionId: string) =>
    `The local ${editionId} data could not be loaded. This is an application data error, not a verse omitted by this edition.`,
  bundleIncomplete: 'The chapter bundle is incomplete.',
  mappedSegmentMissing: 'A mapped source segment could not be loaded.',
  greekEditionOldTestament:
    'This Greek edition covers the New Testament. Choose an English edition for Old Testament reading.',
  oneTestament:
    'For a quotation or comparison, choose a passage within one Testament. Chapter navigation and search cover both.',
  englishSearchOnly:
    'Text search is available in the four English editions. Use Explore Greek for source-backed word analysis.',
  cancelled: 'The load was cancelled.',
} as const;

/** Fixed sentences of boot, dispatch, outside links and storage. */
export const shellMessages = {
  requestErrorHeading: 'Unable to open this request',
  openJohn1: 'Open John 1',
  invalidReadingLink: 'That reading link is not valid.',
  websiteNotOpened: 'The website could not be opened. Please try again when your browser is available.',
  preferencesNotSaved: 'Reading preferences could not be saved on this device.',
  viewNotInBuild: 'This view is not part of this build yet.',
  viewNotLoaded: 'This view could not be loaded.',
  tryAgain: 'Try again',
} as const;

/** The publisher's imprint block, shared by every frame that shows it. */
export const imprintMessages = {
  publisher: 'Kestrel Press',
  line: 'Tessera is published by Kestrel Press for offline study of Scripture and its sources.',
} as const;
