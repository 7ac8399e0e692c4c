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
  rahlfsMismatch: 'Septuagint release mismatch.',
} as const;
