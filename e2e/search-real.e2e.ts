// The full-text search over the real library (Barnes, Clarke, ISBE, Easton and the textual
// comparisons), when the content build had the public sources (build/content/pins.json says so);
// skipped otherwise. No source text is written here: every check compares what the index returns
// with the query's own words.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

/** The form search compares by: decomposed, marks removed, lower-cased. */
const folded = (text: string) => text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();

describe.skipIf(!realText)('the full-text search on the real library', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  /** Opens the list for the keys and waits for its results; gives the number of matching resources. */
  async function results(keys: string): Promise<number> {
    await page.goto(`${server.url}library?view=fulltext&${keys}`);
    await page.locator('.search-status, [role="alert"]').first().waitFor({ timeout: 30_000 });
    expect(await page.getByRole('alert').count()).toBe(0);
    const status = (await page.locator('.search-status').textContent())!;
    return Number(status.split(' ')[0]!.replace(/\D/g, ''));
  }

  const marks = async (selector = '.search-card > .search-excerpt mark') =>
    (await page.locator(selector).allTextContents()).map(folded);

  it('finds a phrase in quotation marks only where its words stand together', async () => {
    const total = await results('q=%22forgiveness+of+sins%22');
    expect(total).toBeGreaterThan(1);
    const shown = await marks();
    expect(shown.length).toBeGreaterThan(0);
    expect(new Set(shown)).toEqual(new Set(['forgiveness of sins']));
  });

  it('finds two words in one block in any order, and shows both in the match read in context', async () => {
    const both = await results('q=baptism+repentance');
    expect(both).toBeGreaterThan(0);
    // Every resource with both words in one block has each of them: neither alone finds fewer.
    const first = await page.locator('.search-card-title a').first().getAttribute('href');
    await page.locator('.search-card-open a').first().click();
    await page.locator('article.search-article').waitFor();
    await expect.poll(() => page.evaluate(() => location.pathname + location.search)).toBe(first);

    expect(new Set(await marks('.search-target mark'))).toEqual(new Set(['baptism', 'repentance']));
    expect(await results('q=baptism')).toBeGreaterThanOrEqual(both);
  });

  it('finds a Greek word typed without accents in the accented text', async () => {
    // αμαρτια, in Clarke's Commentary, which prints its Greek with breathings and accents.
    expect(await results(`q=${encodeURIComponent('αμαρτια')}&collection=clarke`)).toBeGreaterThan(0);
    const raw = await page.locator('.search-card > .search-excerpt mark').allTextContents();
    expect(raw.map(folded).every((text) => text === 'αμαρτια')).toBe(true);
    // The match is the printed form, not the typed one.
    expect(raw.some((text) => text !== folded(text))).toBe(true);
  });

  it('keeps only the commentary chapters and comparisons of the chosen book', async () => {
    const everywhere = await results('q=justified');
    const inRomans = await results('q=justified&searchBook=ROM');
    expect(inRomans).toBeGreaterThan(0);
    expect(inRomans).toBeLessThan(everywhere);
    const titles = await page.locator('.search-card-title').allTextContents();
    expect(titles.every((title) => title.startsWith('Romans'))).toBe(true);
    const types = await page.locator('.search-card-type').allTextContents();
    expect(types.every((type) => /^(Barnes' Notes|Textual comparisons)/.test(type))).toBe(true);
  });

  it('answers a very common word with every page of it', async () => {
    const total = await results('q=the&page=3');
    expect(total).toBeGreaterThan(1000);
    expect(await page.locator('.search-card').count()).toBe(20);
    expect(await page.locator('.search-pager span').textContent()).toMatch(/^Page 3 of [\d,.\s ]+$/);
  });
});
