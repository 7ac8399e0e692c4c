// NT/OT connections on the real BSB footnotes and headings, when the content build had the public
// sources (build/content/pins.json says so); skipped otherwise.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('NT/OT connections on the real BSB', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  const entries = () => page.locator('.connection-choice').allTextContents();

  it('the reader section of Matthew 1:23 lists its link to Isaiah 7:14 and shows both passages', async () => {
    await page.goto(`${server.url}read/MAT/1?translation=BSB&passage=MAT.1.23`);
    const section = page.locator('.connections-section');
    await section.locator('> summary').click();
    await expect.poll(() => section.locator('> summary').textContent()).toMatch(/^NT\/OT connections \d+$/);
    await expect.poll(entries).toContain('Isaiah 7:14 ↔ Matthew 1:23 · Publisher reference');
    // The reciprocal notes (Isaiah 7:14 citing Matthew, Matthew 1:23 citing Isaiah) are one pair.
    const pair = section.locator('.connections-list > li').filter({ hasText: 'Isaiah 7:14 ↔ Matthew 1:23' });
    await pair.locator('summary').click();
    await expect.poll(() => pair.locator('summary').textContent()).toBe('Publisher citations');
    await expect.poll(() => pair.locator('.connection-citations li small').allTextContents()).toEqual(
      expect.arrayContaining(['BSB · bsb-2026-09-05-m2-v1 · MAT.1.note.5', 'BSB · bsb-ot-2026-10-07-v1 · ISA.7.14.note.2']),
    );
    await pair.locator('.connection-choice').click();
    await section.locator('.connection-side').nth(1).waitFor();
    await expect.poll(() => section.locator('.connection-side h4').allTextContents()).toEqual([
      'Old Testament · Isaiah 7:14',
      'New Testament · Matthew 1:23',
    ]);
    // The Greek side of the Old Testament says that the Septuagint is not here; Nestle 1904 is.
    const cards = section.locator('.paired-greek-card');
    await cards.nth(1).waitFor();
    await expect.poll(() => cards.locator('h4').allTextContents()).toEqual(['NT · Nestle 1904', 'Septuagint · Rahlfs 1935']);
    await expect.poll(() => cards.nth(1).locator('[role="alert"]').textContent()).toContain(
      'Greek data could not be loaded for this side. This is not textual absence.',
    );
    expect(await cards.nth(1).locator('[role="alert"]').textContent()).toContain('The Greek Septuagint is not included in this build.');
    await expect.poll(() => cards.nth(0).locator('.paired-word').count()).toBeGreaterThan(5);
  });

  it('the pane opened on Matthew 1:23 selects the Isaiah connection named in the address', async () => {
    await page.goto(`${server.url}read/MAT/1?translation=BSB&passage=MAT.1.23&panel=connections`);
    const panel = page.getByRole('region', { name: 'Related NT/OT passages' });
    await panel.locator('.connections-chooser > summary').waitFor();
    const id = await panel.evaluate(() => new URLSearchParams(location.search).get('connection'));
    expect(id).toBeNull();
    await expect.poll(() => panel.locator('.connections-chooser > summary').textContent()).toMatch(/^Connection 1 of \d+: Matthew 1:23 ↔ Isaiah (7:14|8:10)$/);
    // In the pane the Old Testament side comes first for a New Testament passage.
    await panel.locator('.connection-side').nth(1).waitFor();
    await expect.poll(() => panel.locator('.connection-side h4').first().textContent()).toMatch(/^Old Testament · Isaiah/);

    await panel.locator('.connections-chooser > summary').click();
    await panel.locator('.connection-choice', { hasText: 'Isaiah 7:14 ↔ Matthew 1:23' }).click();
    await expect.poll(() => page.evaluate(() => new URLSearchParams(location.search).get('connection'))).toMatch(/^[0-9a-f]{24}$/);
    await page.reload();
    await panel.locator('.connections-chooser > summary').waitFor();
    await expect.poll(() => panel.locator('.connections-chooser > summary').textContent()).toMatch(/Matthew 1:23 ↔ Isaiah 7:14$/);
    await expect.poll(() => panel.locator('.connection-choice[aria-pressed="true"]').textContent()).toBe(
      'Isaiah 7:14 ↔ Matthew 1:23 · Publisher reference',
    );
  });

  it('an unknown connection in the address shows the notice and selects the first overlapping one', async () => {
    await page.goto(`${server.url}read/MAT/1?translation=BSB&passage=MAT.1.23&panel=connections&connection=ffffffffffffffffffffffff`);
    const panel = page.getByRole('region', { name: 'Related NT/OT passages' });
    await panel.getByText('That connection is unavailable; showing another indexed connection when available.').waitFor();
    await expect.poll(() => panel.locator('.connections-chooser > summary').textContent()).toMatch(/^Connection 1 of /);
  });

  it('/connections?nt=HEB lists Hebrews’ Old Testament links and pages back and forward', async () => {
    await page.goto(`${server.url}connections?nt=HEB`);
    const status = page.locator('.catalog-status');
    await status.waitFor();
    const [, count, pages] = /^(\d+) matching passage pairs · page 1 of (\d+)$/.exec((await status.textContent())!) ?? [];
    expect(Number(count)).toBeGreaterThan(20);
    expect(Number(pages)).toBe(Math.ceil(Number(count) / 20));
    const headings = () => page.locator('.catalog-entry h2').allTextContents();
    const first = await headings();
    expect(first).toHaveLength(20);
    for (const heading of first) expect(heading).toMatch(/^Hebrews \d+:\d+(–\d+(:\d+)?)? ↔ /);
    expect(await page.locator('select').first().inputValue()).toBe('HEB');

    await page.getByRole('button', { name: 'Next connections' }).click();
    await page.waitForURL(/page=2/);
    expect(new URL(page.url()).search).toBe('?nt=HEB&page=2');
    // The status and the entries are drawn together: once it names page 2, the entries are page 2's.
    await expect.poll(() => status.textContent()).toContain('page 2 of');
    const second = await headings();
    expect(second[0]).not.toBe(first[0]);

    await page.goBack();
    await page.waitForURL((url) => !url.search.includes('page='));
    await expect.poll(headings).toEqual(first);
    await page.goForward();
    await page.waitForURL(/page=2/);
    await expect.poll(headings).toEqual(second);

    // A page past the end shows the last page.
    await page.goto(`${server.url}connections?nt=HEB&page=999`);
    await status.waitFor();
    await expect.poll(() => status.textContent()).toBe(`${count} matching passage pairs · page ${pages} of ${pages}`);
    expect(await page.getByRole('button', { name: 'Next connections' }).isDisabled()).toBe(true);
  });

  it('opens a catalog pair from its New Testament side in the pane', async () => {
    await page.goto(`${server.url}connections?nt=MAT&ot=ISA`);
    const entry = page.locator('.catalog-entry').filter({ hasText: 'Matthew 1:23 ↔ Isaiah 7:14' });
    await entry.waitFor();
    await entry.getByRole('link', { name: 'Open from NT →' }).click();
    await page.waitForURL(/panel=connections/);
    const panel = page.getByRole('region', { name: 'Related NT/OT passages' });
    await panel.locator('.connection-choice[aria-pressed="true"]').waitFor({ state: 'attached' });
    expect(await panel.locator('.connection-choice[aria-pressed="true"]').textContent()).toContain('Isaiah 7:14');
  });

  it('the Study Library embeds the catalog and pages it in place', async () => {
    await page.goto(`${server.url}library?view=connections&nt=ROM`);
    const status = page.locator('#library-results .catalog-status');
    await status.waitFor();
    expect(await status.textContent()).toMatch(/^\d+ matching passage pairs · page 1 of \d+$/);
    expect(await page.getByRole('link', { name: '← Back to Study Library' }).count()).toBe(0);
    await page.getByRole('button', { name: 'Next connections' }).click();
    await page.waitForURL(/page=2/);
    expect(new URL(page.url()).pathname).toBe('/library');
    expect(new URL(page.url()).searchParams.get('nt')).toBe('ROM');
    await expect.poll(() => status.textContent()).toContain('page 2 of');
  });

  it('swaps the passages into an edition that can show them, and swapping back returns to the Greek edition', async () => {
    await page.goto(`${server.url}read/MAT/1?translation=N1904&passage=MAT.1.23&panel=connections&connectionView=english`);
    const panel = page.getByRole('region', { name: 'Related NT/OT passages' });
    const swap = panel.getByRole('button', { name: '⇄ Swap passages' });
    await panel.locator('.connection-side').nth(1).waitFor();
    await swap.click();
    await page.waitForURL(/\/read\/ISA\//);
    let query = new URL(page.url()).searchParams;
    // Nestle 1904 cannot show Isaiah: the reading edition takes over, and the return edition is kept.
    expect([query.get('translation'), query.get('connectionReturnEdition'), query.get('panel')]).toEqual(['BSB', 'N1904', 'connections']);
    await panel.locator('.connection-side').nth(1).waitFor();
    await expect.poll(() => panel.locator('.connection-side h4').first().textContent()).toMatch(/^New Testament · Matthew 1:23/);


    await swap.click();
    await page.waitForURL(/\/read\/MAT\//);
    query = new URL(page.url()).searchParams;
    expect([query.get('translation'), query.get('connectionReturnEdition')]).toEqual(['N1904', 'BSB']);
  });
});
