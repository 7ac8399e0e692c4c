// An invented pair of study releases (two Greek studies, one Hebrew), shaped like the publisher's
// releases, served from memory for the study loaders and the reader.
import type { PinnedRelease } from '../../foundations/pinsFile';
import type { StudyRelease } from '../studies';

export const SITE = 'https://studies.example';

export const FIXTURE_RELEASES: readonly StudyRelease[] = [
  { language: 'greek', releaseId: 'kp-test-v1', base: '/kp/kp-test-v1', articleCount: 2 },
  { language: 'hebrew', releaseId: 'hebrew-test-v1', base: '/kp/hebrew-test-v1', articleCount: 1 },
];

const greekEntry = (slug: string, title: string, headword: string) => ({
  slug,
  title,
  headword,
  subtitle: `A study of ${headword}`,
  author: 'A. Writer',
  url: `${SITE}/greek/${slug}/`,
  sourcePath: `greek/${slug}.md`,
  approvalDate: '2026-11-01',
  contentSha256: `sha-${slug}`,
  snapshotDate: '2026-10-30',
});

const hebrewEntry = {
  slug: 'ab',
  headword: 'אָב',
  transliteration: 'ʾāb',
  description: 'Father',
  url: `${SITE}/hebrew/ab/`,
  author: 'A. Writer',
  keys: ['H1'],
  title: 'ʾāb (אָב)',
  subtitle: 'Father and household',
  sourceSha256: 'src-ab',
  contentSha256: 'sha-ab',
  snapshotDate: '2026-10-29',
  collection: 'hebrew-test-v1',
  language: 'Hebrew',
};

export const MARKDOWN: Readonly<Record<string, string>> = {
  agape:
    '<!-- editorial: reviewed -->\n# Love\n\nSee [Graphē](/greek/graphe/) and [ʾāb](/hebrew/ab/), a note[^1] and [elsewhere](https://other.example/x).\n\n[^1]: The note itself.\n',
  graphe: '## Writing\n\n*Graphē* means what is written. Back to [love](../agape/).',
  ab: '## Father\n\nThe father of a house.',
};

/** The release files by path. */
export function studyFiles(): Record<string, unknown> {
  const greek = [greekEntry('agape', 'Agapē (ἀγάπη)', 'ἀγάπη'), greekEntry('graphe', 'Graphē (γραφή)', 'γραφή')];
  const files: Record<string, unknown> = {
    '/kp/kp-test-v1/index.json': { schemaVersion: 2, releaseId: 'kp-test-v1', articles: greek },
    '/kp/hebrew-test-v1/index.json': { schemaVersion: 2, releaseId: 'hebrew-test-v1', articles: [hebrewEntry] },
  };
  for (const entry of greek) {
    files[`/kp/kp-test-v1/articles/${entry.slug}.json`] = {
      schemaVersion: 2,
      releaseId: 'kp-test-v1',
      article: { ...entry, markdown: MARKDOWN[entry.slug] },
    };
  }
  files['/kp/hebrew-test-v1/articles/ab.json'] = {
    schemaVersion: 2,
    releaseId: 'hebrew-test-v1',
    article: { ...hebrewEntry, markdown: MARKDOWN.ab },
  };
  return files;
}

/** A JSON fetch over `files`; a missing path fails like an unsuccessful request. */
export function fetchFrom(files: Record<string, unknown>) {
  return async (path: string): Promise<unknown> => {
    if (!(path in files)) throw new Error(`${path}: status 404`);
    return structuredClone(files[path]);
  };
}

/** Both fixture releases are pinned. */
export const pinnedBoth = (releaseId: string): PinnedRelease | undefined =>
  FIXTURE_RELEASES.some((release) => release.releaseId === releaseId)
    ? { family: 'kp', kind: 'studies', path: `/kp/${releaseId}` }
    : undefined;
