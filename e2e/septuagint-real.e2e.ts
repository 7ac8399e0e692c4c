// The English Septuagint reader on Brenton's real text, when the content build had the public
// sources; skipped otherwise.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('English Septuagint on Brenton’s text', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  async function read(path: string): Promise<void> {
    await page.goto(server.url + path);
    await page.locator('.lxx-text, .request-error').first().waitFor();
    await page.locator('#reading:not([aria-busy])').waitFor();
  }

  const verse = (n: number) => page.locator(`#lxx-verse-${n} p`).textContent();

  it('reads Genesis 1 with its first space restored', async () => {
    await read('read/GEN/1?translation=LXX2012');
    expect(await verse(1)).toBe('1 In the beginning God made the heaven and the earth.');
    expect(await page.locator('.lxx-text').textContent()).not.toContain('Inthe');
  });

  it('numbers the Psalms as the Septuagint does', async () => {
    await read('read/PSA/22?translation=LXX2012');
    expect(await verse(1)).toContain('The Lord tends me as a shepherd');
    await read('read/PSA/151?translation=LXX2012');
    expect(await page.locator('.lxx-verse').count()).toBe(7);
  });

  it('reads Tobit 1 among the Apocrypha, and Daniel 3 with its long numbering', async () => {
    await read('read/TOB/1?translation=LXX2012');
    expect(await page.locator('.lxx-heading h1').textContent()).toBe('Tobit 1');
    expect(await verse(1)).toMatch(/^1 The book of the words of Tobit/);
    await read('read/DAN/3?translation=LXX2012&verses=90');
    expect(await page.locator('.selection-hint').textContent()).toBe('Selected: Daniel 3:90');
    expect(await page.locator('#lxx-verse-97').count()).toBe(1);
  });

  it('finds a phrase across the edition and opens the verse', async () => {
    await read('read/GEN/1?translation=LXX2012');
    const form = page.getByRole('search', { name: 'Go to a passage or search Scripture' });
    await form.getByRole('searchbox').fill('tends me as a SHEPHERD');
    await form.getByRole('button', { name: 'Go' }).click();
    await page.locator('.source-search .search-status').waitFor();
    expect(await page.locator('.source-search .search-status').textContent()).toBe('1 matching source verses · exact phrase, ignoring case');
    await page.locator('.search-hits a').first().click();
    await page.waitForURL(/\/read\/PSA\/22\?translation=LXX2012&verses=1$/);
  });

  it('shows the Greek pane’s unavailable state beside Genesis 1', async () => {
    await read('read/GEN/1?translation=LXX2012&parallel=1');
    await page.getByRole('dialog').getByText('Septuagint research data unavailable').waitFor();
    expect(await verse(1)).toContain('In the beginning');
  });
});
