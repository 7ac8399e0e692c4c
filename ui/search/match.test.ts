import { describe, expect, it } from 'vitest';
import { compareResults, excerpt, highlightRanges, textSatisfies } from './match';
import { parseQuery } from './tokenize';

describe('textSatisfies', () => {
  it.each([
    ['baptism forgiveness', 'Forgiveness follows baptism.', true],
    ['"forgiveness of sins"', 'the forgiveness of sins', true],
    ['"forgiveness of sins"', 'sins of forgiveness', false],
    ['"forgiveness of sins"', 'forgiveness, then of sins', false],
    ['αγαπη', 'ἡ ἀγάπη μακροθυμεῖ', true],
    ['Mark14:36', 'see Mark14:36 here', true],
    ['Mark14:36', 'see Mark 14:36 here', false],
    ['grace peace', 'grace alone', false],
  ])('%s in %s → %s', (query, text, expected) => {
    expect(textSatisfies(text, parseQuery(query))).toBe(expected);
  });
});

describe('highlightRanges', () => {
  it.each([
    ['grace', 'Grace upon grace.', [[0, 5], [11, 16]]],
    // Overlapping and touching ranges merge.
    ['"a b" "b c"', 'a b c', [[0, 5]]],
    // Ranges a space apart stay apart.
    ['"of sins" forgiveness', 'forgiveness of sins', [[0, 11], [12, 19]]],
    ['ἀγάπη', 'ἡ ἀγάπη', [[2, 7]]],
    ['absent', 'grace', []],
  ])('%s in %s', (query, text, expected) => {
    const ranges = highlightRanges(text, parseQuery(query)).map(({ start, end }) => [start, end]);
    expect(ranges).toEqual(expected);
  });
});

describe('excerpt', () => {
  const filler = 'x '.repeat(250);

  it('starts at the text when the match is near its start', () => {
    const text = 'Grace ' + filler + 'end';
    const result = excerpt(text, parseQuery('grace'));
    expect(result.startsWith('Grace')).toBe(true);
    expect(result).toBe(text.slice(0, 360) + '…');
  });

  it('starts 90 code units before a match far into the text', () => {
    const text = filler + 'grace ' + filler;
    const result = excerpt(text, parseQuery('grace'));
    expect(result).toBe('…' + text.slice(500 - 90, 500 - 90 + 360) + '…');
  });

  it.each([
    // A one-word group matches first, a longer phrase that starts earlier completes later.
    ['c "b c d"', 'b c d'],
    ['"c d" b', 'b c d'],
    ['d', 'b c d'],
    ['"forgiveness of sins"', 'forgiveness, then of sins; the forgiveness of sins'],
  ])('starts from the earliest match of %s, as the highlight ranges do', (query, tail) => {
    const text = 'x '.repeat(100) + tail + ' y'.repeat(300);
    const groups = parseQuery(query);
    const first = highlightRanges(text, groups)[0]!.start;
    expect(excerpt(text, groups)).toBe('…' + text.slice(first - 90, first - 90 + 360) + '…');
  });

  it('keeps a short text whole and marks nothing', () => {
    expect(excerpt('A short note on grace.', parseQuery('grace'))).toBe('A short note on grace.');
    expect(excerpt('No match here.', parseQuery('grace'))).toBe('No match here.');
  });
});

describe('compareResults', () => {
  it('orders by score, then collection, then id with numbers by value', () => {
    const results = [
      { score: 0, collection: 'lenski', id: 'lenski:1CO:10' },
      { score: 0, collection: 'kd', id: 'kd:GEN:1' },
      { score: 0, collection: 'lenski', id: 'lenski:1CO:2' },
      { score: 100, collection: 'lenski', id: 'lenski:ROM:3' },
      { score: 50, collection: 'isbe', id: 'isbe:grace' },
    ];
    expect(results.sort(compareResults).map((result) => result.id)).toEqual([
      'lenski:ROM:3',
      'isbe:grace',
      'kd:GEN:1',
      'lenski:1CO:2',
      'lenski:1CO:10',
    ]);
  });
});
