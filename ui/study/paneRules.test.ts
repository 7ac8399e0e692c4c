import { describe, expect, it } from 'vitest';
import { parseRangeList } from '../foundations/references';
import type { SourceContext } from './modes';
import { exceedsPassageLimit, libraryReturn, offeredTabs, verseCount } from './paneRules';

const source = (overrides: Partial<SourceContext>): SourceContext => ({
  book: 'GEN',
  chapter: 1,
  label: 'Genesis 1',
  greek: false,
  sync: false,
  revision: '1',
  ...overrides,
});

describe('tabs offered', () => {
  it.each<[string, string, SourceContext | undefined, string[]]>([
    ['a New Testament passage', 'John 3:16', undefined, ['compare', 'greek', 'connections', 'background', 'commentary']],
    ['an Old Testament passage', 'Genesis 1:1', undefined, ['compare', 'greek', 'hebrew', 'connections', 'background', 'commentary']],
    ['a passage ending in the Old Testament', 'Malachi 4:6-Matthew 1:1', undefined,
      ['compare', 'greek', 'hebrew', 'connections', 'background', 'commentary']],
    ['the Hebrew source reader with its English comparison', 'Genesis 1:1', source({ comparison: 'English' }), ['compare']],
    ['the Latin reader of an Old Testament book', 'Genesis 1:1', source({}), ['hebrew']],
    ['the Septuagint reader (Greek offered)', 'Genesis 1:1', source({ greek: true }), ['greek', 'hebrew']],
    ['the Latin reader of a New Testament book', 'John 1:1', source({ book: 'JHN' }), []],
  ])('%s', (_name, passage, context, expected) => {
    expect(offeredTabs(parseRangeList(passage), context)).toEqual(expected);
  });
});

describe('Study Library return', () => {
  it.each([
    ['background', 'John 3:16', '/library?view=encyclopedias'],
    ['hebrew', 'Genesis 1:1', '/library?view=hebrew'],
    ['commentary', 'Genesis 1:1', '/library?view=commentaries&commentary=clarke'],
    ['commentary', 'John 3:16', '/library?view=commentaries'],
    ['connections', 'John 3:16', '/library?view=connections'],
    ['greek', 'Psalm 23', '/library?view=research'],
    ['greek', 'John 3:16', '/library?view=lexicon'],
    ['compare', 'John 3:16', '/library?view=comparisons'],
    ['notes', 'John 3:16', '/library?view=comparisons'],
  ] as const)('%s on %s', (mode, passage, expected) => {
    expect(libraryReturn(mode, parseRangeList(passage))).toBe(expected);
  });
});

describe('passage limit', () => {
  it('counts verses across ranges and chapters', () => {
    expect(verseCount(parseRangeList('John 3:16-18; Romans 5:8'))).toBe(4);
    expect(verseCount(parseRangeList('John 3:36-4:2'))).toBe(3);
  });

  it.each([
    ['compare', 'Matthew 5:1-6:33', undefined, true],
    ['compare', 'Matthew 5:1-6:32', undefined, false],
    ['notes', 'Matthew 5:1-6:33', undefined, true],
    ['greek', 'Matthew 5:1-6:33', undefined, true],
    ['hebrew', 'Genesis 1:1-3:24', undefined, false],
    ['commentary', 'Matthew 5:1-6:33', undefined, false],
    ['compare', 'Matthew 5:1-6:33', source({ book: 'MAT', comparison: 'x' }), false],
  ] as const)('%s of %s', (mode, passage, context, expected) => {
    // Matthew 5 has 48 verses: 5:1–6:33 is 81 verses, 5:1–6:32 is 80.
    expect(exceedsPassageLimit(mode, parseRangeList(passage), context)).toBe(expected);
  });
});
