// The commentary and background modes of the study pane in a real browser against tessera-serve:
// on the real Barnes, Clarke, ISBE and Easton releases when the content build had the sources,
// else on the fixture tree (both have John 3, Genesis 1 and Esther 1:10 citations).
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, REAL_STORE, realText as real, type Server } from './harness';

let server: Server;
let page: Page;

browserSession({ store: real ? REAL_STORE : FIXTURE_STORE }, (session) => ({ server, page } = session));

const pane = () => page.locator('dialog[data-study-dialog][open]');

async function open(path: string, ready: string): Promise<void> {
  await page.goto(server.url + path);
  await pane().waitFor();
  await pane().locator(ready).first().waitFor();
}

describe('the commentary mode', () => {
  it("shows Barnes' note on John 3:16 with its citations previewing the BSB verse", async () => {
    await open('read/JHN/3?translation=BSB&passage=JHN.3.16&panel=commentary', '.commentary-section');
    await expect.poll(() => pane().locator('.commentary-title h3').textContent()).toBe("Barnes' Notes on the New Testament");
    await expect.poll(() => pane().locator('.commentary-section h4').allTextContents()).toEqual(['John 3:16']);
    const note = () => pane().locator('.commentary-section .source-reading').textContent();
    await expect.poll(note).toContain('Verse 16. For God so loved.');
    if (real) await expect.poll(note).toContain('The world. All mankind.');
    const citation = pane().locator('a.citation-link').first();
    await citation.waitFor();
    await citation.focus();
    const preview = pane().locator('.citation-preview');
    await preview.waitFor();
    await expect.poll(() => preview.locator('.citation-preview-text').textContent()).not.toBe('Loading BSB preview…');
    expect(await preview.locator('.citation-preview-head').textContent()).toMatch(/^BSB · /);
    await page.keyboard.press('Escape');
    await expect.poll(() => preview.count()).toBe(0);
    // Escape closed the preview only; the pane stays open.
    expect(await pane().count()).toBe(1);
  });

  it('shows Clarke on Genesis 1 and reads the whole chapter on request', async () => {
    await open('read/GEN/1?translation=BSB&passage=GEN.1.1&panel=commentary', '.commentary-section');
    await expect.poll(() => pane().locator('.commentary-title h3').textContent()).toBe("Adam Clarke's Commentary on the Old Testament");
    await expect.poll(() => pane().locator('.commentary-section h4').first().textContent()).toBe('Genesis 1:1');
    await expect.poll(() => pane().locator('.commentary-section').textContent()).toContain('In the beginning - ');
    await pane().getByRole('button', { name: 'Read chapter commentary' }).click();
    await pane().getByRole('button', { name: 'Show selected verses' }).waitFor();
    await expect.poll(() => pane().locator('.commentary-section').count()).toBe(0);
    await expect.poll(() => pane().getByRole('link', { name: 'Book introduction' }).getAttribute('href')).toBe(
      '/library?view=commentaries&commentary=clarke&commentaryBook=GEN&commentaryChapter=1&commentaryView=intro',
    );
  });
});

describe('the background mode', () => {
  it('lists the encyclopedia articles citing John 3 and Esther 1:10', async () => {
    await open('read/JHN/3?translation=BSB&passage=JHN.3.1-JHN.3.36&panel=background', '.background-list a');
    const labels = () => pane().locator('.background-list a').allTextContents();
    if (real) await expect.poll(labels).toContain('Nicodemus');
    else await expect.poll(labels).toEqual(['Altar', 'Moses']);
    // The fixture tree has no Esther to read beside.
    if (!real) return;
    await open('read/EST/1?translation=BSB&passage=EST.1.10&panel=background', '.background-list a');
    await expect.poll(() => pane().locator('.background-list a').first().getAttribute('href')).toBe(
      '/library?view=encyclopedias&work=isbe&entry=abagtha#encyclopedia-isbe-abagtha-p-0',
    );
  });
});

describe('the reader’s background references', () => {
  it('lists the articles citing the chapter from the Background button', async () => {
    await page.goto(server.url + 'read/JHN/3?translation=BSB');
    await page.locator('article.scripture p').first().waitFor();
    await page.locator('.study-actions button', { hasText: 'Background' }).click();
    await pane().locator('.background-list a').first().waitFor();
    await expect.poll(() => new URL(page.url()).searchParams.get('passage')).toBe('JHN.3.1-JHN.3.36');
    const labels = () => pane().locator('.background-list a').allTextContents();
    if (real) await expect.poll(labels).toEqual(expect.arrayContaining(['Nicodemus', 'Aenon']));
    else await expect.poll(labels).toEqual(['Altar', 'Moses']);
  });
});

describe('the Encyclopedias collection', () => {
  it('opens ISBE "Abagtha" with its Esther 1:10 citation previewing the verse', async () => {
    await page.goto(server.url + 'library?view=encyclopedias&work=isbe&entry=abagtha');
    const article = page.locator('.encyclopedia-article');
    await article.locator('a.citation-link').first().waitFor();
    await expect.poll(() => article.locator('.resource-header h2').textContent()).toBe('Abagtha');
    const citation = article.locator('a.citation-link', { hasText: 'Es 1:10' });
    expect(await citation.getAttribute('href')).toBe('/read/EST/1?translation=BSB&passage=EST.1.10');
    await citation.hover();
    const preview = article.locator('.citation-preview');
    await preview.waitFor();
    await expect.poll(() => preview.locator('.citation-preview-head').textContent()).toBe('BSB · Esther 1:10');
    await expect.poll(() => preview.locator('.citation-preview-text').textContent()).not.toBe('Loading BSB preview…');
    if (real) expect(await preview.locator('.citation-preview-text').textContent()).toContain('Abagtha');
  });

  it('browses the headings of the letter B', async () => {
    await page.goto(server.url + 'library?view=encyclopedias');
    await page.locator('.encyclopedia-rows a').first().waitFor();
    await page.locator('.encyclopedia-letters').first().getByRole('button', { name: 'B', exact: true }).click();
    await expect.poll(() => page.evaluate(() => location.search)).toBe('?view=encyclopedias&letter=B');
    await expect.poll(async () => (await page.locator('.encyclopedia-rows a').first().textContent())?.[0]).toBe('B');
    if (!real) await expect.poll(() => page.locator('.encyclopedia-rows a').allTextContents()).toEqual(['Ben-']);
  });
});

describe('the commentary book search', () => {
  it('searches John from its address, lists the hits and clears', async () => {
    await page.goto(server.url + 'library?view=commentaries&commentaryBook=JHN&commentaryChapter=3');
    await page.locator('.commentaries-collection .resource-header h2').waitFor();
    const before = await page.evaluate(() => history.length);
    const form = page.getByRole('search', { name: 'Search Barnes commentary on John' });
    await form.getByRole('searchbox').fill(real ? 'nicodemus' : 'loved');
    await form.getByRole('button', { name: 'Search' }).click();
    await page.locator('.commentary-hits a').first().waitFor();
    await expect.poll(() => page.evaluate(() => location.search)).toBe(
      `?view=commentaries&commentaryBook=JHN&commentaryChapter=3&commentaryQ=${real ? 'nicodemus' : 'loved'}`,
    );
    // The query is written over the entry, not added to the history.
    expect(await page.evaluate(() => history.length)).toBe(before);
    await expect.poll(() => page.locator('.commentary-hits a').allTextContents()).toContain(real ? 'John 3:1' : 'John 3:16');
    await expect.poll(() => page.locator('.commentary-search-results [role=status]').textContent()).toMatch(/^\d+ matching paragraphs$/);
    await expect.poll(() => page.locator('.commentaries-collection .resource-header').count()).toBe(0);

    await form.getByRole('button', { name: 'Clear' }).click();
    await page.locator('.commentaries-collection .resource-header h2').waitFor();
    await expect.poll(() => page.locator('.commentary-hits').count()).toBe(0);
    await expect.poll(() => form.getByRole('searchbox').inputValue()).toBe('');
    await expect.poll(() => page.evaluate(() => location.search)).toBe('?view=commentaries&commentaryBook=JHN&commentaryChapter=3');
  });

  it('opens a hit at its paragraph', async () => {
    await page.goto(server.url + `library?view=commentaries&commentaryBook=JHN&commentaryChapter=3&commentaryQ=${real ? 'nicodemus' : 'loved'}`);
    const hit = page.locator('.commentary-hits a', { hasText: real ? 'John 3:1' : 'John 3:16' }).first();
    const href = (await hit.getAttribute('href'))!;
    const paragraph = new URL(href, server.url).searchParams.get('commentaryParagraph');
    await hit.click();
    const target = page.locator(`[id="barnes-JHN-3-p-${paragraph}"]`);
    await target.waitFor();
    await expect.poll(() => target.evaluate((element) => {
      const box = element.getBoundingClientRect();
      return box.top < innerHeight && box.bottom > 0;
    })).toBe(true);
  });
});

describe('the encyclopedia index', () => {
  it('returns to the row an article was opened from', async () => {
    await page.goto(server.url + 'library?view=encyclopedias&letter=B');
    const row = page.locator('.encyclopedia-rows a').last();
    await row.waitFor();
    const entry = await row.getAttribute('data-entry');
    await row.click();
    await page.locator('.encyclopedia-article .resource-header h2').waitFor();
    await page.getByRole('link', { name: '← Back to encyclopedia entries' }).first().click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-entry'))).toBe(entry);
    await expect.poll(() => page.evaluate(() => location.search)).toBe('?view=encyclopedias&letter=B');
  });

  it('moves the focus to the list when a letter is chosen, and offers the about panel', async () => {
    await page.goto(server.url + 'library?view=encyclopedias');
    await page.locator('.encyclopedia-rows a').first().waitFor();
    await page.locator('.encyclopedia-letters').first().getByRole('button', { name: 'C', exact: true }).click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('encyclopedia-index-list');
    await page.getByText('About the works and abbreviations').click();
    const link = page.getByRole('link', { name: 'International Standard Bible Encyclopaedia · Front matter and abbreviations' });
    await link.click();
    await expect.poll(() => page.locator('.encyclopedia-article .resource-header h2').textContent()).toBe('Front matter');
  });
});

describe('encyclopedia heading matches', () => {
  it('suggests headings under the reader’s search box and opens one', async () => {
    await page.goto(server.url + 'read/JHN/3?translation=BSB');
    await page.locator('article.scripture p').first().waitFor();
    const box = page.getByRole('search', { name: 'Go to a passage or search Scripture' }).getByRole('searchbox');
    await box.pressSequentially('Aar');
    await box.pressSequentially('o');
    const block = page.getByRole('complementary', { name: 'Encyclopedia heading matches' });
    await block.waitFor();
    await expect.poll(() => block.locator('.heading-matches-line').textContent()).toBe('Encyclopedia · heading suggestions');
    await expect.poll(() => block.locator('a').allTextContents()).toContain('Aaron · ISBE');
    expect(await block.locator('a').count()).toBeLessThanOrEqual(5);
    await block.getByRole('link', { name: 'Aaron · ISBE' }).click();
    await expect.poll(() => page.locator('.encyclopedia-article .resource-header h2').textContent()).toBe('Aaron');
    // Two letters are no term: the block goes away.
    await page.goto(server.url + 'read/JHN/3?translation=BSB');
    await box.fill('Aa');
    await page.waitForTimeout(400);
    expect(await block.count()).toBe(0);
  });

  it.skipIf(!real)('lists exact matches in the Greek and Hebrew word details and on the word page', async () => {
    await page.goto(server.url + 'read/1JN/4?translation=BSB&passage=1JN.4.8&panel=greek');
    await pane().waitFor();
    const word = pane().locator('.greek-verse .word-button', { hasText: /^ἀγάπη$/ }).first();
    await word.click();
    const details = page.getByRole('region', { name: 'Selected Greek word' });
    const exact = details.getByRole('complementary', { name: 'Encyclopedia heading matches' });
    await exact.waitFor();
    await expect.poll(() => exact.locator('.heading-matches-line').textContent()).toBe('Encyclopedia · exact heading matches');
    await expect.poll(() => exact.locator('a').allTextContents()).toEqual(['Love · ISBE', "Love · Easton's Bible Dictionary"]);
    await expect.poll(() => exact.textContent()).toContain('Heading matches are not lexical or word alignment.');

    await page.goto(server.url + 'library?view=lexicon&lemma=088e063630ad844a6dd6');
    const onPage = page.getByRole('complementary', { name: 'Encyclopedia heading matches' });
    await onPage.waitFor();
    await expect.poll(() => onPage.locator('a').allTextContents()).toEqual(['Love · ISBE', "Love · Easton's Bible Dictionary"]);

    // אֱלֹהִים in Genesis 1:1: the dictionary's gloss "gods" is an ISBE heading.
    await page.goto(server.url + 'read/GEN/1?translation=BSB&passage=GEN.1.1&panel=hebrew');
    await page.locator('[id="hebrew-study-01TyA"]').click();
    const dictionary = page.locator('[aria-label="Dictionary for H430"]');
    const hebrew = dictionary.getByRole('complementary', { name: 'Encyclopedia heading matches' });
    await hebrew.waitFor();
    await expect.poll(() => hebrew.locator('a').allTextContents()).toEqual(['Gods · ISBE']);

  });
});
