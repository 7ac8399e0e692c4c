// The English Septuagint reader against tessera-serve with the fixture tree: the text with its
// restored spaces, chapter navigation across books, verse selection and copying, the failure
// states, the go-to-or-search form, the Greek pane's unavailable state beside a usable text, the
// reading settings and the edition switch in both directions.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, type Server } from './harness';

let server: Server;
let page: Page;

browserSession({ store: FIXTURE_STORE, clipboard: true }, (session) => ({ server, page } = session));

const address = () => page.evaluate(() => location.pathname + location.search);

/** Opens an address and waits for the reader to settle (text or error shown, focus placed). */
async function read(path: string): Promise<void> {
  await page.goto(server.url + path);
  await page.locator('.lxx-text, .request-error').first().waitFor();
  await page.locator('#reading:not([aria-busy])').waitFor();
}

describe('reading', () => {
  it('shows Genesis 1 under the Brenton labels, with the lost spaces restored', async () => {
    await read('read/GEN/1?translation=LXX2012');
    expect(await page.locator('.lxx-heading h1').textContent()).toBe('Genesis 1');
    expect(await page.locator('.source-edition-name').textContent()).toBe('Brenton · English Septuagint (1844)');
    expect(await page.locator('#lxx-verse-1 p').textContent()).toBe('1 In the beginning the lamplighter counted seven lanterns in the harbour.');
    expect(await page.locator('.lxx-text').textContent()).not.toMatch(/Inthe|arethe|ropes,and/);
    expect(await page.locator('.edition-picker select').inputValue()).toBe('LXX2012');
  });

  it('steps through the chapters in manifest order, across books', async () => {
    await read('read/GEN/2?translation=LXX2012');
    await page.getByRole('button', { name: 'Next chapter', exact: true }).click();
    await page.waitForURL(/\/read\/EST\/1/);
    // Genesis 2 stands until Esther 1 arrives.
    await expect.poll(() => page.locator('.lxx-heading h1').textContent()).toBe('Esther 1');
    // Esther 1:3 has no text in the source.
    await expect.poll(() => page.locator('#lxx-verse-3').textContent()).toContain('No main text under this label in the source.');
    await read('read/PSA/3?translation=LXX2012');
    await page.getByRole('link', { name: 'Next chapter →' }).click();
    await page.waitForURL(/\/read\/PSA\/22/);
    await read('read/MAN/1?translation=LXX2012');
    expect(await page.getByRole('button', { name: 'Next chapter', exact: true }).isDisabled()).toBe(true);
  });

  it('picks a passage from the grouped book list', async () => {
    await read('read/GEN/1?translation=LXX2012');
    await page.getByRole('button', { name: 'Genesis 1 ⌄' }).click();
    const groups = await page.locator('.passage-popover optgroup').evaluateAll((list) => list.map((group) => group.getAttribute('label')));
    expect(groups).toEqual(['Old Testament', 'Apocrypha']);
    expect(await page.locator('.passage-popover option[value="PSA"]').textContent()).toBe('Psalms (including Psalm 151)');
    await page.locator('.passage-popover select').first().selectOption('PSA');
    await page.locator('.passage-popover select').nth(1).selectOption('151');
    await page.getByRole('button', { name: 'OK' }).click();
    await page.waitForURL(/\/read\/PSA\/151\?translation=LXX2012$/);
  });

  it('records the chapter among the recent passages with the book file’s own name', async () => {
    await read('read/TOB/1?translation=LXX2012');
    const recent = () => page.evaluate(() => JSON.parse(localStorage.getItem('tsnt-recent-passages') ?? '[]')[0]);
    await expect.poll(recent).toMatchObject({ url: '/read/TOB/1?translation=LXX2012', label: 'Tobit 1', detail: 'Brenton · English Septuagint (1844)' });
  });
});

describe('selection and copying', () => {
  it('focuses the selected verse and copies it with its reference', async () => {
    await read('read/PSA/22?translation=LXX2012&verses=1');
    expect(await page.locator('.selection-hint').textContent()).toBe('Selected: Psalms 22:1');
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('.lxx-verse')?.id)).toBe('lxx-verse-1');
    await page.getByRole('button', { name: 'Copy selection' }).click();
    await page.getByText('Selection copied with reference.').waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(
      'Psalms 22:1 (Brenton)\nA song of the lamplighter. The keeper tends me as a shepherd, and I shall want nothing.',
    );
    await page.getByRole('button', { name: 'Clear selection' }).click();
    await page.waitForURL(/\/read\/PSA\/22\?translation=LXX2012$/);
  });

  it('selects a verse through the verse picker and copies the whole chapter', async () => {
    await read('read/TOB/2?translation=LXX2012');
    await page.getByRole('button', { name: 'Select verse' }).click();
    await page.locator('.verse-picker select').selectOption('4');
    await page.getByRole('button', { name: 'Apply selection' }).click();
    await page.waitForURL(/\/read\/TOB\/2\?translation=LXX2012&verses=4$/);
    await page.locator('#reading:not([aria-busy])').waitFor();
    await page.getByRole('button', { name: 'Copy chapter' }).click();
    await page.getByText('Chapter copied with reference.').waitFor();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied.split('\n')[0]).toBe('Tobit 2 (Brenton)');
    expect(copied.split('\n')).toHaveLength(6);
  });
});

describe('failures', () => {
  it.each([
    ['a chapter the book lacks', 'read/PSA/4?translation=LXX2012', 'That chapter is not included in this edition.'],
    ['a verse no verse covers', 'read/GEN/1?translation=LXX2012&verses=40', 'That verse label is not present in this source chapter.'],
    ['a book the edition lacks', 'read/JHN/1?translation=LXX2012', 'This book is not included in Brenton’s English Septuagint.'],
  ])('replaces the text for %s and offers Genesis', async (_name, path, message) => {
    await read(path);
    expect(await page.locator('.request-error p').textContent()).toBe(message);
    await page.getByRole('link', { name: 'Open Genesis in Brenton' }).click();
    await page.waitForURL(/\/read\/GEN\/1\?translation=LXX2012$/);
  });
});

describe('go to a passage or search', () => {
  const form = () => page.getByRole('search', { name: 'Go to a passage or search Scripture' });

  it('goes to a reference, keeping the open pane', async () => {
    await read('read/GEN/1?translation=LXX2012&panel=hebrew');
    await form().getByRole('searchbox').fill('Genesis 2:3');
    await form().getByRole('button', { name: 'Go' }).click();
    await page.waitForURL(/\/read\/GEN\/2\?translation=LXX2012&verses=3&panel=hebrew$/);
  });

  it.each([
    ['Jub 1', 'That book is not included in this edition.'],
    ['Tobit 9', 'That source reference is not available in this edition.'],
    ['Genesis 1:77', 'That source reference is not available in this edition.'],
  ])('reports %s', async (text, message) => {
    await read('read/GEN/1?translation=LXX2012');
    await form().getByRole('searchbox').fill(text);
    await form().getByRole('button', { name: 'Go' }).click();
    await page.getByText(message).waitFor();
    expect(await address()).toBe('/read/GEN/1?translation=LXX2012');
  });

  it('searches the whole edition for a phrase, ignoring case, and links each hit', async () => {
    await read('read/GEN/1?translation=LXX2012');
    await form().getByRole('searchbox').fill('The LAMPLIGHTER');
    await form().getByRole('button', { name: 'Go' }).click();
    const status = page.locator('.source-search .search-status');
    await status.waitFor();
    expect(await status.textContent()).toMatch(/^\d+ matching source verses · exact phrase, ignoring case$/);
    const first = page.locator('.search-hits li a').first();
    expect(await first.textContent()).toBe('Genesis 1:1');
    await first.click();
    await page.waitForURL(/\/read\/GEN\/1\?translation=LXX2012&verses=1$/);
  });
});

describe('the study pane', () => {
  it('shows the Greek pane’s unavailable state while the English stays usable', async () => {
    await read('read/GEN/1?translation=LXX2012&parallel=1');
    const pane = page.getByRole('dialog');
    await pane.getByText('Septuagint research data unavailable').waitFor();
    await expect.poll(() => page.locator('#open-greek').getAttribute('aria-pressed')).toBe('true');
    expect(await page.locator('#lxx-verse-1 p').textContent()).toContain('In the beginning');
    await page.locator('#lxx-verse-2 a.verse-label').click();
    await page.waitForURL(/verses=2/);
    expect(await address()).toBe('/read/GEN/1?translation=LXX2012&verses=2&panel=greek');
  });

  it('opens Hebrew in place of parallel, keeps it to the next chapter and closes it', async () => {
    await read('read/GEN/1?translation=LXX2012&parallel=1');
    await page.locator('#open-hebrew').click();
    await page.waitForFunction(() => location.search.includes('panel=hebrew'));
    expect(await address()).toBe('/read/GEN/1?translation=LXX2012&panel=hebrew');
    await page.getByRole('link', { name: 'Next chapter →' }).click();
    await page.waitForURL(/\/read\/GEN\/2\?translation=LXX2012&panel=hebrew$/);
    await page.locator('#reading:not([aria-busy])').waitFor();
    await page.getByRole('dialog').getByRole('button', { name: /Close/ }).first().click();
    await page.waitForFunction(() => !location.search.includes('panel'));
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('open-hebrew');
  });

  it('offers no Hebrew for an Apocryphal book', async () => {
    await read('read/TOB/1?translation=LXX2012');
    expect(await page.locator('#open-greek').count()).toBe(1);
    expect(await page.locator('#open-hebrew').count()).toBe(0);
  });
});

describe('settings and editions', () => {
  it('changes the text size within its limits and keeps it, and focus mode marks the page', async () => {
    await read('read/GEN/1?translation=LXX2012');
    await page.evaluate(() => localStorage.setItem('tsnt-text-size', '31'));
    await read('read/GEN/1?translation=LXX2012');
    await page.getByRole('button', { name: 'Reading settings' }).click();
    await page.getByRole('button', { name: 'Increase text size' }).click();
    await expect.poll(() => page.getByRole('button', { name: 'Increase text size' }).isDisabled()).toBe(true);
    await expect.poll(() => page.evaluate(() => localStorage.getItem('tsnt-text-size'))).toBe('32');
    await expect.poll(() => page.locator('.lxx-text').evaluate((el) => getComputedStyle(el).fontSize)).toBe('32px');

    await page.keyboard.press('Escape');
    await page.locator('#focus-toggle').click();
    await expect.poll(() => page.evaluate(() => document.body.classList.contains('reader-focus-mode'))).toBe(true);
    await expect.poll(() => page.locator('#focus-toggle').textContent()).toContain('Exit focus');
  });

  it.each([
    ['Tobit to the BSB opens Genesis', 'read/TOB/1?translation=LXX2012', 'BSB', '/read/GEN/1?translation=BSB'],
    ['Psalms to the YLT keeps the book', 'read/PSA/22?translation=LXX2012', 'YLT', '/read/PSA/1?translation=YLT'],
  ])('%s', async (_name, path, choice, expected) => {
    await read(path);
    await page.locator('.edition-picker select').selectOption(choice);
    await page.waitForURL((url) => url.pathname + url.search === expected);
  });

  it('opens from the main reader’s edition picker', async () => {
    await page.goto(server.url + 'read/GEN/1?translation=BSB');
    await page.locator('article.scripture').first().waitFor();
    expect(await page.locator('.edition-picker option[value="LXX2012"]').textContent()).toBe('Brenton · English Septuagint (1844)');
    await page.locator('.edition-picker select').selectOption('LXX2012');
    await page.waitForURL(/\/read\/GEN\/1\?translation=LXX2012$/);
    await page.locator('.lxx-heading h1').waitFor();
    expect(await page.locator('.lxx-heading h1').textContent()).toBe('Genesis 1');
  });
});
