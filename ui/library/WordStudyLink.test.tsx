// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { eventually } from '../foundations/testing/eventually';
import { renderRoot } from '../foundations/testing/renderRoot';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { loadStudyList, type StudyList } from './studies';
import { studyMessages as m } from './studyMessages';
import { FIXTURE_RELEASES, SITE, fetchFrom, pinnedBoth, studyFiles } from './testing/studyFixtures';
import { makeStudyLink, makeWordStudyLink } from './WordStudyLink';

let root: HTMLElement;
renderRoot((element) => (root = element));

const fixtureList = (pinned = pinnedBoth) => () =>
  loadStudyList({ loader: new VerifiedLoader({ fetchJson: fetchFrom(studyFiles()) }), releases: FIXTURE_RELEASES, pinned });

async function show(url: string, load: ReturnType<typeof fixtureList>): Promise<[string, string | null, string]> {
  // While the list loads the link is the website's, as it stays without a study: wait for the list itself.
  let read: Promise<unknown> = Promise.resolve();
  const Link = makeWordStudyLink(() => (read = load()));
  act(() => render(<Link link={{ headword: 'x', url, access: 'offline', title: 'Dodson title' }} />, root));
  await act(async () => void (await read.catch(() => undefined)));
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
    // The reader's code loads on first use: a module transform here, in real time.
    await eventually(() => expect(document.querySelector('dialog.study-reader h2')?.textContent).toBe('Agapē (ἀγάπη)'));

    act(() => document.querySelector<HTMLButtonElement>('dialog.study-reader button')!.click());
    expect(document.querySelector('dialog.study-reader')).toBeNull();
    await vi.waitFor(() => expect(document.activeElement).toBe(button));
  });
});

describe('the Hebrew views\' study link', () => {
  const noIndex = () => {
    const files = studyFiles();
    delete files['/kp/hebrew-test-v1/index.json'];
    return () => loadStudyList({ loader: new VerifiedLoader({ fetchJson: fetchFrom(files) }), releases: FIXTURE_RELEASES, pinned: pinnedBoth });
  };
  const pending = () => new Promise<StudyList>(() => undefined);

  async function link(load: () => Promise<StudyList>): Promise<HTMLElement> {
    const Link = makeStudyLink(load);
    act(() => render(<Link address={`${SITE}/hebrew/ab/`}>ʾāb — Father</Link>, root));
    for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    return root;
  }

  it('opens a listed study, falls back to the website when the list failed, and waits while it loads', async () => {
    const cases: [string, () => Promise<StudyList>, string][] = [
      ['listed', fixtureList(), '<button type="button" class="study-link">ʾāb — Father</button>'],
      ['loading', pending, `<button type="button" class="study-link" disabled="">${m.loadingStudy}</button>`],
    ];
    for (const [name, load, html] of cases) {
      const shown = await link(load);
      await eventually(() => expect(shown.innerHTML, name).toBe(html));
    }
    // The Hebrew index is unreadable: the Greek studies stay, this one goes to the website.
    const fallback = await link(noIndex());
    await eventually(() =>
      expect([fallback.querySelector('a')?.getAttribute('href'), fallback.textContent]).toEqual([`${SITE}/hebrew/ab/`, `ʾāb — Father${m.websiteSuffix}`]),
    );
  });

  it('opens the reader with the return label and hands focus back', async () => {
    await link(fixtureList());
    await eventually(() => expect(root.querySelector('button')?.disabled).toBe(false));
    const button = root.querySelector('button')!;
    act(() => button.click());
    await eventually(() => expect(document.querySelector('dialog.study-reader h2')?.textContent).toBe('ʾāb (אָב)'));
    const close = document.querySelector<HTMLButtonElement>('dialog.study-reader button')!;
    expect(close.textContent).toBe(m.defaultHebrewClose);
    act(() => close.click());
    await vi.waitFor(() => expect(document.activeElement).toBe(button));
  });
});
