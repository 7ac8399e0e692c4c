import { describe, expect, it } from 'vitest';
import {
  filterList,
  foldText,
  searchableComparisons,
  searchableLemmas,
  searchableStudies,
} from './collectionFilter';
import type { ComparisonEntry, LemmaEntry, StudyEntry } from './libraryIndex';

function lemma(lemma: string, occurrenceCount: number, definitions: [string, string][] = []): LemmaEntry {
  return {
    lemmaId: lemma,
    lemma,
    occurrenceCount,
    firstOccurrence: { anchor: 'JHN.1.1', tokenId: 'JHN.1.1!1', surface: lemma },
    definitions: definitions.map(([strongs, brief]) => ({ strongs, brief, sourceId: `${lemma} | ${strongs}` })),
    articleSlugs: [],
  };
}

function study(slug: string, title: string, headword: string, transliteration: string, tags: string[] = []): StudyEntry {
  return {
    slug,
    title,
    headword,
    subtitle: '',
    author: 'A. Writer',
    url: `https://example.org/${slug}`,
    snapshotDate: '2026-01-01',
    contentSha256: '0'.repeat(64),
    transliteration,
    gloss: '',
    description: '',
    category: 'Virtues',
    tags,
  };
}

function comparison(id: string, start: string, title: string, searchText = ''): ComparisonEntry {
  return {
    id,
    title,
    ranges: [{ start, end: start }],
    presentation: 'comparison',
    publisherNoteCount: 0,
    relatedUnits: [],
    summary: '',
    searchText,
  };
}

const lemmas = [
  lemma('λόγος', 331, [['3056', 'a word, speech']]),
  lemma('ἀγάπη', 116, [['26', 'love, benevolence']]),
  lemma('στάδιον', 7, [['4712', 'a stade'], ['4719', 'a furlong']]),
  lemma('Ἰησοῦς', 917, [['2424', 'Jesus']]),
  lemma('ἄγω', 67),
];

describe('folding', () => {
  it.each([
    ['ΛΌΓΟΣ', 'λογος'],
    ['ἀγάπη', 'αγαπη'],
    ['Agapē', 'agape'],
    ['Ἰησοῦς', 'ιησους'],
    ['ῥῆμα', 'ρημα'],
    ['Ἀβραάμ', 'αβρααμ'],
    // Composed and decomposed input fold alike.
    ['\u1f00\u03b3\u03ac\u03c0\u03b7', '\u03b1\u03b3\u03b1\u03c0\u03b7'],
    ['\u03b1\u0313\u03b3\u03b1\u0301\u03c0\u03b7', '\u03b1\u03b3\u03b1\u03c0\u03b7'],
  ])('%s → %s', (text, folded) => {
    expect(foldText(text)).toBe(folded);
  });
});

describe('the lexicon filter', () => {
  const list = searchableLemmas(lemmas);
  const found = (query: string) => filterList(list, query).map((entry) => entry.lemma);

  it.each<[string, string[]]>([
    ['', ['ἀγάπη', 'ἄγω', 'Ἰησοῦς', 'λόγος', 'στάδιον']],
    ['   ', ['ἀγάπη', 'ἄγω', 'Ἰησοῦς', 'λόγος', 'στάδιον']],
    ['λόγος', ['λόγος']],
    ['λογος', ['λόγος']],
    ['ΛΟΓΟΣ', ['λόγος']],
    ['logos', ['λόγος']],
    ['  Logos ', ['λόγος']],
    ['agap', ['ἀγάπη']],
    ['ιησου', ['Ἰησοῦς']],
    ['iēsous', ['Ἰησοῦς']],
    ['G3056', ['λόγος']],
    ['g3056', ['λόγος']],
    ['3056', ['λόγος']],
    // Digits find Strong's numbers of any definition, and occurrence counts.
    ['4719', ['στάδιον']],
    ['917', ['Ἰησοῦς']],
    ['speech', ['λόγος']],
    ['furlong', ['στάδιον']],
    ['word speech', []],
    ['xyz', []],
  ])('%j', (query, expected) => {
    expect(found(query)).toEqual(expected);
  });

  it('orders lemmas by Greek collation, whatever the index order', () => {
    expect(searchableLemmas([...lemmas].reverse()).entries.map((entry) => entry.lemma)).toEqual([
      'ἀγάπη',
      'ἄγω',
      'Ἰησοῦς',
      'λόγος',
      'στάδιον',
    ]);
  });
});

describe('the study filter', () => {
  const list = searchableStudies([
    study('logos', 'Logos (λόγος)', 'λόγος', 'logos', ['speech']),
    study('agape', 'Agapē (ἀγάπη)', 'ἀγάπη', 'agapē', ['love', 'virtue']),
    study('abba', 'Abba (ἀββά)', 'ἀββά', 'abba'),
  ]);
  const found = (query: string) => filterList(list, query).map((entry) => entry.slug);

  it.each<[string, string[]]>([
    ['', ['abba', 'agape', 'logos']],
    ['agape', ['agape']],
    ['ΑΓΑΠΗ', ['agape']],
    ['love virtue', ['agape']],
    ['virtues', ['abba', 'agape', 'logos']],
    ['speech', ['logos']],
  ])('%j', (query, expected) => {
    expect(found(query)).toEqual(expected);
  });
});

describe('the comparison filter and order', () => {
  const list = searchableComparisons([
    comparison('candidate-03', 'ROM.16.24', 'A closing blessing'),
    comparison('candidate-01', 'MAT.6.13', 'For Thine Is the Kingdom', 'doxology'),
    comparison('candidate-02', 'MRK.16.9', 'The longer ending'),
    comparison('candidate-04', 'MAT.17.21', 'Prayer and fasting'),
  ]);

  it('orders by the canonical place of the first range', () => {
    expect(list.entries.map((entry) => entry.id)).toEqual(['candidate-01', 'candidate-04', 'candidate-02', 'candidate-03']);
  });

  it.each<[string, string[]]>([
    ['kingdom', ['candidate-01']],
    ['Matthew 6:13', ['candidate-01']],
    ['mark 16', ['candidate-02']],
    ['DOXOLOGY', ['candidate-01']],
  ])('%j', (query, expected) => {
    expect(filterList(list, query).map((entry) => entry.id)).toEqual(expected);
  });
});
