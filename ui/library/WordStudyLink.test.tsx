// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { renderRoot } from '../foundations/testing/renderRoot';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { loadStudyList } from './studies';
import { studyMessages as m } from './studyMessages';
import { FIXTURE_RELEASES, SITE, fetchFrom, pinnedBoth, studyFiles } from './testing/studyFixtures';
import { makeWordStudyLink } from './WordStudyLink';

let root: HTMLElement;
renderRoot((element) => (root = element));

const fixtureList = (pinned = pinnedBoth) => () =>
  loadStudyList({ loader: new VerifiedLoader({ fetchJson: fetchFrom(studyFiles()) }), releases: FIXTURE_RELEASES, pinned });

async function show(url: string, load: ReturnType<typeof fixtureList>): Promise<[string, string | null, string]> {
  const Link = makeWordStudyLink(load);
  act(() => render(<Link link={{ headword: 'x', url, access: 'offline', title: 'Dodson title' }} />, root));
  for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  const anchor = root.querySelector('a, button')!;
  return [anchor.textContent ?? '', anchor.getAttribute('href'), root.querySelector('small')?.textContent ?? ''];
}

describe('the word-study link', () => {
  it('opens an installed study in the reader, and anything else on the website', async () => {
    const cases: [string, string, ReturnType<typeof fixtureList>, [string, string | null, string]][] = [
      ['an installed study', `${SITE}/greek/agape/`, fixtureList(), [m.wordStudy('Agapē (ἀγάπη)'), null, m.wordStudyOffline]],
      ['a study the release lacks', `${SITE}/greek/logos/`, fixtureList(), [`${m.wordStudy('Dodson title')} ↗`, `${SITE}/greek/logos/`, m.wordStudyWebsite]],
      ['no study release', `${SITE}/greek/agape/`, fixtureList(() => undefined), [`${m.wordStudy('Dodson title')} ↗`, `${SITE}/greek/agape/`, m.wordStudyWebsite]],
    ];
    for (const [name, url, load, expected] of cases) expect(await show(url, load), name).toEqual(expected);
  });

  it('opens the reader on the study, which hands focus back to the button on closing', async () => {
    await show(`${SITE}/greek/agape/`, fixtureList());
    const button = root.querySelector('button')!;
    button.focus();
    act(() => button.click());
    await vi.waitFor(() => expect(document.querySelector('dialog.study-reader h2')?.textContent).toBe('Agapē (ἀγάπη)'));
    act(() => document.querySelector<HTMLButtonElement>('dialog.study-reader button')!.click());
    expect(document.querySelector('dialog.study-reader')).toBeNull();
    await vi.waitFor(() => expect(document.activeElement).toBe(button));
  });
});
