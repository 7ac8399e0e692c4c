/** Fixed sentences of the reference model; callers show them unchanged. */
export const referenceMessages = {
  malformedAnchor: 'Use a biblical reference, such as Genesis 1:1 or Romans 3:23.',
  outsideRegistry: 'That chapter or verse is outside the Bible reference registry.',
  endsBeforeStart: 'A passage must end after it begins.',
  notAReference: 'Enter a book and chapter, or a passage such as Romans 3:23–26.',
  unknownBook: 'Choose one of the 66 Bible books.',
  rangeSides: 'Use a start and end for each range.',
  rangeOrder: 'Separate ranges must be ordered and must not overlap.',
  unknownChapter: 'Unknown chapter.',
} as const;
