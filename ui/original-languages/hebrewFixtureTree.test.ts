/**
 * The Hebrew loaders against the fixture tree the content build writes from the fixture sources:
 * the files the C++ build produces must be exactly what these loaders accept.
 */
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { parseRangeList } from '../foundations/references';
import { createHebrewCorpus, LEMMA_KEY } from './hebrew';
import { createHebrewGlosses } from './hebrewGlosses';

const TREE = fileURLToPath(new URL('../../content/fixtures/tree', import.meta.url));
const built = existsSync(`${TREE}/corpus/original-languages-2026-10-09-v1/WLC/manifest.json`);
const lexicon = existsSync(`${TREE}/lexical/hebrew-lexicon-2026-10-14-v1/index.json`);

const fetch = async (path: string): Promise<unknown> => JSON.parse(readFileSync(TREE + path, 'utf8'));

describe.skipIf(!built)('the Hebrew and Latin release of the fixture tree', () => {
  const corpus = () => createHebrewCorpus({ fetch });

  it('checks both manifests against the pinned counts and loads every book of them', async () => {
    const c = corpus();
    for (const edition of ['WLC', 'CVUL'] as const) {
      const manifest = await c.loadSourceEdition(edition);
      for (const entry of manifest.books) {
        const book = await c.loadSourceBook(edition, entry.code);
        for (const chapter of book.chapters) {
          for (const verse of chapter.verses) expect(verse.parts.map((part) => part.prefix + part.text).join('')).toBe(verse.text);
        }
      }
    }
  });

  it('locates English Malachi 4:1 in Hebrew 3:19 and English Psalm 3:1 in Hebrew 3:2, past the heading', async () => {
    const c = corpus();
    const malachi = await c.hebrewPassage(parseRangeList('Malachi 4:1'));
    expect(malachi.verses.map((verse) => verse.reference)).toEqual(['MAL.3.19']);
    const psalm = await c.hebrewPassage(parseRangeList('Psalm 3:1'));
    expect(psalm.verses.map((verse) => verse.reference)).toEqual(['PSA.3.2']);
  });

  it('gives every analysed word a token whose keys match the pattern and whose parts make its surface', async () => {
    const passage = await corpus().hebrewSourceChapter('GEN', 1);
    const first = passage.verses[0]!.tokens[0]!;
    // The source's own mark order is kept, so compare canonically ordered forms.
    expect(first.surface.normalize('NFC')).toBe('בְּרֵאשִׁ֖ית'.normalize('NFC'));
    expect(first).toMatchObject({ id: '01xeN', lemma: 'b/7225', keys: ['H7225'] });
    for (const verse of passage.verses) {
      const ids = new Set(verse.tokens.map((token) => token.id));
      for (const part of verse.parts) if (part.kind === 'word') expect(ids.has(part.token!)).toBe(true);
      for (const token of verse.tokens) {
        expect(token.sourceSurface.replaceAll('/', '')).toBe(token.surface);
        for (const key of token.keys) expect(key).toMatch(LEMMA_KEY);
      }
    }
  });

  it('finds a word typed without points, and reads the index, a lemma and the morphology', async () => {
    const c = corpus();
    const hits = await c.searchSourceEdition('WLC', 'יהוה רעי');
    expect(hits.map((hit) => `${hit.book}.${hit.chapter}.${hit.verse}`)).toEqual(['PSA.23.1']);
    const index = await c.loadHebrewIndex();
    expect(index.articles).toEqual([]);
    const lemma = await c.loadHebrewLemma('H7225');
    expect(lemma.occurrences[0]).toMatchObject({ reference: 'GEN.1.1', token: '01xeN' });
    expect(index.counts.get('H7225')).toBe(lemma.occurrences.length);
    expect(Object.keys((await c.loadMorphology()).codes).length).toBeGreaterThan(0);
  });

  it.skipIf(!lexicon)('looks up the dictionary entries of every key in Genesis 1:1', async () => {
    const glosses = createHebrewGlosses({ fetch });
    const [verse] = (await corpus().hebrewSourceChapter('GEN', 1)).verses;
    for (const key of verse!.tokens.flatMap((token) => token.keys)) {
      const result = await glosses.lookupHebrewDictionary(key);
      if (result.strongs) expect(result.strongs.id).toBe(result.row!.strong);
      if (result.bdb) expect(result.bdb.id).toBe(result.row!.bdb);
    }
    const created = await glosses.lookupHebrewDictionary('H1254a');
    expect(created.row?.headword).toBeTruthy();
  });
});
