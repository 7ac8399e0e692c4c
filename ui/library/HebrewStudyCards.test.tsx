// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderRoot } from '../foundations/testing/renderRoot';
import { HebrewStudyCards, type HebrewStudyCard, type HebrewStudyCardsProps } from './HebrewStudyCards';
import { studyMessages as m } from './studyMessages';

let root: HTMLElement;
renderRoot((element) => (root = element));
beforeEach(() => sessionStorage.clear());

const ab: HebrewStudyCard = { slug: 'ab', headword: 'אָב', transliteration: 'ʾāb', description: 'Father', author: 'A. Writer', keys: ['H1', 'A1'] };
const many = (n: number): HebrewStudyCard[] =>
  Array.from({ length: n }, (_, i) => ({ slug: `s${i + 1}`, headword: 'א', transliteration: `s${i + 1}`, keys: [`H${i + 1}`] }));

function show(query: string, changes: Partial<HebrewStudyCardsProps> = {}): HebrewStudyCardsProps {
  const props: HebrewStudyCardsProps = {
    studies: [ab],
    params: new URLSearchParams(query),
    explored: '',
    returnTo: '',
    ready: true,
    bookmarks: [],
    toggleBookmark: vi.fn(),
    ...changes,
  };
  act(() => render(<HebrewStudyCards {...props} />, root));
  return props;
}

const texts = (selector: string) => [...root.querySelectorAll(selector)].map((element) => element.textContent);
const hrefs = (selector: string) => [...root.querySelectorAll(selector)].map((element) => element.getAttribute('href'));

describe('the Hebrew study cards', () => {
  it('show each study with its address, its headword in Hebrew, its save item and its occurrences', () => {
    const props = show('view=hebrew&q=father&returnTo=%2Fread%2FGEN%2F1%3Ftranslation%3DWLC', { returnTo: '/read/GEN/1?translation=WLC' });
    expect(texts('[role="status"]')).toEqual(['1 word study']);
    const title = root.querySelector('h3 a')!;
    expect(title.textContent).toBe('ʾāb (אָב)');
    expect(title.querySelector('[lang="he"][dir="rtl"]')?.textContent).toBe('אָב');
    expect(hrefs('a')).toEqual([
      '/library?view=hebrew&q=father&returnTo=%2Fread%2FGEN%2F1%3Ftranslation%3DWLC&article=ab',
      '/library?view=hebrew&q=father&returnTo=%2Fread%2FGEN%2F1%3Ftranslation%3DWLC&article=ab',
      '/library?view=hebrew&hebrew=H1&returnTo=%2Fread%2FGEN%2F1%3Ftranslation%3DWLC',
    ]);
    expect(texts('.library-entry p')).toEqual([m.hebrewStudyLine, 'Father', m.hebrewStudyByline('A. Writer'), `${m.readTheStudy}${m.exploreOccurrences}`]);
    act(() => root.querySelector<HTMLButtonElement>('.library-save')!.click());
    expect(props.toggleBookmark).toHaveBeenCalledWith({ url: '/library?view=hebrew&q=father&returnTo=%2Fread%2FGEN%2F1%3Ftranslation%3DWLC&article=ab', label: 'ʾāb (אָב)', detail: 'Father' });
  });

  it('page the whole collection by 24, capping the page, and show every study of an explored key', () => {
    const cases: [string, string, number, string[]][] = [
      ['first page', 'view=hebrew', 24, ['Page 1 of 2']],
      ['past the end', 'view=hebrew&page=9', 1, ['Page 2 of 2']],
      ['not a number', 'view=hebrew&page=x', 24, ['Page 1 of 2']],
    ];
    for (const [name, query, cards, position] of cases) {
      show(query, { studies: many(25) });
      expect(root.querySelectorAll('.library-entry').length, name).toBe(cards);
      expect(texts('.library-pager-position'), name).toEqual(position);
    }
    expect(hrefs('.library-pager a')).toEqual(['/library?view=hebrew&page=2']);
    show('view=hebrew&hebrew=H1', { studies: many(25), explored: 'H1' });
    expect(root.querySelectorAll('.library-entry').length).toBe(25);
    expect(root.querySelector('.library-pager')).toBeNull();
    // With a key, the cards do not lead to another key's occurrences.
    expect(texts('.library-action').filter((text) => text === m.exploreOccurrences)).toEqual([]);
  });

  it('say so when no study matches', () => {
    show('view=hebrew&q=zzz', { studies: [] });
    expect(texts('[role="status"], .notice')).toEqual(['0 word studies', m.noHebrewStudies]);
  });

  it('return to the offset and the study link last followed from this address', async () => {
    show('view=hebrew&q=s');
    const scrollTo = vi.spyOn(window, 'scrollTo').mockImplementation(() => undefined);
    Object.defineProperty(window, 'scrollY', { value: 640, configurable: true });
    // A modified click opens elsewhere and keeps nothing.
    root.querySelector<HTMLAnchorElement>('h3 a')!.dispatchEvent(new MouseEvent('click', { bubbles: true, ctrlKey: true, cancelable: true }));
    expect(sessionStorage.length).toBe(0);
    root.querySelector<HTMLAnchorElement>('.library-action')!.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
    expect(sessionStorage.getItem('ts-hebrew-scroll:/library?view=hebrew&q=s')).toBe('640');
    expect(sessionStorage.getItem('ts-hebrew-focus:/library?view=hebrew&q=s')).toBe('ab');

    act(() => render(null, root));
    show('view=hebrew&q=s', { ready: false });
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(scrollTo).not.toHaveBeenCalled();
    show('view=hebrew&q=s');
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(scrollTo).toHaveBeenCalledWith(0, 640);
    expect(document.activeElement).toBe(root.querySelector('h3 a'));
    // Another address of the collection keeps its own place.
    scrollTo.mockClear();
    show('view=hebrew');
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(scrollTo).not.toHaveBeenCalled();
    scrollTo.mockRestore();
  });
});
