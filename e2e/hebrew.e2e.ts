// The Hebrew study pane and the WLC and CVUL readers in a real browser against tessera-serve, on
// the fixture tree and, when the content build had the sources, on the real text. The fixture
// tree's Hebrew words are real excerpts (Genesis 1, Psalm 23, Malachi 3), so most checks run on both.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, fixtureTree, REAL_PINS, REAL_STORE, realText, type Server } from './harness';

const RELEASE = 'original-languages-2026-10-09-v1';
const fixtureHasHebrew = existsSync(join(fixtureTree(), 'corpus', RELEASE, 'WLC', 'manifest.json'));
const realHasHebrew =
  realText && Object.hasOwn((JSON.parse(readFileSync(REAL_PINS, 'utf8')) as { releases: object }).releases, RELEASE);

function suite(name: string, store: string, real: boolean, run: boolean): void {
  describe.skipIf(!run)(name, () => {
    let server: Server;
    let page: Page;

    browserSession({ store }, (session) => ({ server, page } = session));

    const address = () => page.evaluate(() => location.pathname + location.search);
    const key = async (name: string) => new URL(await address(), 'http://x').searchParams.get(name);

    it('studies Genesis 1:1–5 in Hebrew: a word chosen from its button shows its analysis and dictionary entry', async () => {
      await page.goto(`${server.url}read/GEN/1?translation=BSB&passage=GEN.1.1-GEN.1.5&panel=hebrew`);
      const headings = page.locator('.hebrew-verse h3');
      await headings.first().waitFor();
      await expect.poll(() => headings.allTextContents()).toEqual([1, 2, 3, 4, 5].map((v) => `Genesis 1:${v} (WLC)`));
      const created = page.locator('[id="hebrew-study-01Nvk"]');
      expect((await created.textContent())!.normalize('NFC')).toBe('בָּרָ֣א'.normalize('NFC'));
      await created.click();
      const details = page.locator('[aria-label="Hebrew word details"]');
      await details.locator('.hebrew-details-list').waitFor();
      await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('hebrew-word-heading');
      await expect.poll(() => key('hebrewToken')).toBe('01Nvk');
      await expect.poll(() => details.locator('.hebrew-details-list dd').nth(1).textContent()).toBe('1254 a');
      const block = page.locator('[aria-label="Dictionary for H1254a"]');
      await block.locator('h5').waitFor();
      await expect.poll(() => block.locator('h5').textContent()).toContain('Dictionary headword · H1254a · ');
      if (real) {
        await block.getByText('Brown–Driver–Briggs · BDB').click();
        await expect.poll(() => block.locator('.hebrew-dictionary-bdb').textContent()).toContain('Exact OSHB mapping: ');
      }
      // The address keeps the word: a reload opens it again.
      await page.reload();
      await details.locator('.hebrew-details-list').waitFor();
      await expect.poll(() => page.locator('[id="hebrew-study-01Nvk"]').getAttribute('aria-pressed')).toBe('true');
    });

    // The fixture tree's English Old Testament has no Malachi.
    it.skipIf(!real)('finds English Malachi 4:1 in Hebrew Malachi 3:19', async () => {
      await page.goto(`${server.url}read/MAL/4?translation=BSB&passage=MAL.4.1&panel=hebrew`);
      await page.locator('.hebrew-verse h3').first().waitFor();
      await expect.poll(() => page.locator('.hebrew-verse h3').allTextContents()).toEqual(['Malachi 3:19 (WLC)']);
      await expect.poll(() => page.locator('.hebrew-context').textContent()).toBe('English reading context: Malachi 4:1.');
    });

    it.skipIf(!real)('compares Hebrew Malachi 3:19 with its English reading context, Malachi 4:1', async () => {
      await page.goto(`${server.url}read/MAL/3?translation=WLC&verses=19`);
      await page.locator('#source-verse-19').waitFor();
      await page.locator('#open-compare').click();
      await page.waitForURL(/parallel=1/);
      const context = page.locator('dialog[data-study-dialog][open] [aria-label="English reading context"]');
      await context.locator('.english-context-block').first().waitFor();
      await expect.poll(() => context.locator('.english-context-block a').allTextContents()).toEqual(['Malachi 4:1 →']);
      expect(await context.locator('.english-context-block').getAttribute('data-sync-anchors')).toBe('MAL.4.1');
      await page.getByRole('button', { name: 'Close study panel' }).click();
      await page.waitForURL((url) => !url.search.includes('parallel'));
      await page.locator('#source-verse-19').waitFor();
      await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('open-compare');
    });

    it('reads Psalm 23 in the WLC reader, right to left, and moves through its words with the arrow keys', async () => {
      await page.goto(`${server.url}read/PSA/23?translation=WLC`);
      await page.locator('#source-verse-1 .hebrew-word').first().waitFor();
      await expect.poll(() => page.locator('h1').textContent()).toBe('Psalms 23');
      expect(await page.locator('.source-verses').getAttribute('dir')).toBe('rtl');
      const first = page.locator('#source-verse-1 .hebrew-word').first();
      const second = page.locator('#source-verse-1 .hebrew-word').nth(1);
      // Right to left: the second word stands to the left of the first.
      const [a, b] = [await first.boundingBox(), await second.boundingBox()];
      expect(b!.x).toBeLessThan(a!.x);
      await first.focus();
      await page.keyboard.press('ArrowLeft');
      await expect.poll(() => second.evaluate((element) => element === document.activeElement)).toBe(true);
      await page.keyboard.press('Enter');
      await page.locator('[aria-label="Original-language study"] .hebrew-details-list').waitFor();
      const token = await second.evaluate((element) => element.id.replace('hebrew-token-', ''));
      await expect.poll(() => key('word')).toBe(token);
    });

    it('finds a word typed without points from the WLC search form', async () => {
      await page.goto(`${server.url}read/GEN/1?translation=WLC`);
      await page.locator('#source-verse-1').waitFor();
      await page.getByRole('searchbox', { name: 'Go to a passage or search Scripture' }).fill('יהוה רעי');
      await page.getByRole('button', { name: 'Go' }).click();
      await page.locator('.search-status').waitFor();
      await expect.poll(() => page.locator('.search-hits a').first().textContent()).toBe('Psalms 23:1');
    });

    it('reads Genesis 1 in the Clementine Vulgate and opens the Hebrew study beside it', async () => {
      await page.goto(`${server.url}read/GEN/1?translation=CVUL`);
      await page.locator('#source-verse-1').waitFor();
      expect(await page.locator('#source-verse-1').textContent()).toContain('In principio creavit Deus');
      await page.locator('#open-hebrew').click();
      await page.locator('dialog[data-study-dialog][open] .hebrew-verse').first().waitFor();
      await expect.poll(() => key('panel')).toBe('hebrew');
      await expect.poll(() => page.locator('dialog[data-study-dialog] select').first().inputValue()).toBe('1');
    });

    it('opens the WLC reader from the edition picker of the English reader', async () => {
      await page.goto(`${server.url}read/GEN/1?translation=BSB`);
      await page.locator('article.scripture').first().waitFor();
      await page.locator('.edition-picker select').selectOption('WLC');
      await page.locator('#source-verse-1').waitFor();
      await expect.poll(address).toBe('/read/GEN/1?translation=WLC');

    });
  });
}

suite('Hebrew on the fixture tree', FIXTURE_STORE, false, fixtureHasHebrew);
suite('Hebrew on the real text', REAL_STORE, true, realHasHebrew);
