/** Fixed sentences of the English Septuagint data, its Greek correspondences and the Septuagint sources. */
export const englishSeptuagintMessages = {
  unreadable: 'English Septuagint data could not be loaded.',
  releaseMismatch: 'English Septuagint release mismatch.',
  incompleteInventory: 'Incomplete English Septuagint inventory.',
  bookNotIncluded: 'This book is not included in Brenton’s English Septuagint.',
  incompleteBook: 'Incomplete English Septuagint book.',
  greekContextUnavailable: 'Greek reading context is unavailable for this source chapter.',
} as const;

/** The Greek Septuagint sources, which this build does not carry: each loader fails with its own sentence. */
export const septuagintSourceMessages = {
  researchUnavailable: 'Septuagint research data unavailable',
  researchMismatch: 'Septuagint research release mismatch',
  incompleteInventory: 'Incomplete research inventory',
  unknownBook: 'Unknown Septuagint source book',
  incompleteBook: 'Incomplete Septuagint source book',
  unknownVerse: 'Unknown source verse',
  verseMismatch: 'Source verse data mismatch',
  rahlfsUnavailable: 'The local Septuagint data could not be loaded.',
  rahlfsNotInBuild: 'The Greek Septuagint is not included in this build.',
  rahlfsMismatch: 'Septuagint release mismatch.',
} as const;

/** The English Septuagint reader. The edition is Brenton's; `LXX2012` is only its slot. */
export const englishSeptuagintReaderMessages = {
  edition: 'Brenton · English Septuagint (1844)',
  editionShort: 'Brenton',
  greek: 'Greek',
  hebrew: 'Hebrew',
  loading: 'Loading English Septuagint…',
  chapterMissing: 'That chapter is not included in this edition.',
  verseMissing: 'That verse label is not present in this source chapter.',
  openGenesis: 'Open Genesis in Brenton',
  oldTestament: 'Old Testament',
  apocrypha: 'Apocrypha',
  psalm151: ' (including Psalm 151)',
  settingsDescription: 'English translation of the Septuagint. Source numbering retained.',
  sourcesAndEditions: 'Sources & Editions',
  hint: 'Tap a verse number to select it for copying. Open Greek or Hebrew to study the source texts.',
  selectVerse: 'Select verse',
  editSelection: 'Edit selection',
  versePickerTitle: 'Select a source verse',
  verse: 'Verse',
  applySelection: 'Apply selection',
  cancel: 'Cancel',
  copyFailed: 'Could not copy. Select the text to copy it manually.',
  searchPlaceholder: 'Genesis 1:1 or grace',
  searchCount: (count: string) => `${count} matching source verses · exact phrase, ignoring case`,
  pageOf: (page: string, pages: string) => `Page ${page} of ${pages}`,
  textLabel: 'English Septuagint text',
  reading: 'English Septuagint reading · Source numbering retained.',
  preface: 'Publisher book heading and introduction',
  publisherNote: 'Publisher note: ',
  headingNotes: 'Publisher heading notes',
  sourceEmpty: 'No main text under this label in the source.',
  verseNotes: (count: number, chapter: number, label: string) => `${count === 1 ? 'Publisher note' : 'Publisher notes'} · ${chapter}:${label}`,
  verseLinkLabel: (book: string, chapter: number, label: string) => `${book} ${chapter}:${label}`,
  copyChapter: 'Copy chapter',
  chapterCopied: 'Chapter copied with reference.',
  chapterNavigation: 'English Septuagint chapters',
  aboutTitle: 'About Brenton · sources and numbering',
  aboutEdition: (books: string, chapters: string, verses: string) =>
    `Full English edition from the public-domain source: ${books} books, ${chapters} chapters and ${verses} verses, including the Apocrypha and Psalm 151. Brenton’s translation of the Septuagint (1844; the Apocrypha 1851). The source keeps neither italics nor notes, so supplied words are not marked.`,
  aboutRepairs: (repairs: string) =>
    `The source had lost the space beside once-italic words (“Inthe beginning”); ${repairs} spaces were restored by a stated word-list rule, each listed in the release’s provenance file.`,
  aboutBooks:
    'Esther includes its Greek additions. The Prayer of Azariah and the Song of the Three stand within Daniel 3, and the Letter of Jeremiah is Baruch 6; Susanna and Bel and the Dragon are books of their own. This edition does not include Psalms of Solomon or a complete Odes collection.',
  aboutSwitching:
    'Changing editions opens the beginning of the current book when available, or Genesis otherwise. Source chapter and verse numbers are not automatically carried across different numbering systems.',
  aboutGreek:
    'The Greek Septuagint with word analysis is not part of this build: no openly licensed source is available, so the Greek pane says so instead of showing a text.',
} as const;
