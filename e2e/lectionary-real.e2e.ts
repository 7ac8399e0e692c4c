// The lectionary on the calendar computed from the public propers, when the content build had the
// sources; skipped otherwise. The real-text interface computes its calendar from the same sources.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('lectionary on the real calendar', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  async function open(query: string): Promise<void> {
    await page.goto(`${server.url}library?view=lectionary&${query}`);
    await page.locator('.lectionary-browse h2').waitFor();
  }

  const printed = () => page.locator('.lectionary-reading .lectionary-printed').allTextContents();

  it('shows the Fourth Sunday in Advent 2026 of the Three-Year series, cycle B', async () => {
    await open('series=three-year&date=2026-12-20');
    await page.locator('.lectionary-observance-head h3').waitFor();
    await expect.poll(() => page.locator('.lectionary-observance-head h3').textContent()).toBe('Fourth Sunday in Advent');
    await expect.poll(() => page.locator('.lectionary-observance-head .eyebrow').textContent()).toBe('Three-Year · Series B · ADVENT');
    await expect
      .poll(async () => {
        const readings = await printed();
        return [readings[0], readings[2], readings[3]];
      })
      .toEqual(['2 Samuel 7:1–11, 16', 'Romans 16:25–27', 'Luke 1:26–38']);
  });

  it('includes and leaves out the optional verses', async () => {
    await open('series=three-year&date=2026-12-25');
    const gospel = page.locator('.lectionary-reading').nth(3);
    const lead = () => gospel.locator('p').first().textContent();
    await expect.poll(lead).toBe('Selected reading: Luke 2:1–14');
    await page.getByLabel('Include parenthesized optional verses').check();
    await page.waitForURL(/extended=1/);
    await expect.poll(lead).toBe('Reading with optional verses: Luke 2:1–20');
    await page.getByLabel('Include parenthesized optional verses').uncheck();
    await page.waitForURL(/extended=0/);
    await expect.poll(lead).toBe('Selected reading: Luke 2:1–14');
  });

  it('opens a reading in the reader', async () => {
    await open('series=three-year&date=2026-12-20&lectionaryEdition=YLT');
    await page.getByRole('link', { name: 'Read gospel →' }).click();
    await page.waitForURL(/\/read\/LUK\/1\?/);
    expect(page.url()).toContain('translation=YLT');
    await page.locator('article.scripture').first().waitFor();
  });

  it('finds the Good Friday appointments of Isaiah 53:5 in one church year and opens one in place', async () => {
    await open('lectionaryQuery=Isaiah+53%3A5&searchYear=2025-26');
    await page.locator('.lectionary-results [role="status"]').waitFor();
    const eyebrows = () => page.locator('.lectionary-result', { hasText: 'Good Friday' }).locator('.eyebrow').allTextContents();
    await expect.poll(eyebrows).toEqual(['One-Year · 2025-26', 'Three-Year · Series A · 2025-26']);
    const link = page.locator('.lectionary-result', { hasText: 'Good Friday' }).first().locator('a').first();
    await expect.poll(() => link.locator('xpath=..').textContent()).toContain('required verses overlap');
    await link.click();
    await page.waitForURL(/observance=/);
    await expect.poll(() => page.locator('.lectionary-observance-head h3').textContent()).toBe('Good Friday');
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Browse by date');

  });
});
