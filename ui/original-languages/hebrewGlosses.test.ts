import { describe, expect, it } from 'vitest';
import { fixtureFetch, type Json } from '../foundations/testing/editionFixtures';
import { parseRangeList } from '../foundations/references';
import { createHebrewCorpus } from './hebrew';
import { createHebrewGlosses, glossNotation, inlineGloss, matchGlosses } from './hebrewGlosses';
import type { GlossChapterFile, HebrewToken } from './hebrewTypes';
import { glossMessages as g, hebrewDictionaryMessages as d } from './hebrewMessages';
import { corpusFiles, GLOSS_ROOT, glossTexts, INVENTORY, LEXICON_ROOT, lexiconFiles, sealGlosses } from './testing/hebrewFixtures';

function bytesFetch(texts: Record<string, string>) {
  const requests: string[] = [];
  const fetchBytes = async (path: string) => {
    requests.push(path);
    const name = path.slice(GLOSS_ROOT.length);
    if (!path.startsWith(GLOSS_ROOT) || !Object.hasOwn(texts, name)) throw new Error(`${path}: status 404`);
    return new TextEncoder().encode(texts[name]);
  };
  return Object.assign(fetchBytes, { requests });
}

async function glossSetup(change: (texts: Record<string, string>) => void = () => undefined) {
  const sealed = await sealGlosses(glossTexts());
  const texts = { ...sealed.texts };
  change(texts);
  const fetchBytes = bytesFetch(texts);
  return { glosses: createHebrewGlosses({ fetchBytes, manifestDigest: sealed.digest }), texts, fetchBytes, sealed };
}

const genesis = async () =>
  (await createHebrewCorpus({ fetch: fixtureFetch([], corpusFiles()), inventory: INVENTORY }).hebrewPassage(parseRangeList('Genesis 1:1-3'))).verses;

const edit = (texts: Record<string, string>, path: string, change: (file: Json) => void) => {
  const file = JSON.parse(texts[path]!);
  change(file);
  texts[path] = JSON.stringify(file);
};

describe('loadGlossChapter', () => {
  it('loads a chapter whose digest the manifest holds', async () => {
    const { glosses } = await glossSetup();
    const file = await glosses.loadGlossChapter('GEN', 1);
    expect(file.verses.map((verse) => verse.status)).toEqual(['matched', 'unmatched', 'matched']);
  });

  it('refuses a file altered by one byte and does not keep the failure', async () => {
    const { glosses, texts, sealed } = await glossSetup((t) => (t['GEN/1.json'] = t['GEN/1.json']!.replace('he.created', 'he.creates')));
    await expect(glosses.loadGlossChapter('GEN', 1)).rejects.toThrow(g.integrity);
    texts['GEN/1.json'] = sealed.texts['GEN/1.json']!;
    await expect(glosses.loadGlossChapter('GEN', 1)).resolves.toMatchObject({ code: 'GEN', chapter: 1 });
  });

  it.each([
    ['a code that is not three capitals', 'gen', 1, g.unknownChapter],
    ['chapter 0', 'GEN', 0, g.unknownChapter],
    ['a chapter the manifest lacks', 'GEN', 2, g.unknownChapter],
  ])('refuses %s', async (_, code, chapter, message) => {
    const { glosses } = await glossSetup();
    await expect(glosses.loadGlossChapter(code, chapter)).rejects.toThrow(message);
  });

  it.each([
    ['a manifest other than the pinned one', (t: Record<string, string>) => edit(t, 'manifest.json', (f) => (f.source = 'x')), g.integrity],
    ['a missing chapter file', (t: Record<string, string>): void => void delete t['GEN/1.json'], g.unreadable],
  ])('fails on %s', async (_, change, message) => {
    const { glosses } = await glossSetup(change);
    await expect(glosses.loadGlossChapter('GEN', 1)).rejects.toThrow(message);
  });

  it.each([
    ['another schema', (f: Json): void => void (f.schemaVersion = 2), g.manifestMismatch],
    ['another field', (f: Json): void => void (f.field = 'english'), g.manifestMismatch],
    ['another base release', (f: Json): void => void (f.baseRelease = 'original-languages-2025-01-01-v1'), g.releaseMismatch],
    ['a chapter path elsewhere', (f: Json): void => void (f.chapters['GEN.1'].path = 'GEN/../GEN/1.json'), g.unknownChapter],
  ])('refuses a correctly sealed manifest with %s', async (_, change, message) => {
    const texts = glossTexts();
    edit(texts, 'manifest.json', change);
    const sealed = await sealGlosses(texts);
    const glosses = createHebrewGlosses({ fetchBytes: bytesFetch(sealed.texts), manifestDigest: sealed.digest });
    await expect(glosses.loadGlossChapter('GEN', 1)).rejects.toThrow(message);
  });

  it('refuses a sealed chapter that names another chapter', async () => {
    const texts = glossTexts();
    edit(texts, 'GEN/1.json', (f) => (f.chapter = 2));
    const sealed = await sealGlosses(texts);
    const glosses = createHebrewGlosses({ fetchBytes: bytesFetch(sealed.texts), manifestDigest: sealed.digest });
    await expect(glosses.loadGlossChapter('GEN', 1)).rejects.toThrow(g.chapterMismatch);
  });

  it('fails plainly when the build pinned no gloss release', async () => {
    const glosses = createHebrewGlosses({ fetchBytes: bytesFetch({}), manifestDigest: undefined });
    await expect(glosses.loadGlossChapter('GEN', 1)).rejects.toThrow(g.unreadable);
  });
});

describe('matchGlosses', () => {
  const chapter = async (): Promise<GlossChapterFile> => JSON.parse(glossTexts()['GEN/1.json']!);

  it('gives matched, blank and unmatched rows', async () => {
    const [first, second] = await genesis();
    const file = await chapter();
    const rows = matchGlosses(file, 'GEN.1.1', first!.tokens);
    expect(rows.get('01xeN')).toMatchObject({ status: 'matched', parts: [{ gloss: 'in' }, { gloss: 'beginning' }] });
    expect(rows.get('01XXa')?.status).toBe('blank');
    const unmatched = matchGlosses(file, 'GEN.1.2', second!.tokens);
    expect([...unmatched.values()]).toEqual([{ status: 'unmatched', parts: [] }]);
  });

  it.each([
    ['no entry for the verse', (f: Json): void => void (f.verses = f.verses.slice(1)), g.verseMismatch],
    ['two entries for the verse', (f: Json): void => void f.verses.push(f.verses[0]), g.verseMismatch],
    ['a token too few', (f: Json): void => void f.verses[0].tokens.pop(), g.inventoryMismatch],
    ['a repeated id', (f: Json): void => void (f.verses[0].tokens[1].id = f.verses[0].tokens[0].id), g.inventoryMismatch],
    ['an unmatched entry that has tokens', (f: Json): void => void (f.verses[0].status = 'unmatched'), g.inventoryMismatch],
    ['another surface', (f: Json): void => void (f.verses[0].tokens[2].surface = 'אלהים'), g.tokenMismatch],
    ['another language', (f: Json): void => void (f.verses[0].tokens[2].language = 'Aramaic'), g.tokenMismatch],
    ['tokens in another order', (f: Json): void => void f.verses[0].tokens.reverse(), g.tokenMismatch],
    ['parts that do not make the surface', (f: Json): void => void f.verses[0].tokens[0].parts.pop(), g.tokenMismatch],
    ['no parts', (f: Json): void => void (f.verses[0].tokens[2].parts = []), g.tokenMismatch],
    ['a gloss that is not text', (f: Json): void => void (f.verses[0].tokens[2].parts[0].gloss = null), g.tokenMismatch],
  ])('refuses %s', async (_, change, message) => {
    const [first] = await genesis();
    const file = await chapter();
    change(file);
    expect(() => matchGlosses(file, 'GEN.1.1', first!.tokens)).toThrow(message);
  });
});

describe('glossesForVerses', () => {
  it('merges the rows of all verses, or gives one failure and no rows', async () => {
    const verses = await genesis();
    const { glosses } = await glossSetup();
    const outcome = await glosses.glossesForVerses(verses);
    expect('rows' in outcome && outcome.rows.size).toBe(verses.reduce((sum, v) => sum + v.tokens.length, 0));
    const broken = await glossSetup((t) => edit(t, 'GEN/1.json', (f) => f.verses[2].tokens.pop()));
    expect(await broken.glosses.glossesForVerses(verses)).toEqual({ error: g.integrity });
  });
});

describe('the inline gloss and its notation', () => {
  const texts = { loading: 'Loading gloss…', unavailable: 'Gloss unavailable', blank: 'No source gloss' };
  const row = (status: 'matched' | 'blank' | 'unmatched', glosses: string[]) => ({
    status,
    parts: glosses.map((gloss, n) => ({ id: String(n), text: 'x', gloss })),
  });
  it.each([
    ['dots become spaces', row('matched', ['the.earth']), false, 'the earth', 'the.earth'],
    ['a blank part becomes a dash', row('matched', ['and', '', 'he.said']), false, 'and · — · he said', 'and · — · he.said'],
    ['all parts blank', row('blank', ['', '']), false, 'No source gloss', '— · —'],
    ['an unmatched verse', row('unmatched', []), false, 'Gloss unavailable', ''],
    ['no row while loading', undefined, true, 'Loading gloss…', undefined],
    ['no row after loading', undefined, false, 'Gloss unavailable', undefined],
  ])('%s', (_, given, loading, inline, notation) => {
    expect(inlineGloss(given, loading, texts)).toBe(inline);
    if (given) expect(glossNotation(given)).toBe(notation);
  });
});

describe('lookupHebrewDictionary', () => {
  const setup = (change: (files: Record<string, Json>) => void = () => undefined) => {
    const files = lexiconFiles();
    change(files);
    const fetch = fixtureFetch([], files);
    return { dictionary: createHebrewGlosses({ fetch, manifestDigest: undefined }), fetch };
  };

  it('gives the row, the Strong’s entry and the BDB entry', async () => {
    const result = await setup().dictionary.lookupHebrewDictionary('H1254a');
    expect(result.row?.headword).toBe('בָּרָא');
    expect(result.strongs?.id).toBe('H1254');
    expect(result.bdb?.paragraphs).toHaveLength(2);
  });

  it('gives empty results for a key without a row, and no entry where the row names none', async () => {
    const { dictionary } = setup();
    expect(await dictionary.lookupHebrewDictionary('H9999')).toEqual({ row: null, strongs: null, bdb: null });
    const aramaic = await dictionary.lookupHebrewDictionary('A4430');
    expect([aramaic.strongs, aramaic.bdb?.id]).toEqual([null, 'm.ab.aa']);
  });

  it.each([
    ['an unknown key', 'G3056', () => undefined, d.unknownKey],
    ['a missing index', 'H430', (f: Record<string, Json>): void => void delete f[`${LEXICON_ROOT}index.json`], d.unreadable],
    ['an index of another release', 'H430', (f: Record<string, Json>): void => void (f[`${LEXICON_ROOT}index.json`].releaseId = 'x'), d.releaseMismatch],
    ['an entry under another id', 'H430', (f: Record<string, Json>): void => void (f[`${LEXICON_ROOT}bdb/a.ac.ab.json`].id = 'a.ac.ac'), d.entryMismatch],
    ['a row naming a path', 'H430', (f: Record<string, Json>): void => void (f[`${LEXICON_ROOT}index.json`].entries[1].bdb = '../x'), d.entryMismatch],
    ['a missing entry file', 'H430', (f: Record<string, Json>): void => void delete f[`${LEXICON_ROOT}strongs/H430.json`], d.unreadable],
  ])('fails on %s', async (_, key, change, message) => {
    await expect(setup(change).dictionary.lookupHebrewDictionary(key)).rejects.toThrow(message);
  });
});
