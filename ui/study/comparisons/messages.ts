/** Fixed sentences of the edition comparison and publisher-note studies; views show them unchanged. */
import type { SummaryState } from './units';

export const comparisonMessages = {
  // Titles and recent-study labels
  titleLoading: 'Passage study',
  titleNotes: 'Publisher note study',
  titleCommentary: 'Commentary and edition comparison',
  titleCommentaryShort: 'Commentary & editions',
  titleCompare: 'Compare editions',
  recentNotes: (passage: string) => `Publisher notes · ${passage}`,
  recentCompare: (passage: string) => `Compare · ${passage}`,

  // Loading and failures
  unitsNotLoaded: 'Reviewed-note information could not be loaded.',
  unitsInvalid: 'Invalid reviewed-note bundle.',
  readerUnitsFailed: 'Reviewed-note links could not be loaded. Scripture remains available.',
  unitNotHere: 'That reviewed note is not available for this passage.',
  chooseNoteUnit: 'Choose a published publisher-note explanation.',
  viewNotLoaded: 'The comparison could not be loaded. Please try again.',
  missingReading: (editionId: string, id: string) => `Missing ${editionId} reading for ${id}`,

  // Sections
  sections: 'Comparison sections',
  sectionExplanation: { wide: 'Commentary and explanation', short: 'Commentary' },
  sectionExplanationNoteOnly: 'Explanation',
  sectionFootnotes: { wide: 'Textual notes', short: 'Notes' },
  sectionReadings: { wide: 'Edition readings', short: 'Readings' },
  sectionSources: 'Sources',

  // About
  aboutReadings: 'About edition readings',
  aboutReadingsNew:
    'These are named editions, with their own wording and source placement. Differences in English wording alone do not establish a difference in the Greek text.',
  aboutReadingsOld:
    'Compare English translation wording. MSB uses the BSB OT wording; BLB remains a publisher draft. English wording differences alone do not establish a difference in the underlying Hebrew or Aramaic text.',
  noteStudyLink: (title: string) => `Publisher note study · ${title}`,

  // Explanation
  publisherNotesRegion: 'Publisher notes for this explanation',
  publisherNotesHeading: 'Publisher notes',
  publisherNoteLabel: (editionId: string) => `${editionId} publisher’s note`,
  publisherNoteSource: (noteId: string, releaseId: string) => `Source: ${noteId} · ${releaseId}`,
  reviewedExplanations: 'Reviewed explanations',
  footnoteExplanations: 'Textual notes from the BSB’s footnotes',
  byline: (name: string) => `${name} commentary`,
  footnoteLabel: 'From the BSB’s footnote; not a reviewed explanation',
  whatEditionsPrint: 'What the editions print',
  interpretation: 'Kestrel Press interpretation',
  relatedRegion: (title: string) => `Related explanations for ${title}`,
  relatedHeading: 'Related explanation',
  relatedLink: (passage: string, title: string) => `${passage} · ${title}`,
  noUnit: 'No reviewed note is available for this passage. This does not mean there are no textual differences.',
  noFootnoteUnit:
    'No BSB textual footnote is recorded for this passage. This does not mean there are no textual differences.',

  // Sources
  studySources: 'Study sources',
  sourcesHeading: 'Sources',
  sourcesForExplanation: 'Sources for this explanation',
  editionSource: (editionId: string) => `${editionId} source`,
  noSources: 'No reviewed explanation is available for this selection.',
  allSources: 'All sources, editions and coverage',

  // Readings
  layoutGroup: 'Comparison layout',
  compact: 'Compact',
  comfortable: 'Comfortable',
  editionsShown: (count: string) => `${count} editions shown`,
  chooseEditions: 'Choose editions',
  editionsToCompare: 'Editions to compare',
  showAllEditions: 'Show all editions',
  compactHint: 'For synchronized scrolling with the chapter, choose Comfortable.',
  notInstalledEditions: (names: string) => `Not installed in this build: ${names}.`,
  readInContext: 'Read in context',
  makeMain: 'Make this the main edition',
  mainEdition: 'Main edition',
  unitRegion: (title: string) => `Textual unit for ${title}`,
  unitLead: (title: string) => `Reviewed textual unit · ${title}: `,
  focusAbsent: 'The disputed material is absent; neighboring verse text remains below.',
  focusBracketed: 'The following continuous unit is present with source markers.',
  focusPresent: 'The following continuous unit is present.',
  absentVerses: (verses: string) => `Absent from this edition’s main text: ${verses}.`,
  bracketedVerses: 'This source marks part or all of the passage with brackets.',
  editionNotes: (editionId: string, count: string) => `${editionId} publisher’s notes (${count})`,
  notesHint: 'Note categories are added by Tessera to describe the publisher’s footnotes.',
  separateAlternatives: 'Edition’s separate alternatives',
  appendedMaterial: (book: string, chapter: number) => `Appended source material · ${book} ${chapter}`,
  sourceDetails: 'Source details',
  sourceRelease: (releaseId: string) => `Source release: ${releaseId}`,

  // Groups
  groups: ['Critical/Eclectic', 'Byzantine Majority', 'Textus Receptus'] as readonly string[],
  englishGroup: 'English translations',

  // Edition summary
  summaryHeading: 'Edition summary',
  allSevenPrint: 'All seven print a reading here; compare their exact words below.',
  noteReportsAlternative: 'The publisher note reports an alternative; it is not another displayed edition reading.',
  frozenEditions: 'Seven frozen editions only. Edition agreement is not manuscript evidence.',
  stateLabels: {
    present: 'Prints reading',
    absent: 'Omits reading',
    bracketed: 'Brackets reading',
    relocated: 'Relocates reading',
    mixed: 'Mixed across range',
    'not-installed': 'Not installed',
  } satisfies Record<SummaryState, string>,
  editionNames: {
    BSB: 'Berean Standard Bible',
    BLB: 'Berean Literal Bible',
    MSB: 'Majority Standard Bible',
    YLT: 'Young’s Literal Translation',
    N1904: 'Nestle 1904',
    RP2018: 'Robinson–Pierpont 2018',
    'TR-BOYD': 'Textus Receptus',
  } as Readonly<Record<string, string>>,

  // Reader markers and chapter list
  reviewedMarker: 'KP',
  reviewedMarkerLabel: (title: string) => `Kestrel Press commentary: ${title}`,
  footnoteMarker: 'TN',
  footnoteMarkerLabel: (title: string) => `Textual note from the BSB’s footnote: ${title}`,
  chapterReviewedUnits: (count: string) => `Kestrel Press commentary (${count})`,
  chapterReviewedHint: 'KP beside a verse opens its reviewed commentary. Coverage is selective.',
  chapterFootnoteUnits: (count: string) => `Textual notes from the BSB’s footnotes (${count})`,
  chapterFootnoteHint:
    'TN beside a verse opens the editions side by side with the BSB’s textual footnote. These are the BSB’s own notes, not reviewed explanations.',
  chapterUnitButton: (passage: string, title: string) => `${passage} · ${title}`,

  // Manuscript evidence: no photographs ship in this build
  evidenceUnavailable: 'No manuscript photographs are installed in this build.',
} as const;
