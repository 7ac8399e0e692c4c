import { describe, expect, it } from 'vitest';
import { fixtureFetch, type Json } from '../foundations/testing/editionFixtures';
import { parseRangeList, type Range } from '../foundations/references';
import { createHebrewCorpus, englishContext, foldSourceText, studyMatchesWord } from './hebrew';
import type { HebrewToken } from './hebrewTypes';
import { sourceEditionMessages as m } from './hebrewMessages';
import { corpusFiles, INVENTORY, ROOT, STUDIES, STUDIES_PATH, studiesIndex } from './testing/hebrewFixtures';

function setup(changes: (files: Record<string, Json>) => void = () => undefined, studyCount?: number) {
  const files = corpusFiles();
  changes(files);
  const fetch = fixtureFetch([], files);
  const corpus = createHebrewCorpus({ fetch, inventory: INVENTORY, studyCount });
  return { corpus, fetch, files };
}

const ranges = (text: string): Range[] => parseRangeList(text);

describe('loadOriginalLanguageFile and the edition manifests', () => {
  it.each([
    ['a failed response', (f: Record<string, Json>): void => void delete f[`${ROOT}WLC/manifest.json`], m.unreadable],
    ['another release', (f: Record<string, Json>): void => void (f[`${ROOT}WLC/manifest.json`].releaseId = 'original-languages-2025-01-01-v1'), m.releaseMismatch],
    ['a book too few', (f: Record<string, Json>) => f[`${ROOT}WLC/manifest.json`].books.pop(), m.incompleteInventory],
    ['another verse count', (f: Record<string, Json>): void => void (f[`${ROOT}WLC/manifest.json`].verseCount = 23213), m.incompleteInventory],
    ['another edition id', (f: Record<string, Json>): void => void (f[`${ROOT}WLC/manifest.json`].editionId = 'CVUL'), m.incompleteInventory],
  ])('refuses %s', async (_, change, message) => {
    await expect(setup(change).corpus.loadSourceEdition('WLC')).rejects.toThrow(message);
  });

  it('checks the counts this tree pinned, and forgets a failed load so that the next use retries', async () => {
    const { corpus, fetch } = setup();
    fetch.failures.push(`${ROOT}CVUL/manifest.json`);
    await expect(corpus.loadSourceEdition('CVUL')).rejects.toThrow(m.unreadable);
    expect((await corpus.loadSourceEdition('CVUL')).books.map((book) => book.code)).toEqual(['GEN']);
    await expect(createHebrewCorpus({ fetch, inventory: undefined }).loadSourceEdition('CVUL')).rejects.toThrow(m.incompleteInventory);
  });
});

describe('loadSourceBook', () => {
  it.each([
    ['a book the manifest lacks', 'EXO', () => undefined, m.bookNotIncluded],
    ['a chapter list that differs', 'PSA', (f: Record<string, Json>): void => void (f[`${ROOT}WLC/books/PSA.json`].chapters[0].chapter = 4), m.incompleteBook],
    ['a verse too few', 'GEN', (f: Record<string, Json>) => f[`${ROOT}WLC/books/GEN.json`].chapters[0].verses.pop(), m.incompleteBook],
    ['another code', 'GEN', (f: Record<string, Json>): void => void (f[`${ROOT}WLC/books/GEN.json`].code = 'EXO'), m.incompleteBook],
  ])('refuses %s', async (_, code, change, message) => {
    await expect(setup(change).corpus.loadSourceBook('WLC', code)).rejects.toThrow(message);
  });

  it('gives the book whose verse text is its parts joined', async () => {
    const book = await setup().corpus.loadSourceBook('WLC', 'GEN');
    const verse = book.chapters[0]!.verses[0]!;
    expect(verse.text).toBe(verse.parts.map((part) => part.prefix + part.text).join(''));
    expect(verse.text.startsWith('בְּרֵאשִׁ֖ית בָּרָ֣א')).toBe(true);
  });
});

describe('hebrewPassage', () => {
  it('finds Genesis 1:1–3 with their tokens, anchors and no missing verse', async () => {
    const passage = await setup().corpus.hebrewPassage(ranges('Genesis 1:1-3'));
    expect(passage.missing).toEqual([]);
    expect(passage.verses.map((v) => [v.reference, v.anchors, v.partial])).toEqual([
      ['GEN.1.1', ['GEN.1.1'], false],
      ['GEN.1.2', ['GEN.1.2'], false],
      ['GEN.1.3', ['GEN.1.3'], false],
    ]);
    expect(passage.verses[0]!.tokens[0]).toMatchObject({ id: '01xeN', lemma: 'b/7225', sourceSurface: 'בְּ/רֵאשִׁ֖ית' });
  });

  it('shows an English verse once per Hebrew verse that holds it, and marks a partial relationship', async () => {
    const passage = await setup().corpus.hebrewPassage(ranges('Psalm 3:1'));
    expect(passage.verses.map((v) => [v.reference, v.anchors, v.partial])).toEqual([
      ['PSA.3.1', ['PSA.3.1'], true],
      ['PSA.3.2', ['PSA.3.1'], true],
    ]);
  });

  it('locates English Malachi 4:1 in Hebrew 3:19 and ignores the reference outside the English registry', async () => {
    const passage = await setup().corpus.hebrewPassage(ranges('Malachi 4:1-2'));
    expect(passage.verses.map((v) => [v.reference, v.anchors])).toEqual([['MAL.3.19', ['MAL.4.1']]]);
    expect(passage.missing).toEqual(['MAL.4.2']);
    const verse = passage.verses[0]!;
    expect(englishContext(verse).map((entry) => entry.reference)).toEqual(['MAL.4.1']);
  });

  it('answers a New Testament passage with no verses, every reference missing and no request', async () => {
    const { corpus, fetch } = setup();
    const passage = await corpus.hebrewPassage(ranges('John 1:1-2'));
    expect(passage).toEqual({ verses: [], missing: ['JHN.1.1', 'JHN.1.2'] });
    expect(fetch.requests).toEqual([]);
  });

  it('takes 180 verses and refuses 181', async () => {
    const { corpus } = setup();
    const loaded = await corpus.hebrewPassage(ranges('Genesis 1:1-6:22')); // 31+25+24+26+32+22 = 160
    expect(loaded.verses).toHaveLength(3);
    const exactly = await corpus.hebrewPassage(ranges('Genesis 1:1-7:20'));
    expect(exactly.missing).toHaveLength(177);
    await expect(corpus.hebrewPassage(ranges('Genesis 1:1-7:21'))).rejects.toThrow(m.passageLimit);
  });

  it('reports a failed analysis file', async () => {
    const { corpus } = setup((f) => delete f[`${ROOT}analysis/GEN/1.json`]);
    await expect(corpus.hebrewPassage(ranges('Genesis 1:1'))).rejects.toThrow(m.unreadable);
  });
});

describe('hebrewSourceChapter', () => {
  it('gives every verse of the chapter without anchors', async () => {
    const passage = await setup().corpus.hebrewSourceChapter('MAL', 3);
    expect(passage.missing).toEqual([]);
    expect(passage.verses.map((v) => [v.reference, v.anchors, v.partial, v.tokens.length])).toEqual([['MAL.3.19', [], false, 1]]);
  });

  it('names a chapter the book lacks, even though its analysis file is missing too', async () => {
    await expect(setup().corpus.hebrewSourceChapter('MAL', 4)).rejects.toThrow(m.chapterUnavailable);
  });
});

describe('searchSourceEdition', () => {
  it.each([
    ['without points', 'בראשית', ['GEN.1.1']],
    ['with points but no accents', 'בְּרֵאשִׁית', ['GEN.1.1']],
    ['with word-part slashes', 'ב/ראשית', ['GEN.1.1']],
    ['with the maqqef the text has', 'ויהי־אור', ['GEN.1.3']],
    ['with a space where the text has a maqqef', 'ויהי אור', []],
    ['a word in two verses', 'אלהים', ['GEN.1.1', 'GEN.1.3']],
    ['points only', '\u05B0\u05B4', []],
    ['empty', '  ', []],
  ])('finds a query %s', async (_, query, found) => {
    const verses = await setup().corpus.searchSourceEdition('WLC', query);
    expect(verses.map((v) => `${v.book}.${v.chapter}.${v.verse}`)).toEqual(found);
  });

  it('folds case in Latin', async () => {
    expect(await setup().corpus.searchSourceEdition('CVUL', 'IN PRINCIPIO')).toHaveLength(1);
  });

  it('folds exactly the points and accents and keeps the maqqef', () => {
    expect(foldSourceText('וַֽ/יְהִי־אֽוֹר׃ Deus')).toBe('ויהי־אור deus');
  });
});

describe('loadHebrewIndex', () => {
  it('works without a studies release: no articles, no request for one', async () => {
    const { corpus, fetch } = setup();
    const index = await corpus.loadHebrewIndex();
    expect(index.articles).toEqual([]);
    expect(index.counts.get('H430')).toBe(2602);
    expect(fetch.requests).not.toContain(STUDIES_PATH);
  });

  it('replaces the articles with the installed studies', async () => {
    const { corpus } = setup((f) => (f[STUDIES_PATH] = studiesIndex()), 2);
    expect((await corpus.loadHebrewIndex()).articles.map((a) => a.slug)).toEqual(['bara', 'let-there-be-light']);
  });

  it.each([
    ['is missing', () => undefined, m.studiesUnreadable],
    ['has another release', (f: Record<string, Json>): void => void (f[STUDIES_PATH] = { ...studiesIndex(), releaseId: 'hebrew-studies-2026-01-01-v1' }), m.studiesIncomplete],
    ['has another schema', (f: Record<string, Json>): void => void (f[STUDIES_PATH] = { ...studiesIndex(), schemaVersion: 1 }), m.studiesIncomplete],
    ['lacks an article', (f: Record<string, Json>): void => void (f[STUDIES_PATH] = studiesIndex([STUDIES[0]])), m.studiesIncomplete],
    ['has an article without keys', (f: Record<string, Json>): void => void (f[STUDIES_PATH] = studiesIndex([STUDIES[0], { ...STUDIES[1], keys: [] }])), m.studiesIncomplete],
    ['has an article without a slug', (f: Record<string, Json>): void => void (f[STUDIES_PATH] = studiesIndex([STUDIES[0], { ...STUDIES[1], slug: '' }])), m.studiesIncomplete],
  ])('fails when an installed studies index %s, and clears the shared result', async (_, change, message) => {
    const { corpus, fetch } = setup(change, 2);
    await expect(corpus.loadHebrewIndex()).rejects.toThrow(message);
    fetch.files.set(STUDIES_PATH, studiesIndex());
    expect((await corpus.loadHebrewIndex()).articles).toHaveLength(2);
  });
});

describe('loadHebrewLemma', () => {
  it.each(['H7225', 'H1254a', 'A4430'])('loads %s', async (key) => {
    const lemma = await setup().corpus.loadHebrewLemma(key);
    expect(lemma.key).toBe(key);
    expect(lemma.occurrences.length).toBeGreaterThan(0);
  });

  it.each(['h7225', 'H', 'H12a3', '../H1', 'G3056', 'H1254ab'])('refuses the key %s without a request', async (key) => {
    const { corpus, fetch } = setup();
    await expect(corpus.loadHebrewLemma(key)).rejects.toThrow(m.unknownLemmaKey);
    expect(fetch.requests).toEqual([]);
  });
});

describe('studyMatchesWord', () => {
  const t = (id: string, keys: string[]): HebrewToken => ({ id, surface: id, sourceSurface: id, lemma: '', morph: '', language: 'Hebrew', keys, type: '' });
  const verse = [t('a', ['H559']), t('b', ['H430']), t('c', ['H1961']), t('d', ['H216']), t('e', [])];
  const [bara, light] = STUDIES;

  it.each([
    ['a key study, any token', bara!, [t('x', ['H1254a'])], undefined, true],
    ['a key study, the given token', bara!, [t('x', ['H1254a']), t('y', [])], 'x', true],
    ['a key study, another token', bara!, [t('x', ['H1254a']), t('y', [])], 'y', false],
    ['a phrase standing in the verse', light!, verse, undefined, true],
    ['a phrase, a token inside it', light!, verse, 'd', true],
    ['a phrase, a token outside it', light!, verse, 'b', false],
    ['a phrase in the wrong order', light!, [t('d', ['H216']), t('c', ['H1961'])], undefined, false],
    ['a phrase broken by another word', light!, [t('c', ['H1961']), t('x', ['H430']), t('d', ['H216'])], 'c', false],
    ['a phrase study whose single key is present alone', light!, [t('c', ['H1961'])], 'c', false],
  ])('%s', (_, study, tokens, tokenId, expected) => {
    expect(studyMatchesWord(study, tokens, tokenId)).toBe(expected);
  });
});
