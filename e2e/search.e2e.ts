// The Study Library's full-text search on the fixture tree, through its real worker: from the
// overview to a typed phrase, its ranked and highlighted results, one match read in context and
// back to the list with the focus on the link followed; queries typed in quick succession, the
// collection filter and the book filter.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, type Server } from './harness';

let server: Server;
let page: Page;

browserSession({ store: FIXTURE_STORE }, (session) => ({ server, page } = session));

const address = () => page.evaluate(() => location.pathname + location.search);
const titles = () => page.locator('.search-card-title').allTextContents();
const status = () => page.locator('.search-status').textContent();

async function search(query: string): Promise<void> {
  await page.getByLabel('Search resource text · Words or a quoted phrase').fill(query);
  await page.locator('.search-submit').click();
}

/** Waits until the list shows the results of `query` (the address and the status agree). */
async function resultsFor(query: string): Promise<void> {
  await page.waitForFunction(
    (q) => new URLSearchParams(location.search).get('q') === q && document.querySelector('.search-status') !== null,
    query,
  );
}

describe('the full-text search', () => {
  it('finds a phrase, opens a match in context and returns to the link followed', async () => {
    await page.goto(server.url + 'library');
    await page.locator('.library-card', { hasText: 'Search resource text' }).click();
    await page.locator('#search-query').waitFor();
    await expect.poll(address).toBe('/library?view=fulltext');
    expect(await page.locator('.search-hint').textContent()).toBe(
      'Try a term that appears inside a study, or search across commentaries.',
    );

    await search('"in the BEGINNING"');
    await resultsFor('"in the BEGINNING"');
    expect(await status()).toBe('2 matching resources · Page 1 of 1');
    // Both score 50 (the words stand together); Barnes' Notes sorts before Clarke's Commentary.
    expect(await titles()).toEqual(['John · chapter 1', 'Genesis · chapter 1']);
    expect(await page.locator('.search-card-type').allTextContents()).toEqual([
      "Barnes' Notes · Albert Barnes",
      "Clarke's Commentary · Adam Clarke",
    ]);
    expect(await page.locator('.search-card .search-excerpt mark').allTextContents()).toEqual([
      'In the beginning',
      'In the beginning',
    ]);
    expect(await page.locator('.search-filter select').first().locator('option').allTextContents()).toEqual([
      'All collections (2)',
      'Textual comparisons (0)',
      "Barnes' Notes (1)",
      "Clarke's Commentary (1)",
      'ISBE (1915) (0)',
      "Easton's Bible Dictionary (1897) (0)",
    ]);

    await page.locator('.search-card').nth(1).getByRole('link', { name: 'Open in context →' }).click();
    await page.locator('article.search-article').waitFor();
    await expect.poll(address).toBe(
      '/library?view=fulltext&q=%22in+the+BEGINNING%22&resource=clarke%3AGEN%3A1&match=2',
    );
    expect(await page.locator('.search-context h2').textContent()).toBe('Genesis · chapter 1');
    expect(await page.locator('.search-byline').textContent()).toBe('By Adam Clarke');
    expect(await page.locator('.search-target mark').allTextContents()).toEqual(['In the beginning']);
    await expect.poll(() => page.evaluate(() => document.activeElement?.classList.contains('search-target'))).toBe(true);
    const viewer = page.getByRole('link', { name: 'Open standard resource viewer →' });
    expect(await viewer.getAttribute('href')).toMatch(/^\/library\?view=commentaries&/);

    await page.getByRole('button', { name: '← Back to search results' }).first().click();
    await page.locator('.search-status').waitFor();
    await expect.poll(address).toBe('/library?view=fulltext&q=%22in+the+BEGINNING%22');

    await page.waitForFunction(() => document.activeElement?.textContent === 'Open in context →');
    expect(
      await page.evaluate(() => document.activeElement?.getAttribute('href')?.includes('resource=clarke%3AGEN%3A1')),
    ).toBe(true);
  });

  it('shows only the last of queries typed in quick succession', async () => {
    await page.goto(server.url + 'library?view=fulltext');
    await page.locator('#search-query').waitFor();
    for (const query of ['fixture', 'moses', 'altar', 'aaron']) await search(query);
    await resultsFor('aaron');
    await page.waitForTimeout(300);
    expect(await status()).toBe('2 matching resources · Page 1 of 1');
    expect(await titles()).toEqual(['Aaron', 'Aaron']);
    // Both titles hold the word; the collections sort by id.
    expect(await page.locator('.search-card-type').allTextContents()).toEqual([
      "Easton's Bible Dictionary (1897) · M. G. Easton",
      'ISBE (1915) · Fixture Author',
    ]);
  });

  it('filters by collection and by book, and reports a query it cannot run', async () => {
    await page.goto(server.url + 'library?view=fulltext&q=fixture');
    await resultsFor('fixture');
    const everything = Number((await status())!.split(' ')[0]);
    await page.locator('.search-filter select').first().selectOption('easton');
    await page.waitForFunction(() => location.search.includes('collection=easton') && document.querySelector('.search-status'));
    const easton = await page.locator('.search-card-type').allTextContents();
    expect(easton.length).toBeGreaterThan(0);
    expect(easton.every((line) => line.startsWith("Easton's Bible Dictionary (1897)"))).toBe(true);
    expect(await page.locator('.search-filter select').first().locator('option').first().textContent()).toBe(
      `All collections (${everything})`,
    );

    await page.goto(server.url + 'library?view=fulltext&q=fixture&searchBook=JHN');
    await resultsFor('fixture');
    expect(await page.locator('.search-help').last().textContent()).toContain('Book filtering uses');
    expect(await titles()).toEqual(['John · chapter 1', 'John · chapter 3']);

    await page.goto(server.url + 'library?view=fulltext&q=%22moses');
    await page.getByRole('alert').waitFor();
    expect(await page.getByRole('alert').textContent()).toBe(
      'Close the quotation marks around your phrase. No complete result count is available.',
    );
  });
});
