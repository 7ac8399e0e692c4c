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
  unreadable: 'SILHA contextual glosses could not be loaded.',
  integrity: 'SILHA contextual gloss integrity check failed.',
  releaseMismatch: 'SILHA contextual gloss release mismatch.',
  unknownChapter: 'Unknown Hebrew gloss chapter.',
  manifestMismatch: 'SILHA contextual gloss manifest mismatch.',
  chapterMismatch: 'SILHA contextual gloss chapter mismatch.',
  verseMismatch: 'SILHA contextual gloss verse mismatch.',
  inventoryMismatch: 'SILHA contextual gloss token inventory mismatch.',
  tokenMismatch: 'SILHA contextual gloss token mismatch.',
} as const;

export const hebrewDictionaryMessages = {
  unreadable: 'Hebrew dictionary data could not be loaded.',
  releaseMismatch: 'Hebrew dictionary release mismatch.',
  unknownKey: 'Unknown Hebrew dictionary key.',
  entryMismatch: 'Hebrew dictionary entry mismatch.',
} as const;

/** The Hebrew study view, in the study pane and as the word details of the Hebrew reader. */
export const hebrewStudyMessages = {
  notLoaded: 'The Hebrew study could not be loaded. Please reopen it.',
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
    'Word analysis shows contextual English (SILHA), source lemma keys and morphology. Glosses follow source word-part order; some written verses have no verified gloss match.',
  missingStart: 'No mapped Hebrew reading context for: ',
  missingEnd: '. This does not mean the text is absent.',
  openReader: 'Open Hebrew as the main view →',
  verseHeadingSuffix: ' (WLC)',
  englishContext: 'English reading context: ',
  partial: ' · Partial source relationship',
  lemmaUnavailable: 'Lemma unavailable',
  unmatchedVerse: 'SILHA glosses unavailable for this written verse; reading variants remain in the source notes.',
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
  tooltip: 'Contextual English · SILHA',
  unavailable: 'Gloss unavailable',
  blank: 'No source gloss',
  loading: 'Loading gloss…',
  detailLabel: 'Contextual English gloss',
  detailHeading: 'Contextual English · SILHA',
  unmatchedNote:
    'No verified gloss for this written verse. The gloss source can follow a read (qere) form; the written text is retained.',
  blankNote: 'The source leaves this word’s gloss blank. No dictionary meaning is substituted.',
  matchedNote: 'A source reading aid in word-part order. Dictionary meanings and OSHB morphology are separate.',
  notation: 'SILHA source notation',
  notationNote:
    'Dots are shown as spaces above; brackets and parentheses retain the source notation. A dash marks a blank source part.',
  errorSuffix: ' Hebrew text and OSHB analysis remain available.',
  retry: 'Retry contextual glosses',
  sourcesSummary: 'Contextual gloss sources · SILHA',
  sourcesCredit:
    'Contextual glosses: SIL Hebrew-English Glosses and Annotations for the Westminster Leningrad Codex of the Hebrew Bible (SIL International, 2020), distributed with the MACULA Hebrew Linguistic Datasets.',
  sourcesUse:
    'Tessera groups the source glosses beneath verified written words, shows dots as spaces, and keeps the source order and reading distinctions. No English translation-word alignment or endorsement is implied.',
  silhaLicense: 'SILHA license',
  maculaNotices: 'MACULA component notices',
  ownTerms: 'SILHA has its own terms; it is not licensed under CC BY.',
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
