// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it } from 'vitest';
import { renderRoot } from '../foundations/testing/renderRoot';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { loadStudyList, type StudyList } from './studies';
import { makeStudyArticleProvider } from './StudyCollectionsAlert';
import { studyMessages as m } from './studyMessages';
import { FIXTURE_RELEASES, fetchFrom, pinnedBoth, studyFiles } from './testing/studyFixtures';

let root: HTMLElement;
renderRoot((element) => (root = element));

function listOf(files: Record<string, unknown>, pinned = pinnedBoth): () => Promise<StudyList> {
  return () => loadStudyList({ loader: new VerifiedLoader({ fetchJson: fetchFrom(files) }), releases: FIXTURE_RELEASES, pinned });
}

async function alertAbovePage(load: () => Promise<StudyList>): Promise<string[]> {
  // The list is read and hashed in real time: wait for it, not for a number of turns.
  let read: Promise<unknown> = Promise.resolve();
  const Provider = makeStudyArticleProvider(() => (read = load()));
  act(() => render(<Provider><main>page</main></Provider>, root));
  await act(async () => void (await read.catch(() => undefined)));
  for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  expect(root.lastElementChild?.tagName).toBe('MAIN');
  return [...root.querySelectorAll('[role="alert"]')].map((alert) => alert.textContent ?? '');
}

describe('the study collections alert', () => {
  it('shows above the page only when an installed release could not be read', async () => {
    const brokenHebrew = studyFiles();
    (brokenHebrew['/kp/hebrew-test-v1/index.json'] as any).articles = [];
    const cases: [string, () => Promise<StudyList>, string[]][] = [
      ['both read', listOf(studyFiles()), []],
      ['not installed', listOf({}, () => undefined), []],
      ['one index refused', listOf(brokenHebrew), [`${m.collectionsUnavailable}${m.restart}${m.restartTail}`]],
    ];
    for (const [name, load, alerts] of cases) expect(await alertAbovePage(load), name).toEqual(alerts);
    expect(root.querySelector('[role="alert"] button')?.textContent).toBe(m.restart);
  });
});
