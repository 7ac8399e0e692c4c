// Study packets on the real text: from the reader and from the lectionary to a preview, and the
// printed PDF's text. Skipped without a tree built from the sources.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_PINS, REAL_STORE, realText, type Server } from './harness';

const run = promisify(execFile);

/** Whether the real tree carries a release of this kind (the units and parallels builds came later). */
const hasKind = (kind: string) =>
  realText &&
  Object.values((JSON.parse(readFileSync(REAL_PINS, 'utf8')) as { releases: Record<string, { kind: string }> }).releases).some(
    (release) => release.kind === kind,
  );
const hasUnits = hasKind('textual-units');

let server: Server;
let page: Page;

describe.skipIf(!realText)('study packets on the real text', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  /** Verse 16 of John 3 as each edition's chapter file has it. */
  async function verse16(release: string): Promise<string> {
    return page.evaluate(async (path) => {
      const chapter = await (await fetch(path)).json();
      return chapter.segments.find((s: { anchors: string[] }) => s.anchors.includes('JHN.3.16')).text as string;
    }, `/corpus/${release}/JHN/3.json`);
  }

  it('starts from the reader, builds John 3:16–21 in three editions and prints only the packet', async () => {
    await page.goto(`${server.url}read/JHN/3?translation=BSB&passage=JHN.3.16-JHN.3.21`);
    await page.getByRole('link', { name: 'Create study packet' }).click();
    await page.locator('.packet-builder').waitFor();
    await page.waitForFunction(() => !location.search.includes('passage='));
    await expect.poll(() => page.getByLabel('Scripture passages').inputValue()).toBe('John 3:16–21');
    await page.getByLabel("Young’s Literal Translation (1898)").check();
    await page.getByLabel('Nestle 1904', { exact: false }).first().check();
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    await page.locator('.packet-preview').waitFor();
    const headings = async () => (await page.locator('.packet-reading h3').allTextContents()).map((h) => h.split(' · ')[0]);
    await expect.poll(headings).toEqual(['John 3:16–21', 'John 3:16–21', 'John 3:16–21']);
    await expect.poll(() => page.getByRole('button', { name: 'Print / Save PDF' }).isEnabled()).toBe(true);

    const texts = await Promise.all(['bsb-2026-09-05-m2-v1', 'ylt-2026-09-05-m2-v1', 'n1904-2026-09-05-m2-v1'].map(verse16));
    const dir = mkdtempSync(join(tmpdir(), 'packet-'));
    const pdf = join(dir, 'packet.pdf');
    writeFileSync(pdf, await page.pdf({ format: 'A4' }));
    const { stdout } = await run('pdftotext', ['-enc', 'UTF-8', pdf, '-']);
    const flat = stdout.replace(/\s+/g, ' ');
    const positions = texts.map((text) => flat.indexOf(text.replace(/\s+/g, ' ').slice(0, 40)));
    expect(positions.every((p) => p >= 0)).toBe(true);
    expect([...positions].sort((a, b) => a - b)).toEqual(positions);
    for (const control of ['Build packet preview', 'Packet title', 'Library collection']) expect(flat).not.toContain(control);

    // A change after building makes the preview stale: nothing to print until it is rebuilt.
    await page.getByLabel('Packet title').fill('Changed title');
    await expect.poll(() => page.getByRole('button', { name: 'Print / Save PDF' }).isDisabled()).toBe(true);
  });

  it('starts from a lectionary Sunday with its appointed readings', async () => {
    await page.goto(`${server.url}library?view=lectionary&series=three-year&date=2026-12-20`);
    await page.getByRole('link', { name: 'Create this Sunday’s study packet →' }).click();
    await page.locator('.packet-builder').waitFor();
    await expect.poll(() => page.locator('.packet-status').first().textContent()).toContain('Appointed Sunday packet: Fourth Sunday in Advent.');
    await expect.poll(() => page.getByLabel('Scripture passages').inputValue()).toContain('2 Samuel 7:1–11');
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    await page.locator('.packet-appointed').waitFor();
    await expect.poll(() => page.locator('.packet-appointed li').allTextContents()).toContain('Gospel: Luke 1:26–38 · Included: Luke 1:26–38');
  });

  it.skipIf(!hasUnits)('prints the textual units of the passage with their footnote label', async () => {
    await page.goto(`${server.url}library?view=packets&passage=MAT.6.9-MAT.6.13&packetEdition=BSB`);
    await page.locator('.packet-builder').waitFor();
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    await page.locator('.packet-preview').waitFor();
    const units = page.locator('.packet-unit');
    await expect.poll(() => units.count()).toBeGreaterThan(0);
    await expect.poll(() => units.first().locator('.packet-label').first().textContent()).toBe('From the BSB’s footnote; not a reviewed explanation');
    await expect.poll(() => page.locator('.packet-preview').textContent()).toContain('BYZ and TR include');
  });

  it.skipIf(!hasKind('gospel-parallels'))('prints the Gospel parallel groups of the feeding of the five thousand', async () => {
    await page.goto(`${server.url}library?view=packets&passage=MAT.14.13-MAT.14.21&packetEdition=BSB`);
    await page.locator('.packet-builder').waitFor();
    await page.getByRole('checkbox', { name: 'Gospel Parallels' }).check();
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    await page.locator('.packet-preview').waitFor();
    const parallel = page.locator('.packet-parallel').first();
    await parallel.waitFor();
    const books = async () => (await parallel.locator('.packet-reading h3').allTextContents()).map((h) => h.split(' ')[0]);
    await expect.poll(books).toEqual(expect.arrayContaining(['Matthew', 'Mark', 'Luke', 'John']));
  });

  it.skipIf(!hasKind('commentary'))('prints the commentary chapter group of the passage', async () => {
    await page.goto(`${server.url}library?view=packets&passage=JHN.3.16-JHN.3.18&packetEdition=BSB`);
    await page.locator('.packet-builder').waitFor();
    await page.getByRole('checkbox', { name: 'Include related commentary' }).check();
    await expect.poll(() => page.locator('.packet-commentary-choice li').allTextContents()).toHaveLength(1);
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    await page.locator('.packet-commentary').waitFor();
    await expect.poll(() => page.locator('.packet-commentary').textContent()).toMatch(/Verse 16\. /);

  });

  it('offers and prints no word studies, since this tree holds no study collection', async () => {
    // Even a saved wish for both collections adds nothing.
    await page.goto(`${server.url}library?view=packets`);
    await page.evaluate(() =>
      localStorage.setItem(
        'ts-study-packet-v2',
        JSON.stringify({ schemaVersion: 2, options: { title: 'Words', reference: 'Genesis 1:1–3; John 1:1–3', editionIds: ['BSB'], explanations: true, relatedConnections: false, relatedParallels: false, relatedGreek: true, relatedHebrew: true, publisherNotes: true, resourceLinks: true, writingSpace: false, relatedCommentary: false } }),
      ),
    );
    await page.reload();
    await page.locator('.packet-builder').waitFor();
    await expect.poll(() => page.getByLabel('Scripture passages').inputValue()).toBe('Genesis 1:1–3; John 1:1–3');
    const related = await page.locator('.packet-checks label').allTextContents();
    expect(related).not.toContain('Greek Word Studies');
    expect(related).not.toContain('Hebrew Word Explorer');
    expect(await page.locator('.packet-builder').textContent()).not.toContain('word studies are included');
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    await page.locator('.packet-preview').waitFor();
    const preview = (await page.locator('.packet-preview').textContent()) ?? '';
    for (const absent of ['Word-study matching scope', 'Complete word studies', 'Matched source words', 'Kestrel Press Greek studies', 'Kestrel Press Hebrew studies']) {
      expect(preview).not.toContain(absent);
    }
    await expect.poll(() => page.getByRole('status').textContent()).toContain('· 0 Greek studies · 0 Hebrew studies ·');

  });

  it('refuses 121 verses in a custom packet', async () => {
    await page.goto(`${server.url}library?view=packets`);
    await page.locator('.packet-builder').waitFor();
    await page.getByLabel('Scripture passages').fill('Psalm 119:1-121');
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    expect(await page.locator('.packet-alert').textContent()).toBe('Choose up to 12 ranges and 120 verses for one packet. Build a complete preview before printing.');
  });
});
