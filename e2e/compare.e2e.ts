// Textual units on the fixture tree: the reader's marker opens the unit's comparison, the note
// study shows the footnote alone, and the pane never calls a footnote a reviewed explanation.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, type Server } from './harness';

let server: Server;
let page: Page;

browserSession({ store: FIXTURE_STORE }, (session) => ({ server, page } = session));

const summary = () =>
  page.locator('.edition-summary li').evaluateAll((items) => items.map((item) => `${item.querySelector('abbr')?.textContent} ${item.getAttribute('data-state')}`));

describe('textual units from the BSB footnotes', () => {
  it('opens from the reader’s marker as a comparison labelled as a footnote', async () => {
    await page.goto(`${server.url}read/MAT/17?translation=BSB`);
    const marker = page.getByRole('button', { name: /^Textual note from the BSB’s footnote: Matthew 17:20–21/ });
    await marker.click();
    await page.locator('.compare-study').waitFor();
    await expect.poll(() => page.evaluate(() => location.pathname + location.search)).toBe(
      '/read/MAT/17?translation=BSB&passage=MAT.17.20-MAT.17.21&panel=compare&unit=bsb-note-MAT.17.20',
    );
    await expect.poll(() => page.locator('dialog[open] h2').textContent()).toBe('Compare editions');
    expect(await page.locator('.unit-provenance').textContent()).toBe('From the BSB’s footnote; not a reviewed explanation');
    expect(await summary()).toEqual([
      'BSB mixed',
      'BLB not-installed',
      'MSB not-installed',
      'YLT present',
      // The fixture tree holds no Matthew in these two.
      'N1904 not-installed',
      'RP2018 not-installed',
      'TR-BOYD mixed',
    ]);
    expect(await page.locator('.compare-explanation').innerText()).toContain('BSB omits Matthew 17:21');

    await page.getByRole('button', { name: 'Close study panel' }).click();
    await page.waitForURL((url) => !url.search.includes('panel='));
    await page.waitForFunction(() => document.activeElement?.id === 'unit-marker-bsb-note-MAT.17.20');
  });

  it('studies the footnote alone in notes mode, and refuses notes without a unit', async () => {
    await page.goto(`${server.url}read/MAT/17?translation=BSB&passage=MAT.17.20-MAT.17.21&panel=notes&unit=bsb-note-MAT.17.20`);
    await page.locator('.compare-study').waitFor();
    await expect.poll(() => page.locator('dialog[open] h2').textContent()).toBe('Publisher note study');
    await expect.poll(() => page.locator('.study-tabs').count()).toBe(0);
    expect(await page.getByRole('region', { name: 'Publisher notes for this explanation' }).innerText()).toContain(
      'Source: MAT.17.note.2 · bsb-2026-09-05-m2-v1',
    );
    expect(await page.locator('.compare-sections button').allTextContents()).toEqual(['Explanation', 'Sources']);

    await page.goto(`${server.url}read/MAT/17?translation=BSB&passage=MAT.17.20&panel=notes`);
    await page.locator('.study-error').waitFor();
    expect(await page.locator('.study-error').textContent()).toBe('Choose a published publisher-note explanation.');
    await page.goto(`${server.url}read/MAT/17?translation=BSB&passage=MAT.17.3&panel=compare&unit=bsb-note-MAT.17.20`);
    await page.locator('.study-error').waitFor();
    expect(await page.locator('.study-error').textContent()).toBe('That reviewed note is not available for this passage.');
  });

  it('lists the chapter’s units under the chapter and follows a source link to its entry', async () => {
    await page.goto(`${server.url}read/MAT/17?translation=BSB&passage=MAT.17.20-MAT.17.21&panel=compare&unit=bsb-note-MAT.17.20`);
    await page.locator('.compare-study').waitFor();
    await page.locator('.compare-explanation .source-list a', { hasText: 'C1' }).click();
    await page.waitForFunction(() => document.activeElement?.id === 'bsb-note-MAT.17.20-source-C1');
    expect(await page.locator('#bsb-note-MAT\\.17\\.20-source-C1').innerText()).toBe(
      'C1 · Berean Standard Bible footnote. MAT.17.note.2 · bsb-usfm/MAT.usfm:31',
    );
    await page.getByRole('button', { name: 'Close study panel' }).click();
    await page.waitForURL((url) => !url.search.includes('panel='));
    const list = page.locator('details.chapter-units');
    await expect.poll(() => list.locator('summary').textContent()).toBe('Textual notes from the BSB’s footnotes (1)');

  });
});
