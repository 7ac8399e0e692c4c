/** Fixed sentences of the library's commentaries, encyclopedias and source reading; views show them unchanged. */
export const libraryMessages = {
  // Reference annotations and source reading
  annotationsUnreadable: 'Reference annotations could not be loaded. Please retry.',
  annotationsMismatch: 'Reference annotations do not match this release. Please reload.',
  annotationUnavailable: 'This reference annotation is unavailable.',
  annotationsOtherText: 'These annotations belong to a different source text.',
  textRemainsReadable: (message: string) => `${message} The preserved text remains readable.`,
  contentsSummary: 'On this page',
  contentsLabel: 'Article contents',
  noVerifiedCorrespondence: (sourceRef: string) =>
    `Source reference ${sourceRef}; no verified correspondence to the reader registry.`,
  signatureBy: 'By ',
  translationCaption: 'Lenski’s translation',
  previewEdition: 'BSB · ',
  previewLoading: 'Loading BSB preview…',
  previewNoText: 'BSB verse text is unavailable at this reference.',
  previewFailed: 'BSB preview is unavailable. Open the passage to retry.',
  previewRangeNote: 'Opening verse of the cited range',

  // Resource header
  readBesideScripture: 'Read beside Scripture',
  copyCitation: 'Copy citation',
  citationCopied: 'Citation copied',
  copyUnavailable: (citation: string) => `Copy unavailable; select the citation below. ${citation}`,
  historicalSource: 'Historical source · ',
  sourcesAndEditions: 'Sources & Editions',

  // Commentaries
  commentaryUnreadable: 'The commentary could not be loaded. Please try again.',
  commentaryMismatch: 'The commentary does not match this release.',
  searchUnreadable: 'Commentary search could not be loaded.',
  searchMismatch: 'The commentary search index does not match this release.',
  commentaryNotInstalled: 'No commentary for this book is installed in this build.',
  tooManyChapters: 'Choose up to ten chapters for commentary. All books are available in the Study Library.',
  historicalCommentary: 'Historical commentary · ',
  loadingCommentary: 'Loading commentary…',
  selectPassage: 'Select a passage to read commentary. ',
  browseCommentaries: 'Browse commentaries in the Study Library →',
  unmappedVerses: (verses: readonly number[]) =>
    `No separate verse anchor is available for ${verses.join(', ')}. The text remains available in the chapter commentary.`,
  readChapter: 'Read chapter commentary',
  showSelected: 'Show selected verses',
  openInLibrary: 'Open in Study Library →',
  bookIntroduction: 'Book introduction',
  aboutCommentary: 'About this commentary',
  releaseRecord: 'Source and release record',
  about: {
    barnes: {
      lead: 'Albert Barnes, ',
      work: 'Notes, Explanatory and Practical, on the New Testament',
      rest: ' (New York: Harper & Brothers, 1832–1851). Public domain.',
      note:
        'Historical commentary, distinct from the selected Bible edition. Barnes comments on the King James Version; his quotations are that text, not the selected edition. Each note is shown as the section of its verse, running to the verse before the next note. The transcription has lost most paragraph breaks inside the notes; book introductions stand before chapter 1.',
    },
    clarke: {
      lead: 'Adam Clarke, ',
      work: 'The Holy Bible … with a Commentary and Critical Notes',
      rest: ', Old Testament volumes (London, 1810–1826). Public domain.',
      note:
        'Historical commentary, distinct from the selected Bible edition. Clarke comments on the King James Version and keeps Hebrew in its own script. Each note is shown as the section of its verse, running to the verse before the next note; each remark on a phrase starts a paragraph. Book introductions stand before chapter 1.',
    },
  } as Readonly<Record<string, { lead: string; work: string; rest: string; note: string }>>,

  // Encyclopedias
  encyclopediaUnreadable: 'The encyclopedia reading could not be loaded. Please retry.',
  encyclopediaMismatch: 'Encyclopedia data does not match this release. Please reload.',
  articleIncomplete: 'The encyclopedia article is incomplete.',
  catalogIncomplete: 'The encyclopedia catalog is incomplete.',

  // Background references
  historicalReferenceWorks: 'Historical reference works',
  background: 'Background',
  backgroundIntro:
    'Encyclopedia articles explicitly citing your selected verses. Citation evidence does not establish agreement, interpretation or a complete subject index.',
  tooManyVerses: 'Choose up to 200 verses for background references.',
  loadingBackground: 'Loading background references…',
  noBackground: 'No verified encyclopedia citations are indexed for this selection. ',
  browseHeadings: 'Browse article headings',
  expositionInCommentaries: 'Passage exposition remains in Commentaries.',
  studyNotLoaded: 'This study could not be loaded. Please retry.',
} as const;
