import { describe, expect, it } from 'vitest';
import { KEYS_PER_PAGE, dictionaryLine, filterLemmaKeys, filterStudies, normaliseHebrewFilter, pageOf, pageParameter, verseContext, type DictionaryRowText } from './hebrewExplorer';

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

describe('verseContext', () => {
  const book = {
    chapters: [
      {
        chapter: 1,
        verses: [
          {
            verse: 2,
            text: '',
            englishReferences: [],
            parts: [
              { kind: 'word', prefix: '', text: 'וְהָאָ֗רֶץ', token: 'GEN.1.2!1' },
              { kind: 'word', prefix: ' ', text: 'הָיְתָ֥ה', token: 'GEN.1.2!2' },
              { kind: 'punctuation', prefix: '', text: '׃' },
            ],
          },
        ],
      },
    ],
  };

  it('marks the part of the occurrence among the parts of its verse, or gives none when the verse does not hold it', () => {
    expect(verseContext(book, 'GEN.1.2', 'GEN.1.2!2')).toEqual([
      { text: 'וְהָאָ֗רֶץ', own: false },
      { text: ' הָיְתָ֥ה', own: true },
      { text: '׃', own: false },
    ]);
    for (const [reference, token] of [
      ['GEN.1.2', 'GEN.1.2!9'],
      ['GEN.1.3', 'GEN.1.3!1'],
      ['GEN.2.2', 'GEN.1.2!1'],
    ]) {
      expect(verseContext(book, reference!, token!)).toBeNull();
    }
  });
});

describe('dictionary rows in the key filter', () => {
  const rows = new Map([
    ['H2617a', { headword: 'חֶ֫סֶד', transliteration: 'ḥesed', gloss: 'goodness, kindness' }],
    ['H1', { headword: 'אָב', transliteration: 'ʾāb', gloss: 'x'.repeat(170) }],
  ]);
  const keys = [
    { key: 'H2617a', form: 'חֶ֫סֶד', count: 3 },
    { key: 'H1', form: 'אָב', count: 2 },
    { key: 'H2', form: 'אַב', count: 1 },
  ];

  it('find keys by transliteration and gloss without diacritics once the dictionary index is there', () => {
    const cases: [string, ReadonlyMap<string, DictionaryRowText> | undefined, string[]][] = [
      ['hesed', rows, ['H2617a']],
      ['KINDNESS', rows, ['H2617a']],
      ['kindness', undefined, []],
      ['אב', rows, ['H1', 'H2']],
    ];
    for (const [query, known, expected] of cases) expect(filterLemmaKeys(keys, query, known).map((entry) => entry.key), query).toEqual(expected);
  });

  it('write the headword line with the gloss cut at 160 characters', () => {
    expect(dictionaryLine(rows.get('H2617a')!)).toBe(' · ḥesed · goodness, kindness');
    expect(dictionaryLine(rows.get('H1')!)).toBe(` · ʾāb · ${'x'.repeat(160)}…`);
    expect(dictionaryLine({ headword: 'אָב', transliteration: 'ʾāb', gloss: '' })).toBe(' · ʾāb');
  });
});

describe('studies in the filters', () => {
  const studies = [
    { slug: 'hesed', headword: 'חֶסֶד', transliteration: 'ḥesed', description: 'Steadfast love', keys: ['H2617a'] },
    { slug: 'ab', headword: 'אָב', transliteration: 'ʾāb', description: 'Father', keys: ['H1'] },
    { slug: 'ebed-yhwh', headword: 'עֶבֶד יְהוָה', transliteration: 'ʿebed YHWH', description: 'Servant of the LORD', keys: ['H5650', 'H3068'] },
  ];

  it.each([
    // Locale comparison sorts the leading ʾ and ʿ after the letters.
    ['', '', ['hesed', 'ab', 'ebed-yhwh']],
    ['H3068', '', ['ebed-yhwh']],
    ['', 'love', ['hesed']],
    // A pointed query finds the study its unpointed form finds, and transliterations fold their marks.
    ['', 'חֶסֶד', ['hesed']],
    ['', 'hesed', ['hesed']],
    ['', 'h5650', ['ebed-yhwh']],
    ['H1', 'love', []],
  ])('key %j and query %j give %j, by transliteration', (key, query, slugs) => {
    expect(filterStudies(studies, key, query).map((study) => study.slug)).toEqual(slugs);
  });

  it('find a key through the studies filed under it', () => {
    expect(filterLemmaKeys(lemmas, 'father').map((lemma) => lemma.key)).toEqual([]);
    expect(filterLemmaKeys(lemmas, 'father', undefined, studies).map((lemma) => lemma.key)).toEqual(['H1']);
  });
});
