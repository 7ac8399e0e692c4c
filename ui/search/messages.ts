/** Fixed sentences of the library search; views and the worker show them unchanged. */
export const searchMessages = {
  queryTooLong: 'Use a search of 250 characters or fewer.',
  unclosedQuote: 'Close the quotation marks around your phrase.',
  tooManyWords: 'Use up to 20 search words.',
  indexUnavailable: 'The Library search index is unavailable.',
  releaseIncomplete: 'The Library search release is incomplete.',
  dataNotLoaded: 'Library search data could not be loaded. Please retry.',
  dataMismatch: 'Library search data does not match this release. Please reload.',
  indexIncomplete: 'Incomplete Library search index.',
  termsIncomplete: 'Incomplete Library search terms.',
  invalidTerms: 'Invalid search terms.',
  invalidPostings: 'Invalid search postings.',
  invalidBlock: 'Invalid search block.',
  invalidExcerptData: 'Invalid excerpt data.',
  excerptsIncomplete: 'The search excerpts are incomplete.',
  searchFailed: 'Library search could not be completed.',
  invalidExcerpt: 'Invalid Library excerpt.',
  studyUnavailable: 'The selected study is unavailable in the approved Library release.',
  excerptUnavailable: 'The selected excerpt is unavailable.',
  notAStudy: 'Only included Greek and Hebrew word studies can be attached in full.',
  studyNotPinned: 'The complete article is not pinned in the approved Library release.',
  completeStudyUnavailable: 'The complete article is unavailable.',
  completeStudyMismatch: 'The complete article does not match the approved Library release.',
} as const;

/** A failure whose message is one of the fixed sentences above. */
export class SearchError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'SearchError';
  }
}

/** Fixed sentences of the full-text search view and its context view. */
export const fulltextMessages = {
  heading: 'Search resource text',
  intro:
    'Search the included studies, historical commentaries and encyclopedias. Scripture search remains available in the reader.',
  queryLabel: 'Search resource text · Words or a quoted phrase',
  placeholder: 'baptism forgiveness or "forgiveness of sins"',
  submit: 'Search',
  help:
    'All words must occur in the same paragraph or block. Quotation marks require consecutive words. Matches ignore case and accents; no synonyms are added.',
  collectionFilter: 'Collection',
  allCollections: 'All collections',
  bookFilter: 'Source book',
  allBooks: 'All books and resources',
  bookFilterHelp:
    'Book filtering uses recorded commentary chapter groups and textual-comparison anchors. Word studies and encyclopedia entries have no assigned Bible-book coverage and are excluded.',
  withCount: (label: string, count: string) => `${label} (${count})`,
  searching: 'Searching the Library…',
  emptyHint: 'Try a term that appears inside a study, or search across commentaries.',
  status: (total: string, page: string, pages: string) => `${total} matching resources · Page ${page} of ${pages}`,
  noResults: 'No included resources match this search. Try fewer words or a different collection.',
  results: 'Search results',
  byline: (label: string, author: string) => (author ? `${label} · ${author}` : label),
  matchingBlocks: (count: string, one: boolean) => `${count} ${one ? 'matching block' : 'matching blocks'}`,
  openInContext: 'Open in context →',
  moreExcerpts: 'More matching excerpts',
  openThisMatch: 'Open this match →',
  firstFive: 'Showing the first five matching blocks. Open the resource to read its full context.',
  pager: 'Library search pages',
  previous: '← Previous',
  next: 'Next →',
  pagePosition: (page: string, pages: string) => `Page ${page} of ${pages}`,
  noCount: ' No complete result count is available.',
  unsupportedCollection: 'Choose a supported collection.',
  enterWord: 'Enter at least one word to search.',
  cannotStart: 'Library search could not start. Please reload and retry.',

  // Context view
  matchActions: 'Search match actions',
  backToResults: '← Back to search results',
  by: (author: string) => `By ${author}`,
  openAuthorSite: 'Open author’s website →',
  openViewer: 'Open standard resource viewer →',
  resourceContext: 'Resource context',
  sourceRelease: (release: string) =>
    `Source release: ${release}. Search formatting is derived from the published resource; source wording is preserved.`,
  loadingContext: 'Loading resource context…',
  unknownCollection: 'Unknown Library collection.',
  resourceUnavailable: 'This resource is unavailable in the active search release.',
  paragraphUnavailable: 'The resource or matching paragraph is unavailable.',
} as const;
