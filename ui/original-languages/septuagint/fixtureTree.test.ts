/**
 * The English Septuagint the content build writes from the fixture sources, read by the loaders
 * the reader uses: what the C++ build produces must be exactly what they accept.
 */
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { greekReadingContext } from './correspondence';
import { loadEnglishSeptuagintBook, loadEnglishSeptuagintInventory, searchEnglishSeptuagint } from './englishSeptuagint';
import { englishSeptuagintMessages as m, septuagintSourceMessages } from './messages';

const TREE = fileURLToPath(new URL('../../../content/fixtures/tree', import.meta.url));
const built = existsSync(`${TREE}/corpus/lxx2012-2026-10-09-v2/manifest.json`);

describe.skipIf(!built)('the fixture tree’s English Septuagint', () => {
  beforeAll(() => {
    vi.stubGlobal('fetch', async (path: string) =>
      existsSync(TREE + path) ? new Response(readFileSync(TREE + path)) : new Response('', { status: 404 }),
    );
  });
  afterAll(() => vi.unstubAllGlobals());

  it('passes the inventory and book checks for every book, duplicates dropped', async () => {
    const inventory = await loadEnglishSeptuagintInventory();
    expect(inventory.books.map((book) => book.code)).toEqual(['GEN', 'EST', 'PSA', 'DAN', 'TOB', 'MAN']);
    for (const book of inventory.books) await expect(loadEnglishSeptuagintBook(book.code)).resolves.toMatchObject({ code: book.code });
    const psalms = inventory.books.find((book) => book.code === 'PSA')!;
    expect(psalms.chapters).toEqual([1, 2, 3, 22, 151]);
  });

  it('shows the restored spaces, never the run-together words', async () => {
    const genesis = await loadEnglishSeptuagintBook('GEN');
    expect(genesis.chapters[0]!.verses[0]!.text).toMatch(/^In the beginning /);
    expect(await searchEnglishSeptuagint('inthe')).toEqual([]);
  });

  it('answers the Greek pane with the reason it cannot show Greek', async () => {
    await expect(greekReadingContext('GEN', 1)).rejects.toThrow(septuagintSourceMessages.researchUnavailable);
    await expect(greekReadingContext('GEN', 3)).rejects.toThrow(m.greekContextUnavailable);
    await expect(greekReadingContext('JDT', 1)).rejects.toThrow(m.greekContextUnavailable);
  });
});
