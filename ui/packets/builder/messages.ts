/** Fixed sentences of the study packet builder and its preview. */
export const packetMessages = {
  shorterReference: 'Use a shorter passage reference.',
  rangeLimit: (verses: number) => `Choose up to 12 ranges and ${verses} verses for one packet.`,
  editionsUnavailable: 'Choose at least one available edition. Greek NT editions require an NT-only packet.',
  commentaryLimit: 'Choose passages covering up to 20 commentary chapter groups.',
  titleLength: 'Enter a packet title of 1–120 characters.',
  invalidOption: 'Invalid packet option.',
  selectionUnavailable: 'This lectionary selection is unavailable.',
  differsFromAppointed: 'The Scripture selection differs from the appointed readings. Start a custom packet to change the passages.',
  unsupportedConfig: 'This saved packet configuration is not supported.',
  restoreFailed:
    'The previous packet configuration could not be restored. It remains saved; start a new packet or correct the configuration.',
  notSaved: 'Packet choices could not be saved on this device. You can still preview and print.',
  printFailed: 'The print dialog could not be opened. Save the printable HTML and open it in a browser.',
  coverageUnavailable: 'Scripture coverage is unavailable. The packet cannot be printed with an incomplete reading.',
  noteUnavailable: 'A linked publisher note is unavailable. Please reload the source data.',
  commentaryUnavailable: (title: string) => `Related commentary is unavailable for ${title}.`,
  commentaryIncomplete: (title: string) => `Related commentary is incomplete for ${title}.`,

  heading: 'Printable study packets',
  intro: 'Choose a passage and check the related material you want. Build the preview, then print or save the packet.',
  appointed: (title: string) =>
    `Appointed Sunday packet: ${title}. Editing Scripture passages changes this to a custom packet with the 120-verse limit.`,
  titleLabel: 'Packet title',
  passagesLabel: 'Scripture passages',
  passagesPlaceholder: 'Genesis 1:1–5; John 1:1–5',
  passagesHelp: (lectionary: boolean) =>
    `Separate passages with semicolons in biblical order. Up to 12 ranges / ${lectionary ? '400 verses for an appointed Sunday packet' : '120 verses'}. Greek NT editions require an NT-only packet.`,
  editionsGroup: 'Scripture editions',
  relatedGroup: 'Related material to include',
  flagLabels: {
    explanations: 'Textual Comparisons',
    relatedConnections: 'NT/OT Connections',
    relatedParallels: 'Gospel Parallels',
    relatedGreek: 'Greek Word Studies',
    relatedHebrew: 'Hebrew Word Explorer',
    relatedCommentary: 'Include related commentary',
    publisherNotes: 'Publisher notes',
    resourceLinks: 'Related resource citations',
    writingSpace: 'Space for handwritten notes',
  },
  relatedHelp: (commentaries: string, studies = false) =>
    `Matching passages${studies ? ' and word studies' : ''} are included automatically, once each. Gospel parallels include every matching account group and its publisher citations.${commentaries ? ` Commentary includes ${commentaries}.` : ''}`,
  commentaryRegion: 'Related commentary selection',
  commentaryToInclude: (count: number) => `Commentary to include (${count})`,
  build: 'Build packet preview',
  building: 'Building packet…',
  print: 'Print / Save PDF',
  saveHtml: 'Save printable HTML',
  startNew: 'Start a new packet',
  printingHelp: 'Printing uses your browser or system print dialog. The HTML copy can be opened in a browser and printed without internet access.',
  included: (counts: {
    comparisons: number;
    connections: number;
    parallels: number;
    greek: number;
    hebrew: number;
    commentary: number;
  }) =>
    `Included: ${counts.comparisons} textual comparisons · ${counts.connections} NT/OT connections · ${counts.parallels} Gospel parallel groups · ${counts.greek} Greek studies · ${counts.hebrew} Hebrew studies · ${counts.commentary} commentary chapter groups.`,
  buildErrorTail: ' Build a complete preview before printing.',
  notReady:
    'Build a complete study packet preview before printing. No Scripture or study material has been prepared for this printout.',

  // The preview
  previewLabel: 'Printable study packet',
  kicker: 'Tessera',
  tagline: 'A biblical study environment from Kestrel Press.',
  appointedReadings: 'Appointed readings',
  appointedIncluded: (role: string, label: string, ranges: string) => `${role}: ${label} · Included: ${ranges}`,
  completeVerses: ' (complete verses retained)',
  calendarSource: 'Calendar computed by Tessera from the Lutheran Service Book propers · ',
  calendarLink: 'Propers source',
  optionalVerses: (included: boolean) => ` · Parenthesized optional verses ${included ? 'included' : 'excluded'}.`,
  scriptureHeading: 'Scripture & edition readings',
  msbOldTestament: 'MSB uses the BSB Old Testament wording.',
  blbDraft: 'Publisher draft. Supplied-word brackets are retained.',
  alsoCovers: (anchors: string) => `This joined source segment also covers ${anchors}; its wording is retained in full.`,
  stateLine: {
    absent: 'Not in this edition’s main text.',
    bracketed: 'Printed with brackets in this edition.',
    relocated: 'Source placement differs; recorded source numbering is retained.',
  },
  publisherNotes: (editionId: string) => `Publisher notes · ${editionId}`,
  scriptureSource: (n: number) => `Scripture source [${n}]`,
  comparisonsHeading: 'Textual Comparisons',
  connectionsHeading: 'Selected NT/OT connections',
  publisherReference: 'Publisher reference · classification unreviewed',
  connectionCoverage:
    'Coverage is partial. Publisher note and heading anchors do not establish quotation extent. Connected readings use selected English editions, or BSB when only Greek NT editions are selected.',
  originalCitations: 'Original publisher citations',
  parallelsHeading: 'Gospel Parallels',
  parallelsByline: 'BSB publisher-linked Gospel accounts',
  parallelsCoverage:
    'Coverage is partial. Source passages follow publisher section boundaries; linked accounts retain explicit publisher reference ranges. These are navigation links, not a reviewed harmony or combined chronology. Accounts use selected English editions, or BSB when only Greek NT editions are selected.',
  matchingHeading: 'Word-study matching scope',
  studiesHeading: 'Complete word studies',
  studyCollection: { greek: 'Kestrel Press Greek studies', hebrew: 'Kestrel Press Hebrew studies' },
  matchedWords: (matches: readonly string[]) => `Matched source words: ${matches.join('; ')}`,
  greekStudyNote:
    'Unless individually labeled otherwise, occurrence counts use NFC-normalized lemmas from the main reading of pinned Nestle 1904 (n1904-2026-09-05-m2-v1). Cognates, variant readings, the appended shorter ending and unavailable analysis are excluded.',
  hebrewStudyNote: 'Scripture quotations use the Berean Standard Bible. Authored commentary remains distinct from Scripture and OSHB analysis.',
  completeStudy: (release: string, link: string) => `Complete included study · ${release} · ${link}`,
  commentaryHeading: 'Related historical commentary',
  writingHeading: 'Space for handwritten notes',
  sourcesHeading: 'Sources & editions',
  sourceLine: (n: number, name: string, range: string, releaseId: string, url: string) =>
    `[${n}] ${name} · ${range}. Release: ${releaseId}. ${url}`.trim(),
  colophon:
    'Assembled in Tessera from included Scripture and approved public study resources. Edition agreement is not manuscript evidence. No new explanation or theological summary has been added.',
} as const;
