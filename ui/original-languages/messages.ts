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
