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
} as const;

/** A failure whose message is one of the fixed sentences above. */
export class SearchError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'SearchError';
  }
}
