/** Fixed sentences of the study pane and the selection popover; views show them unchanged. */
export const studyMessages = {
  // Chrome
  titles: {
    compare: 'Passage study',
    notes: 'Publisher note study',
    greek: 'Explore Greek',
    hebrew: 'Explore Hebrew',
    connections: 'NT/OT Connections',
    background: 'Background',
    commentary: 'Commentaries',
  },
  previousStudy: '←',
  previousStudyLabel: 'Previous study',
  nextStudy: '→',
  nextStudyLabel: 'Next study',
  widen: 'Widen comparison ↔',
  widenLabel: 'Widen comparison',
  standardWidth: 'Standard width ↔',
  standardWidthLabel: 'Use standard study width',
  close: 'Close ×',
  closeLabel: 'Close study panel',
  windowActions: 'Study window actions',

  // Tabs
  studyTools: 'Study tools',
  tabs: {
    compare: { wide: 'Compare editions', short: 'Compare' },
    greek: { wide: 'Explore Greek', short: 'Greek' },
    hebrew: { wide: 'Explore Hebrew', short: 'Hebrew' },
    connections: { wide: 'Connections', short: 'Connections' },
    background: { wide: 'Background', short: 'Background' },
    commentary: { wide: 'Commentaries', short: 'Commentaries' },
  },

  // Sync
  syncVerses: 'Sync verses',
  currentEdition: (names: string) => `Current edition: ${names}`,
  noMatchingNumber: (numbers: readonly string[]) =>
    `No matching verse number (${numbers.join(', ')}) in the other pane. Its position is unchanged.`,

  // Content
  libraryReturn: 'Study Library return',
  backToLibrary: '← Back to Study Library',
  loadingStudy: 'Loading passage study',
  passageLimit: 'Choose a passage of up to 80 verses for study. Chapter reading remains available.',
  notAvailable: 'This study is not yet available in this build.',

  // Recent studies
  recentLabels: {
    background: (passage: string) => `Background · ${passage}`,
    hebrew: (passage: string) => `Hebrew · ${passage}`,
    commentary: (passage: string) => `Commentary · ${passage}`,
    connections: (passage: string) => `NT/OT connections · ${passage}`,
    greek: (passage: string) => `Greek · ${passage}`,
  },

  // Selection popover
  studySelection: 'Study selection',
  dismissSelection: 'Dismiss study selection',
  dismiss: '×',
  copyWithReference: { wide: 'Copy with reference', short: 'Copy' },
  popoverButtons: {
    compare: { wide: 'Compare editions', short: 'Compare' },
    greek: { wide: 'Explore Greek', short: 'Greek' },
    hebrew: { wide: 'Hebrew', short: 'Hebrew' },
    commentary: { wide: 'Commentaries', short: 'Commentaries' },
    background: { wide: 'Background', short: 'Background' },
    connections: { wide: 'NT/OT Connections', short: 'NT/OT Connections' },
  },
  copiedWithReference: 'Copied with reference.',
  copyFailed: 'Copy failed. Please try again.',
} as const;
