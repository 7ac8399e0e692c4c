// The Gospel parallels collection on the real BSB headings, when the content build had the public
// sources; skipped otherwise.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('Gospel parallels on the real headings', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  async function open(query: string): Promise<void> {
    await page.goto(`${server.url}library?view=parallels&${query}`);
    await page.locator('.parallels-count, .parallels-error').first().waitFor();
  }

  it('reads the feeding of the five thousand in Matthew, Mark, Luke and John side by side', async () => {
    await open('passage=Mark%206:35');
    const entry = page.locator('.parallels-entry', { hasText: 'The Feeding of the Five Thousand' }).first();
    await entry.getByRole('link', { name: 'Read parallel accounts →' }).click();
    await page.locator('.parallel-account').first().waitFor();
    const heads = async () => (await page.locator('.parallel-account h4').allTextContents()).map((head) => head.split(' ')[0]);
    await expect.poll(heads).toEqual(['Matthew', 'Mark', 'Luke', 'John']);
    await expect.poll(() => page.locator('.parallel-account', { hasText: 'John 6' }).innerText()).toContain('about five thousand of them');
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('The Feeding of the Five Thousand');
    await expect.poll(() => page.evaluate(() => location.search)).toContain('parallel=');
  });

  it('finds the mission of John the Baptist from Luke 3:1, represented by its Luke section', async () => {
    await open('passage=Luke%203:1');
    const first = page.locator('.parallels-entry').first();
    await expect.poll(() => first.locator('h3').textContent()).toBe('The Mission of John the Baptist');
    await expect.poll(() => first.innerText()).toContain('BSB publisher section at Luke 3:1');
  });

  it('refuses a passage outside the Gospels and lists nothing', async () => {
    await open('passage=Romans%201:1');
    expect(await page.locator('.parallels-error').textContent()).toBe('Choose a reference within Matthew, Mark, Luke or John.');
    expect(await page.locator('.parallels-entry').count()).toBe(0);
  });

  it('reaches the collection from the reader’s “Gospel parallels” link', async () => {
    await page.goto(`${server.url}read/MAT/14?translation=BSB&passage=MAT.14.13`);
    await page.getByRole('link', { name: 'Gospel parallels' }).click();
    await page.locator('.parallels-count').waitFor();
    await expect.poll(() => page.locator('.parallels-entry h3').allTextContents()).toContain('The Feeding of the Five Thousand');

  });
});
