// "Explore Greek" in a real browser against tessera-serve: the Greek mode of the study pane with
// the real Nestle 1904 analysis and lexicons when the content build had the sources (John 1), else
// with the fixture tree (3 John 1). Display and rows, choosing a word, reload, the passage limit,
// a stale word address, popups and Escape, the detail's move between its two places.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { FIXTURE_STORE, interfaceDirectory, launchBrowser, packStore, ROOT, startServer, type Server } from './harness';

const REAL_TREE = join(ROOT, 'build', 'content', 'tree');
// The interface is built against build/content/pins.json when it exists (else the fixture pins),
// so the tree must follow the same choice; TESSERA_E2E_TREE=fixtures forces the fixture tree for an
// interface built with TESSERA_PINS=content/fixtures/pins.json.
const real =
  process.env.TESSERA_E2E_TREE !== 'fixtures' &&
  existsSync(join(ROOT, 'build', 'content', 'pins.json')) &&
  existsSync(join(REAL_TREE, 'analysis', 'nestle-analysis-1.3-m3-v1', 'JHN', '1.json'));

/** A passage, a word of lemma ὁ (Strong's 3588) in it, and passages over and at the 80-verse limit. */
const scenario = real
  ? {
      study: 'read/JHN/1?translation=BSB&passage=JHN.1.1-JHN.1.5&panel=greek',
      word: 'JHN.1.1!4',
      next: 'JHN.1.1!5',
      firstVerse: 'JHN.1.1',
      over: 'read/JHN/1?translation=BSB&passage=JHN.1.1-JHN.3.5&panel=greek',
      atLimit: 'read/JHN/1?translation=BSB&passage=JHN.1.1-JHN.3.4&panel=greek' as string | undefined,
    }
  : {
      study: 'read/3JN/1?translation=BSB&passage=3JN.1.1-3JN.1.5&panel=greek',
      word: '3JN.1.1!1',
      next: '3JN.1.1!2',
      firstVerse: '3JN.1.1',
      over: 'read/ROM/14?translation=BSB&passage=ROM.14.1-ROM.14.26%3BROM.16.1-ROM.16.27%3BREV.12.1-REV.12.17%3BREV.13.1-REV.13.11&panel=greek',
      // The fixture analysis has no 80-verse passage.
      atLimit: undefined as string | undefined,
    };

let browser: Browser;
let server: Server;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  const store = real
    ? await packStore({ ui: interfaceDirectory(), content: REAL_TREE, out: join(ROOT, 'build', 'e2e', 'greek-real.store') })
    : FIXTURE_STORE;
  [server, browser] = await Promise.all([startServer(store), launchBrowser()]);
}, 180_000);

afterAll(async () => {
  await Promise.all([browser?.close(), server?.stop()]);
});

beforeEach(async () => {
  context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  page = await context.newPage();
});

afterEach(async () => {
  await context.close();
});

const address = () => page.evaluate(() => location.pathname + location.search);
const pane = () => page.locator('dialog[data-study-dialog][open]');
const word = (tokenId: string) => page.locator(`[id="greek-word-${tokenId}"]`);
const popup = () => page.locator('.word-popup');
const detail = () => page.getByRole('region', { name: 'Selected Greek word' });
const keyParam = (url: string, key: string) => new URL(url, 'http://x').searchParams.get(key);

async function open(path: string): Promise<void> {
  await page.goto(server.url + path);
  await pane().waitFor();
}

async function openStudy(path = scenario.study): Promise<void> {
  await open(path);
  await page.locator('.greek-verse .word-button').first().waitFor();
}

describe('the Greek study of a New Testament passage', () => {
  it('switches to an interlinear with lemma and grammar rows, opens a word with its lexicon entries, and keeps all after a reload', async () => {
    await openStudy();
    expect(await page.locator('.greek-intro-line').textContent()).toBe('Nestle 1904 · Greek text');
    await page.getByRole('button', { name: 'Interlinear' }).click();
    await page.getByText('Display options & analysis information').click();
    await page.getByLabel('Lemma (standard form)').check();
    await page.getByLabel('Grammar').check();
    expect(await page.locator('.greek-intro-line').textContent()).toBe('Nestle 1904 · Berean contextual glosses');
    const cell = word(scenario.word);
    expect(await cell.locator('.il-lemma').textContent()).toBe('ὁ');
    expect(await cell.locator('.il-grammar').count()).toBe(1);
    expect(await cell.locator('.il-strongs').count()).toBe(0);

    await cell.click();
    await detail().locator('h3').waitFor();
    expect(await page.evaluate(() => document.activeElement?.id)).toBe('greek-word-detail-heading');
    const url = await address();
    expect(keyParam(url, 'greekView')).toBe('interlinear');
    expect(keyParam(url, 'greekRows')).toBe('lemma,grammar');
    expect(keyParam(url, 'token')).toBe(scenario.word);
    expect(await page.evaluate(() => localStorage.getItem('tsnt.interlinear.rows'))).toBe('lemma,grammar');

    const definition = detail().locator('.definition-block.is-full .definition-text');
    await definition.waitFor();
    expect(await definition.textContent()).not.toBe('No verified Dodson entry is linked to this standard form.');
    const strongs = detail().locator('.word-strongs summary');
    await strongs.waitFor();
    expect(await strongs.textContent()).toBe('Historical dictionary · Strong’s 3588');
    await strongs.click();
    expect(await detail().locator('.word-strongs').textContent()).toContain('3588');
    await detail().getByText('Abbott-Smith · Greek Lexicon (1922)').click();
    await detail().getByRole('region', { name: 'Abbott-Smith entry ὁ' }).waitFor();

    await page.reload();
    await detail().locator('h3').waitFor();
    expect(await address()).toBe(url);
    expect(await page.getByRole('button', { name: 'Interlinear' }).getAttribute('aria-pressed')).toBe('true');
    expect(await word(scenario.word).getAttribute('aria-pressed')).toBe('true');
    expect(await word(scenario.word).locator('.il-lemma').count()).toBe(1);
    expect(await page.evaluate(() => document.activeElement?.id)).toBe('greek-word-detail-heading');
  });

  it('refuses 81 verses with the passage-limit message', async () => {
    await open(scenario.over);
    await page.getByRole('alert').waitFor();
    expect(await pane().getByRole('alert').textContent()).toBe(
      'Choose a passage of up to 80 verses for study. Chapter reading remains available.',
    );
    expect(await page.locator('.greek-verse').count()).toBe(0);
  });

  it.skipIf(scenario.atLimit === undefined)('loads 80 verses', async () => {
    await openStudy(scenario.atLimit);
    expect(await page.locator('.greek-verse').count()).toBe(80);
  });

  it('says a stale word address is unavailable while the verses still show', async () => {
    await openStudy(`${scenario.study}&token=${scenario.firstVerse}!999`);
    expect(await pane().getByRole('alert').textContent()).toBe('That word analysis is unavailable for this passage.');
    expect(await page.locator('.greek-verse').count()).toBe(5);
    expect(await page.locator('.word-button.chosen').count()).toBe(0);
  });
});

describe('word popups', () => {
  for (const width of [1280, 900]) {
    it(`close on Escape without closing the ${width >= 1100 ? 'docked' : 'modal'} pane`, async () => {
      await page.setViewportSize({ width, height: 900 });
      await openStudy();
      await word(scenario.word).focus();
      await popup().waitFor();
      expect(await popup().evaluate((element) => element.parentElement?.tagName)).toBe('DIALOG');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Escape');
      await popup().waitFor({ state: 'detached' });
      expect(await page.evaluate(() => document.activeElement?.id)).toBe(`greek-word-${scenario.word}`);
      await page.keyboard.press('ArrowRight');
      await popup().waitFor();
      expect(await page.evaluate(() => document.activeElement?.id)).toBe(`greek-word-${scenario.next}`);
      await page.keyboard.press('Escape');
      await popup().waitFor({ state: 'detached' });
      await page.waitForTimeout(200);
      expect(await pane().count()).toBe(1);
      expect(keyParam(await address(), 'panel')).toBe('greek');
      await page.keyboard.press('Escape');
      await page.waitForURL((url) => !url.search.includes('panel='));
    });
  }

  it('open on a resting pointer and stay shut after "Return to selected verse" until the pointer moves', async () => {
    await openStudy();
    await word(scenario.next).hover();
    await popup().waitFor();
    expect(await popup().locator('.definition-label').textContent()).toBe('Dodson Greek Lexicon (2010)');
    await word(scenario.word).click();
    await detail().locator('h3').waitFor();
    await detail().getByRole('button', { name: 'Return to selected verse' }).click();
    await page.waitForFunction((id) => document.activeElement?.id === id, `greek-word-${scenario.word}`);
    expect(keyParam(await address(), 'token')).toBeNull();
    await page.waitForTimeout(200);
    expect(await popup().count()).toBe(0);
    await word(scenario.next).hover();
    await popup().waitFor();
  });
});

describe('the word detail', () => {
  it('stands under its verse in a narrow window and moves beside the verses, keeping focus, when the window widens', async () => {
    await page.setViewportSize({ width: 900, height: 900 });
    await openStudy();
    await word(scenario.word).click();
    await detail().locator('h3').waitFor();
    expect(await page.locator(`.greek-verse[data-sync-anchors="${scenario.firstVerse}"] .word-detail`).count()).toBe(1);
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.locator('.greek-detail-side .word-detail').waitFor();
    await page.waitForFunction(() => document.activeElement?.closest('.word-detail') !== null);
    expect(await page.evaluate(() => document.activeElement?.closest('.greek-detail-side') !== null)).toBe(true);
  });
});
