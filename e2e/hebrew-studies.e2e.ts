// The publisher's word studies in a real browser, on invented study releases written beside a copy
// of the fixture tree (the real tree has none): the Hebrew study cards and the way back to the card
// followed, a study linked from the explorer and from the Hebrew reader's word details opening in
// the study reader, and the alert above the page when an installed release cannot be read.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { FIXTURE_PINS, ROOT, browserSession, buildInterface, fixtureTree, packStore, settled, type Server } from './harness';
import { GREEK_RELEASE, writeStudyReleaseTree } from './studyReleases';

const E2E = join(ROOT, 'build', 'e2e');

let server: Server;
let page: Page;

browserSession(
  {
    store: async () => {
      const pins = join(E2E, 'study-releases-pins.json');
      const tree = writeStudyReleaseTree(fixtureTree(), FIXTURE_PINS, join(E2E, 'study-releases-tree'), pins);
      const ui = join(E2E, 'ui-study-releases');
      await buildInterface(pins, ui);
      return packStore({ ui, content: tree, out: join(E2E, 'study-releases.store') });
    },
    setupTimeout: 240_000,
  },
  (session) => ({ server, page } = session),
);

const address = () => page.evaluate(() => location.pathname + location.search);
const focused = () => page.evaluate(() => document.activeElement?.textContent ?? '');
const cards = () => page.locator('.hebrew-study-cards');

describe('the Hebrew study cards', () => {
  it('page the studies, open one, and come back to its card at the same offset', async () => {
    await page.goto(`${server.url}library?view=hebrew`);
    await cards().getByText('250 word studies').waitFor();
    expect(await cards().locator('li.library-entry').count()).toBe(24);
    const card = cards().locator('li.library-entry').nth(20);
    await card.scrollIntoViewIfNeeded();
    const title = (await card.locator('h3 a').textContent()) ?? '';
    const slug = await card.locator('h3 a').getAttribute('data-study-slug');
    const offset = await page.evaluate(() => Math.round(window.scrollY));
    expect(offset).toBeGreaterThan(0);
    await card.getByRole('link', { name: 'Read the study →' }).click();
    await page.locator('.library-study-page h1').waitFor();
    expect(await address()).toBe(`/library?view=hebrew&article=${slug}`);
    expect(await page.locator('.library-study-page h1').textContent()).toBe(title);
    expect(await page.locator('.library-study-page h1 [lang="he"]').getAttribute('dir')).toBe('rtl');
    await page.getByRole('link', { name: '← Back to Hebrew Word Studies' }).click();
    await page.waitForFunction((text) => document.activeElement?.textContent === text, title);
    expect(await address()).toBe('/library?view=hebrew');
    expect(Math.abs((await page.evaluate(() => Math.round(window.scrollY))) - offset)).toBeLessThanOrEqual(2);

    // A history step back from the study comes to the same card.
    await card.locator('h3 a').click();
    await page.locator('.library-study-page h1').waitFor();
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.goBack();
    await page.waitForFunction((text) => document.activeElement?.textContent === text, title);
    expect(Math.abs((await page.evaluate(() => Math.round(window.scrollY))) - offset)).toBeLessThanOrEqual(2);
  });

  it('lead from a study to another in place, keeping the explorer key, and back to the explorer', async () => {
    await page.goto(`${server.url}library?view=hebrew&hebrew=H1`);
    await cards().getByText('1 word study').waitFor();
    await cards().getByRole('link', { name: 'ʾāb (אָב)' }).click();
    await page.locator('.study-markdown').waitFor();
    await page.locator('.study-markdown').getByRole('link', { name: 'ʾĕlōhîm' }).click();
    await page.waitForFunction(() => document.querySelector('.library-study-page h1')?.textContent === 'ʾĕlōhîm (אֱלֹהִים)');
    expect(await address()).toBe('/library?view=hebrew&hebrew=H1&article=elohim');
    await page.getByRole('link', { name: '← Back to Hebrew Word Explorer' }).click();
    await cards().getByText('1 word study').waitFor();
    expect(await address()).toBe('/library?view=hebrew&hebrew=H1');
  });
});

describe('a study from the Hebrew reader', () => {
  it('opens in the study reader over the page and hands focus back on Escape', async () => {
    await page.goto(`${server.url}read/MAL/3?translation=WLC&verses=24&word=39PHG`);
    const link = page.locator('.hebrew-studies').getByRole('button', { name: 'ʾāb — Test study 1' });
    await link.waitFor();
    await link.click();
    const reader = page.locator('dialog.study-reader[open]');
    await reader.locator('h2').getByText('ʾāb').waitFor();
    expect(await focused()).toBe('Return to Hebrew');
    expect(await reader.textContent()).toContain('Scripture quotations use the Berean Standard Bible (BSB).');
    expect(await reader.textContent()).not.toContain('editorial note');
    // A footnote jump stays inside the reader and lands on the note.
    await reader.locator('a[data-footnote-ref]').click();
    await page.waitForFunction(() => document.activeElement?.id === 'user-content-fn-1');
    expect(await page.evaluate(() => document.querySelector('dialog.study-reader')!.contains(document.activeElement))).toBe(true);
    await page.keyboard.press('Escape');
    await reader.waitFor({ state: 'detached' });
    await page.waitForFunction(() => document.activeElement?.textContent === 'ʾāb — Test study 1');
  });
});

describe('an installed release that cannot be read', () => {
  it('puts one alert above the page, and Hebrew studies still open', async () => {
    await page.route(`**/kp/${GREEK_RELEASE}/index.json`, (route) => route.fulfill({ status: 404, body: '' }));
    await page.goto(`${server.url}library?view=hebrew`);
    const alert = page.locator('.study-collections-alert');
    await alert.waitFor();
    expect(await alert.textContent()).toBe(
      'The Kestrel Press article collection could not be loaded. Restart the application to try again. You can still open the website links.',
    );
    expect(await page.locator('[role="alert"]').count()).toBe(1);
    await settled(page);
    expect(await cards().getByText('250 word studies').count()).toBe(1);
  });
});
