// @vitest-environment happy-dom
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { eventually } from '../foundations/testing/eventually';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { clearStudyMemory, findStudy, loadStudyList, type StudyList, type StudyLoadOptions } from './studies';
import { openStudyReader } from './StudyReader';
import { studyMessages as m } from './studyMessages';
import { FIXTURE_RELEASES, SITE, fetchFrom, pinnedBoth, studyFiles } from './testing/studyFixtures';

const settle = async () => {
  for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
};
const dialog = () => document.querySelector<HTMLElement>('dialog.study-reader');

async function open(files = studyFiles(), slug = 'agape', returnFocus?: HTMLElement): Promise<StudyList> {
  const load: StudyLoadOptions = { loader: new VerifiedLoader({ fetchJson: fetchFrom(files) }), releases: FIXTURE_RELEASES, pinned: pinnedBoth };
  const list = await loadStudyList(load);
  act(() => openStudyReader(list, findStudy(list, `${SITE}/${slug === 'ab' ? 'hebrew' : 'greek'}/${slug}/`)!, { load, returnFocus: returnFocus ?? null }));
  await settle();
  // The article is read and hashed in real time; the reader is ready once it shows or fails.
  await eventually(() => expect(dialog()?.querySelector('.study-markdown, [role="alert"]')).not.toBeNull());
  return list;
}

beforeEach(() => clearStudyMemory());
afterEach(() => {
  const close = dialog()?.querySelector('button');
  if (close) act(() => close.click());
});

describe('the study reader', () => {
  it('shows a study and follows a study link with a way back', async () => {
    await open();
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Agapē (ἀγάπη)');
    expect(document.activeElement?.textContent).toBe(m.defaultClose);
    expect(dialog()?.textContent).toContain('By A. Writer · Saved 2026-10-30');
    expect(dialog()?.querySelector('.study-markdown')?.innerHTML).not.toContain('editorial');
    expect(dialog()?.querySelector('h2 [lang]')?.outerHTML).toBe('<span lang="grc">ἀγάπη</span>');
    // The help counts the installed Greek studies and names the website they come from.
    const help = dialog()?.querySelector('.study-reader-help')?.textContent ?? '';
    expect(help).toContain(m.helpSummary);
    expect(help).toContain('All 2 approved Greek articles open here, with links to the articles on studies.example.');
    expect(help.endsWith(m.helpOffline)).toBe(true);
    const graphe = [...dialog()!.querySelectorAll<HTMLElement>('.study-markdown button')].find((button) => button.textContent === 'Graphē')!;
    act(() => graphe.click());
    await settle();
    await eventually(() => expect(dialog()?.querySelector('h2')?.textContent).toBe('Graphē (γραφή)'));
    const back = dialog()!.querySelector<HTMLButtonElement>('.study-reader-back')!;
    expect(back.textContent).toBe(m.backTo('Agapē (ἀγάπη)'));
    act(() => back.click());
    await settle();
    await eventually(() => expect(dialog()?.querySelector('h2')?.textContent).toBe('Agapē (ἀγάπη)'));
    expect(dialog()?.querySelector('.study-reader-back')).toBeNull();
  });

  it('keeps a footnote jump inside the reader and focuses the note', async () => {
    await open();
    const reference = dialog()!.querySelector<HTMLAnchorElement>('.study-markdown a[data-footnote-ref]')!;
    expect(reference.getAttribute('href')).toBe('#user-content-fn-1');
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    act(() => {
      reference.dispatchEvent(click);
    });
    expect(click.defaultPrevented).toBe(true);
    expect(document.activeElement?.id).toBe('user-content-fn-1');
    expect(document.activeElement?.textContent).toContain('The note itself.');
    expect(dialog()?.contains(document.activeElement)).toBe(true);
  });

  it('shows the Hebrew note for a Hebrew study and no occurrence note', async () => {
    await open(studyFiles(), 'ab');
    expect(dialog()?.textContent).toContain(m.hebrewNote);
    expect(dialog()?.querySelector('.study-occurrence-note')).toBeNull();
    const headword = dialog()?.querySelector('h2 [lang]');
    expect([headword?.textContent, headword?.getAttribute('lang'), headword?.getAttribute('dir')]).toEqual(['אָב', 'he', 'rtl']);
  });

  it('keeps title, byline and website link under the alert when the article fails', async () => {
    const files = studyFiles();
    (files['/kp/kp-test-v1/articles/agape.json'] as any).article.contentSha256 = 'other';
    await open(files);
    expect(dialog()?.querySelector('[role="alert"]')?.textContent).toBe(m.articleFailed);
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Agapē (ἀγάπη)');
    expect([...dialog()!.querySelectorAll('a')].map((a) => a.textContent)).toEqual([m.readOn('studies.example')]);
  });

  it('closes on Escape and gives focus back', async () => {
    const opener = document.body.appendChild(document.createElement('button'));
    await open(studyFiles(), 'agape', opener);
    const outside = vi.fn();
    document.addEventListener('keydown', outside);
    act(() => {
      // Escape pressed on the focused close button must go no further than the reader.
      dialog()!.querySelector('button')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    });
    expect(dialog()).toBeNull();
    expect(outside).not.toHaveBeenCalled();
    document.removeEventListener('keydown', outside);
    await new Promise((resolve) => requestAnimationFrame(() => resolve(undefined)));
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });

  it('gives focus to the chosen Greek word, else the Greek button, when the opener has left the page', async () => {
    const greek = document.body.appendChild(document.createElement('button'));
    greek.id = 'open-greek';
    const word = document.body.appendChild(document.createElement('button'));
    word.className = 'word-button';
    word.setAttribute('aria-pressed', 'true');
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(undefined)));
    for (const [name, expected] of [
      ['the chosen word', word],
      ['the Greek button', greek],
    ] as const) {
      const opener = document.body.appendChild(document.createElement('button'));
      await open(studyFiles(), 'agape', opener);
      opener.remove();
      act(() => dialog()!.querySelector('button')!.click());
      await frame();
      expect(document.activeElement, name).toBe(expected);
      word.remove();
    }
    greek.remove();
  });
});
