/** Fixed sentences of the Greek analysis, the Septuagint fallback and the Greek lexicons. */
export const analysisMessages = {
  unreadable: 'The local analysis data could not be loaded.',
  releasesDoNotMatch: 'Analysis and Scripture releases do not match.',
  releaseMismatch: 'Analysis release mismatch.',
  chapterIncomplete: 'Analysis chapter data is incomplete.',
  unavailableReason: 'The analysis transcription differs from this stored reading. No word analysis is attached.',
  invalidLemma: 'Invalid lemma identifier',
  invalidOccurrenceReference: 'Invalid occurrence source reference',
  occurrenceReleaseMismatch: 'Occurrence analysis release mismatch',
  occurrenceMismatch: 'Occurrence does not match its stored source token',
} as const;

/** The Septuagint messages this subsystem shows until the Septuagint data exists. */
export const septuagintMessages = {
  unreadable: 'The local Septuagint data could not be loaded.',
  oneTestament: 'Choose Greek study within one Testament.',
  invalidLemma: 'Invalid Septuagint lemma identifier',
  invalidOccurrencePath: 'Invalid Septuagint occurrence path',
} as const;

export const morphologyMessages = {
  unrecognized: 'Unrecognized analysis',
  unspecified: 'Unspecified',
  indeclinable: (tag: string) => `indeclinable (${tag})`,
  additional: (tag: string) => `additional analysis: ${tag}`,
} as const;

export const lexiconMessages = {
  dodsonUnreadable: 'Lexicon could not be loaded.',
  dodsonMismatch: 'Lexicon release mismatch.',
  abbottSmithUnreadable: 'Abbott-Smith could not be loaded.',
  abbottSmithMismatch: 'Abbott-Smith release mismatch.',
  abbottSmithIndexIncomplete: 'Incomplete Abbott-Smith index.',
  abbottSmithBadReference: 'Invalid Abbott-Smith entry reference.',
  abbottSmithEntryMismatch: 'Abbott-Smith entry mismatch.',
} as const;

/** The word button, its popup and the definition and Abbott-Smith blocks. */
export const wordMessages = {
  helpInGroup:
    'Left and Right move between words; Home and End move to the passage ends. Enter opens word details. Arrow Down enters the definition popup.',
  help: 'Enter opens word details. Arrow Down enters the definition popup.',
  popupLabel: (lemma: string) => `Definition of ${lemma}`,
  dodsonLabel: 'Dodson Greek Lexicon (2010)',
  loadingDefinition: 'Loading definition…',
  noDodsonEntry: 'No verified Dodson entry is linked to this standard form.',
  meaningRange: 'Dictionary meaning range; the passage determines the sense.',
  septuagintStudies: 'Existing KP Greek word studies discuss this lemma; they are not OT passage commentary.',
  wordStudy: 'Read Elias’s word study: ',
  wordStudyOutside: ' ↗',
  wordStudyWebsite: 'Kestrel Press commentary · Website · internet required',
  abbottSmithTitle: 'Abbott-Smith · Greek Lexicon (1922)',
  loadingAbbottSmith: 'Loading Abbott-Smith…',
  retryAbbottSmith: 'Retry Abbott-Smith',
  abbottSmithCount: (count: string) => `${count} source entries match this headword. Each is retained separately.`,
  abbottSmithEntry: (headword: string) => `Abbott-Smith entry ${headword}`,
  sourceIdentifiers: (ids: readonly string[]) => `Source Strong’s identifiers: ${ids.join(', ')}.`,
  noSourceIdentifier: 'No Strong’s identifier is supplied for this entry.',
  linkedByHeadword: 'Linked by exact headword.',
  frequencyNote: (counts: readonly string[]) =>
    `Abbott-Smith’s historical NT frequency note: ${counts.join(', ')}. This is separate from the app’s indexed occurrence counts.`,
  noAbbottSmith: (withNumber: boolean) =>
    `No Abbott-Smith entry matches this exact headword${withNumber ? ' and source number' : ''}. Spelling and accent differences are not guessed.`,
  abbottSmithCitation: 'G. Abbott-Smith, A Manual Greek Lexicon of the New Testament, first edition (1922).',
  abbottSmithCaution:
    'Historical definitions describe a meaning range; they do not select the sense of a word in this passage. Source abbreviations, citations and numbering are retained.',
  abbottSmithProject: 'Abbott-Smith transcription project',
  abbottSmithProjectUrl: 'https://github.com/translatable-exegetical-tools/Abbott-Smith',
  publicDomain: 'Public-domain text and markup.',
  sourceAndCoverage: 'Source and coverage',
} as const;

/** The Greek mode of the study pane. */
export const greekStudyMessages = {
  notLoaded: 'The Greek study could not be loaded. Please reopen it.',
  nestle: 'Nestle 1904',
  septuagint: 'Septuagint · Rahlfs 1935',
  nestleGlosses: ' · Berean contextual glosses',
  septuagintGlosses: ' · Lexical glosses',
  greekTextSuffix: ' · Greek text',
  interlinearIntro: 'Greek word order; glosses are translation aids. No English word alignment.',
  textIntro: 'Select a word for its definition and analysis. No English word alignment.',
  display: 'Greek display',
  greekText: 'Greek text',
  interlinear: 'Interlinear',
  options: 'Display options & analysis information',
  additionalRows: 'Additional rows',
  rows: {
    transliteration: 'Transliteration',
    lemma: 'Lemma (standard form)',
    strongs: 'Strong’s number',
    grammar: 'Grammar',
  },
  nestleNote:
    'Source-backed word analysis by Ulrik Sandborg-Petersen. Nestle 1904 Greek with Berean contextual glosses in Greek word order. These glosses are translation aids, not word-by-word links to BSB.',
  septuagintNote:
    'Rahlfs word-token transcription, with Open Scriptorium morphology and exactly matched Eliran Wong lexical glosses. Original word order; punctuation is not supplied. Source texts and alternatives retain their own labels and numbering, which may differ from English. Morphology includes upstream automated analysis with its confidence retained in word details. Glosses are quick lexical aids, not contextual translations or word-by-word links to English.',
  noData: 'No Greek analysis is available for this selection. This does not mean the text is absent.',
  staleToken: 'That word analysis is unavailable for this passage.',
  wordLabel: (surface: string, sourceRef: string, position: number) => `${surface}, ${sourceRef}, word ${position}`,
  interlinearWordLabel: (surface: string, gloss: string, sourceRef: string, position: number) =>
    `${surface}, ${gloss}, ${sourceRef}, word ${position}`,
  interlinearGroup: (sourceRef: string) => `${sourceRef} interlinear`,
  glossUnavailable: 'Gloss unavailable',
  numberUnavailable: 'Number unavailable',
  noTag: '—',
  grammarTooltip: (functional: string, form: string) => `Function: ${functional}; form: ${form}`,
  selectedWord: 'Selected Greek word',
  selectWord: 'Select a word above.',
  returnToVerse: 'Return to selected verse',
  termTransliteration: 'Transliteration · selected form',
  termLemma: 'Lemma (standard form)',
  termPronunciation: 'Standard form · transliteration & pronunciation',
  loadingPronunciation: 'Loading pronunciation guide…',
  transliterationUnavailable: 'Transliteration unavailable',
  pronunciationUnavailable: 'Pronunciation unavailable',
  pronunciationNote:
    'Strong’s historical pronunciation guide for this standard form, which may differ from the selected inflected form. The apostrophe marks stress. This is a written guide, not reconstructed Koine audio.',
  noPronunciation: 'No source pronunciation guide is available.',
  termFunctional: 'Functional analysis',
  termForm: 'Form analysis',
  termNestleGloss: 'Berean contextual gloss',
  termSeptuagintGloss: 'Septuagint lexical gloss',
  noGloss: 'No verified gloss is attached to this word.',
  glossCaution: 'The gloss is a source translation aid for this occurrence. A word’s full meaning depends on its context.',
  loadingEntry: 'Loading lexical entry…',
  strongsTitle: (number: string) => `Historical dictionary · Strong’s ${number}`,
  strongsCitation:
    'James Strong (1890), Greek Dictionary; Ulrik Petersen XML v1.4. This historical entry lists senses and translation uses; it does not determine which sense fits this passage.',
  noStrongsEntry: 'No entry is available for this source identifier.',
  sourceDetails: 'Word source details',
  upstreamAnalysis: (source: string | undefined, confidence: string | undefined) =>
    `Upstream analysis: ${source ?? 'unspecified'}; confidence: ${confidence ?? 'unspecified'}.`,
  transliterationNoteStart: 'Selected-form transliteration is an application reading aid based on the',
  alaLc: 'ALA-LC Greek letter table',
  alaLcUrl: 'https://www.loc.gov/catdir/cpso/romanization/greek.pdf',
  transliterationNoteEnd:
    '; it omits accents and iota subscript, preserves marked rough breathings, and does not infer missing breathings. It is not phonetic notation.',
  readingGuide: (sourceId: string) => `Dictionary reading guide: ${sourceId}; original XML translit and pronunciation attributes.`,
  noGlossSource: 'No aligned gloss source.',
  rawStrongs: (field: string) => `Raw Strong’s/TVM field: ${field}. Lemma identity comes from the source lemma, not from this number.`,
  correspondsTo: 'Corresponds to ',
  analysisSources: 'Analysis sources and coverage',
  sourceNotices: 'Original source notices and attribution',
} as const;

/** Shown by the pane when the Hebrew study's code does not arrive (kept apart: reading documents carry it). */
export const hebrewStudyNotLoaded = 'The Hebrew study could not be loaded. Please reopen it.';

/** The Greek research explorer. */
export const researchMessages = {
  loading: 'Loading Greek source research…',
  searchData: 'Search data could not be loaded. Missing data does not mean no matches.',
  inventory: 'The Greek source inventory could not be loaded.',
  septuagintInventory: 'The Septuagint source inventory could not be loaded.',
  back: '← Back to Study Library',
  eyebrow: 'GREEK SOURCES · SOURCE RESEARCH',
  title: 'Explore the Greek sources',
  intro: 'Search Greek words, phrases or lemmas across the available Greek source texts. ',
  englishSeptuagint: 'Read the full English Septuagint, including the Apocrypha →',
  searchType: 'Search type',
  modeText: 'Greek words or quoted phrase',
  modeLemma: 'Exact Greek lemma',
  modeMorphology: 'Source morphology',
  query: 'Greek query',
  placeholderLemma: 'θεός',
  placeholderText: '“ἐν ἀρχῇ”',
  placeholderMorphology: 'Use the morphology filters below',
  sourceBook: 'Source book',
  allBooks: 'All source texts',
  septuagintOption: 'Septuagint source texts (not installed)',
  advanced: 'Advanced filters',
  active: ' · active',
  pos: 'Part of speech',
  anyPos: 'Any source tag',
  form: 'Morphology contains source tags',
  formPlaceholder: 'e.g. gen sg, aor pass ptc',
  fold: 'Ignore accents for this text search',
  only: 'Only verses without an English reference',
  onlyNote:
    'These source-only verses have no verified correspondence to an English canonical reference. This does not imply textual absence. Every installed New Testament verse has its reference.',
  submit: 'Search Greek sources',
  howTitle: 'How search works and source coverage',
  how: (verses: string, tokens: string) =>
    `Search and read the Nestle 1904 Greek New Testament: 27 books, ${verses} verses and ${tokens} analysed words. English canonical references remain separate. This is the available source collection, not a claim of exhaustive edition or manuscript coverage.`,
  howRules:
    'Text search ignores letter case and final sigma spelling; optional accent folding affects search only. Lemma identity uses exact NFC spelling. Morphology uses the Nestle 1904 source tags, read as English words (“aor pass ptc” or “aorist passive participle”), and matches filters within the same word.',
  sourcesTitle: 'Greek sources',
  nestleSource: 'NT · Nestle 1904',
  nestleCoverage: (booksCount: number, verses: string, tokens: string) => `${booksCount} books · ${verses} verses · ${tokens} words · installed`,
  septuagintSource: 'Septuagint · source collection',
  notInstalled: 'Not installed in this build.',
  browsing: (scope: string, total: string) => `Browsing ${scope} · ${total} source verses`,
  allScope: 'all source texts',
  matching: (total: string, words: string) => `${total} matching source verses · ${words} matched words`,
  none: 'No indexed matches. Check the source-book, morphology and source-only filters, or try another spelling. This does not establish textual absence.',
  clear: 'Clear source filters',
  sourceText: 'Source text: ',
  nestle: 'Nestle 1904',
  english: 'English correspondence: ',
  previous: 'Previous results',
  next: 'Next results',
  page: (page: string, pages: string) => `Page ${page} of ${pages}`,
  resultsLabel: 'Search results',
} as const;

/** The occurrence list of a Greek word detail. */
export const occurrenceMessages = {
  headingStart: 'Explore ',
  headingEnd: ' across Greek sources',
  sideGroup: 'Greek occurrence source',
  newTestament: 'NT · Nestle 1904',
  septuagint: 'Septuagint · source collection',
  sideCount: (count: string) => ` (${count} occurrences)`,
  notInstalled: ' (not installed)',
  note: 'Exact NFC lemma identity. NT counts cover matched Nestle verses. The Septuagint source collection is not installed in this build, so it has no counts.',
  zero: ' Zero means no indexed match within this coverage.',
  lemmaIndex: 'The lemma index could not be loaded. Missing data does not mean there are no occurrences.',
  inventoryMismatch: 'NT lemma inventory mismatch',
  loading: 'Loading Greek occurrences…',
  failed: 'Occurrences could not be loaded. This is a data error.',
  bookFilter: 'Filter by source book',
  allBooks: (total: string) => `All source books (${total} occurrences)`,
  bookOption: (name: string, count: string) => `${name} (${count})`,
  status: (count: string, verses: string) => `${count} occurrences in ${verses} source verses`,
  none: 'No indexed occurrences match these source filters.',
  highlightFailed: 'Exact word highlighting could not be loaded; source snippets remain available.',
  sourceText: 'Source text: ',
  nestle: 'Nestle 1904',
  english: 'English correspondence: ',
  previous: 'Previous occurrences',
  next: 'Next occurrences',
  page: (page: string, pages: string) => `Page ${page} of ${pages}`,
  pagesLabel: 'Occurrence pages',
} as const;
