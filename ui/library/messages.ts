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
