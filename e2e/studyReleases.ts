/**
 * Invented word-study releases for the browser tests, written at test time beside a copy of the
 * fixture tree: the two publisher release ids with the article counts the program requires, every
 * study a placeholder ("Test study 7") so nothing passes for the publisher's work. A few Hebrew
 * studies are filed under lemma keys of the fixture tree (H1, H430) so the explorer and the word
 * details find them.
 */
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const GREEK_RELEASE = 'kp-studies-2026-11-07-v9';
export const HEBREW_RELEASE = 'hebrew-studies-2026-11-07-v5';
export const SITE = 'https://studies.example';

const pad = (n: number) => String(n).padStart(3, '0');

/** The Hebrew studies: "ab" on H1, "elohim" on H430, the rest on no key of the fixture tree. */
export function hebrewStudy(n: number): Record<string, unknown> {
  const special: Record<number, { slug: string; transliteration: string; headword: string; keys: string[] }> = {
    1: { slug: 'ab', transliteration: 'ʾāb', headword: 'אָב', keys: ['H1'] },
    2: { slug: 'elohim', transliteration: 'ʾĕlōhîm', headword: 'אֱלֹהִים', keys: ['H430'] },
  };
  const own = special[n] ?? { slug: `test-${pad(n)}`, transliteration: `test ${pad(n)}`, headword: 'מִבְחָן', keys: [`H9${pad(n)}`] };
  return {
    ...own,
    description: `Test study ${n}`,
    url: `${SITE}/hebrew/${own.slug}/`,
    author: 'Test Author',
    title: `${own.transliteration} (${own.headword})`,
    subtitle: `Invented study ${n} for the browser tests`,
    sourceSha256: `source-${n}`,
    contentSha256: `content-${n}`,
    snapshotDate: '2026-11-01',
    collection: HEBREW_RELEASE,
    language: 'Hebrew',
  };
}

function greekStudy(n: number): Record<string, unknown> {
  const slug = `test-${pad(n)}`;
  return {
    slug,
    title: `Test ${pad(n)} (λόγος)`,
    headword: 'λόγος',
    subtitle: `Invented study ${n}`,
    author: 'Test Author',
    url: `${SITE}/greek/${slug}/`,
    sourcePath: `greek/${slug}.md`,
    approvalDate: '2026-11-01',
    contentSha256: `content-g${n}`,
    snapshotDate: '2026-11-01',
  };
}

function markdown(entry: Record<string, unknown>): string {
  const filler = Array.from({ length: 6 }, (_, i) => `Paragraph ${i + 1} of an invented test article; it stands in for a study's text.`).join('\n\n');
  const table = '| Form | Count |\n|---|---|\n| one | 1 |\n| two | 2 |';
  return `<!-- editorial note -->\n## ${String(entry.description ?? entry.subtitle)}\n\n${filler}\n\n${table}\n\nSee also [ʾĕlōhîm](/hebrew/elohim/) and [the website](https://studies.example/about/), with a note.[^1]\n\n[^1]: An invented footnote.\n`;
}

function writeRelease(tree: string, releaseId: string, entries: Record<string, unknown>[]): void {
  const base = join(tree, 'kp', releaseId);
  mkdirSync(join(base, 'articles'), { recursive: true });
  writeFileSync(join(base, 'index.json'), JSON.stringify({ schemaVersion: 2, releaseId, articles: entries }));
  for (const entry of entries) {
    const article = { schemaVersion: 2, releaseId, article: { ...entry, markdown: markdown(entry) } };
    writeFileSync(join(base, 'articles', `${String(entry.slug)}.json`), JSON.stringify(article));
  }
}

/**
 * Copies `fixtureTree` to `dir` with both study releases added, and writes the fixture pins with
 * the releases pinned to `pinsOut`.
 */
export function writeStudyReleaseTree(fixtureTree: string, fixturePins: string, dir: string, pinsOut: string): string {
  rmSync(dir, { recursive: true, force: true });
  cpSync(fixtureTree, dir, { recursive: true });
  writeRelease(dir, HEBREW_RELEASE, Array.from({ length: 250 }, (_, i) => hebrewStudy(i + 1)));
  writeRelease(dir, GREEK_RELEASE, Array.from({ length: 320 }, (_, i) => greekStudy(i + 1)));
  const pins = JSON.parse(readFileSync(fixturePins, 'utf8')) as { releases: Record<string, unknown> };
  for (const [releaseId, articles] of [
    [HEBREW_RELEASE, 250],
    [GREEK_RELEASE, 320],
  ] as const) {
    pins.releases[releaseId] = { family: 'kp', kind: 'studies', path: `/kp/${releaseId}/`, fromFixtures: true, inventory: { articles } };
  }
  writeFileSync(pinsOut, JSON.stringify(pins, null, 2));
  return dir;
}
