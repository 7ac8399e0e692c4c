import { beforeEach, describe, expect, it } from 'vitest';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { clearStudyMemory, findStudy, loadStudyList, loadStudyMarkdown, websiteHost } from './studies';
import { FIXTURE_RELEASES, MARKDOWN, SITE, fetchFrom, pinnedBoth, studyFiles } from './testing/studyFixtures';

function options(files = studyFiles(), pinned = pinnedBoth) {
  return { loader: new VerifiedLoader({ fetchJson: fetchFrom(files) }), releases: FIXTURE_RELEASES, pinned };
}

beforeEach(() => clearStudyMemory());

describe('the study list', () => {
  it('lists the studies of both installed releases, identified by address', async () => {
    const list = await loadStudyList(options());
    expect(list.unavailable).toBe(false);
    expect(list.installed).toEqual({ greek: true, hebrew: true });
    expect(list.entries.map((entry) => [entry.language, entry.slug, entry.title])).toEqual([
      ['greek', 'agape', 'Agapē (ἀγάπη)'],
      ['greek', 'graphe', 'Graphē (γραφή)'],
      ['hebrew', 'ab', 'ʾāb (אָב)'],
    ]);
    expect(findStudy(list, `${SITE}/hebrew/ab/`)?.keys).toEqual(['H1']);
    expect(websiteHost(list.entries[0]!)).toBe('studies.example');
  });

  it('is empty and not unavailable when the tree holds no study release', async () => {
    const list = await loadStudyList(options(studyFiles(), () => undefined));
    expect(list).toEqual({ entries: [], installed: { greek: false, hebrew: false }, unavailable: false, failures: {} });
    // The build's own pins hold no study release, so the real tree is in this state.
    const real = await loadStudyList({ loader: new VerifiedLoader({ fetchJson: fetchFrom({}) }) });
    expect(real).toEqual({ entries: [], installed: { greek: false, hebrew: false }, unavailable: false, failures: {} });
  });

  it('holds each index to the article count the build pinned for its release', async () => {
    // The releases' own figures say 5 Greek studies; the pins, where they count, decide.
    const releases = FIXTURE_RELEASES.map((release) => ({ ...release, articleCount: 5 }));
    const pinnedCount = (greek: number | undefined) => (releaseId: string) => {
      const pin = pinnedBoth(releaseId);
      const articles = releaseId === 'kp-test-v1' ? greek : 1;
      return pin && articles !== undefined ? { ...pin, inventory: { articles } } : pin;
    };
    const cases: [string, number | undefined, string[]][] = [
      ['pinned as the index has it', 2, ['agape', 'graphe', 'ab']],
      ['pinned otherwise', 3, ['ab']],
      ['no count pinned: the release figure', undefined, ['ab']],
    ];
    for (const [name, greek, slugs] of cases) {
      const list = await loadStudyList({ ...options(), releases, pinned: pinnedCount(greek) });
      expect(list.entries.map((entry) => entry.slug), name).toEqual(slugs);
    }
  });

  it('drops a collection whose index is missing or wrong and flags the list unavailable, keeping the other', async () => {
    const broken: [string, (files: Record<string, any>) => void, 'unreadable' | 'mismatch'][] = [
      ['missing', (files) => delete files['/kp/hebrew-test-v1/index.json'], 'unreadable'],
      ['another release', (files) => (files['/kp/hebrew-test-v1/index.json'].releaseId = 'hebrew-old'), 'mismatch'],
      ['another schema', (files) => (files['/kp/hebrew-test-v1/index.json'].schemaVersion = 1), 'mismatch'],
      ['a study too many', (files) => files['/kp/hebrew-test-v1/index.json'].articles.push({ slug: 'x' }), 'mismatch'],
      ['no keys', (files) => (files['/kp/hebrew-test-v1/index.json'].articles[0].keys = []), 'mismatch'],
      ['a bad slug', (files) => (files['/kp/hebrew-test-v1/index.json'].articles[0].slug = '../ab'), 'mismatch'],
    ];
    for (const [name, breakIt, kind] of broken) {
      const files = studyFiles();
      breakIt(files);
      const list = await loadStudyList(options(files));
      expect(list.unavailable, name).toBe(true);
      expect(list.failures, name).toEqual({ hebrew: kind });
      expect(list.entries.map((entry) => entry.slug), name).toEqual(['agape', 'graphe']);
    }
  });
});

describe('a study article', () => {
  it('is read once and remembered by address', async () => {
    const files = studyFiles();
    const list = await loadStudyList(options(files));
    const entry = findStudy(list, `${SITE}/greek/agape/`)!;
    expect(await loadStudyMarkdown(entry, options(files))).toBe(MARKDOWN.agape);
    expect(await loadStudyMarkdown(entry, options({}))).toBe(MARKDOWN.agape);
  });

  it('is refused when the file does not match its index entry', async () => {
    const list = await loadStudyList(options());
    const entry = findStudy(list, `${SITE}/greek/graphe/`)!;
    const path = '/kp/kp-test-v1/articles/graphe.json';
    const broken: [string, (file: any) => void][] = [
      ['another content digest', (file) => (file.article.contentSha256 = 'other')],
      ['another slug', (file) => (file.article.slug = 'agape')],
      ['another release', (file) => (file.releaseId = 'kp-old')],
      ['no markdown', (file) => delete file.article.markdown],
      ['another schema', (file) => (file.schemaVersion = 1)],
    ];
    for (const [name, breakIt] of broken) {
      const files = studyFiles();
      breakIt(files[path]);
      await expect(loadStudyMarkdown(entry, options(files)), name).rejects.toThrow('mismatch');
    }
    const files = studyFiles();
    delete files[path];
    await expect(loadStudyMarkdown(entry, options(files))).rejects.toThrow('unreadable');
  });
});
