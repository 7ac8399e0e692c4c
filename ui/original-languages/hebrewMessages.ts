/** Fixed sentences of the Hebrew and Latin corpus, the glosses, the Hebrew dictionaries and the Hebrew views. */
/** The Hebrew and Latin corpus loaders. */
export const sourceEditionMessages = {
  unreadable: 'This edition’s local data could not be loaded.',
  releaseMismatch: 'Original-language release mismatch.',
  incompleteInventory: 'Incomplete source edition inventory.',
  bookNotIncluded: 'This book is not included in the selected edition.',
  incompleteBook: 'Incomplete source book.',
  studiesUnreadable: 'The Hebrew study index could not be loaded.',
  studiesIncomplete: 'Hebrew study inventory is incomplete.',
  unknownLemmaKey: 'Unknown Hebrew lemma key.',
  passageLimit: 'Choose up to 180 verses for Hebrew study.',
  chapterUnavailable: 'This Hebrew source chapter is unavailable.',
} as const;

/** The contextual-gloss and Hebrew dictionary loaders. */
export const glossMessages = {
  unreadable: 'Cherith contextual glosses could not be loaded.',
  integrity: 'Cherith contextual gloss integrity check failed.',
  releaseMismatch: 'Cherith contextual gloss release mismatch.',
  unknownChapter: 'Unknown Hebrew gloss chapter.',
  manifestMismatch: 'Cherith contextual gloss manifest mismatch.',
  chapterMismatch: 'Cherith contextual gloss chapter mismatch.',
  verseMismatch: 'Cherith contextual gloss verse mismatch.',
  inventoryMismatch: 'Cherith contextual gloss token inventory mismatch.',
  tokenMismatch: 'Cherith contextual gloss token mismatch.',
} as const;

export const hebrewDictionaryMessages = {
  unreadable: 'Hebrew dictionary data could not be loaded.',
  releaseMismatch: 'Hebrew dictionary release mismatch.',
  unknownKey: 'Unknown Hebrew dictionary key.',
  entryMismatch: 'Hebrew dictionary entry mismatch.',
} as const;

/** The Hebrew study view, in the study pane and as the word details of the Hebrew reader. */
export const hebrewStudyMessages = {
  viewLabel: 'Hebrew passage study',
  editionName: 'Westminster Leningrad Codex · Hebrew / Aramaic',
  loading: 'Loading Hebrew passage…',
  introName: 'Westminster Leningrad Codex',
  introLanguages: ' · Hebrew / Aramaic',
  introSelect: 'Select a word for dictionary references, morphology, occurrences and related studies. ',
  introSourceChapter:
    'Hebrew source numbering is retained; matching chapter and verse numbers do not establish passage alignment.',
  introPassage:
    'Source numbering is retained; the OSHB numbering catalogue locates the English reading context, not word alignment.',
  display: 'Hebrew display',
  hebrewText: 'Hebrew text',
  wordAnalysis: 'Word analysis',
  displayNote:
    'Word analysis shows contextual English (Cherith Glosses), source lemma keys and morphology. Glosses follow source word-part order; some written verses have no verified gloss match.',
  missingStart: 'No mapped Hebrew reading context for: ',
  missingEnd: '. This does not mean the text is absent.',
  openReader: 'Open Hebrew as the main view →',
  verseHeadingSuffix: ' (WLC)',
  englishContext: 'English reading context: ',
  partial: ' · Partial source relationship',
  lemmaUnavailable: 'Lemma unavailable',
  unmatchedVerse: 'Cherith glosses unavailable for this written verse; reading variants remain in the source notes.',
  readingNotes: 'Source reading notes',
  qere: 'Read (qere)',
  detailsLabel: 'Hebrew word details',
  closeWord: 'Close word',
  analysisSuffix: ' · OSHB analysis',
  sourceWordParts: 'Source word parts',
  sourceLemma: 'Source lemma field',
  unavailable: 'Unavailable',
  morphology: 'Morphology',
  noMorphology: 'A description for this source tag is not available.',
  explore: 'Explore ',
  occurrences: ' occurrences →',
  studyAuthor: 'Kestrel Press commentary · ',
  studyJoin: ' — ',
  detailsCaution:
    'Source analysis and authored commentary are distinct. No English word alignment. Dictionary references are historical lexical resources.',
  wordLabel: (surface: string, reference: string, position: number) => `${surface}, ${reference}, word ${position}`,
  // In the study pane with a source context
  chapterSelect: (book: string) => `Hebrew chapter · ${book}`,
  chooseChapter: 'Choose a chapter',
  loadingChapter: 'Loading Hebrew chapter…',
  chapterUnavailable:
    'The requested chapter is unavailable in Hebrew. Choose another chapter to read beside your current edition.',
  wordHelp: 'Left and Right move between words; Home and End move to the passage ends. Enter opens word details.',
} as const;

/** The contextual gloss blocks. */
export const glossDisplayMessages = {
  tooltip: 'Contextual English · Cherith Glosses',
  unavailable: 'Gloss unavailable',
  blank: 'No source gloss',
  loading: 'Loading gloss…',
  detailLabel: 'Contextual English gloss',
  detailHeading: 'Contextual English · Cherith Glosses',
  unmatchedNote:
    'No verified gloss for this written verse. The gloss source can follow a read (qere) form; the written text is retained.',
  blankNote: 'The source leaves this word’s gloss blank. No dictionary meaning is substituted.',
  matchedNote: 'A source reading aid in word-part order. Dictionary meanings and OSHB morphology are separate.',
  notation: 'Cherith source notation',
  notationNote:
    'Dots are shown as spaces above; brackets and parentheses retain the source notation. A dash marks a blank source part.',
  errorSuffix: ' Hebrew text and OSHB analysis remain available.',
  retry: 'Retry contextual glosses',
  sourcesSummary: 'Contextual gloss sources · Cherith Glosses',
  sourcesCredit:
    'Contextual glosses: Cherith Glosses for the Hebrew Old Testament, by Andi Wu, © 2022 Cherith Analytics (CC BY 4.0), as distributed in the MACULA Hebrew Linguistic Datasets © 2022–2024 Biblica, Inc. (CC BY 4.0), available at https://github.com/Clear-Bible/macula-hebrew/.',
  sourcesUse:
    'Tessera groups the source glosses beneath verified written words, shows dots as spaces, and keeps the source order and reading distinctions. No English translation-word alignment or endorsement is implied.',
  silhaLicense: 'Gloss licence',
  maculaNotices: 'MACULA component notices',
  ownTerms: 'The glosses and the MACULA data are licensed under CC BY 4.0; Tessera adapted them only by matching them to the OSHB word parts.',
} as const;

/** The Hebrew dictionary references and blocks. */
export const hebrewDictionaryDisplayMessages = {
  label: 'Hebrew dictionaries',
  heading: 'Dictionary references',
  noKeys: 'No lexical number is assigned to this word’s prefix or suffix parts; no dictionary entry is inferred.',
  caution:
    'Historical definitions describe possible meanings, not a translation of this word in context. Scripture, OSHB analysis and Kestrel Press commentary remain distinct.',
  sourcesSummary: 'Dictionary sources and coverage',
  sourcesText:
    'Strong’s Hebrew Dictionary (1890) and Brown–Driver–Briggs (1906). BDB is an abridged transcription with incomplete references and Hebrew text.',
  electronicTexts: 'Electronic texts and lexical mappings: ',
  oshbProject: 'Open Scriptures Hebrew Bible Project',
  oshbUrl: 'https://hb.openscriptures.org/',
  ccBy: 'CC BY 4.0',
  ccByUrl: 'https://creativecommons.org/licenses/by/4.0/',
  publicDomain:
    '. The historical dictionary text is in the public domain; Tessera derives the lookup and display without endorsement, and citations keep their source notation and numbering.',
  blockLabel: (key: string) => `Dictionary for ${key}`,
  loading: (key: string) => `Loading dictionary for ${key}…`,
  retry: 'Retry dictionary',
  headword: (key: string) => `Dictionary headword · ${key}`,
  aramaic: 'Aramaic',
  hebrew: 'Hebrew',
  lexicalGloss: 'OSHB lexical gloss',
  strongsDefinition: 'Strong’s definition',
  strongsSummary: (id: string) => `Strong’s Hebrew Dictionary · ${id}`,
  homograph: (key: string) =>
    `This Strong’s entry covers the base number. It does not distinguish the OSHB homograph suffix in ${key}.`,
  pronunciation: 'Historical pronunciation guide',
  derivation: 'Derivation',
  definition: 'Definition',
  usage: 'Historical KJV renderings',
  noStrongs: 'No language-matched Strong’s entry is available for this source key.',
  bdbSummary: 'Brown–Driver–Briggs · BDB',
  bdbMapping: 'Abridged transcription · Still in progress. Exact OSHB mapping: ',
  noBdb: 'BDB is unavailable for this source key. ',
  noMapping: 'No exact mapping is supplied.',
} as const;

/** The word details of the Hebrew reader. */
export const hebrewReaderMessages = {
  studyPanel: 'Original-language study',
  detailsLabel: 'Hebrew word details',
  hebrewWord: 'Hebrew word',
  closeWord: 'Close word',
  analysisUnavailable: 'Hebrew analysis unavailable: ',
  tokenAbsent: 'This token is not present in the source chapter.',
  loadingAnalysis: 'Loading word analysis…',
  studiesHeading: 'Kestrel Press commentary',
  studyByline: ' Elias Brandt · Read here',
  caution:
    'Source analysis is distinct from Scripture and commentary. Occurrences follow written-text lemma keys; no English word alignment is implied.',
} as const;

/** The Hebrew Word Explorer of the Study Library. */
export const hebrewExplorerMessages = {
  region: 'Hebrew Word Explorer',
  studiesRegion: 'Hebrew Word Studies',
  backToLibrary: '← Back to Study Library',
  backToStudies: '← Back to Hebrew Word Studies',
  studiesType: 'Kestrel Press commentary',
  studiesIntro: 'Approved, article-length studies. Scripture quotations remain part of the authored commentary.',
  exploreWords: 'Explore Hebrew words →',
  studiesNotInstalled: 'The Kestrel Press Hebrew word studies are not installed in this build.',
  backToExplorer: '← Back to Hebrew Word Explorer',
  returnToScripture: '← Return to Scripture',
  intro: 'Explore Hebrew and Aramaic words in the Westminster Leningrad Codex.',
  introDetail:
    'OSHB source lemmas and morphology · Written-text occurrences · No English word alignment. Browse source forms below, then open a word for Strong’s and BDB dictionary references.',
  loadingIndex: 'Loading Hebrew word index…',
  find: 'Find in this collection',
  search: 'Search',
  help: 'Search Hebrew forms, dictionary headwords, English glosses and source lemma keys.',
  studiesHelp: 'Search Hebrew headwords, transliterations, glosses and source lemma keys.',
  searchResourceText: 'Search resource text →',
  keys: (count: string) => `${count} source lemma keys`,
  occurrencesOfKey: (count: string) => ` · ${count} occurrences`,
  sourceForm: 'Source form',
  lemmaKey: 'Source lemma key · ',
  dictionaryTransliteration: 'Dictionary transliteration · ',
  loadingOccurrences: 'Loading occurrences…',
  writtenOccurrences: (count: string) => `${count} written-text occurrences`,
  occurrenceHelp: 'Source lemma keys retain OSHB distinctions. Related roots and reading variants are not merged into these counts.',
  occurrencePages: 'Occurrence pages',
  contextUnavailable: 'Verse context unavailable.',
  loadingDictionary: 'Loading dictionary search…',
  dictionaryFailed: (message: string) => `${message} Source forms and occurrences remain available.`,
  keyPages: 'Result pages',
  previous: 'Previous',
  next: 'Next',
  page: (page: string) => `Page ${page}`,
  creditStart: 'Original work of the ',
  creditProject: 'Open Scriptures Hebrew Bible',
  creditMiddle: ', analysis under ',
  creditLicence: 'CC BY 4.0',
  creditEnd: '. Tessera derives the word index and occurrence display. Scripture text is public domain.',
} as const;
