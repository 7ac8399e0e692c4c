import { describe, expect, it } from 'vitest';
import { englishChaptersFor, greekChaptersFor, selectGreekContextVerses } from './correspondence';

const verse = (sourceRef: string) => ({ sourceRef });

describe('greekChaptersFor', () => {
  it.each([
    ['NEH', 1, [11]],
    ['EZR', 1, [1]],
    ['PRO', 24, [24]],
    ['PRO', 25, [32]],
    ['PRO', 29, [36]],
    ['JER', 9, [8, 9]],
    ['JER', 26, [25, 26]],
    ['S3Y', 1, [3]],
    ['MAN', 1, [12]],
    // Brenton numbers Joel as the Greek does: four chapters, each its own.
    ['JOL', 1, [1]],
    ['JOL', 3, [3]],
    ['JOL', 4, [4]],
    ['MAL', 3, [3]],
    ['DAN', 3, [3, 4]],
    ['GEN', 50, [50]],
  ])('%s %i gives Greek chapters %j', (code, chapter, expected) => {
    expect(greekChaptersFor(code, chapter)).toEqual(expected);
  });
});

describe('selectGreekContextVerses', () => {
  const jeremiah = ['jeremiah-lxx/8:22', 'jeremiah-lxx/8:23', 'jeremiah-lxx/9:1', 'jeremiah-lxx/9:2', 'jeremiah-lxx/10:1'].map(verse);
  const refs = (list: { sourceRef: string }[]) => list.map((entry) => entry.sourceRef);

  it('takes only the named verse from the extra Greek chapter', () => {
    expect(refs(selectGreekContextVerses('JER', 9, jeremiah))).toEqual(['jeremiah-lxx/8:23', 'jeremiah-lxx/9:1', 'jeremiah-lxx/9:2']);
    const chapter25 = ['jeremiah-lxx/25:19', 'jeremiah-lxx/25:20', 'jeremiah-lxx/26:1'].map(verse);
    expect(refs(selectGreekContextVerses('JER', 26, chapter25))).toEqual(['jeremiah-lxx/25:20', 'jeremiah-lxx/26:1']);
  });

  it('keeps the Song of the Three to Greek Daniel 3:24–90, and a lettered verse is no number', () => {
    const daniel = ['daniel-theodotion/3:23', 'daniel-theodotion/3:24', 'daniel-theodotion/3:90', 'daniel-theodotion/3:91', 'daniel-theodotion/3:24a', 'daniel-theodotion/4:1'].map(verse);
    expect(refs(selectGreekContextVerses('S3Y', 1, daniel))).toEqual(['daniel-theodotion/3:24', 'daniel-theodotion/3:90']);
  });

  it('takes every verse of the listed chapters otherwise, lettered ones included', () => {
    const genesis = ['genesis/1:1', 'genesis/1:2a', 'genesis/2:1'].map(verse);
    expect(refs(selectGreekContextVerses('GEN', 1, genesis))).toEqual(['genesis/1:1', 'genesis/1:2a']);
  });
});

describe('englishChaptersFor', () => {
  const books = [
    { code: 'EZR', greekBook: '2-esdras', chapters: [1, 2, 3] },
    { code: 'NEH', greekBook: '2-esdras', chapters: [1, 2] },
    { code: 'DAN', greekBook: 'daniel-theodotion', chapters: [1, 2, 3, 4] },
    { code: 'S3Y', greekBook: 'daniel-theodotion', chapters: [1] },
    { code: 'MAN', greekBook: 'odes', chapters: [1] },
    { code: 'TOB', greekBook: 'tobit', chapters: [1, 2] },
  ];
  it.each([
    ['daniel/3:30', [{ book: 'DAN', chapter: 3 }, { book: 'S3Y', chapter: 1 }]],
    ['daniel-theodotion/4:2', [{ book: 'DAN', chapter: 3 }, { book: 'DAN', chapter: 4 }]],
    ['odes/12:1', [{ book: 'MAN', chapter: 1 }]],
    ['odes/3:1', []],
    ['2-esdras/12:4', [{ book: 'NEH', chapter: 2 }]],
    ['2-esdras/2:1', [{ book: 'EZR', chapter: 2 }]],
    ['tobit-sinaiticus/2:5', [{ book: 'TOB', chapter: 2 }]],
    ['tobit/0:1', []],
    ['tobit', []],
  ])('%s maps to %j', (sourceRef, expected) => {
    expect(englishChaptersFor(books, sourceRef)).toEqual(expected);
  });
});
