// The study pane and the reading selection in a real browser against tessera-serve: opening and
// closing a study, the study trail, changing form on resize, selecting words and verse numbers in
// place, copying with the reference, and verse sync between reader and pane.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, dragSelect, interfaceDirectory, packStore, ROOT, settled, textRunPoints, type Server } from './harness';
import { writeStudyTree } from './studyFixtures';

let server: Server;
let page: Page;

browserSession(
  {
    store: () => {
      const tree = writeStudyTree(join(ROOT, 'build', 'e2e', 'study-tree'));
      return packStore({ ui: interfaceDirectory(), content: tree, out: join(ROOT, 'build', 'e2e', 'study.store') });
    },
    clipboard: true,
  },
  (session) => ({ server, page } = session),
);

const address = () => page.evaluate(() => location.pathname + location.search);
const focusedId = () => page.evaluate(() => document.activeElement?.id ?? '');
const scrollY = () => page.evaluate(() => Math.round(window.scrollY));
const pane = () => page.locator('dialog[data-study-dialog][open]');
const popover = () => page.getByRole('dialog', { name: 'Study selection' });

async function read(path: string): Promise<void> {
  await page.goto(server.url + path);
  await page.locator('article.scripture').first().waitFor();
}

/** Drags the mouse over characters `from` to `to` of the verse's text run. */
describe('opening and closing a study', () => {
  it('returns to the address, offset and focus it was opened from', async () => {
    await read('read/JHN/3?translation=BSB');
    await settled(page);
    await page.locator('#verse-link-JHN\\.3\\.5').click();
    await popover().waitFor();
    await page.waitForTimeout(300);
    const origin = { address: await address(), y: await scrollY() };
    expect(origin.address).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.5');
    await popover().getByRole('button', { name: 'Explore Greek' }).click();
    await pane().waitFor();
    await expect.poll(address).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.5&panel=greek');
    await page.getByRole('button', { name: 'Close study panel' }).click();
    await page.waitForURL((url) => !url.search.includes('panel='));
    await page.waitForFunction(() => document.activeElement?.id === 'verse-link-JHN.3.5');
    expect({ address: await address(), y: await scrollY() }).toEqual(origin);
    expect(await focusedId()).toBe('verse-link-JHN.3.5');
  });

  it('closes a docked pane on Escape', async () => {
    await read('read/JHN/3?translation=BSB&passage=JHN.3.16');
    await page.locator('#open-compare').click();
    await pane().waitFor();
    await page.keyboard.press('Escape');
    await page.waitForURL((url) => !url.search.includes('panel='));
    expect(await address()).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16');
  });

  it('steps back through three tab switches to the first study, then "→" is enabled', async () => {
    await read('read/JHN/3?translation=BSB&passage=JHN.3.16');
    await page.locator('#open-compare').click();
    await pane().waitFor();
    const first = await address();
    const titles: Record<string, string> = { 'Explore Greek': 'Explore Greek', Connections: 'NT/OT Connections', Background: 'Background' };
    for (const [tab, title] of Object.entries(titles)) {
      await page.locator('.study-tabs').getByRole('button', { name: tab }).click();
      await page.waitForFunction((t) => document.querySelector('dialog[open] h2')?.textContent === t, title);
    }
    for (let i = 0; i < 3; i++) {
      const before = page.url();
      await page.getByRole('button', { name: 'Previous study' }).click();
      await page.waitForURL((url) => url.toString() !== before);
      await pane().waitFor();
    }
    expect(await address()).toBe(first);
    await expect.poll(() => page.getByRole('button', { name: 'Next study' }).isEnabled()).toBe(true);
    await expect.poll(() => page.getByRole('button', { name: 'Previous study' }).isEnabled()).toBe(false);
  });

  it('turns modal when the window narrows from 1,200 to 1,000 px, keeping its scroll position', async () => {
    await page.setViewportSize({ width: 1200, height: 800 });
    await read('read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek');
    await pane().waitFor();
    // Tall content standing in for a long study.
    await page.evaluate(() => {
      const filler = document.createElement('div');
      filler.style.height = '4000px';
      document.querySelector('dialog .study-content')!.append(filler);
      document.querySelector('dialog')!.scrollTop = 1400;
    });
    expect(await page.evaluate(() => document.querySelector('dialog')!.matches(':modal'))).toBe(false);
    await page.setViewportSize({ width: 1000, height: 800 });
    await page.waitForFunction(() => document.querySelector('dialog')!.matches(':modal'));
    expect(await page.evaluate(() => document.querySelector('dialog')!.scrollTop)).toBe(1400);
  });
});

describe('selecting in place', () => {
  it('turns a few words inside John 3:16 into the passage and copies only those words with the reference', async () => {
    await read('read/JHN/3?translation=BSB');
    const entries = await page.evaluate(() => history.length);
    await dragSelect(page, await textRunPoints(page, 'JHN.3.16', 4, 22)); // "lamplighter of JHN"
    await popover().waitFor();
    await expect.poll(() => popover().locator('h2').textContent()).toBe('John 3:16');
    await expect.poll(address).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16');
    expect(await page.evaluate(() => history.length)).toBe(entries + 1);
    await popover().getByRole('button', { name: 'Copy with reference' }).click();
    await popover().getByText('Copied with reference.').waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(
      'lamplighter of JHN\n\nJohn 3:16 — Berean Standard Bible',
    );
  });

  it('selects 3 John 1:14–15 when verse 14, a joined verse, is pressed', async () => {
    await read('read/3JN/1?translation=BSB');
    await page.locator('#verse-link-3JN\\.1\\.14').click();
    await popover().waitFor();
    await expect.poll(() => popover().locator('h2').textContent()).toBe('3 John 1:14–15');
    await expect.poll(address).toBe('/read/3JN/1?translation=BSB&passage=3JN.1.14-3JN.1.15');
  });

  it('loads no study code for reading, then opens the popover from the keyboard on the first verse number', async () => {
    const scripts: string[] = [];
    page.on('request', (request) => {
      const name = /\/assets\/([A-Za-z]+)-[^/]*\.js$/.exec(request.url())?.[1];
      if (name) scripts.push(name);
    });
    await read('read/JHN/3?translation=BSB');
    await page.waitForLoadState('networkidle');
    expect(scripts).toContain('index');
    expect(scripts.filter((name) => name === 'studyViews' || name === 'updates')).toEqual([]);
    await page.locator('#verse-link-JHN\\.3\\.16').focus();
    await page.keyboard.press('Enter');
    await popover().waitFor();
    await expect.poll(() => popover().locator('h2').textContent()).toBe('John 3:16');
    await expect.poll(address).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16');
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('.selection-popover-actions') != null)).toBe(true);

    expect(scripts.filter((name) => name === 'studyViews' || name === 'updates')).toEqual(['studyViews']);
  });

  it('opens nothing for a selection that starts in a heading', async () => {
    await read('read/JHN/3?translation=BSB');
    const heading = page.locator('.publisher-heading');
    await heading.scrollIntoViewIfNeeded();
    const from = (await heading.boundingBox())!;
    const to = (await page.locator('[data-study-anchors="JHN.3.14"]').boundingBox())!;
    await dragSelect(page, { start: { x: from.x + 4, y: from.y + from.height / 2 }, end: { x: to.x + 80, y: to.y + 10 } });
    expect(await page.evaluate(() => getSelection()!.toString().length)).toBeGreaterThan(0);
    await page.waitForTimeout(400);
    expect(await popover().count()).toBe(0);
    expect(await address()).toBe('/read/JHN/3?translation=BSB');
  });
});

describe('verse sync', () => {
  it('keeps reader and pane on the same verse without the two chasing each other', async () => {
    await read('read/JHN/3?translation=BSB&passage=JHN.3.1-JHN.3.36&panel=greek');
    await pane().waitFor();
    // Two editions' synced blocks with line heights unlike the reader's, as a comparison draws them.
    await page.evaluate(() => {
      const content = document.querySelector('dialog .study-content')!;
      for (const [edition, name, height] of [['BSB', 'Berean Standard Bible', 90], ['YLT', "Young's Literal Translation", 60]] as const) {
        const article = document.createElement('article');
        article.setAttribute('data-study-edition', name);
        for (let verse = 1; verse <= 36; verse++) {
          const block = document.createElement('p');
          block.setAttribute('data-sync-edition', edition);
          block.setAttribute('data-sync-anchors', `JHN.3.${verse}`);
          block.style.cssText = `height:${height}px;margin:0`;
          block.textContent = `${edition} ${verse}`;
          article.append(block);
        }
        content.append(article);
      }
      const counts = { reader: 0, pane: 0 };
      (window as unknown as { scrolls: typeof counts }).scrolls = counts;
      document.addEventListener('scroll', () => counts.reader++);
      document.querySelector('dialog')!.addEventListener('scroll', () => counts.pane++);
    });
    const atLines = () =>
      page.evaluate(() => {
        const dialog = document.querySelector('dialog')!;
        const paneLine = dialog.querySelector('.study-chrome')!.getBoundingClientRect().bottom + 24;
        const readerLine = document.querySelector('.toolbar')!.getBoundingClientRect().bottom + 24;
        const last = (elements: Element[], line: number) => elements.filter((e) => e.getBoundingClientRect().top <= line + 2).at(-1);
        return {
          pane: last([...dialog.querySelectorAll('[data-sync-anchors]')], paneLine)?.textContent,
          reader: last([...document.querySelectorAll('article.scripture [data-sync-anchors]')], readerLine)?.getAttribute('data-sync-anchors'),
          label: dialog.querySelector('.study-current-edition')?.textContent,
          scrolls: { ...(window as unknown as { scrolls: object }).scrolls },
        };
      });
    const settled = async () => {
      await page.waitForTimeout(600);
      const first = await atLines();
      await page.waitForTimeout(600);
      const second = await atLines();
      expect(second.scrolls).toEqual(first.scrolls);
      return second;
    };

    await page.mouse.move(300, 500);
    await page.mouse.wheel(0, 1800);
    const readerLed = await settled();
    expect(readerLed.pane).toBe(`BSB ${readerLed.reader!.split('.')[2]}`);

    await page.mouse.move(1000, 500);
    await page.mouse.wheel(0, 3000);
    const paneLed = await settled();
    expect(paneLed.pane).toMatch(/^YLT /);
    expect(paneLed.reader).toBe(`JHN.3.${paneLed.pane!.split(' ')[1]}`);
    expect(paneLed.label).toBe("Young's Literal Translation");

    await page.mouse.move(300, 500);
    await page.mouse.wheel(0, -600);
    const back = await settled();
    expect(back.pane).toBe(`YLT ${back.reader!.split('.')[2]}`);
  });
});
