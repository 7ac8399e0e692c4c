/**
 * What the study pane says when a study's code does not arrive. Every reading document carries
 * these, so they stay apart from the studies' other sentences, which load with the studies.
 */
export const studyNotLoaded = {
  greek: 'The Greek study could not be loaded. Please reopen it.',
  hebrew: 'The Hebrew study could not be loaded. Please reopen it.',
} as const;
