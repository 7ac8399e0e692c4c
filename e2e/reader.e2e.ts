// The reader in a real browser against tessera-serve with the fixture tree: John 1 or the saved
// reading position at `/`, going to an Old Testament chapter from a Greek edition, the coverage notices of
// absent and relocated verses, copying a selection, selecting in place, the text size limits, the
// search box and the Scripture search pager.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, dragSelect, FIXTURE_STORE, settled, textRunPoints, type Server } from './harness';

let server: Server;
let page: Page;

browserSession(
  { store: FIXTURE_STORE, viewport: { width: 1280, height: 700 }, clipboard: true },
  (session) => ({ server, page } = session),
);

/** Waits for the chapters and for the reader's after-load focus and scroll, which follow them. */
async function shown(): Promise<void> {
  await page.locator('article.scripture').first().waitFor();
  await page.locator('#reading:not([aria-busy])').waitFor();
}

const address = () => page.evaluate(() => location.pathname + location.search);
const texts = (selector: string) => page.locator(selector).allTextContents();

async function read(path: string): Promise<void> {
  await page.goto(server.url + path);
  await shown();
}

describe('reading position', () => {
  it('opens John 1 in BSB at / without a saved position', async () => {
    await page.goto(server.url);
    await shown();
    expect(await page.locator('.passage-heading .eyebrow').textContent()).toBe('Berean Standard Bible');
    expect(await page.locator('.passage-heading h1').textContent()).toBe('John 1');
  });

  it('continues at the saved position when opened at /', async () => {
    await page.goto(server.url + 'about/sources');
    await page.evaluate(() => localStorage.setItem('tsnt-position', JSON.stringify({ url: '/read/ROM/14?translation=YLT', y: 300 })));
    await page.goto(server.url);
    await shown();
    expect(await address()).toBe('/read/ROM/14?translation=YLT');
    expect(await page.locator('.passage-heading h1').textContent()).toBe('Romans 14');
    await page.waitForFunction(() => Math.round(window.scrollY) === 300);
  });

  it('saves the position a moment after scrolling and comes back to it', async () => {
    await read('read/MAT/17?translation=BSB');
    await page.evaluate(() => window.scrollTo(0, 420));
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('tsnt-position') ?? '{}').y === 420);
    await page.goto(server.url);
    await shown();
    expect(await address()).toBe('/read/MAT/17?translation=BSB');
    await page.waitForFunction(() => Math.round(window.scrollY) === 420);
  });
});

describe('passages and editions', () => {
  it('goes to Genesis 1 in BSB from N1904 and leaves the Greek group out there', async () => {
    await read('read/ROM/14?translation=N1904');
    await page.getByRole('button', { name: 'Romans 14 ⌄' }).click();
    const dialog = page.getByRole('dialog', { name: 'Go to a passage' });
    await dialog.getByLabel('Book').selectOption('GEN');
    await expect.poll(() => dialog.getByLabel('Chapter').inputValue()).toBe('1');
    await dialog.getByRole('button', { name: 'OK' }).click();
    await page.waitForURL('**/read/GEN/1?translation=BSB');
    await shown();
    expect(await page.locator('.ot-disclosure').textContent()).toBe('Old Testament English reading.');
    expect(await page.locator('.edition-picker optgroup').evaluateAll((groups) => groups.map((g) => g.getAttribute('label')))).toEqual([
      'English',
      'Hebrew / Aramaic',
      'Latin',
    ]);
    // The reader moved the focus to the reading area for the new document.
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('reading');
  });

  it('shows Matthew 17:20–22 with verse 21’s notice and opens its publisher note', async () => {
    await read('read/MAT/17?translation=BSB&verses=20-22');
    expect(await texts('sup.is-selected a')).toEqual(['20', '22']);
    expect(await texts('.coverage-notice > span')).toEqual(['Matthew 17:21 is not in the BSB main text. Context follows. ']);
    await page.getByRole('button', { name: 'Read publisher note' }).click();
    const entry = page.locator('details.note-entry[open]');
    expect(await entry.getAttribute('id')).toBe('MAT.17.note.2');
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('details')?.id)).toBe('MAT.17.note.2');
  });

  it('loads Romans 16 for Romans 14:24–26 and explains each verse', async () => {
    await read('read/ROM/14?translation=BSB&verses=24-26');
    expect(await page.locator('.chapter-section').evaluateAll((s) => s.map((e) => (e as HTMLElement).dataset.chapter))).toEqual([
      'ROM.14',
      'ROM.16',
    ]);
    expect(await texts('.coverage-notice > span')).toEqual(
      [24, 25, 26].map(
        (v) =>
          `Romans 14:${v} has an edition-specific numbering or placement relationship. Source: ROM.16.${v + 1}. The source chapter is included below. `,
      ),
    );
    expect(await texts('[data-chapter="ROM.16"] sup.is-selected a')).toEqual(['25', '26', '27']);
    // The first selected verse is printed in Romans 16: the reader centres it.
    await page.waitForFunction(() => {
      const box = document.querySelector('[data-chapter="ROM.16"] sup.is-selected')!.getBoundingClientRect();
      return box.top > 0 && box.bottom < window.innerHeight;
    });
  });

  it('copies a selection with its reference', async () => {
    await read('read/MAT/17?translation=BSB&passage=MAT.17.1-MAT.17.3');
    await page.getByRole('button', { name: 'Copy selection' }).click();
    await page.getByText('Selection copied with reference.').waitFor();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const verses = await page.evaluate(async () => {
      const chapter = await (await fetch('/corpus/bsb-2026-09-05-m2-v1/MAT/17.json')).json();
      return chapter.segments.slice(0, 3).map((s: { text: string }) => s.text.trim()).join(' ');
    });
    expect(copied).toBe(`${verses}\n\nMatthew 17:1–3 — Berean Standard Bible`);
  });

  it('keeps the text size between 18 and 32, ignoring a stored 40', async () => {
    await page.goto(server.url + 'about/sources');
    await page.evaluate(() => localStorage.setItem('tsnt-text-size', '40'));
    await read('read/MAT/17?translation=BSB');
    const size = () => page.locator('article.scripture').evaluate((a) => getComputedStyle(a).fontSize);
    expect(await size()).toBe('21px');
    await page.getByRole('button', { name: 'Reading settings' }).click();
    const larger = page.getByRole('button', { name: 'Larger Scripture text' });
    for (let i = 0; i < 11; i++) await larger.click();
    await expect.poll(() => larger.isDisabled()).toBe(true);
    await expect.poll(size).toBe('32px');
    await read('read/MAT/17?translation=BSB');
    expect(await size()).toBe('32px');
  });
});

describe('selecting in place', () => {
  it('keeps the chapter, the selected words, the focus and the scroll offset under the popover', async () => {
    await read('read/JHN/3?translation=BSB');
    await settled(page);
    await page.evaluate(() => {
      (document.querySelector('article.scripture') as HTMLElement & { kept?: boolean }).kept = true;
    });
    const points = await textRunPoints(page, 'JHN.3.16', 4, 21);
    const offset = await page.evaluate(() => window.scrollY);
    await dragSelect(page, points);
    await page.getByRole('dialog', { name: 'Study selection' }).waitFor();
    expect(await address()).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16');
    // Past the moment a fresh load would settle its focus and scroll.
    await page.waitForTimeout(400);
    expect(
      await page.evaluate(() => ({
        kept: (document.querySelector('article.scripture') as HTMLElement & { kept?: boolean }).kept,
        skeleton: document.querySelector('.loading-skeleton') !== null,
        selected: getSelection()!.toString(),
        highlighted: [...document.querySelectorAll('sup.is-selected a')].map((a) => a.textContent),
      })),
    ).toEqual({ kept: true, skeleton: false, selected: "miller's daughter", highlighted: ['16'] });
    expect(await page.evaluate(() => window.scrollY)).toBe(offset);
  });
});

describe('search box and Scripture search', () => {
  async function submit(text: string): Promise<void> {
    await page.getByRole('searchbox', { name: 'Go to a passage or search Scripture' }).fill(text);
    await page.getByRole('button', { name: 'Go', exact: true }).click();
  }

  it('searches words, opens passages and reports a reference outside the registry', async () => {
    await read('read/MAT/17?translation=BSB');
    await submit('Romans 99');
    expect(await page.getByRole('alert').locator('p').textContent()).toBe(
      'That chapter or verse is outside the Bible reference registry.',
    );
    await submit('Romans 16:25');
    await page.waitForURL('**/read/ROM/16?translation=BSB&passage=ROM.16.25');
    await shown();
    await submit('"the 12"');
    await page.waitForURL('**/search?q=%22the+12%22&translation=BSB');
    await submit('kilns');
    await page.waitForURL('**/search?q=kilns&translation=BSB');
    // The previous search's results stand until these arrive.
    await expect.poll(() => page.locator('.search-status').textContent()).toBe('33 results for “kilns”');
    await expect.poll(() => page.locator('.search-hits mark').first().textContent()).toBe('kilns');
  });

  it('pages through the hits, page 1 and the last page', async () => {
    await page.goto(server.url + 'search?q=of&translation=BSB');
    await page.locator('.search-status').waitFor();
    expect(await page.locator('.search-status').textContent()).toBe('65 results for “of”');
    expect(await page.getByRole('button', { name: 'Previous results' }).isDisabled()).toBe(true);
    expect(await page.locator('.pager span').textContent()).toBe('Page 1 of 4');
    for (const next of [2, 3, 4]) {
      await page.getByRole('button', { name: 'Next results' }).click();
      await page.getByText(`Page ${next} of 4`).waitFor();
    }
    await expect.poll(address).toBe('/search?q=of&page=4&translation=BSB');
    await expect.poll(() => page.locator('.search-hits li').count()).toBe(5);
    await expect.poll(() => page.getByRole('button', { name: 'Next results' }).isDisabled()).toBe(true);
  });

  it('limits the search to a Testament', async () => {
    await page.goto(server.url + 'search?q=of&translation=BSB');
    await page.locator('.search-status').waitFor();
    await page.getByLabel('Search within').selectOption('OT');
    await page.waitForURL('**/search?q=of&book=OT&page=1&translation=BSB');
    await page.locator('.search-hits li').first().waitFor();
    // The whole Bible's hits stand until the Old Testament's arrive.
    await expect
      .poll(async () => {
        const references = await texts('.search-hits li a');
        return references.length > 0 && references.every((r) => r.startsWith('Genesis') || r.startsWith('Psalms'));
      })
      .toBe(true);

  });
});
