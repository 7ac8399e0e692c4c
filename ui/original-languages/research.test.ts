import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it, vi } from 'vitest';
import { ANALYSIS_RELEASE_ID, ANALYSIS_TEXT_RELEASE_ID } from './analysis';
import type { AnalysisSegment } from './analysisTypes';
import { researchMessages } from './messages';
import { loadSourceVerse } from './ResearchVerse';
import {
  PAGE_SIZE,
  countLemmas,
  suggestLemmas,
  loadResearchVerses,
  normaliseGreek,
  parseResearchRequest,
  readSearchIndex,
  corpusPositions,
  corpusReferences,
  corpusVerse,
  researchCorpus,
  researchSourceBooks,
  researchVerse,
  searchGreekVerses,
  type ResearchRequest,
  type ResearchVerse,
} from './research';

type Word = readonly [surface: string, lemma: string, tag: string];

/** A verse whose text is its words joined by spaces, with a full stop at the end. */
function segment(sourceRef: string, words: readonly Word[], status: 'available' | 'unavailable' = 'available'): AnalysisSegment {
  let text = '';
  const tokens = words.map(([surface, lemma, tag], index) => {
    if (index > 0) text += ' ';
    const start = text.length;
    text += surface;
    return {
      id: `${sourceRef}!${index + 1}`,
      surface,
      start,
      end: text.length,
      sourceText: surface,
      sourceId: `node=${index}`,
      lemma,
      lemmaId: '0'.repeat(20),
      functional: tag,
      form: tag,
      strongs: '',
      gloss: null,
      glossSourceId: null,
    };
  });
  return { sourceRef, anchors: [sourceRef], text: `${text}.`, status, tokens: status === 'available' ? tokens : [] };
}

const fixtureVerses: ResearchVerse[] = [
  researchVerse('JHN', segment('JHN.1.1', [['Ἐν', 'ἐν', 'PREP'], ['ἀρχῇ', 'ἀρχή', 'N-DSF'], ['ἦν', 'εἰμί', 'V-IAI-3S'], ['ὁ', 'ὁ', 'T-NSM'], ['λόγος', 'λόγος', 'N-NSM']])),
  researchVerse('JHN', segment('JHN.1.2', [['οὗτος', 'οὗτος', 'D-NSM'], ['ἦν', 'εἰμί', 'V-IAI-3S'], ['ἐν', 'ἐν', 'PREP'], ['τῷ', 'ὁ', 'T-DSM'], ['λόγῳ', 'λόγος', 'N-DSM'], ['ἀρχῇ', 'ἀρχή', 'N-DSF']])),
  researchVerse('ROM', segment('ROM.6.3', [['βαπτισθέντες', 'βαπτίζω', 'V-APP-NPM'], ['εἰς', 'εἰς', 'PREP'], ['Χριστὸν', 'Χριστός', 'N-ASM'], ['ἐβαπτίσθημεν', 'βαπτίζω', 'V-API-1P']])),
  researchVerse('ROM', segment('ROM.6.4', [['ΛΟΓΟΣ', 'λόγος', 'N-NSM'], ['λογος', 'λόγος', 'N-NSM'], ['ταφέντες', 'θάπτω', 'V-2APP-NPM']])),
  researchVerse('ROM', segment('ROM.16.24', [['Ἡ', 'ὁ', 'T-NSF']], 'unavailable')),
];

const verses = researchCorpus(fixtureVerses);

function request(changes: Partial<ResearchRequest>): ResearchRequest {
  return { ...parseResearchRequest(new URLSearchParams()), ...changes };
}

function marked(result: ReturnType<typeof searchGreekVerses>): Record<string, string[]> {
  return Object.fromEntries(result.hits.map((hit) => [hit.verse.sourceRef, hit.matches.map((index) => hit.verse.tokens[index]!.surface)]));
}

describe('parseResearchRequest', () => {
  it.each([
    ['', { q: '', mode: 'text', book: '', pos: '', form: '', fold: false, only: false, page: 1 }],
    ['mode=lemma&q=λόγος&book=ROM&pos=V&form=aor+pass&fold=1&only=1&page=3', { q: 'λόγος', mode: 'lemma', book: 'ROM', pos: 'V', form: 'aor pass', fold: true, only: true, page: 3 }],
    ['mode=grammar&fold=yes&only=true', { mode: 'text', fold: false, only: false }],
    ['page=0', { page: 1 }],
    ['page=-4', { page: 1 }],
    ['page=2.9', { page: 2 }],
    ['page=abc', { page: 1 }],
    ['book=', { book: '' }],
    [`q=${'λ'.repeat(250)}`, { q: 'λ'.repeat(200) }],
  ])('%s', (query, expected) => {
    expect(parseResearchRequest(new URLSearchParams(query))).toMatchObject(expected);
  });
});

describe('normaliseGreek', () => {
  it.each([
    ['ΛΌΓΟΣ', false, 'λόγοσ'],
    ['λόγος', false, 'λόγοσ'],
    ['λόγος', true, 'λογοσ'],
    ['Ἐν', true, 'εν'],
    ['ἀρχῇ', true, 'αρχη'],
    // A decomposed accent reads as the composed one.
    ['λο\u0301γος', false, 'λόγοσ'],
  ])('%s (fold %s) → %s', (word, fold, expected) => {
    expect(normaliseGreek(word, fold)).toBe(expected);
  });
});

describe('searchGreekVerses', () => {
  it('text mode: every query word somewhere in the verse, all occurrences of each marked', () => {
    const result = searchGreekVerses(verses, request({ q: 'ἀρχῇ ἐν' }));
    expect(marked(result)).toEqual({ 'JHN.1.1': ['Ἐν', 'ἀρχῇ'], 'JHN.1.2': ['ἐν', 'ἀρχῇ'] });
    expect(result.words).toBe(4);
  });

  it('text mode: a quoted phrase matches consecutive words in order only', () => {
    expect(marked(searchGreekVerses(verses, request({ q: '"ἐν ἀρχῇ"' })))).toEqual({ 'JHN.1.1': ['Ἐν', 'ἀρχῇ'] });
  });

  it('text mode: final sigma and case are ignored, accents only with folding', () => {
    expect(marked(searchGreekVerses(verses, request({ q: 'ΛΌΓΟΣ' })))).toEqual({ 'JHN.1.1': ['λόγος'] });
    expect(marked(searchGreekVerses(verses, request({ q: 'λογοσ', fold: true })))).toEqual({
      'JHN.1.1': ['λόγος'],
      'ROM.6.4': ['ΛΟΓΟΣ', 'λογος'],
    });
  });

  it('lemma mode: exact NFC lemma, not folded, with the filters', () => {
    expect(marked(searchGreekVerses(verses, request({ mode: 'lemma', q: 'λο\u0301γος' })))).toEqual({
      'JHN.1.1': ['λόγος'],
      'JHN.1.2': ['λόγῳ'],
      'ROM.6.4': ['ΛΟΓΟΣ', 'λογος'],
    });
    expect(searchGreekVerses(verses, request({ mode: 'lemma', q: 'λογος' })).total).toBe(0);
    expect(marked(searchGreekVerses(verses, request({ mode: 'lemma', q: 'λόγος', form: 'dat' })))).toEqual({ 'JHN.1.2': ['λόγῳ'] });
  });

  it('morphology mode: every form word in the same word, short or spelled out; a verse counts once', () => {
    const participles = searchGreekVerses(verses, request({ mode: 'morphology', form: 'aor pass ptc' }));
    // A second aorist is an aorist; the indicative ἐβαπτίσθημεν is not a participle.
    expect(marked(participles)).toEqual({ 'ROM.6.3': ['βαπτισθέντες'], 'ROM.6.4': ['ταφέντες'] });
    expect(marked(searchGreekVerses(verses, request({ mode: 'morphology', form: 'Aorist Participle nom', book: 'ROM' })))).toEqual({
      'ROM.6.3': ['βαπτισθέντες'],
      'ROM.6.4': ['ταφέντες'],
    });
    const singular = searchGreekVerses(verses, request({ mode: 'morphology', pos: 'N', form: 'sg' }));
    expect(singular.total).toBe(4);
    expect(marked(singular)['ROM.6.4']).toEqual(['ΛΟΓΟΣ', 'λογος']);
    expect(searchGreekVerses(verses, request({ mode: 'morphology', pos: 'V', form: 'dat' })).total).toBe(0);
  });

  it('browsing lists every verse of the chosen books unmarked, unanalysed verses included', () => {
    const all = searchGreekVerses(verses, request({}));
    expect(all.total).toBe(5);
    expect(all.hits.every((hit) => hit.matches.length === 0)).toBe(true);
    expect(searchGreekVerses(verses, request({ book: 'ROM' })).total).toBe(3);
    // Every verse of the New Testament has its reference.
    expect(searchGreekVerses(verses, request({ only: true })).total).toBe(0);
  });

  it('pages hold twenty hits and a page past the end shows the last', () => {
    const many = researchCorpus(Array.from({ length: 45 }, (_, index) => researchVerse('MRK', segment(`MRK.1.${index + 1}`, [['καί', 'καί', 'CONJ']]))));
    const cases: [number, number, number][] = [
      [1, 1, PAGE_SIZE],
      [2, 2, PAGE_SIZE],
      [3, 3, 5],
      [9, 3, 5],
    ];
    for (const [asked, page, length] of cases) {
      const result = searchGreekVerses(many, request({ q: 'και', fold: true, page: asked }));
      expect([result.page, result.pages, result.hits.length, result.total]).toEqual([page, 3, length, 45]);
    }
    expect(searchGreekVerses(many, request({ q: 'ὁ' }))).toMatchObject({ total: 0, page: 1, pages: 1 });
    expect(searchGreekVerses(many, request({ q: 'καί', page: 2 })).hits[0]!.verse.sourceRef).toBe('MRK.1.21');
  });
});

describe('the search index', () => {
  const index = (changes: Record<string, unknown> = {}) => ({
    schemaVersion: 1,
    releaseId: ANALYSIS_RELEASE_ID,
    textReleaseId: ANALYSIS_TEXT_RELEASE_ID,
    verses: [
      ['JHN.1.1', ['JHN.1.1'], 'Ἐν ἀρχῇ ἦν.', [0, 2, 0, 0, 3, 7, 1, 1, 8, 11, 2, 2]],
      ['ROM.6.4', ['ROM.6.4'], 'ΛΟΓΟΣ λογος', [0, 5, 3, 1, 6, 11, 3, 1]],
      ['ROM.16.24', ['ROM.16.24'], 'Ἡ χάρις.', []],
    ],
    lemmas: ['ἐν', 'ἀρχή', 'εἰμί', 'λο\u0301γος'],
    tags: ['PREP', 'N-DSF', 'V-IAI-3S'],
    ...changes,
  });

  it('reads each word as the chapters give it: span, surface, NFC lemma, tag words and normal forms', () => {
    const corpus = readSearchIndex(index());
    const verses = corpusReferences(corpus).map((_, position) => corpusVerse(corpus, position));
    expect(verses.map((verse) => [verse.sourceRef, verse.book, verse.tokens.length])).toEqual([
      ['JHN.1.1', 'JHN', 3],
      ['ROM.6.4', 'ROM', 2],
      ['ROM.16.24', 'ROM', 0],
    ]);
    expect(verses[0]!.tokens[1]).toEqual({
      id: 'JHN.1.1!2',
      surface: 'ἀρχῇ',
      start: 3,
      end: 7,
      lemma: 'ἀρχή',
      pos: 'N',
      parsing: ['noun', 'dative', 'singular', 'feminine'],
      key: 'ἀρχῇ',
      folded: 'αρχη',
    });
    expect(verses[1]!.tokens.map((token) => [token.lemma, token.key])).toEqual([
      ['λόγος', 'λογοσ'],
      ['λόγος', 'λογοσ'],
    ]);
    // The index answers the same searches as the chapters do.
    expect(searchGreekVerses(corpus, request({ mode: 'lemma', q: 'λόγος' })).words).toBe(2);
    expect(searchGreekVerses(corpus, request({ mode: 'morphology', form: 'dat sg' })).words).toBe(3);
  });

  it('takes table spellings that are one lemma in NFC as that lemma, in searches, counts and parts of speech', () => {
    const corpus = readSearchIndex(
      index({
        verses: [
          ['JHN.1.1', ['JHN.1.1'], 'λόγος λόγῳ', [0, 5, 0, 0, 6, 10, 1, 1]],
          ['ROM.6.4', ['ROM.6.4'], 'ἐν', [0, 2, 2, 2]],
        ],
        lemmas: ['λο\u0301γος', 'λόγος', 'ἐν'],
        // A tag no word has offers no part of speech.
        tags: ['N-NSM', 'N-DSM', 'PREP', 'CONJ'],
      }),
    );
    expect(searchGreekVerses(corpus, request({ mode: 'lemma', q: 'λόγος' })).words).toBe(2);
    expect(countLemmas(corpus)).toEqual([
      { lemma: 'λόγος', count: 2 },
      { lemma: 'ἐν', count: 1 },
    ]);
    expect(corpusPositions(corpus)).toEqual(['N', 'PREP']);
    const romans = [{ id: 'ROM', name: 'Romans', chapters: [6] }];
    return loadResearchVerses(romans, async () => corpus).then((chosen) => expect(corpusPositions(chosen)).toEqual(['PREP']));
  });

  it('refuses another release or a malformed word as a data error', () => {
    const cases: Record<string, unknown>[] = [
      { releaseId: 'other' },
      { textReleaseId: 'other' },
      { lemmas: null },
      { verses: [['JHN.1.1', ['JHN.1.1'], 'Ἐν', [0, 2, 9, 0]]] },
      { verses: [['JHN.1.1', ['JHN.1.1'], 'Ἐν', [0, 5, 0, 0]]] },
      { verses: [['JHN.1.1', ['JHN.1.1'], 'Ἐν', [0, 2, 0]]] },
      { verses: [['JHN.1.1', 'JHN.1.1', 'Ἐν', []]] },
    ];
    for (const changes of cases) expect(() => readSearchIndex(index(changes)), JSON.stringify(changes)).toThrow(researchMessages.searchData);
  });

  it('gives the chosen books, the same list for the same books', async () => {
    const all = readSearchIndex(index());
    const load = vi.fn(async () => all);
    const romans = [{ id: 'ROM', name: 'Romans', chapters: [6, 16] }];
    const first = await loadResearchVerses(romans, load);
    expect(corpusReferences(first).map((verse) => verse.sourceRef)).toEqual(['ROM.6.4', 'ROM.16.24']);
    expect(searchGreekVerses(first, request({ q: 'λογοσ' })).total).toBe(1);
    expect(await loadResearchVerses(romans, load)).toBe(first);
  });
});

const TREE = fileURLToPath(new URL('../../content/fixtures/tree', import.meta.url));
const ROOT = `${TREE}/analysis/${ANALYSIS_RELEASE_ID}/`;

describe.skipIf(!existsSync(`${ROOT}manifest.json`))('the fixture tree', () => {
  it('the search index holds every pinned book, and a lemma is found where the lemma file says', async () => {
    const sourceBooks = researchSourceBooks();
    expect(sourceBooks.map((book) => book.id)).toEqual(['MRK', 'JHN', 'ROM', '2CO', '3JN']);
    const all = await loadResearchVerses(sourceBooks, async () => readSearchIndex(JSON.parse(readFileSync(`${ROOT}search.json`, 'utf8'))));
    const lemmaFile = JSON.parse(readFileSync(`${ROOT}lemmas/bbe1966f222ed0a9154c.json`, 'utf8'));
    const everything = searchGreekVerses(all, request({ mode: 'lemma', q: lemmaFile.lemma, page: 1 }));
    expect(everything.words).toBe(lemmaFile.hits.length);
    for (const hit of everything.hits) {
      for (const index of hit.matches) {
        const token = hit.verse.tokens[index]!;
        expect(hit.verse.text.slice(token.start, token.end)).toBe(token.surface);
      }
    }
  });
});

describe('loadSourceVerse', () => {
  const file = (changes: Record<string, unknown> = {}) => ({
    releaseId: ANALYSIS_RELEASE_ID,
    textReleaseId: ANALYSIS_TEXT_RELEASE_ID,
    segments: [segment('JHN.1.1', [['λόγος', 'λόγος', 'N-NSM']]), segment('JHN.1.2', [['οὗτος', 'οὗτος', 'D-NSM']])],
    ...changes,
  });

  it('finds the verse in its chapter file, and refuses every other answer with the verse message', async () => {
    const load = vi.fn(async () => file());
    expect((await loadSourceVerse('JHN.1.2', load)).tokens[0]!.surface).toBe('οὗτος');
    expect(load).toHaveBeenCalledWith('JHN/1.json');
    const failures: [string, () => Promise<unknown>][] = [
      ['JHN.1.3', async () => file()],
      ['JHN.1.1', async () => file({ releaseId: 'other' })],
      ['JHN.1.1', async () => file({ segments: null })],
      ['JHN.1.1', async () => Promise.reject(new Error('gone'))],
      ['../x.1.1', async () => file()],
      ['JHN', async () => file()],
    ];
    for (const [verse, answer] of failures) {
      await expect(loadSourceVerse(verse, answer), verse).rejects.toThrow(researchMessages.verseFailed);
    }
  });
});

describe('lemma suggestions', () => {
  it('offer the lemmas containing the typed spelling, commonest first, at most sixty', () => {
    const counts = countLemmas(verses);
    expect(counts.slice(0, 3)).toEqual([
      { lemma: 'λόγος', count: 4 },
      { lemma: 'ἀρχή', count: 2 },
      { lemma: 'βαπτίζω', count: 2 },
    ]);
    expect(countLemmas(verses)).toBe(counts);
    expect(suggestLemmas(counts, 'λόγ'.normalize('NFD'))).toEqual([{ lemma: 'λόγος', count: 4 }]);
    expect(suggestLemmas(counts, 'ο').map((entry) => entry.lemma)).toEqual(['λόγος', 'οὗτος']);
    expect(suggestLemmas(counts, '  ')).toEqual([]);
    const many = Array.from({ length: 80 }, (_, index) => ({ lemma: `λ${index}`, count: 1 }));
    expect(suggestLemmas(many, 'λ')).toHaveLength(60);
  });
});
