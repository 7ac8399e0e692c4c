// The Study Library on the real Greek analysis, when the content build had the public sources
// (build/content/pins.json says so); skipped otherwise. Counts are read from the served files.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

const LOGOS = '04b1f31288f9c26fe995';

describe.skipIf(!realText)('the Study Library on the real analysis', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  const served = (path: string) => page.evaluate(async (p) => (await fetch(p)).json(), path);

  it('counts the indexed lemmas on the overview as the index does', async () => {
    await page.goto(server.url + 'library');
    const card = page.locator('.library-card', { hasText: 'Greek Lexicon' });
    await card.waitFor();
    const index = await served('/library/index.json');
    expect(index.words.length).toBe(index.lemmaCount);
    await expect.poll(() => card.locator('.library-card-count').textContent()).toBe(index.lemmaCount.toLocaleString('en-US'));
  });

  it.each(['logos', 'λογος', 'λόγος', 'G3056'])('finds λόγος in the Greek Lexicon by %s', async (query) => {
    await page.goto(server.url + `library?view=lexicon&q=${encodeURIComponent(query)}`);
    const link = page.locator(`.library-lemma-link[href$="lemma=${LOGOS}"]`);
    await link.waitFor();
    expect((await link.textContent())?.normalize('NFC')).toBe('λόγος');
  });

  it('lists every occurrence of λόγος on its word page and opens John 1:1 in the Greek study', async () => {
    await page.goto(server.url + `library?view=lexicon&lemma=${LOGOS}`);
    const file = await served(`/analysis/nestle-analysis-1.3-m3-v1/lemmas/${LOGOS}.json`);
    const count = file.hits.length;
    expect(count).toBe(331);
    await expect.poll(() => page.locator('#library-occurrence-heading').textContent()).toBe(`${count} indexed occurrences in Nestle 1904`);
    await page.locator('.library-occurrences li').first().waitFor();
    await expect.poll(() => page.locator('.library-pager-position').textContent()).toBe(`Page 1 of ${Math.ceil(count / 30)}`);

    const first = file.hits.findIndex((hit: { anchor: string }) => hit.anchor === 'JHN.1.1');
    await page.goto(server.url + `library?view=lexicon&lemma=${LOGOS}&page=${Math.floor(first / 30) + 1}`);
    const john = page.locator('.library-occurrences a', { hasText: /^John 1:1 ·/ }).first();
    await john.waitFor();
    await page.locator('.library-occurrences mark').first().waitFor();
    await john.click();
    await page.waitForURL(/\/read\/JHN\/1\?translation=N1904&passage=JHN\.1\.1&panel=greek&token=/);
  });

  it('shows the last page of the article ὁ', async () => {
    const index = await (async () => {
      await page.goto(server.url + 'library?view=overview');
      return served('/library/index.json');
    })();
    const article = index.words.find((word: { lemma: string }) => word.lemma.normalize('NFC') === 'ὁ');
    const pages = Math.ceil(article.occurrenceCount / 30);
    await page.goto(server.url + `library?view=lexicon&lemma=${article.lemmaId}&page=99999`);
    await page.locator('.library-occurrences li').first().waitFor();
    await expect.poll(() => page.locator('.library-pager-position').textContent()).toBe(`Page ${pages.toLocaleString('en-US')} of ${pages.toLocaleString('en-US')}`);
    await expect.poll(() => page.locator('.library-occurrences li').count()).toBe(article.occurrenceCount - (pages - 1) * 30);

  });
});
