// "Explore Greek" in a real browser against tessera-serve: the Greek mode of the study pane with
// the real Nestle 1904 analysis and lexicons when the content build had the sources, else with the
// fixture tree (both have John 1 and 3). Display and rows, choosing a word, reload, the passage limit,
// a stale word address, popups and Escape, the detail's move between its two places.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, REAL_STORE, realText as real, type Server } from './harness';

const STUDY = 'read/JHN/1?translation=BSB&passage=JHN.1.1-JHN.1.5&panel=greek';
/** John 1 and John 3:1–30 (81 verses), and one verse fewer. */
const OVER_LIMIT = 'read/JHN/1?translation=BSB&passage=JHN.1.1-JHN.1.51%3BJHN.3.1-JHN.3.30&panel=greek';
const AT_LIMIT = 'read/JHN/1?translation=BSB&passage=JHN.1.1-JHN.1.51%3BJHN.3.1-JHN.3.29&panel=greek';
/** A word of lemma ὁ (Strong's 3588) in John 1:1, and the word after it. */
const [WORD, NEXT] = real ? ['JHN.1.1!4', 'JHN.1.1!5'] : ['JHN.1.1!5', 'JHN.1.1!6'];

let server: Server;
let page: Page;

browserSession({ store: real ? REAL_STORE : FIXTURE_STORE }, (session) => ({ server, page } = session));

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

async function openStudy(path = STUDY): Promise<void> {
  await open(path);
  await page.locator('.greek-verse .word-button').first().waitFor();
}

describe('the Greek study of a New Testament passage', () => {
  it('switches to an interlinear with lemma and grammar rows, opens a word with its lexicon entries, and keeps all after a reload', async () => {
    await openStudy();
    await expect.poll(() => page.locator('.greek-intro-line').textContent()).toBe('Nestle 1904 · Greek text');
    // The label names the edition the pane shows once its content is drawn, before any scroll.
    await page.waitForFunction(() => document.querySelector('.study-current-edition')?.textContent === 'Nestle 1904');
    await page.getByRole('button', { name: 'Interlinear' }).click();
    await page.getByText('Display options & analysis information').click();
    await page.getByLabel('Lemma (standard form)').check();
    await page.getByLabel('Grammar').check();
    await expect.poll(() => page.locator('.greek-intro-line').textContent()).toBe('Nestle 1904 · Berean contextual glosses');
    const cell = word(WORD);
    await expect.poll(() => cell.locator('.il-lemma').textContent()).toBe('ὁ');
    await expect.poll(() => cell.locator('.il-grammar').count()).toBe(1);
    expect(await cell.locator('.il-strongs').count()).toBe(0);

    await cell.click();
    await detail().locator('h3').waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('greek-word-detail-heading');
    await expect.poll(async () => keyParam(await address(), 'token')).toBe(WORD);
    const url = await address();
    expect(keyParam(url, 'greekView')).toBe('interlinear');
    expect(keyParam(url, 'greekRows')).toBe('lemma,grammar');
    expect(keyParam(url, 'token')).toBe(WORD);
    expect(await page.evaluate(() => localStorage.getItem('tsnt.interlinear.rows'))).toBe('lemma,grammar');

    const definition = detail().locator('.definition-block.is-full .definition-text');
    await definition.waitFor();
    expect(await definition.textContent()).not.toBe('No verified Dodson entry is linked to this standard form.');
    const strongs = detail().locator('.word-strongs summary');
    await strongs.waitFor();
    await expect.poll(() => strongs.textContent()).toBe('Historical dictionary · Strong’s 3588');
    await strongs.click();
    await expect.poll(() => detail().locator('.word-strongs').textContent()).toContain('3588');
    await detail().getByText('Abbott-Smith · Greek Lexicon (1922)').click();
    await detail().getByRole('region', { name: 'Abbott-Smith entry ὁ' }).waitFor();
    // A reader redraw (here a larger text size) keeps the pane as it is: the entry stays open.
    await page.locator('button.settings-trigger').click();
    await page.getByRole('button', { name: 'Larger Scripture text' }).click();
    await page.keyboard.press('Escape');
    expect(await detail().getByRole('region', { name: 'Abbott-Smith entry ὁ' }).isVisible()).toBe(true);
    expect(keyParam(await address(), 'token')).toBe(WORD);

    await page.reload();
    await detail().locator('h3').waitFor();
    await expect.poll(address).toBe(url);
    await expect.poll(() => page.getByRole('button', { name: 'Interlinear' }).getAttribute('aria-pressed')).toBe('true');
    await expect.poll(() => word(WORD).getAttribute('aria-pressed')).toBe('true');
    await expect.poll(() => word(WORD).locator('.il-lemma').count()).toBe(1);
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('greek-word-detail-heading');
  });

  it('refuses 81 verses with the passage-limit message', async () => {
    await open(OVER_LIMIT);
    await page.getByRole('alert').waitFor();
    expect(await pane().getByRole('alert').textContent()).toBe(
      'Choose a passage of up to 80 verses for study. Chapter reading remains available.',
    );
    expect(await page.locator('.greek-verse').count()).toBe(0);
  });

  it('loads 80 verses', async () => {
    await openStudy(AT_LIMIT);
    await expect.poll(() => page.locator('.greek-verse').count()).toBe(80);
  });

  it('says a stale word address is unavailable while the verses still show', async () => {
    await openStudy(`${STUDY}&token=JHN.1.1!999`);
    expect(await pane().getByRole('alert').textContent()).toBe('That word analysis is unavailable for this passage.');
    await expect.poll(() => page.locator('.greek-verse').count()).toBe(5);
    expect(await page.locator('.word-button.chosen').count()).toBe(0);
  });
});

describe('word popups', () => {
  for (const width of [1280, 900]) {
    it(`close on Escape without closing the ${width >= 1100 ? 'docked' : 'modal'} pane`, async () => {
      await page.setViewportSize({ width, height: 900 });
      await openStudy();
      await word(WORD).focus();
      await popup().waitFor();
      expect(await popup().evaluate((element) => element.closest('dialog') !== null)).toBe(true);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Escape');
      await popup().waitFor({ state: 'detached' });
      await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe(`greek-word-${WORD}`);
      await page.keyboard.press('ArrowRight');
      await popup().waitFor();
      await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe(`greek-word-${NEXT}`);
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
    await word(NEXT).hover();
    await popup().waitFor();
    await expect.poll(() => popup().locator('.definition-label').textContent()).toBe('Dodson Greek Lexicon (2010)');
    await word(WORD).click();
    await detail().locator('h3').waitFor();
    await detail().getByRole('button', { name: 'Return to selected verse' }).click();
    await page.waitForFunction((id) => document.activeElement?.id === id, `greek-word-${WORD}`);
    await expect.poll(async () => keyParam(await address(), 'token')).toBeNull();
    await page.waitForTimeout(200);
    expect(await popup().count()).toBe(0);
    await word(NEXT).hover();
    await popup().waitFor();
  });
});

describe('the word detail', () => {
  it('stands under its verse in a narrow window and moves beside the verses, keeping focus, when the window widens', async () => {
    await page.setViewportSize({ width: 900, height: 900 });
    await openStudy();
    await word(WORD).click();
    await detail().locator('h3').waitFor();
    await expect.poll(() => page.locator(`.greek-verse[data-sync-anchors="JHN.1.1"] .word-detail`).count()).toBe(1);
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.locator('.greek-detail-side .word-detail').waitFor();
    await page.waitForFunction(() => document.activeElement?.closest('.word-detail') !== null);
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('.greek-detail-side') !== null)).toBe(true);

  });
});
