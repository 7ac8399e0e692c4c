// The reader on the real Berean Standard Bible, when the content build had the public sources
// (build/content/pins.json says so); skipped otherwise. No Scripture text is written here: the
// expected copy is read from the served chapter file itself.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('reader on the real BSB', () => {
  browserSession({ store: REAL_STORE, clipboard: true }, (session) => ({ server, page } = session));

  const texts = (selector: string) => page.locator(selector).allTextContents();

  async function read(path: string): Promise<void> {
    await page.goto(server.url + path);
    await page.locator('article.scripture').first().waitFor();
  }

  it('shows John 1 in BSB at / without a saved position', async () => {
    await read('');
    await expect.poll(() => page.locator('.passage-heading .eyebrow').textContent()).toBe('Berean Standard Bible');
    await expect.poll(() => page.locator('.passage-heading h1').textContent()).toBe('John 1');

  });

  it('Matthew 17:20–22: verses 20 and 22 highlighted, and the notice for 21 with its note', async () => {
    await read('read/MAT/17?translation=BSB&verses=20-22');
    await expect.poll(() => texts('sup.is-selected a')).toEqual(['20', '22']);
    await expect.poll(() => texts('.coverage-notice > span')).toEqual(['Matthew 17:21 is not in the BSB main text. Context follows. ']);
    await expect.poll(() => page.locator('.coverage-notice button').allTextContents()).toEqual(['Read publisher note']);
  });

  it('Romans 14:24–26: one notice per verse and Romans 16 loaded below', async () => {
    await read('read/ROM/14?translation=BSB&verses=24-26');
    await expect.poll(() => texts('.coverage-notice > span')).toEqual(
      [24, 25, 26].map(
        (v) =>
          `Romans 14:${v} has an edition-specific numbering or placement relationship. Source: ROM.16.${v + 1}. The source chapter is included below. `,
      ),
    );
    await expect.poll(() => page.locator('h2.chapter-heading').textContent()).toBe('Berean Standard Bible Romans 16');
  });

  it('3 John 1:14 links to the joined verses 14–15', async () => {
    await read('read/3JN/1?translation=BSB');
    const link = page.getByRole('link', { name: 'Study 3 John 1:14–15' });
    expect(await link.getAttribute('href')).toBe('/read/3JN/1?translation=BSB&passage=3JN.1.14-3JN.1.15');
  });

  it('copies John 3:16–18 with its reference', async () => {
    await read('read/JHN/3?translation=BSB&passage=JHN.3.16-JHN.3.18');
    await page.getByRole('button', { name: 'Copy selection' }).click();
    await page.getByText('Selection copied with reference.').waitFor();
    const expected = await page.evaluate(async () => {
      const chapter = await (await fetch('/corpus/bsb-2026-09-05-m2-v1/JHN/3.json')).json();
      const verses = chapter.segments.filter((s: { anchors: string[] }) =>
        s.anchors.some((a) => ['JHN.3.16', 'JHN.3.17', 'JHN.3.18'].includes(a)),
      );
      return verses.map((s: { text: string }) => s.text.trim()).join(' ');
    });
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(`${expected}\n\nJohn 3:16–18 — Berean Standard Bible`);
  });

  it('searches for grace, ending on the last page', async () => {
    await page.goto(server.url + 'search?q=grace&translation=BSB&page=999');
    await page.locator('.search-status').waitFor();
    const total = Number((await page.locator('.search-status').textContent())!.split(' ')[0]!.replace(/\D/g, ''));
    const pages = Math.ceil(total / 20);
    expect(await page.locator('.pager span').textContent()).toBe(`Page ${pages} of ${pages}`);
    expect(await page.getByRole('button', { name: 'Next results' }).isDisabled()).toBe(true);
    expect(await page.locator('.search-hits li').count()).toBe(total - (pages - 1) * 20);
  });

  it('Sources & Editions links only to files the tree holds, and describes the works it holds as held', async () => {
    await page.goto(`${server.url}about/sources`);
    await page.getByRole('heading', { name: 'Read with a known source.' }).waitFor();
    const files = await page.$$eval('.sources-page a[href^="/"]', (links) =>
      links.map((link) => link.getAttribute('href')!).filter((href) => /\.[a-z]+$/.test(href)),
    );
    expect(files.length).toBeGreaterThan(0);
    // A missing file is answered with the interface document, so a dead link shows as HTML.
    const dead = await page.evaluate(async (paths) => {
      const answers = await Promise.all(
        paths.map(async (path) => {
          const response = await fetch(path);
          const body = (await response.text()).trimStart().slice(0, 15).toLowerCase();
          return !response.ok || body.startsWith('<!doctype') ? path : '';
        }),
      );
      return answers.filter(Boolean);
    }, files);
    expect(dead).toEqual([]);
    const encyclopedias = page.locator('.sources-section', { has: page.getByRole('heading', { name: 'Historical encyclopedias' }) });
    await expect.poll(() => encyclopedias.locator('p').first().textContent()).not.toMatch(/not included in this build/);
  });
});
