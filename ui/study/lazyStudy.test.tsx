// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lazyStudyViews, type LazyStudyViews, type StudyViews } from './lazyStudy';
import { SelectionPopover } from './SelectionPopover';
import { StudyPane } from './StudyPane';

/** John 3:16–17 marked as the reader marks its text. */
function readerPage(): HTMLElement {
  const page = document.createElement('main');
  page.id = 'reading';
  page.innerHTML =
    '<article class="scripture"><p class="block b-p">' +
    [16, 17]
      .map(
        (v) =>
          `<sup><a id="verse-link-JHN.3.${v}" data-study-reference="JHN.3.${v}" href="/read/JHN/3?translation=BSB&amp;passage=JHN.3.${v}">${v}</a></sup>` +
          `<span data-study-anchors="JHN.3.${v}" data-study-focus="verse-link-JHN.3.${v}">Words of verse ${v} here. </span>`,
      )
      .join('') +
    '</p></article><a id="elsewhere" href="/sources">Sources</a>';
  return page;
}

let page: HTMLElement;
let root: HTMLElement;
let loads: number;
let arrive: (views: StudyViews) => void;
let fail: (error: Error) => void;
let lazy: LazyStudyViews;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  history.replaceState(null, '', '/read/JHN/3?translation=BSB');
  loads = 0;
  lazy = lazyStudyViews(() => {
    loads += 1;
    return new Promise<StudyViews>((resolve, reject) => {
      arrive = resolve;
      fail = reject;
    });
  });
  page = readerPage();
  root = document.createElement('div');
  document.body.append(page, root);
  act(() => render(<lazy.SelectionPopover edition="BSB" />, root));
});

afterEach(() => {
  act(() => render(null, root));
  root.remove();
  page.remove();
  document.getSelection()?.removeAllRanges();
  vi.useRealTimers();
});

const popover = () => root.querySelector('.selection-popover');
const heading = () => popover()?.querySelector('h2')?.textContent;
const address = () => location.pathname + location.search;
const text = (verse: number) => page.querySelector(`[data-study-anchors="JHN.3.${verse}"]`)!.firstChild!;

async function flush(): Promise<void> {
  for (let i = 0; i < 5; i++) await act(async () => await Promise.resolve());
}

function click(target: Element): MouseEvent {
  const event = new MouseEvent('click', { bubbles: true, cancelable: true, detail: 1 });
  act(() => void target.dispatchEvent(event));
  return event;
}

function selectWords(verse: number): void {
  const range = document.createRange();
  range.setStart(text(verse), 0);
  range.setEnd(text(verse), 5);
  document.getSelection()!.removeAllRanges();
  document.getSelection()!.addRange(range);
  document.dispatchEvent(new Event('selectionchange'));
}

describe('the selection popover before its code arrives', () => {
  it('loads nothing for reading alone: keys, presses outside the text, other links', () => {
    document.dispatchEvent(new KeyboardEvent('keyup', { key: 'j' }));
    act(() => void document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    document.dispatchEvent(new PointerEvent('pointerup', { bubbles: true }));
    expect(click(page.querySelector('#elsewhere')!).defaultPrevented).toBe(false);
    expect(loads).toBe(0);
  });

  it('holds back a pressed verse number and opens the popover for it once the code arrives', async () => {
    const pressed = click(page.querySelector('#verse-link-JHN\\.3\\.17')!);
    expect(pressed.defaultPrevented).toBe(true);
    expect(loads).toBe(1);
    expect(popover()).toBeNull();
    arrive({ StudyPane, SelectionPopover });
    await flush();
    expect(heading()).toBe('John 3:17');
    expect(address()).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.17');
    // From here on the popover itself listens.
    click(page.querySelector('#verse-link-JHN\\.3\\.16')!);
    expect(heading()).toBe('John 3:16');
    expect(loads).toBe(1);
  });

  it('reads a selection dragged meanwhile, after the press that is still held is released', async () => {
    act(() => void text(16).parentElement!.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    expect(loads).toBe(1);
    selectWords(16);
    arrive({ StudyPane, SelectionPopover });
    await flush();
    act(() => void vi.advanceTimersByTime(1000));
    expect(popover()).toBeNull();
    document.dispatchEvent(new PointerEvent('pointerup', { bubbles: true }));
    act(() => void vi.advanceTimersByTime(180));
    expect(heading()).toBe('John 3:16');
  });

  it('reads a selection finished before the code arrives', async () => {
    act(() => void text(17).parentElement!.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    selectWords(17);
    document.dispatchEvent(new PointerEvent('pointerup', { bubbles: true }));
    arrive({ StudyPane, SelectionPopover });
    await flush();
    act(() => void vi.advanceTimersByTime(180));
    expect(heading()).toBe('John 3:17');
  });

  it('follows a held verse number as a plain link when the code cannot load', async () => {
    const link = page.querySelector<HTMLAnchorElement>('#verse-link-JHN\\.3\\.16')!;
    const seen: boolean[] = [];
    link.addEventListener('click', (event) => {
      seen.push(event.defaultPrevented);
      event.preventDefault();
    });
    click(link);
    fail(new Error('offline'));
    await flush();
    expect(seen).toEqual([true, false]);
    expect(click(link).defaultPrevented).toBe(true); // only by the test's own listener
    expect(seen).toEqual([true, false, false]);
    expect(popover()).toBeNull();
  });
});
