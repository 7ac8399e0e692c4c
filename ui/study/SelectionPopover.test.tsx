// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { joinVerses, makeChapter } from '../foundations/testing/editionFixtures';
import { localKeys, readList, readReturnPoint, sessionKeys } from '../foundations/storage';
import { SelectionPopover } from './SelectionPopover';
import { popoverPosition } from './selection';

const BSB_NT = 'bsb-2026-09-05-m2-v1';

describe('popover position', () => {
  it.each([
    ['below the selection', { left: 200, top: 300, bottom: 320 }, 1200, 900, { left: 200, top: 328, width: 340 }],
    ['kept 12 px from the right edge', { left: 1000, top: 300, bottom: 320 }, 1200, 900, { left: 848, top: 328, width: 340 }],
    ['kept 12 px from the left edge', { left: 2, top: 300, bottom: 320 }, 1200, 900, { left: 12, top: 328, width: 340 }],
    ['lifted clear of the bottom', { left: 200, top: 800, bottom: 820 }, 1200, 900, { left: 200, top: 665, width: 340 }],
    ['never above 12 px', { left: 200, top: -80, bottom: -60 }, 1200, 900, { left: 200, top: 12, width: 340 }],
    ['narrowed on a narrow window', { left: 100, top: 300, bottom: 320 }, 320, 700, { left: 12, top: 328, width: 296 }],
    ['at the top in a very short window', { left: 100, top: 100, bottom: 120 }, 1200, 200, { left: 100, top: 12, width: 340 }],
  ])('%s', (_name, box, width, height, expected) => {
    expect(popoverPosition(box, width, height)).toEqual(expected);
  });
});

/**
 * A reader page with John 3:14–18 marked the way the reader marks its text: a heading, verse
 * links with their references and text runs with their verses and return focus.
 */
function readerPage(): HTMLElement {
  const page = document.createElement('main');
  page.id = 'reading';
  page.tabIndex = -1;
  const verses = [14, 15, 16, 17, 18]
    .map((v) => {
      const anchor = `JHN.3.${v}`;
      return (
        `<span class="verse-number"><sup data-sync-anchors="${anchor}"><a id="verse-link-${anchor}" data-study-reference="${anchor}" href="/read/JHN/3?translation=BSB&amp;passage=${anchor}">${v}</a></sup></span>` +
        `<span data-study-anchors="${anchor}" data-study-focus="verse-link-${anchor}">Words of verse ${v} here. </span>` +
        (v === 16 ? '<button class="note-marker">†</button>' : '')
      );
    })
    .join('');
  page.innerHTML =
    '<article class="scripture">' +
    '<div role="note" class="publisher-heading s1">For God So Loved the World</div>' +
    `<p class="block b-p">${verses}</p>` +
    '</article>' +
    '<article class="scripture"><p class="block b-p">' +
    '<span class="verse-number"><sup data-sync-anchors="3JN.1.14 3JN.1.15"><a id="verse-link-3JN.1.14" data-study-reference="3JN.1.14-3JN.1.15" href="/read/3JN/1?translation=BSB&amp;passage=3JN.1.14-3JN.1.15">14</a></sup></span>' +
    '<span data-study-anchors="3JN.1.14 3JN.1.15" data-study-focus="verse-link-3JN.1.14">Peace to you. </span>' +
    '</p></article>';
  return page;
}

let root: HTMLElement;
let page: HTMLElement;
let opened: string[];
let clipboard: string[];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  localStorage.clear();
  sessionStorage.clear();
  history.replaceState(null, '', '/read/JHN/3?translation=BSB');
  opened = [];
  clipboard = [];
  vi.spyOn(window.location, 'assign').mockImplementation((url: string | URL) => {
    opened.push(String(url));
  });
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: async (text: string) => void clipboard.push(text) },
  });
  const chapter = joinVerses(makeChapter(BSB_NT, '3JN', 1), 14, 15);
  vi.stubGlobal('fetch', async (path: string) =>
    path === `/corpus/${BSB_NT}/3JN/1.json`
      ? new Response(JSON.stringify(chapter), { status: 200 })
      : new Response('<!doctype html>', { status: 200 }),
  );
  page = readerPage();
  root = document.createElement('div');
  document.body.append(page, root);
  act(() => render(<SelectionPopover edition="BSB" />, root));
});

afterEach(() => {
  act(() => render(null, root));
  root.remove();
  page.remove();
  document.getSelection()?.removeAllRanges();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function run(anchor: string): Text {
  return page.querySelector(`[data-study-anchors="${anchor}"]`)!.firstChild as Text;
}

/** Selects from an offset in one text node to an offset in another, as a drag with the mouse does. */
function drag(start: Node, startOffset: number, end: Node, endOffset: number): void {
  document.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
  const range = document.createRange();
  range.setStart(start, startOffset);
  range.setEnd(end, endOffset);
  const selection = document.getSelection()!;
  selection.removeAllRanges();
  selection.addRange(range);
  document.dispatchEvent(new Event('selectionchange'));
  document.dispatchEvent(new PointerEvent('pointerup', { bubbles: true }));
  act(() => void vi.advanceTimersByTime(180));
}

const popover = () => root.querySelector<HTMLElement>('.selection-popover');
const heading = () => popover()?.querySelector('h2')?.textContent;
const buttonLabels = () =>
  [...popover()!.querySelectorAll('.selection-popover-actions button')].map((b) => b.querySelector('.label-wide')?.textContent ?? b.textContent);
const button = (label: string) =>
  [...popover()!.querySelectorAll('button')].find((b) => (b.querySelector('.label-wide')?.textContent ?? b.textContent) === label)!;
const address = () => location.pathname + location.search;

async function flush(): Promise<void> {
  for (let i = 0; i < 5; i++) await act(async () => await Promise.resolve());
}

describe('selection by text', () => {
  it('selects a few words inside John 3:16 in place, and copies only those words with the reference', async () => {
    drag(run('JHN.3.16'), 9, run('JHN.3.16'), 16);
    expect(popover()!.getAttribute('aria-label')).toBe('Study selection');
    expect(heading()).toBe('John 3:16');
    expect(address()).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16');
    expect(readList(localKeys.recentPassages)[0]).toMatchObject({ url: address(), label: 'John 3:16', detail: 'Berean Standard Bible' });
    expect(buttonLabels()).toEqual(['Copy with reference', 'Compare editions', 'Explore Greek', 'Commentaries', 'Background', 'NT/OT Connections']);
    act(() => button('Copy with reference').click());
    await flush();
    expect(clipboard).toEqual(['verse 1\n\nJohn 3:16 — Berean Standard Bible']);
    expect(popover()!.querySelector('[role="status"]')!.textContent).toBe('Copied with reference.');
  });

  it('yields one range per verse across verses, leaving out verse numbers and note markers', async () => {
    drag(run('JHN.3.16'), 0, run('JHN.3.18'), 5);
    expect(heading()).toBe('John 3:16–18');
    expect(address()).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16%3BJHN.3.17%3BJHN.3.18');
    act(() => button('Copy with reference').click());
    await flush();
    expect(clipboard).toEqual(['Words of verse 16 here. Words of verse 17 here. Words\n\nJohn 3:16–18 — Berean Standard Bible']);
  });

  it.each([
    ['starts in a heading', () => drag(page.querySelector('.publisher-heading')!.firstChild!, 2, run('JHN.3.14'), 5)],
    ['holds only a verse number', () => {
      const number = page.querySelector('#verse-link-JHN\\.3\\.15')!.firstChild!;
      drag(number, 0, number, 2);
    }],
    ['holds only white space', () => drag(run('JHN.3.14'), 5, run('JHN.3.14'), 6)],
  ])('opens nothing when the selection %s', (_name, select) => {
    select();
    expect(popover()).toBeNull();
    expect(address()).toBe('/read/JHN/3?translation=BSB');
  });

  it('leaves text and verse links drawn inside a study pane alone', () => {
    const dialog = document.createElement('dialog');
    dialog.setAttribute('data-study-dialog', '');
    dialog.innerHTML =
      '<article class="scripture"><p class="block"><sup><a id="pane-link" data-study-reference="JHN.3.16" href="#">16</a></sup>' +
      '<span data-study-anchors="JHN.3.16">Pane words of the verse</span></p></article>';
    document.body.append(dialog);
    dialog.show();
    const words = dialog.querySelector('span')!.firstChild!;
    drag(words, 0, words, 10);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    act(() => void dialog.querySelector('a')!.dispatchEvent(click));
    expect(click.defaultPrevented).toBe(false);
    expect(popover()).toBeNull();
    expect(address()).toBe('/read/JHN/3?translation=BSB');
    dialog.remove();
  });

  it('opens nothing while a modal dialog is open', () => {
    const dialog = document.createElement('dialog');
    dialog.className = 'is-modal';
    document.body.append(dialog);
    dialog.showModal();
    drag(run('JHN.3.16'), 0, run('JHN.3.16'), 5);
    expect(popover()).toBeNull();
    dialog.remove();
  });

  it('waits for the pointer before reading a selection being dragged', () => {
    document.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    const range = document.createRange();
    range.setStart(run('JHN.3.16'), 0);
    range.setEnd(run('JHN.3.16'), 5);
    document.getSelection()!.addRange(range);
    document.dispatchEvent(new Event('selectionchange'));
    act(() => void vi.advanceTimersByTime(1000));
    expect(popover()).toBeNull();
    document.dispatchEvent(new PointerEvent('pointerup', { bubbles: true }));
    act(() => void vi.advanceTimersByTime(179));
    expect(popover()).toBeNull();
    act(() => void vi.advanceTimersByTime(1));
    expect(heading()).toBe('John 3:16');
  });

  it('moves focus to the first button when a key made the selection', () => {
    const range = document.createRange();
    range.setStart(run('JHN.3.17'), 0);
    range.setEnd(run('JHN.3.17'), 5);
    document.getSelection()!.addRange(range);
    document.dispatchEvent(new KeyboardEvent('keyup', { key: 'ArrowRight', shiftKey: true, bubbles: true }));
    act(() => void vi.advanceTimersByTime(180));
    expect(document.activeElement).toBe(button('Copy with reference'));
  });
});

describe('selection by verse number', () => {
  it('takes over a plain click: the joined verse 14 of 3 John selects 3 John 1:14–15', async () => {
    const link = page.querySelector<HTMLAnchorElement>('#verse-link-3JN\\.1\\.14')!;
    const click = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, detail: 1 });
    act(() => void link.dispatchEvent(click));
    expect(click.defaultPrevented).toBe(true);
    expect(heading()).toBe('3 John 1:14–15');
    expect(address()).toBe('/read/3JN/1?translation=BSB&passage=3JN.1.14-3JN.1.15');
    act(() => button('Copy with reference').click());
    await flush();
    expect(clipboard).toEqual(['Fixture text of 3JN.1.14.\n\n3 John 1:14–15 — Berean Standard Bible']);
  });

  it('leaves a click with a modifier key to the link', () => {
    const link = page.querySelector<HTMLAnchorElement>('#verse-link-JHN\\.3\\.16')!;
    const click = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ctrlKey: true });
    link.addEventListener('click', (event) => event.preventDefault(), { once: true });
    const spy = vi.fn();
    document.addEventListener('click', (event) => spy(event.defaultPrevented), { once: true, capture: true });
    act(() => void link.dispatchEvent(click));
    expect(spy).toHaveBeenCalledWith(false);
    expect(popover()).toBeNull();
  });

  it('opens the study with the link as return focus', () => {
    act(() => void page.querySelector('#verse-link-JHN\\.3\\.16')!.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, detail: 0 })));
    expect(document.activeElement).toBe(button('Copy with reference'));
    act(() => button('Explore Greek').click());
    expect(opened).toEqual(['/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek']);
    expect(readReturnPoint(sessionKeys.studyOrigin)).toMatchObject({ url: '/read/JHN/3?translation=BSB&passage=JHN.3.16', focusId: 'verse-link-JHN.3.16' });
  });
});

describe('closing the popover', () => {
  function openOn16(): void {
    act(() => void page.querySelector('#verse-link-JHN\\.3\\.16')!.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, detail: 1 })));
    expect(popover()).not.toBeNull();
  }

  it('closes on a press outside it, not on one inside', () => {
    openOn16();
    act(() => void popover()!.querySelector('h2')!.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    expect(popover()).not.toBeNull();
    act(() => void page.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    expect(popover()).toBeNull();
  });

  it.each([
    ['Escape', () => document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }))],
    ['"×"', () => (popover()!.querySelector('button[aria-label="Dismiss study selection"]') as HTMLButtonElement).click()],
  ])('on %s returns focus to where the selection began and clears the text selection', (_name, dismiss) => {
    drag(run('JHN.3.17'), 0, run('JHN.3.17'), 5);
    expect(popover()).not.toBeNull();
    act(() => void dismiss());
    expect(popover()).toBeNull();
    expect(document.activeElement?.id).toBe('verse-link-JHN.3.17');
    expect(document.getSelection()!.rangeCount).toBe(0);
  });

  it('uses Escape before a docked study pane sees it', () => {
    openOn16();
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    act(() => void document.body.dispatchEvent(escape));
    expect(escape.defaultPrevented).toBe(true);
  });

  it('closes on a window resize', () => {
    openOn16();
    act(() => void window.dispatchEvent(new Event('resize')));
    expect(popover()).toBeNull();
  });

  it('ignores scrolling in its first 500 ms and while focus is inside it', () => {
    openOn16();
    act(() => void vi.advanceTimersByTime(499));
    act(() => void window.dispatchEvent(new Event('scroll')));
    expect(popover()).not.toBeNull();
    act(() => void vi.advanceTimersByTime(2));
    button('Copy with reference').focus();
    act(() => void window.dispatchEvent(new Event('scroll')));
    expect(popover()).not.toBeNull();
    page.focus();
    act(() => void window.dispatchEvent(new Event('scroll')));
    expect(popover()).toBeNull();
  });

  it('stays open while the reader redraws the passage under it', () => {
    drag(run('JHN.3.16'), 0, run('JHN.3.16'), 5);
    document.getSelection()!.removeAllRanges();
    document.dispatchEvent(new Event('selectionchange'));
    act(() => void vi.advanceTimersByTime(180));
    expect(heading()).toBe('John 3:16');
  });
});

describe('Hebrew in the popover', () => {
  it('is offered only when every range lies in the Old Testament', () => {
    const psalm = document.createElement('article');
    psalm.className = 'scripture';
    psalm.innerHTML =
      '<p class="block"><sup><a id="verse-link-PSA.23.1" data-study-reference="PSA.23.1" href="#">1</a></sup><span data-study-anchors="PSA.23.1">The LORD is my shepherd</span></p>';
    page.append(psalm);
    act(() => void psalm.querySelector('a')!.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true })));
    expect(buttonLabels()).toContain('Hebrew');
    act(() => void page.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    openFor('JHN.3.16');
    expect(buttonLabels()).not.toContain('Hebrew');
  });

  function openFor(anchor: string): void {
    act(() => void page.querySelector(`#verse-link-${anchor.replace(/\./g, '\\.')}`)!.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true })));
  }
});
