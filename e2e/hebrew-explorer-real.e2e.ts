// The Hebrew Word Explorer on the real WLC analysis and Hebrew dictionaries, when the content
// build had the public sources (build/content/pins.json says so); skipped otherwise. Counts are
// read from the served lemma file itself.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('Hebrew Word Explorer on the real WLC', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  it('finds חֶסֶד by its key, and shows its dictionary entry and its occurrences page by page', async () => {
    await page.goto(`${server.url}library?view=hebrew&words=1&q=H2617`);
    await page.locator('.research-status').waitFor();
    await expect.poll(() => page.locator('.research-status').textContent()).toBe('2 source lemma keys');
    await page.locator('.research-hit a', { hasText: 'H2617a' }).click();

    await page.locator('.research-status', { hasText: 'written-text occurrences' }).waitFor();
    const file = await (await page.request.get(`${server.url}corpus/original-languages-2026-10-09-v1/lemmas/H2617a.json`)).json();
    const total = file.occurrences.length as number;
    expect(await page.locator('.research-status').textContent()).toBe(`${total} written-text occurrences`);
    await expect.poll(() => page.locator('.hebrew-explorer-key .research-muted').first().textContent()).toBe('Source lemma key · H2617a');
    // The dictionary's transliteration is named once, in the header.
    await expect.poll(() => page.locator('.hebrew-explorer-key .research-muted').nth(1).textContent()).toMatch(/^Dictionary transliteration · \S/);
    expect(await page.locator('.hebrew-dictionary-transliteration').count()).toBe(0);
    // This build holds no study release: nothing about studies appears, not even that none match.
    expect(await page.locator('.hebrew-study-cards').count()).toBe(0);
    expect(await page.locator('.hebrew-explorer').textContent()).not.toContain('word stud');
    await page.locator('.hebrew-dictionary-block .hebrew-dictionary-heading').first().waitFor();
    expect(await page.locator('.research-hit').count()).toBe(Math.min(30, total));
    const first = page.locator('.research-hit a').first();
    expect(await first.getAttribute('href')).toMatch(/^\/read\/[A-Z0-9]{3}\/\d+\?translation=WLC&verses=\d+&word=.+&explorer=%2Flibrary%3F/);
    // Each occurrence stands in its verse, right to left, with its own word marked.
    const context = page.locator('.research-hit .hebrew-context').first();
    await context.locator('mark').waitFor();
    expect(await context.getAttribute('dir')).toBe('rtl');
    expect((await context.locator('mark').textContent())?.trim()).toContain(file.occurrences[0].surface.replace(/\//g, ''));

    await page.getByRole('button', { name: 'Next' }).click();
    await page.locator('.research-paging span', { hasText: 'Page 2' }).waitFor();
    await expect.poll(() => page.locator('ol.research-hits').getAttribute('start')).toBe('31');
    await expect.poll(() => new URL(page.url()).searchParams.get('page')).toBe('2');
  });

  it('finds keys by their dictionary transliteration and gloss, each with its headword line', async () => {
    await page.goto(`${server.url}library?view=hebrew&words=1&q=hesed`);
    const hesed = page.locator('.research-hit', { hasText: 'H2617a' });
    await hesed.locator('.hebrew-key-line').waitFor({ timeout: 60_000 });
    await expect.poll(() => hesed.locator('.hebrew-key-line').textContent()).toMatch(/^\S+ · ḥesed · /);
    expect(await page.locator('.research-status').textContent()).toMatch(/^\d+ source lemma keys$/);
  });

  it('the Hebrew Word Studies say they are not installed and lead to the explorer, which leads back', async () => {
    await page.goto(`${server.url}library?view=hebrew`);
    await page.locator('h2', { hasText: 'Hebrew Word Studies' }).waitFor({ timeout: 60_000 });
    await expect.poll(() => page.locator('.hebrew-explorer .notice').textContent()).toBe('The Kestrel Press Hebrew word studies are not installed in this build.');
    expect(await page.locator('.hebrew-explorer .research-hit').count()).toBe(0);
    await page.getByRole('link', { name: 'Explore Hebrew words →' }).click();
    await page.locator('.research-status', { hasText: 'source lemma keys' }).waitFor();
    await expect.poll(() => new URL(page.url()).searchParams.get('words')).toBe('1');

    await page.getByRole('link', { name: '← Back to Hebrew Word Studies' }).click();
    await page.locator('h2', { hasText: 'Hebrew Word Studies' }).waitFor();
  });
});
