import { describe, expect, it } from 'vitest';
import { KEYS_PER_PAGE, filterLemmaKeys, normaliseHebrewFilter, pageOf, pageParameter } from './hebrewExplorer';

const lemmas = [
  { key: 'H2617a', form: 'חֶ֫סֶד', count: 3 },
  { key: 'H2617b', form: 'חֶ֫סֶד', count: 1 },
  { key: 'H1', form: 'אָב', count: 9 },
  { key: 'A1', form: 'אַב', count: 2 },
  { key: 'H3068', form: 'יְהוָ֑ה/', count: 5 },
];

describe('Hebrew Word Explorer filter', () => {
  it.each([
    ['', ['H2617a', 'H2617b', 'H1', 'A1', 'H3068']],
    ['h2617', ['H2617a', 'H2617b']],
    // Points and cantillation do not count, in the query or the form.
    ['חסד', ['H2617a', 'H2617b']],
    ['חֶסֶד', ['H2617a', 'H2617b']],
    ['אב', ['H1', 'A1']],
    ['a1', ['A1']],
    ['יהוה', ['H3068']],
    ['  H1  ', ['H1']],
    ['λόγος', []],
  ])('%s', (query, keys) => {
    expect(filterLemmaKeys(lemmas, query).map((lemma) => lemma.key)).toEqual(keys);
  });

  it('keeps the maqaf and drops "/"', () => {
    expect(normaliseHebrewFilter('כָּל־/הָ')).toBe('כל־ה');
  });
});

describe('paging', () => {
  const items = Array.from({ length: 85 }, (_, index) => index);
  it.each([
    [1, 1, 40, 0],
    [3, 3, 5, 80],
    [7, 3, 5, 80],
    [0, 1, 40, 0],
  ])('page %s → page %s with %s items from %s', (asked, page, length, first) => {
    const result = pageOf(items, asked, KEYS_PER_PAGE);
    expect([result.page, result.pages, result.items.length, result.items[0]]).toEqual([page, 3, length, first]);
  });

  it.each([
    [null, 1],
    ['4', 4],
    ['0', 1],
    ['-2', 1],
    ['2.5', 1],
    ['x', 1],
    ['99999999999999999999', 1],
  ])('page parameter %s → %s', (value, page) => {
    expect(pageParameter(value)).toBe(page);
  });
  it('an empty list has one page', () => {
    expect(pageOf([], 5, 30)).toEqual({ page: 1, pages: 1, items: [] });
  });
});
