/** Fixed sentences of the publisher's word studies: the study list, the reader and the pages. */
export const studyMessages = {
  collectionsUnavailable: 'The Kestrel Press article collection could not be loaded. ',
  restart: 'Restart the application',
  restartTail: ' to try again. You can still open the website links.',
  notInstalled: 'The Kestrel Press word studies are not installed in this build.',
  articleFailed: 'This article could not be loaded. Close it and try again, or use the website link below.',
  loadingArticle: 'Loading article…',
  typeLine: 'Kestrel Press commentary',
  greekPageType: 'Kestrel Press Greek word study',
  hebrewPageType: 'Kestrel Press Hebrew word study',
  byline: (author: string, date: string) => `By ${author} · Saved ${date}`,
  hebrewNote:
    'Scripture quotations use the Berean Standard Bible (BSB). Authored commentary is distinct from Scripture and OSHB analysis.',
  occurrenceNote: (releaseId: string) =>
    `Unless individually labeled otherwise, occurrence counts are NFC-normalized lemma totals from the main reading of pinned Nestle 1904 (${releaseId}). Cognate lemmas, variant readings, the appended shorter ending, and two verses with unavailable analysis are excluded.`,
  readOn: (host: string) => `Read on ${host} ↗`,
  internetRequired: ' · Internet required',
  backTo: (title: string) => `← Back to ${title}`,
  defaultClose: 'Return to Greek',
  wordStudy: (title: string) => `Read Elias’s word study: ${title}`,
  wordStudyOffline: 'Kestrel Press commentary · Available offline',
  wordStudyWebsite: 'Kestrel Press commentary · Website · internet required',
  backToGreekStudies: '← Back to Greek Word Studies',
  pageNotLoaded: 'The article could not be loaded.',
  pageMismatch: 'The article does not match the released Library index.',
  commentaryDistinct: 'Commentary is distinct from Scripture and dictionary data.',
} as const;
