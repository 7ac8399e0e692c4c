// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import { eventually } from '../foundations/testing/eventually';
import { renderRoot } from '../foundations/testing/renderRoot';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { HebrewStudyPage } from './HebrewStudyPage';
import { clearStudyMemory, type StudyLoadOptions } from './studies';
import { studyMessages as m } from './studyMessages';
import { FIXTURE_RELEASES, fetchFrom, pinnedBoth, studyFiles } from './testing/studyFixtures';

let root: HTMLElement;
renderRoot((element) => (root = element));
beforeEach(() => clearStudyMemory());

function options(files = studyFiles(), pinned = pinnedBoth): StudyLoadOptions {
  return { loader: new VerifiedLoader({ fetchJson: fetchFrom(files) }), releases: FIXTURE_RELEASES, pinned };
}

async function show(query: string, studies: StudyLoadOptions): Promise<void> {
  act(() => render(<HebrewStudyPage params={new URLSearchParams(query)} studies={studies} />, root));
  for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

const returnLink = () => root.querySelector('.library-return a');

describe('the Hebrew study page', () => {
  it('shows the study and leads back to the explorer it came from', async () => {
    const files = studyFiles();
    (files['/kp/hebrew-test-v1/articles/ab.json'] as any).article.markdown = 'See [ʾāb](/hebrew/ab/) and [Agapē](/greek/agape/).';
    await show('view=hebrew&hebrew=H1&article=ab', options(files));
    await eventually(() => expect(root.querySelector('h1')?.textContent).toBe('ʾāb (אָב)'));
    await eventually(() => expect(root.querySelector('.study-markdown')).not.toBeNull());
    expect(root.textContent).toContain(m.hebrewNote);
    expect([returnLink()?.textContent, returnLink()?.getAttribute('href')]).toEqual([m.backToHebrew(true), '/library?view=hebrew&hebrew=H1']);
    const links = [...root.querySelectorAll('.study-markdown a')].map((link) => link.getAttribute('href'));
    expect(links).toEqual(['/library?view=hebrew&hebrew=H1&article=ab', 'https://studies.example/greek/agape/']);
  });

  it('gives the fixed message for each failure, keeping the return link', async () => {
    const mismatched = studyFiles();
    (mismatched['/kp/hebrew-test-v1/articles/ab.json'] as any).article.contentSha256 = 'other';
    const missing = studyFiles();
    delete missing['/kp/hebrew-test-v1/articles/ab.json'];
    const noIndex = studyFiles();
    delete noIndex['/kp/hebrew-test-v1/index.json'];
    const otherRelease = studyFiles();
    (otherRelease['/kp/hebrew-test-v1/index.json'] as any).releaseId = 'hebrew-test-v0';
    const oldSchema = studyFiles();
    (oldSchema['/kp/hebrew-test-v1/index.json'] as any).schemaVersion = 1;
    const cases: [string, string, StudyLoadOptions, string][] = [
      ['mismatched', 'ab', options(mismatched), m.hebrewMismatch],
      ['missing', 'ab', options(missing), m.hebrewNotLoaded],
      ['not listed', 'other', options(), m.hebrewNotListed],
      ['no index', 'ab', options(noIndex), m.hebrewIndexFailed],
      ['another release', 'ab', options(otherRelease), m.hebrewReleaseMismatch],
      ['another schema', 'ab', options(oldSchema), m.hebrewReleaseMismatch],
    ];
    for (const [name, slug, studies, message] of cases) {
      clearStudyMemory();
      await show(`view=hebrew&article=${slug}`, studies);
      await eventually(() => expect(root.querySelector('[role="alert"]')?.textContent, name).toBe(message));
      expect(returnLink()?.textContent, name).toBe(m.backToHebrew(false));
    }
  });

  it('moves focus to the library main area whenever the study changes', async () => {
    const main = document.body.appendChild(document.createElement('main'));
    main.id = 'library-top';
    main.tabIndex = -1;
    await show('view=hebrew&article=ab', options());
    expect(document.activeElement).toBe(main);
    (document.activeElement as HTMLElement).blur();
    await show('view=hebrew&article=ab&words=1', options());
    expect(document.activeElement).not.toBe(main);
    await show('view=hebrew&article=other', options());
    expect(document.activeElement).toBe(main);
    main.remove();
  });

  it('says the Hebrew studies are not installed when the tree holds no release', async () => {
    await show('view=hebrew&article=ab', options(studyFiles(), () => undefined));
    await eventually(() => expect(root.querySelector('.notice')?.textContent).toBe(m.hebrewNotInstalled));
    expect(root.querySelector('h1')).toBeNull();
  });
});
