// The display form is built for every passage the program shows; its cost should stay close to a
// plain walk over the same verses.
import { bench, describe } from 'vitest';
import { expandRange, formatRanges, parseRangeList } from '../ui/foundations/references';

const wholeCanon = [{ start: 'GEN.1.1', end: 'REV.22.21' }];
const scattered = parseRangeList('Genesis 1:1-3; John 3:16-18; John 4; Romans 5:8; Romans 14:23-16:27; Jude 5-7');

describe('formatRanges against expanding the same verses', () => {
  bench('baseline: expandRange over the whole canon', () => {
    expandRange(wholeCanon[0]!);
  });
  bench('formatRanges over the whole canon', () => {
    formatRanges(wholeCanon);
  });
  bench('parseRangeList + formatRanges, six ranges', () => {
    formatRanges(parseRangeList('Genesis 1:1-3; John 3:16-18; John 4; Romans 5:8; Romans 14:23-16:27; Jude 5-7'));
  });
  bench('formatRanges, six parsed ranges', () => {
    formatRanges(scattered);
  });
});
