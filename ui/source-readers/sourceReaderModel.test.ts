import { describe, expect, it } from 'vitest';
import {
  adjacentSourceChapter,
  editionSwitchTarget,
  findSourceBook,
  pageOf,
  parseTypedReference,
  withoutParenthetical,
  type SourceBookEntry,
} from './sourceReaderModel';

const BOOKS: SourceBookEntry[] = [
  { code: 'GEN', name: 'Genesis', chapters: [1, 2] },
  { code: 'PSA', name: 'Psalms (Vulgate numbering)', chapters: [1] },
  { code: 'TOB', name: 'Tobias', chapters: [1, 2, 3] },
  { code: 'MAL', name: 'Malachi', chapters: [1, 2, 3] },
];

describe('adjacentSourceChapter', () => {
  it.each([
    [{ book: 'GEN', chapter: 1 }, -1, undefined],
    [{ book: 'GEN', chapter: 1 }, 1, { book: 'GEN', chapter: 2 }],
    [{ book: 'GEN', chapter: 2 }, 1, { book: 'PSA', chapter: 1 }],
    [{ book: 'TOB', chapter: 1 }, -1, { book: 'PSA', chapter: 1 }],
    [{ book: 'MAL', chapter: 3 }, 1, undefined],
    [{ book: 'MAL', chapter: 4 }, 1, undefined],
  ] as const)('from %o by %i', (place, direction, expected) => {
    expect(adjacentSourceChapter(BOOKS, place, direction)).toEqual(expected);
  });
});

describe('findSourceBook and parseTypedReference', () => {
  it.each([
    ['gen', 'GEN'],
    ['Genesis', 'GEN'],
    ['Gen.', 'GEN'],
    ['psalms', 'PSA'],
    ['Psalm', 'PSA'],
    ['Psalms (Vulgate numbering)', 'PSA'],
    ['Tobit', 'TOB'],
    ['Tobias', 'TOB'],
    ['Jub', undefined],
    ['Exodus', undefined],
  ])('%s names %s', (typed, code) => {
    expect(findSourceBook(BOOKS, typed, (c) => (c === 'TOB' ? 'Tobit' : undefined))?.code).toBe(code);
  });

  it.each([
    ['Job 1:1', { name: 'Job', chapter: 1, verse: 1 }],
    ['1 Samuel 3', { name: '1 Samuel', chapter: 3 }],
    ['Song of Songs 2:4', { name: 'Song of Songs', chapter: 2, verse: 4 }],
    ['תם', undefined],
    ['gratia', undefined],
    ['Jub', undefined],
  ])('%s', (text, expected) => {
    expect(parseTypedReference(text)).toEqual(expected);
  });

  it('drops a parenthetical part of a name', () => {
    expect(withoutParenthetical('Psalms (Vulgate numbering)')).toBe('Psalms');
  });
});

describe('editionSwitchTarget', () => {
  it.each([
    ['CVUL Tobit to WLC opens Genesis 1', 'WLC', { book: 'TOB', sourceBooks: [BOOKS[0]!] }, '/read/GEN/1?translation=WLC'],
    ['WLC Job 3 to CVUL opens Job 1', 'CVUL', { book: 'JOB', sourceBooks: [{ code: 'JOB', name: 'Job', chapters: [1, 2, 3] }] }, '/read/JOB/1?translation=CVUL'],
    ['to LXX2012 from an Old Testament book', 'LXX2012', { book: 'MAL' }, '/read/MAL/1?translation=LXX2012'],
    ['to LXX2012 from a New Testament book', 'LXX2012', { book: 'JHN' }, '/read/GEN/1?translation=LXX2012'],
    ['to English with an Old Testament', 'BSB', { book: 'MAL', hasOldTestament: true }, '/read/MAL/1?translation=BSB'],
    ['to English without one', 'BLB', { book: 'MAL', hasOldTestament: false }, '/read/GEN/1?translation=BLB'],
    ['to English from Tobit', 'BSB', { book: 'TOB', hasOldTestament: true }, '/read/GEN/1?translation=BSB'],
  ])('%s', (_, choice, context, expected) => {
    expect(editionSwitchTarget(choice, context)).toBe(expected);
  });
});

describe('pageOf', () => {
  it('pages by 20 and keeps the page in range', () => {
    const items = Array.from({ length: 45 }, (_, i) => i);
    expect(pageOf(items, 3)).toEqual({ items: [40, 41, 42, 43, 44], page: 3, pages: 3 });
    expect(pageOf(items, 9).page).toBe(3);
    expect(pageOf([], 1)).toEqual({ items: [], page: 1, pages: 1 });
  });
});
