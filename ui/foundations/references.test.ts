import { describe, expect, it } from 'vitest';
import { CodedError } from './errors';
import { referenceMessages as m } from './messages';
import {
  adjacentChapter,
  books,
  chapterRange,
  compareAnchors,
  expandRange,
  findBook,
  formatAnchor,
  formatRanges,
  isOldTestament,
  parseAnchor,
  parseRangeList,
  parseReference,
  rangesOverlap,
  type Range,
} from './references';

function failure(run: () => unknown): string {
  try {
    run();
  } catch (error) {
    expect(error).toBeInstanceOf(CodedError);
    expect((error as CodedError).code).toBe('invalid-reference');
    return (error as CodedError).message;
  }
  throw new Error('expected a reference error');
}

const range = (start: string, end = start): Range => ({ start, end });

describe('registry', () => {
  it('holds the 66 books with 1,189 chapters and 31,107 verses', () => {
    expect(books).toHaveLength(66);
    expect(books.reduce((n, b) => n + b.verses.length, 0)).toBe(1189);
    expect(books.reduce((n, b) => n + b.verses.reduce((a, c) => a + c, 0), 0)).toBe(31107);
    expect(books.map((b) => b.order)).toEqual([...Array(66).keys()]);
    expect(books.find((b) => b.code === 'GEN')!.verses.slice(0, 5)).toEqual([31, 25, 24, 26, 32]);
    expect(books.find((b) => b.code === 'PSA')!.verses[118]).toBe(176);
    expect(books.filter((b) => b.verses.length === 1).map((b) => b.name)).toEqual([
      'Obadiah',
      'Philemon',
      '2 John',
      '3 John',
      'Jude',
    ]);
  });

  it('counts the three chapters the canon numbers differently from the BSB', () => {
    const verses = (code: string, chapter: number) => books.find((b) => b.code === code)!.verses[chapter - 1];
    expect([verses('ROM', 14), verses('3JN', 1), verses('REV', 12), verses('REV', 22)]).toEqual([26, 15, 18, 21]);
  });

  it.each([
    ['GEN', true],
    ['MAL', true],
    ['MAT', false],
    ['REV', false],
    ['XYZ', false],
  ])('isOldTestament(%s) is %s', (code, expected) => {
    expect(isOldTestament(code)).toBe(expected);
  });
});

describe('findBook', () => {
  it.each([
    ['john', 'JHN'],
    ['Jhn', 'JHN'],
    ['1 cor', '1CO'],
    ['1Cor.', '1CO'],
    ['song   of solomon', 'SNG'],
    ['Phi', 'PHP'],
    ['Phlm', 'PHM'],
    ['  Ps ', 'PSA'],
    ['jn', undefined],
    ['', undefined],
  ])('%j → %s', (text, code) => {
    expect(findBook(text)?.code).toBe(code);
  });
});

describe('anchors', () => {
  it('parses valid anchors, tolerating leading zeros', () => {
    expect(parseAnchor('JHN.3.16')).toEqual({ book: 'JHN', chapter: 3, verse: 16 });
    expect(parseAnchor('1CO.013.04')).toEqual({ book: '1CO', chapter: 13, verse: 4 });
  });

  it.each([
    ['jhn.3.16', m.malformedAnchor],
    ['JHN 3:16', m.malformedAnchor],
    ['JHN.3', m.malformedAnchor],
    ['JHN.3.99', m.outsideRegistry],
    ['JHN.0.1', m.outsideRegistry],
    ['JHN.3.0', m.outsideRegistry],
    ['XYZ.1.1', m.outsideRegistry],
    ['REV.23.1', m.outsideRegistry],
  ])('parseAnchor(%j) fails with %j', (text, message) => {
    expect(failure(() => parseAnchor(text))).toBe(message);
  });

  it('compares in canonical order across books', () => {
    expect(compareAnchors('MAL.4.6', 'MAT.1.1')).toBeLessThan(0);
    expect(compareAnchors('JHN.3.16', 'JHN.3.16')).toBe(0);
    expect(compareAnchors('JHN.10.1', 'JHN.9.41')).toBeGreaterThan(0);
    expect(compareAnchors('1CO.1.1', 'ROM.16.27')).toBeGreaterThan(0);
  });

  it('formats valid anchors and returns anything else unchanged', () => {
    expect(formatAnchor('JHN.3.16')).toBe('John 3:16');
    expect(formatAnchor('SNG.2.1')).toBe('Song of Solomon 2:1');
    expect(formatAnchor('JHN.3.99')).toBe('JHN.3.99');
    expect(formatAnchor('not an anchor')).toBe('not an anchor');
  });
});

describe('ranges', () => {
  it('expands across chapter and book boundaries', () => {
    expect(expandRange(range('JHN.3.35', 'JHN.4.2'))).toEqual(['JHN.3.35', 'JHN.3.36', 'JHN.4.1', 'JHN.4.2']);
    expect(expandRange(range('MAL.4.6', 'MAT.1.1'))).toEqual(['MAL.4.6', 'MAT.1.1']);
    expect(expandRange(range('GEN.1.1', 'REV.22.21'))).toHaveLength(31107);
    expect(failure(() => expandRange(range('JHN.3.18', 'JHN.3.16')))).toBe(m.endsBeforeStart);
  });

  it('gives whole chapters and refuses unknown ones', () => {
    expect(chapterRange('PSA', 119)).toEqual(range('PSA.119.1', 'PSA.119.176'));
    expect(chapterRange('ROM', 14)).toEqual(range('ROM.14.1', 'ROM.14.26'));
    for (const [code, chapter] of [['JHN', 22], ['JHN', 0], ['XYZ', 1], ['JHN', 1.5]] as const) {
      expect(failure(() => chapterRange(code, chapter))).toBe(m.unknownChapter);
    }
  });

  it.each([
    ['MAL', 4, 1, { book: 'MAT', chapter: 1 }],
    ['MAT', 1, -1, { book: 'MAL', chapter: 4 }],
    ['JHN', 3, 1, { book: 'JHN', chapter: 4 }],
    ['OBA', 1, 1, { book: 'JON', chapter: 1 }],
    ['GEN', 1, -1, undefined],
    ['REV', 22, 1, undefined],
    ['JHN', 22, 1, undefined],
  ] as const)('adjacentChapter(%s %i, %i)', (code, chapter, direction, expected) => {
    expect(adjacentChapter(code, chapter, direction)).toEqual(expected);
  });

  it('overlaps when each starts no later than the other ends', () => {
    expect(rangesOverlap(range('JHN.3.1', 'JHN.3.16'), range('JHN.3.16', 'JHN.4.1'))).toBe(true);
    expect(rangesOverlap(range('JHN.3.1', 'JHN.3.15'), range('JHN.3.16', 'JHN.4.1'))).toBe(false);
    expect(rangesOverlap(range('MRK.1.1', 'ACT.1.1'), range('LUK.1.1'))).toBe(true);
  });
});

describe('parseReference', () => {
  it.each([
    ['John 3:16', undefined, range('JHN.3.16')],
    ['jhn.3.16', undefined, range('JHN.3.16')],
    ['JHN.03.016', undefined, range('JHN.3.16')],
    ['John 3', undefined, range('JHN.3.1', 'JHN.3.36')],
    ['Jude', undefined, range('JUD.1.1', 'JUD.1.25')],
    ['Jude 5', undefined, range('JUD.1.5')],
    ['Jude 1:5', undefined, range('JUD.1.5')],
    ['2 John 1', undefined, range('2JN.1.1')],
    ['18', 'JHN.3.16', range('JHN.3.18')],
    ['4:2', 'JHN.3.16', range('JHN.4.2')],
    ['Romans 5:8', 'JHN.3.16', range('ROM.5.8')],
  ])('%j (context %s)', (text, context, expected) => {
    expect(parseReference(text, context)).toEqual(expected);
  });

  it.each([
    ['Genesis', m.notAReference],
    ['1 John', m.notAReference],
    ['3:16', m.notAReference],
    ['jn 3:16', m.unknownBook],
    ['John 22', m.outsideRegistry],
    ['John 3:99', m.outsideRegistry],
    ['JHN.3.99', m.outsideRegistry],
  ])('%j fails with %j', (text, message) => {
    expect(failure(() => parseReference(text))).toBe(message);
  });
});

describe('parseRangeList and formatRanges', () => {
  // Typed text → the ranges it parses to and their display form, or the message it fails with.
  it.each([
    ['John 3:16', [range('JHN.3.16')], 'John 3:16'],
    ['Jhn 3:16', [range('JHN.3.16')], 'John 3:16'],
    ['jhn.3.16', [range('JHN.3.16')], 'John 3:16'],
    ['JHN.03.016', [range('JHN.3.16')], 'John 3:16'],
    ['1 cor 13', [range('1CO.13.1', '1CO.13.13')], '1 Corinthians 13:1–13'],
    ['1Cor 13', [range('1CO.13.1', '1CO.13.13')], '1 Corinthians 13:1–13'],
    ['1 Cor. 13', [range('1CO.13.1', '1CO.13.13')], '1 Corinthians 13:1–13'],
    ['Song of Solomon 2:1', [range('SNG.2.1')], 'Song of Solomon 2:1'],
    ['song   of solomon 2:1', [range('SNG.2.1')], 'Song of Solomon 2:1'],
    ['Phi 1:3', [range('PHP.1.3')], 'Philippians 1:3'],
    ['Jude', [range('JUD.1.1', 'JUD.1.25')], 'Jude 1:1–25'],
    ['Jude 5', [range('JUD.1.5')], 'Jude 1:5'],
    ['Jude 5-7', [range('JUD.1.5', 'JUD.1.7')], 'Jude 1:5–7'],
    ['2 John 1', [range('2JN.1.1')], '2 John 1:1'],
    ['Obadiah 1-3', [range('OBA.1.1', 'OBA.1.3')], 'Obadiah 1:1–3'],
    ['John 3:16-18', [range('JHN.3.16', 'JHN.3.18')], 'John 3:16–18'],
    ['John 3:16 – 18', [range('JHN.3.16', 'JHN.3.18')], 'John 3:16–18'],
    ['John 3:16-4:2', [range('JHN.3.16', 'JHN.4.2')], 'John 3:16–4:2'],
    ['John 3-4', [range('JHN.3.1', 'JHN.4.54')], 'John 3:1–4:54'],
    ['John 3-4:2', [range('JHN.3.1', 'JHN.4.2')], 'John 3:1–4:2'],
    ['Genesis 50:26–Exodus 1:5', [range('GEN.50.26', 'EXO.1.5')], 'Genesis 50:26–Exodus 1:5'],
    ['Malachi 4:6-Matthew 1:1', [range('MAL.4.6', 'MAT.1.1')], 'Malachi 4:6–Matthew 1:1'],
    ['John 3:16; John 3:17', [range('JHN.3.16'), range('JHN.3.17')], 'John 3:16–17'],
    [
      ' John 3:16-18 ;Romans 5:8 ',
      [range('JHN.3.16', 'JHN.3.18'), range('ROM.5.8')],
      'John 3:16–18; Romans 5:8',
    ],
    ['Romans 14:23-26', [range('ROM.14.23', 'ROM.14.26')], 'Romans 14:23–26'],
  ])('%j', (text, ranges, display) => {
    const parsed = parseRangeList(text);
    expect(parsed).toEqual(ranges);
    expect(formatRanges(parsed)).toBe(display);
  });

  it.each([
    ['', m.rangeSides],
    ['John 3:16;', m.rangeSides],
    ['John 3:16-', m.rangeSides],
    ['-John 3:16', m.rangeSides],
    ['John 3:16-17-18', m.rangeSides],
    ['John 3:16; ; John 3:18', m.rangeSides],
    ['John 3:16; John 3:16', m.rangeOrder],
    ['John 3:18; John 3:16', m.rangeOrder],
    ['John 3:16-18; John 3:17', m.rangeOrder],
    ['John 3:18-16', m.endsBeforeStart],
    ['John 4-3', m.endsBeforeStart],
    ['John 3-40', m.unknownChapter],
    ['JHN.3.99', m.outsideRegistry],
    ['John 3:16-99', m.outsideRegistry],
    ['jn 3:16', m.unknownBook],
    ['Genesis', m.notAReference],
    ['1 John', m.notAReference],
    ['hello', m.notAReference],
  ])('%j fails with %j', (text, message) => {
    expect(failure(() => parseRangeList(text))).toBe(message);
  });
});

describe('formatRanges', () => {
  it.each([
    [[range('JHN.3.16', 'JHN.3.18')], 'John 3:16–18'],
    [[range('JHN.3.36', 'JHN.4.2')], 'John 3:36–4:2'],
    [[range('MAL.4.6', 'MAT.1.1')], 'Malachi 4:6–Matthew 1:1'],
    [[range('JHN.3.16', 'JHN.3.17'), range('JHN.3.18')], 'John 3:16–18'],
    [[range('JHN.3.1', 'JHN.3.36')], 'John 3:1–36'],
    // Out of order, duplicated and overlapping input still merges into runs.
    [[range('ROM.5.8'), range('JHN.3.17', 'JHN.3.20'), range('JHN.3.16', 'JHN.3.18')], 'John 3:16–20; Romans 5:8'],
    [[range('JHN.3.36'), range('JHN.4.1')], 'John 3:36–4:1'],
    [[range('JHN.3.16'), range('JHN.3.18')], 'John 3:16; John 3:18'],
    [[range('GEN.1.1', 'REV.22.21')], 'Genesis 1:1–Revelation 22:21'],
    [[], ''],
  ])('%j → %j', (ranges, display) => {
    expect(formatRanges(ranges)).toBe(display);
  });
});
