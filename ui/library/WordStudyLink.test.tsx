// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it } from 'vitest';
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
  const anchor = root.querySelector('a')!;
  return [anchor.textContent ?? '', anchor.getAttribute('href'), root.querySelector('small')?.textContent ?? ''];
}

describe('the word-study link', () => {
  it('opens an installed study in the library, and anything else on the website', async () => {
    const cases: [string, string, ReturnType<typeof fixtureList>, [string, string, string]][] = [
      ['an installed study', `${SITE}/greek/agape/`, fixtureList(), [m.wordStudy('Agapē (ἀγάπη)'), '/library?view=articles&article=agape', m.wordStudyOffline]],
      ['a study the release lacks', `${SITE}/greek/logos/`, fixtureList(), [`${m.wordStudy('Dodson title')} ↗`, `${SITE}/greek/logos/`, m.wordStudyWebsite]],
      ['no study release', `${SITE}/greek/agape/`, fixtureList(() => undefined), [`${m.wordStudy('Dodson title')} ↗`, `${SITE}/greek/agape/`, m.wordStudyWebsite]],
    ];
    for (const [name, url, load, expected] of cases) expect(await show(url, load), name).toEqual(expected);
  });
});
