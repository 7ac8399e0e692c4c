// A study packet with an installed Hebrew word-study collection. No study release exists in the
// sources, so the test writes an invented one into a copy of the fixture tree, adds its articles
// to the search release with their pinned digests, and builds an interface for those pins.
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { fixtureRelease } from '../ui/search/fixtureRelease';
import { browserSession, buildInterface, FIXTURE_PINS, fixtureTree, packStore, ROOT, type Server } from './harness';

const E2E = join(ROOT, 'build', 'e2e');
const RELEASE = 'hebrew-studies-2026-11-07-v5';
const SITE = 'https://studies.example';
const sha256 = (bytes: string | Uint8Array) => createHash('sha256').update(bytes).digest('hex');

// Two invented studies whose keys the fixture's Genesis 1:1 and 1:3 carry (one through a phrase).
const STUDIES = [
  {
    slug: 'bara',
    headword: 'בָּרָא',
    transliteration: 'bārāʾ',
    title: 'bārāʾ (בָּרָא)',
    keys: ['H1254a'],
    markdown: '<!-- editorial -->\n\n## The making word\n\nThe lamplighter wrote of making. See [the light study](/hebrew/yehi-or/).',
  },
  {
    slug: 'yehi-or',
    headword: 'יְהִי אוֹר',
    transliteration: 'yehî ʾôr',
    title: 'yehî ʾôr (יְהִי אוֹר)',
    keys: ['H1961'],
    phraseKeys: [['H1961', 'H216']],
    markdown: 'The harbour bell and the lanterns.',
  },
].map(({ markdown, ...study }) => ({
  ...study,
  description: `Invented study of ${study.slug}`,
  subtitle: 'An invented study of the test suite',
  author: 'Test Author',
  url: `${SITE}/hebrew/${study.slug}/`,
  sourceSha256: sha256(markdown),
  contentSha256: sha256(`content ${markdown}`),
  snapshotDate: '2026-11-07',
  collection: RELEASE,
  language: 'Hebrew',
  markdown,
}));

const write = (path: string, bytes: string | Uint8Array) => {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
};

/** The fixture tree with the invented collection, its pins and an interface built for them, packed. */
async function studiesStore(): Promise<string> {
  const tree = join(E2E, 'studies-tree');
  rmSync(tree, { recursive: true, force: true });
  cpSync(fixtureTree(), tree, { recursive: true });
  const pins = JSON.parse(readFileSync(FIXTURE_PINS, 'utf8'));

  const index = JSON.stringify({ schemaVersion: 2, releaseId: RELEASE, articles: STUDIES.map(({ markdown: _m, ...entry }) => entry) });
  write(join(tree, 'kp', RELEASE, 'index.json'), index);
  const inputs: Record<string, string> = {};
  for (const study of STUDIES) {
    const path = `kp/${RELEASE}/articles/${study.slug}.json`;
    const text = JSON.stringify({ schemaVersion: 2, releaseId: RELEASE, article: study });
    write(join(tree, path), text);
    inputs[path] = sha256(text);
  }
  pins.releases[RELEASE] = { family: 'kp', kind: 'hebrew-studies', path: `/kp/${RELEASE}/`, fromFixtures: true, inventory: { articles: STUDIES.length }, digests: { 'index.json': sha256(index) } };

  // The studies join the search release as its Hebrew collection, each article file pinned.
  const search = pins.releases['library-search-2026-11-08-v11'];
  const base = join(tree, search.descriptor.basePath);
  const manifest = JSON.parse(readFileSync(join(base, 'manifest.json'), 'utf8'));
  const notice = 'Sample: invented fixture text of the test suite, not the Kestrel Press Hebrew studies.';
  const { files, manifest: added } = fixtureRelease({
    hebrew: STUDIES.map((study) => ({
      id: `hebrew:${study.slug}`,
      title: study.title,
      author: study.author,
      release: RELEASE,
      notice,
      sourceUrl: `/library?view=hebrew&article=${study.slug}`,
      paragraphs: [study.markdown],
    })),
  });
  for (const [path, value] of Object.entries(files)) {
    const bytes = gzipSync(JSON.stringify({ ...(value as object), releaseId: manifest.releaseId }));
    write(join(base, path), bytes);
    manifest.files[path] = sha256(bytes);
  }
  manifest.counts.hebrew = added.counts.hebrew;
  manifest.inputs = { ...manifest.inputs, ...inputs };
  const manifestText = JSON.stringify(manifest);
  write(join(base, 'manifest.json'), manifestText);
  search.descriptor.manifestSha256 = sha256(manifestText);
  search.descriptor.collections.push({ id: 'hebrew', label: 'Kestrel Press Hebrew studies', notice, ...added.counts.hebrew });

  const pinsPath = join(E2E, 'studies-pins.json');
  write(pinsPath, JSON.stringify(pins));
  const ui = join(E2E, 'ui-studies');
  await buildInterface(pinsPath, ui);
  return packStore({ ui, content: tree, out: join(E2E, 'studies.store') });
}

let server: Server;
let page: Page;

describe('a study packet with an installed Hebrew word-study collection', () => {
  browserSession({ store: studiesStore }, (session) => ({ server, page } = session));

  it('offers the Hebrew studies and prints the matched ones whole, from the reader’s passage', async () => {
    await page.goto(`${server.url}library?view=packets&passage=GEN.1.1-GEN.1.3&packetEdition=BSB`);
    await page.locator('.packet-builder').waitFor();
    expect(await page.locator('.packet-checks label').allTextContents()).not.toContain('Greek Word Studies');
    await page.getByRole('checkbox', { name: 'Hebrew Word Explorer' }).check();
    await expect.poll(() => page.locator('.packet-builder').textContent()).toContain('Matching passages and word studies are included automatically, once each.');
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    await page.locator('.packet-study').first().waitFor();

    const headings = await page.locator('.packet-preview h2').allTextContents();
    expect(headings.slice(0, 3)).toEqual(['Scripture & edition readings', 'Word-study matching scope', 'Complete word studies']);
    const studies = page.locator('.packet-study');
    await expect.poll(() => studies.locator('h3').allTextContents()).toEqual(['bārāʾ (בָּרָא)', 'yehî ʾôr (יְהִי אוֹר)']);
    const first = studies.first();
    expect(await first.locator(':scope > p').allTextContents()).toEqual([
      'Kestrel Press Hebrew studies · Test Author',
      'Sample: invented fixture text of the test suite, not the Kestrel Press Hebrew studies.',
      'Matched source words: GEN.1.1 · בָּרָא',
      'Scripture quotations use the Berean Standard Bible. Authored commentary remains distinct from Scripture and OSHB analysis.',
      `Complete included study · ${RELEASE} · /library?view=hebrew&article=bara`,
    ]);
    // The article is printed whole: its heading and its link to the other study on the author's site.
    expect(await first.locator('.packet-article h2').textContent()).toBe('The making word');
    expect(await first.locator('.packet-article a').getAttribute('href')).toBe(`${SITE}/hebrew/yehi-or/`);
    expect(await first.locator('.packet-article').textContent()).not.toContain('editorial');
    expect(await studies.nth(1).locator(':scope > p').nth(2).textContent()).toBe('Matched source words: GEN.1.3 · יְהִי אוֹר');
    await expect.poll(() => page.getByRole('status').textContent()).toContain('· 0 Greek studies · 2 Hebrew studies ·');

  });

  it('fails the whole packet when an article no longer matches its pinned digest', async () => {
    await page.route('**/kp/**/articles/bara.json', (route) =>
      route.fulfill({ contentType: 'application/json', body: JSON.stringify({ schemaVersion: 2, releaseId: RELEASE, article: { slug: 'bara', markdown: 'Changed.' } }) }),
    );
    await page.goto(`${server.url}library?view=packets&passage=GEN.1.1&packetEdition=BSB`);
    await page.locator('.packet-builder').waitFor();
    await page.getByRole('checkbox', { name: 'Hebrew Word Explorer' }).check();
    await page.getByRole('button', { name: 'Build packet preview' }).click();
    expect(await page.locator('.packet-alert').textContent()).toBe(
      'The complete article does not match the approved Library release. Build a complete preview before printing.',
    );
    expect(await page.locator('.packet-preview').count()).toBe(0);
  });
});
