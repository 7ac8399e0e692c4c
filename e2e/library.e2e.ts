// The Study Library on the fixture tree: the overview, the Greek Lexicon filtered by Latin and
// Greek letters and by Strong's number, the word page with its paged occurrences, and in-place
// navigation with history, focus and scroll.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, type Server } from './harness';

let server: Server;
let page: Page;

browserSession({ store: FIXTURE_STORE }, (session) => ({ server, page } = session));

async function open(path: string): Promise<void> {
  await page.goto(server.url + path);
  await page.locator('#library-results').waitFor();
}

const address = () => page.evaluate(() => location.pathname + location.search);
// The fixture's Greek is not all in NFC; compare the composed forms.
const lemmas = async () => (await page.locator('.library-lemma-link').allTextContents()).map((text) => text.normalize('NFC'));

describe('the Study Library', () => {
  it('shows the overview with the collections of this build', async () => {
    await open('library');
    await expect.poll(() => page.locator('#library-top h1').textContent()).toBe('Explore Scripture and its study resources.');
    await expect
      .poll(() => page.locator('.library-card-title').allTextContents())
      .toEqual(expect.arrayContaining(['Textual Comparisons', 'Greek Word Studies', 'Greek Lexicon']));
    const lexicon = page.locator('.library-card', { hasText: 'Greek Lexicon' });
    await expect.poll(() => lexicon.locator('.library-card-count').textContent()).toBe('21');
    await expect.poll(() => page.locator('select').first().inputValue()).toBe('overview');
  });

  it.each([
    ['logos', ['λόγος']],
    ['λογος', ['λόγος']],
    ['G3056', ['λόγος']],
  ])('filters the Greek Lexicon by %s', async (query, expected) => {
    await open('library?view=lexicon');
    // The results region is drawn before the lexicon's entries arrive.
    await expect.poll(async () => (await lemmas()).length).toBe(21);
    await page.getByLabel('Find in this collection').fill(query);
    await page.getByRole('button', { name: 'Search' }).click();
    await page.waitForFunction(() => document.querySelectorAll('.library-lemma').length === 1);
    expect(await lemmas()).toEqual(expected);
    expect(await page.locator('.library-count').textContent()).toBe('1 indexed lemma');
    expect(await address()).toBe(`/library?view=lexicon&q=${encodeURIComponent(query)}`);
  });

  it('pages the occurrences of λόγος and opens one in the Greek study', async () => {
    await open('library?view=lexicon&q=logos');
    await page.locator('.library-lemma-link').click();
    await page.locator('.library-word h1').waitFor();
    await expect.poll(async () => (await page.locator('.library-word h1').textContent())?.normalize('NFC')).toBe('λόγος');
    await expect.poll(() => page.locator('#library-occurrence-heading').textContent()).toBe('50 indexed occurrences in Nestle 1904');
    await page.locator('.library-occurrences li').first().waitFor();
    await expect.poll(() => page.locator('.library-occurrences li').count()).toBe(30);
    await expect.poll(() => page.locator('.library-pager-position').textContent()).toBe('Page 1 of 2');
    // The word is marked in its verse once the analysis confirms where it stands.
    await page.locator('.library-occurrences li mark').first().waitFor();
    await expect.poll(() => page.locator('.library-occurrences li mark').first().textContent()).toBe('λόγους');

    const john = page.locator('.library-occurrences a', { hasText: /^John 1:1 ·/ });
    expect(await john.getAttribute('href')).toBe('/read/JHN/1?translation=N1904&passage=JHN.1.1&panel=greek&token=JHN.1.1!2');

    await page.getByRole('link', { name: 'Next →' }).click();
    await page.waitForFunction(() => document.querySelectorAll('.library-occurrences li').length === 20);
    await expect.poll(() => page.locator('.library-occurrences').getAttribute('start')).toBe('31');
    await expect.poll(() => page.locator('.library-pager-position').textContent()).toBe('Page 2 of 2');

    await page.getByRole('link', { name: 'Previous' }).click();
    await page.waitForFunction(() => document.querySelectorAll('.library-occurrences li').length === 30);
    await john.click();
    await page.waitForURL(/\/read\/JHN\/1\?/);
    expect(await address()).toBe('/read/JHN/1?translation=N1904&passage=JHN.1.1&panel=greek&token=JHN.1.1!2');
  });

  it('navigates in place: history entries, back and forward, focus and scroll', async () => {
    await open('library?view=overview');
    const before = await page.evaluate(() => history.length);
    // A document load would lose this mark.
    await page.evaluate(() => ((window as unknown as { mark: number }).mark = 1));

    await page.locator('.library-card', { hasText: 'Greek Lexicon' }).click();
    await page.locator('.library-lemma').first().waitFor();
    await expect.poll(address).toBe('/library?view=lexicon');
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('library-top');

    await page.setViewportSize({ width: 1280, height: 400 });
    await page.evaluate(() => window.scrollTo(0, 600));
    const y = await page.evaluate(() => window.scrollY);
    expect(y).toBeGreaterThan(0);
    await page.locator('.library-lemma-link').nth(15).click();
    await page.locator('.library-word h1').waitFor();
    await expect.poll(() => page.evaluate(() => history.length)).toBe(before + 2);

    await page.goBack();
    await page.locator('.library-lemma').first().waitFor();
    await expect.poll(address).toBe('/library?view=lexicon');
    await page.waitForFunction((expected) => Math.abs(window.scrollY - expected) < 2, y);

    await page.goBack();
    await page.locator('.library-card').first().waitFor();
    await expect.poll(address).toBe('/library?view=overview');
    await page.goForward();
    await page.locator('.library-lemma').first().waitFor();
    expect(await page.evaluate(() => (window as unknown as { mark?: number }).mark)).toBe(1);
  });

  it('keeps the Availability filter in the address and clears the list when no lemma has a study', async () => {
    // Page 99 of a one-page list shows that page, without a pager.
    await open('library?view=lexicon&page=99');
    await page.locator('.library-lemma').first().waitFor();
    await expect.poll(() => page.locator('.library-lemma').count()).toBe(21);
    expect(await page.locator('.library-pager').count()).toBe(0);
    await page.getByLabel('Availability').selectOption('with-study');
    await page.locator('.library-list .notice').waitFor();
    await expect.poll(address).toBe('/library?view=lexicon&kind=with-study');
    expect(await page.locator('.library-list .notice').textContent()).toBe('No Greek lemmas match these filters.');
  });

  it('saves a lemma and shows it on the shelves', async () => {
    await open('library?view=lexicon&q=logos');
    const save = page.locator('.library-lemma .library-save');
    await expect.poll(() => save.textContent()).toBe('Save');
    await save.click();
    await expect.poll(() => save.textContent()).toBe('Saved');
    await expect.poll(() => save.getAttribute('aria-pressed')).toBe('true');
    const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem('tsnt-library-bookmarks') ?? '[]'));
    await expect.poll(stored).toMatchObject([{ url: '/library?view=lexicon&lemma=04b1f31288f9c26fe995', detail: 'logos' }]);
    await page.locator('.library-shelves summary').click();
    await expect.poll(async () => (await page.locator('.library-shelf a').first().textContent())?.normalize('NFC')).toBe('λόγοςlogos');
  });

  it('shows the request error for a collection this build does not have', async () => {
    // Which collections exist depends on what other parts have registered: take one that is absent.
    await open('library');
    const offered = await page.locator('select').first().locator('option').evaluateAll((options) =>
      options.map((option) => (option as HTMLOptionElement).value),
    );
    const ids = ['comparisons', 'articles', 'lexicon', 'hebrew', 'research', 'connections', 'parallels', 'commentaries',
      'lectionary', 'encyclopedias', 'packets', 'fulltext'];
    const absent = ids.find((id) => !offered.includes(id));
    if (!absent) return;
    await open(`library?view=${absent}`);
    const alert = page.getByRole('alert');
    expect(await alert.locator('h2').textContent()).toBe('Unable to open this request');
    expect(await alert.locator('p').textContent()).toBe('Unknown Library collection.');
    expect(await page.locator('.library-card').count()).toBe(0);
  });

  it.each([
    ['library?view=articles&article=agape', '← Back to Greek Word Studies', 'The Kestrel Press word studies are not installed in this build.'],
    ['library?view=hebrew&hebrew=H1&article=ab', '← Back to Hebrew Word Explorer', 'The Kestrel Press Hebrew word studies are not installed in this build.'],
  ])('opens %s as a study page that says the studies are not installed', async (path, back, notice) => {
    await open(path);
    await page.locator('.library-study-page .notice').waitFor();
    expect(await page.locator('.library-study-page .notice').textContent()).toBe(notice);
    expect(await page.locator('.library-study-page h1').count()).toBe(0);
    await page.getByRole('link', { name: back }).click();
    await page.waitForFunction(() => !location.search.includes('article='));
    await expect.poll(() => page.locator('.library-study-page').count()).toBe(0);

  });
});
