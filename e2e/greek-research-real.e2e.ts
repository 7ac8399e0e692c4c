// The Greek research explorer on the real Nestle 1904 analysis, when the content build had the
// public sources (build/content/pins.json says so); skipped otherwise.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('Greek research on the real Nestle 1904', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  async function status(path: string): Promise<string> {
    await page.goto(server.url + path);
    const line = page.locator('.research-status');
    await line.waitFor({ timeout: 60_000 });
    return (await line.textContent()) ?? '';
  }

  it('the lemma λόγος: 331 words over the New Testament, marked, twenty verses a page', async () => {
    const text = await status('greek?mode=lemma&q=λόγος');
    expect(text).toMatch(/^[\d,]+ matching source verses · 331 matched words$/);
    const verses = Number(text.split(' ')[0]!.replace(/,/g, ''));
    expect(await page.locator('.research-hit').count()).toBe(20);
    expect(await page.locator('.research-paging span').textContent()).toBe(`Page 1 of ${Math.ceil(verses / 20)}`);
    for (const word of await page.locator('.research-hit mark').allTextContents()) expect(word.normalize('NFC')).toMatch(/^λόγ|^Λόγ/);
    // The hit opens its verse in the explorer at the matched word, returning to this search.
    expect(await page.locator('.research-hit-title a').first().getAttribute('href')).toMatch(/^\/greek\?verse=MAT\.[\d.]+&from=%2Fgreek%3Fq%3D.*&token=MAT\./);

    // Lemma mode suggests the lemmas that contain what is typed, with their counts.
    await page.getByLabel('Greek query').fill('λόγ');
    await page.locator('#research-lemmas option[value="λόγος"]').waitFor({ state: 'attached' });
    expect(await page.locator('#research-lemmas option[value="λόγος"]').getAttribute('label')).toBe('331 source tokens');
    expect(await page.locator('#research-lemmas option').count()).toBeLessThanOrEqual(60);

    await page.getByRole('button', { name: 'Next results' }).click();
    await page.locator('.research-paging span', { hasText: 'Page 2 of' }).waitFor();
    await expect.poll(() => new URL(page.url()).searchParams.get('page')).toBe('2');
    await page.goBack();
    await page.locator('.research-paging span', { hasText: 'Page 1 of' }).waitFor();
  });

  it('aorist passive participles in Romans, and the same search inside the Study Library', async () => {
    const path = 'mode=morphology&book=ROM&pos=V&form=aor+pass+ptc';
    const text = await status(`greek?${path}`);
    expect(text).toMatch(/^[\d,]+ matching source verses · [\d,]+ matched words$/);
    expect(await page.locator('.research-meta').first().textContent()).toContain('Nestle 1904 · Romans');
    expect(await page.locator('.research-hit mark').count()).toBeGreaterThan(0);
    expect(await status(`library?view=research&${path}`)).toBe(text);
    expect(await page.locator('#library-top h2.research-title').textContent()).toBe('Explore the Greek sources');
  });

  it('lists the Septuagint sources as not installed', async () => {
    await status('greek?q=λόγος');
    await expect.poll(() => page.locator('.research-sources li').allTextContents()).toEqual([
      expect.stringMatching(/^NT · Nestle 1904 · 27 books · [\d,]+ verses · [\d,]+ words · installed$/),
      'Septuagint · source collection · Not installed in this build. The Septuagint source inventory could not be loaded.',
    ]);
  });

  it('a Greek word detail lists its lemma across the New Testament: ὁ page by page, λόγος marked', async () => {
    await page.goto(`${server.url}read/JHN/1?translation=N1904&passage=JHN.1.1&panel=greek&token=JHN.1.1!5`);
    const list = page.locator('.lemma-occurrences');
    await list.locator('.occurrence-status').waitFor({ timeout: 60_000 });
    await expect.poll(() => list.locator('h4').textContent()).toBe('Explore λόγος across Greek sources');
    await expect.poll(() => list.getByRole('button', { name: /^NT · Nestle 1904/ }).textContent()).toBe('NT · Nestle 1904 (331 occurrences)');
    await list.locator('.occurrence-list mark').first().waitFor();
    expect((await list.locator('.occurrence-list mark').first().textContent())?.normalize('NFC')).toMatch(/^λόγ|^Λόγ/);
    expect(await list.locator('.occurrence-link').first().getAttribute('href')).toMatch(/^\/read\/MAT\/\d+\?translation=N1904&passage=MAT\.[\d.]+&panel=greek&token=MAT\./);
    await list.getByRole('button', { name: 'Septuagint · source collection (not installed)' }).click();
    expect(await list.getByRole('alert').textContent()).toBe('The lemma index could not be loaded. Missing data does not mean there are no occurrences.');

    // The article: the commonest lemma, 19,773 occurrences, first page marked.
    await page.goto(`${server.url}read/JHN/1?translation=N1904&passage=JHN.1.1&panel=greek&token=JHN.1.1!4`);
    await list.locator('.occurrence-list mark').first().waitFor({ timeout: 60_000 });
    await expect.poll(() => list.getByRole('button', { name: /^NT · Nestle 1904/ }).textContent()).toBe('NT · Nestle 1904 (19,773 occurrences)');
    await expect.poll(() => list.locator('.occurrence-list li').count()).toBe(20);
    await list.getByRole('button', { name: 'Next occurrences' }).click();
    await list.locator('.research-paging span', { hasText: 'Page 2 of 989' }).waitFor();
  });

  it('reads the verse of a hit word by word: the matched word chosen, its details and occurrences, verse steps and the way back', async () => {
    await status('greek?mode=lemma&q=λόγος&book=JHN');
    await page.locator('.research-hit-title a').first().click();
    const selected = page.getByRole('region', { name: 'Selected Greek word' });
    await selected.locator('h3').waitFor({ timeout: 60_000 });
    await expect.poll(() => page.locator('h3.research-verse-title').textContent()).toBe('John 1:1');
    await expect.poll(async () => (await selected.locator('h3').textContent())?.normalize('NFC')).toBe('Λόγος · λόγος');
    await expect.poll(() => page.evaluate(() => document.activeElement?.classList.contains('research-selected-title'))).toBe(true);
    await expect.poll(() => selected.locator('.lemma-occurrences h4').textContent()).toBe('Explore λόγος across Greek sources');
    await selected.locator('summary', { hasText: 'Source details · morphology and provenance' }).click();
    await expect.poll(() => selected.locator('.research-details p').first().textContent()).toMatch(/^Functional tag: N-NSM · \S/);

    // Another word replaces the selection in place; the return button gives focus back to the word.
    const before = await page.evaluate(() => history.length);
    await page.locator('.research-verse-words button', { hasText: 'ἀρχῇ' }).click();
    await selected.locator('h3', { hasText: 'ἀρχή' }).waitFor();
    await expect.poll(() => new URL(page.url()).searchParams.get('token')).toBe('JHN.1.1!2');
    expect(await page.evaluate(() => history.length)).toBe(before);
    await selected.getByRole('button', { name: 'Return to selected Greek word' }).click();
    await page.waitForFunction(() => document.activeElement?.id === 'greek-word-JHN.1.1!2');
    await expect.poll(() => page.locator('.research-selected').count()).toBe(0);

    await page.getByRole('button', { name: 'Next source verse' }).click();
    await page.locator('h3.research-verse-title', { hasText: 'John 1:2' }).waitFor();
    await expect.poll(() => page.getByRole('button', { name: 'Previous source verse' }).isDisabled()).toBe(false);
    await page.getByRole('link', { name: '← Back to search results' }).click();
    await page.locator('.research-status').waitFor();
    await expect.poll(() => new URL(page.url()).searchParams.get('book')).toBe('JHN');

  });
});
