/** Fixed sentences of the Study Library workspace and its lists; views show them unchanged. */
export const libraryMessages = {
  // Frame
  skipToResults: 'Skip to Library results',
  brand: 'Tessera',
  brandSubtitle: 'A biblical study environment from Kestrel Press.',
  primaryNavigation: 'Primary',
  navRead: 'Read',
  navLibrary: 'Library',
  navSources: 'Sources & Editions',
  navDownloads: 'Downloads',
  menu: 'Menu',
  footerNavigation: 'Policies and support',
  footerSources: 'Sources',

  // Collection navigation
  collectionNavigation: 'Library collection navigation',
  collectionSelect: 'Library collection',
  browseAll: 'Browse all collections',
  browseCollections: 'Browse collections',
  unknownCollection: 'Unknown Library collection.',

  // Overview
  eyebrow: 'Study Library',
  heading: 'Explore Scripture and its study resources.',
  intro: 'Explore the texts, languages, and resources that support your study.',
  collectionsLabel: 'Study Library collections',

  // Loading and failure
  starting: 'Loading the Study Library…',
  loading: 'Loading the Study Library',
  notLoaded: 'The Study Library could not be loaded.',
  incomplete: 'The Study Library release is incomplete.',
  viewNotLoaded: 'This collection could not be loaded.',
  backToLibrary: '← Back to Study Library',

  // Filter
  filterLabel: 'Find in this collection',
  filterSubmit: 'Search',
  filterHelp: {
    comparisons: 'Search passage references, titles, summaries and study metadata.',
    articles: 'Search study titles, Greek headwords, transliterations, glosses, descriptions, topics and tags.',
    lexicon: 'Search indexed Greek lemmas, transliterations, Dodson glosses and source numbers.',
  },
  searchResourceText: 'Search resource text →',

  // Shelves
  shelves: 'Recent and saved',
  shelvesRegion: 'Your recent and saved study links',
  continueReading: 'Continue reading',
  recentlyStudied: 'Recently studied',
  bookmarks: 'Bookmarks',

  // Save buttons
  save: 'Save',
  saved: 'Saved',
} as const;

/** The collections in their fixed order: id and label. */
export const collectionLabels = {
  comparisons: 'Textual Comparisons',
  articles: 'Greek Word Studies',
  lexicon: 'Greek Lexicon',
  hebrew: 'Hebrew Word Studies',
  research: 'Septuagint Research',
  connections: 'NT/OT Connections',
  parallels: 'Gospel Parallels',
  commentaries: 'Commentaries',
  lectionary: 'Lectionary',
  encyclopedias: 'Encyclopedias',
  packets: 'Study Packets',
  fulltext: 'Search resource text',
} as const;

/** The overview cards' captions, by collection. */
export const collectionCaptions: Readonly<Record<keyof typeof collectionLabels, string>> = {
  comparisons: 'Reviewed passage studies',
  parallels: 'Read related Gospel accounts together',
  connections: 'Browse publisher links and reviewed classifications',
  lectionary: 'Sunday readings and study packets',
  articles: 'Kestrel Press commentary',
  lexicon: 'Dictionary and corpus data',
  hebrew: 'Kestrel Press commentary and Hebrew word exploration',
  research: 'Search Greek texts, lemmas and morphology',
  encyclopedias: 'ISBE 1915 · Lutheran Cyclopedia 1899',
  commentaries: 'Keil & Delitzsch · Lenski',
  fulltext: 'Full text across studies, commentaries and encyclopedias',
  packets: 'Assemble, preview and print',
};

/** The panel descriptions of the shelves' recent studies. */
export const shelfMessages = {
  connections: 'Connections',
  greek: 'Greek',
  english: 'English',
  englishAndGreek: 'English and Greek',
  greekExploration: 'Greek exploration',
  editionComparison: 'Edition comparison',
  allEditions: 'All editions',
  historicalCommentary: 'Historical commentary',
  publisherNoteStudy: 'Publisher-note study',
} as const;

const plural = (count: string, n: number, one: string, many: string) => `${count} ${n === 1 ? one : many}`;

/** The lists of the three collections built from the library index, and the word page. */
export const listMessages = {
  resultPages: 'Result pages',
  previous: '← Previous',
  next: 'Next →',
  pagePosition: (page: string, pages: string) => `Page ${page} of ${pages}`,

  // Textual Comparisons
  comparisonsType: 'Kestrel Press commentary',
  comparisonsIntro:
    'Reviewed questions about what the seven named editions print. Publisher notes and edition readings remain identified separately.',
  bookFilter: 'Book',
  allBooks: 'All covered NT books',
  uncoveredBook: (name: string) => `${name} · no commentary in this collection`,
  presentationFilter: 'Presentation',
  allComparisons: 'All comparisons',
  editionComparison: 'Edition comparison',
  publisherNoteComparison: 'Publisher-note comparison',
  textualComparison: 'Textual comparison',
  comparisonCount: (count: string, n: number) => plural(count, n, 'comparison', 'comparisons'),
  comparisonFoot: 'Seven named editions · Kestrel Press explanation',
  footnoteComparisonFoot: 'Installed editions · From the BSB’s footnote; not a reviewed explanation',
  footnoteComparisonsType: 'BSB textual footnotes',
  pinnedNotes: (count: string) => ` · ${count} pinned publisher notes`,
  openWithPassage: 'Open with the passage →',
  noComparisons:
    'No textual comparisons match these filters. This commentary collection covers selected New Testament passages. ',
  clearComparisonFilters: 'Clear comparison filters',

  // Greek Word Studies
  studiesType: 'Kestrel Press commentary',
  studiesIntro: 'Approved, article-length studies. Scripture quotations remain part of the authored commentary.',
  categoryFilter: 'Topic category',
  allCategories: 'All categories',
  studyCount: (count: string, n: number) => plural(count, n, 'word study', 'word studies'),
  greekWordStudy: 'Greek word study',
  byline: (author: string) => `By ${author} · Kestrel Press commentary`,
  readStudy: 'Read the study →',
  noStudies: 'No Greek word studies match these filters.',

  // Greek Lexicon
  lexiconType: 'Dictionary and corpus data',
  lexiconIntro:
    'Indexed lemmas from the pinned Nestle 1904 analysis. Definitions describe possible meaning ranges; occurrence counts are edition-specific.',
  availabilityFilter: 'Availability',
  allLemmas: 'All indexed lemmas',
  withStudy: 'Kestrel Press study available',
  lemmaCount: (count: string, n: number) => plural(count, n, 'indexed lemma', 'indexed lemmas'),
  multipleEntries: 'Multiple source-numbered dictionary entries',
  noDefinition: 'Dodson definition unavailable',
  occurrences: (count: string, n: number) => plural(count, n, 'occurrence', 'occurrences'),
  studyAvailable: 'Word study available',
  noLemmas: 'No Greek lemmas match these filters.',

  // Word page
  wordType: 'Greek lexicon and corpus data',
  meaningRange: 'Meaning range',
  dodsonSource: (strongs: string) =>
    `Dodson Greek Lexicon (2010) · Strong’s ${strongs}. A dictionary meaning range is not an automatic interpretation of any passage.`,
  sharedHeadword:
    'Multiple source-numbered dictionary entries share this headword; open an occurrence for source-matched detail.',
  noUnambiguousDefinition: 'No unambiguous Dodson definition is available for this indexed lemma.',
  studiesAvailable: 'Kestrel Press commentary available',
  occurrenceHeading: (count: string, n: number) => `${count} indexed ${n === 1 ? 'occurrence' : 'occurrences'} in Nestle 1904`,
  occurrenceNote:
    'Counts use the pinned main reading only. The highlighted token opens in its verse-level Greek explorer; no English word alignment is implied.',
  loadingOccurrences: 'Loading occurrences…',
  occurrencesNotLoaded: 'The occurrence list could not be loaded.',
  occurrencesMismatch: 'The occurrence list does not match the released Library index.',
} as const;
