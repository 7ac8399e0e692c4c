// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { currentIndex, editionNamesAtTop, startPaneSync, watchVisibleEditions, type Box } from './paneSync';

const boxes = (...tops: number[]): Box[] => tops.map((top) => ({ top, bottom: top + 40 }));

describe('the current element at a reference line', () => {
  it.each<[string, Box[], number, 'pane' | 'reader', number]>([
    ['the last element whose top is at or above the line', boxes(-100, 20, 100, 300), 84, 'reader', 1],
    ['an element up to 2 px below the line still counts', boxes(-100, 86, 300), 84, 'reader', 1],
    ['3 px below does not', boxes(-100, 87, 300), 84, 'reader', 0],
    ['none at the line: the first element within the window', boxes(200, 400), 84, 'reader', 0],
    ['none within the window either', boxes(1000, 1200), 84, 'reader', -1],
    ['on the pane side an element wholly above the line is not current', [{ top: 0, bottom: 60 }], 84, 'pane', -1],
    ['on the reader side it is', [{ top: 0, bottom: 60 }], 84, 'reader', 0],
  ])('%s', (_name, list, line, side, expected) => {
    expect(currentIndex(list, line, 900, side)).toBe(expected);
  });
});

describe('editions at the top of the pane', () => {
  const block = (name: string, top: number, bottom = top + 200) => ({ name, box: { top, bottom } });
  it.each([
    ['three editions side by side', [block('BSB', 120), block('YLT', 121), block('N1904', 122)], 'BSB · YLT · N1904'],
    ['one edition further down is left out', [block('BSB', 120), block('YLT', 300)], 'BSB'],
    ['a block reaching into the band counts from the band’s top', [block('BSB', -50, 200), block('YLT', 101)], 'BSB · YLT'],
    ['blocks above the band are left out', [block('BSB', -300, 50), block('YLT', 140)], 'YLT'],
    ['the same edition is named once', [block('BSB', 120), block('BSB', 121)], 'BSB'],
    ['nothing in the band', [block('BSB', 1000)], ''],
  ])('%s', (_name, blocks, expected) => {
    expect(editionNamesAtTop(blocks, 100, 900)).toBe(expected);
  });
});

/**
 * A laid-out page without a layout engine: reader verse numbers at 100 px per verse in the
 * document, and in the pane the verses of two editions one after the other.
 */
let readerScroll: number;
let pane: HTMLElement;
let header: HTMLElement;
let article: HTMLElement;
let stop: (() => void) | undefined;
let messages: string[];

function place(element: Element, top: () => number, height = 40): void {
  element.getBoundingClientRect = () => new DOMRect(0, top(), 100, height);
  element.getClientRects = () => [new DOMRect(0, top(), 100, height)] as unknown as DOMRectList;
}

function verse(v: number): string {
  return `JHN.3.${v}`;
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
  readerScroll = 0;
  messages = [];
  article = document.createElement('article');
  article.className = 'scripture';
  for (let v = 10; v <= 20; v++) {
    const sup = document.createElement('sup');
    sup.setAttribute('data-sync-anchors', verse(v));
    sup.setAttribute('data-sync-numbers', `3:${v}`);
    place(sup, () => 100 * v - readerScroll, 20);
    article.append(sup);
  }
  place(article, () => 1000 - readerScroll, 1200);
  pane = document.createElement('div');
  header = document.createElement('header');
  place(header, () => 0, 60);
  pane.append(header);
  const editions: [string, number][] = [['BSB', 60], ['YLT', 1000]];
  for (const [edition, start] of editions) {
    for (let v = 14; v <= 18; v++) {
      const block = document.createElement('p');
      block.setAttribute('data-sync-edition', edition);
      block.setAttribute('data-sync-anchors', verse(v));
      // The pane's YLT numbers one verse higher, and lacks 3:18.
      if (edition === 'BSB' || v < 18) block.setAttribute('data-sync-numbers', `3:${edition === 'BSB' ? v : v + 1}`);
      place(block, () => start + 50 * (v - 14) - pane.scrollTop);
      pane.append(block);
    }
  }
  const input = document.createElement('input');
  pane.append(input);
  document.body.append(article, pane);
  vi.spyOn(window, 'scrollBy').mockImplementation(((options: ScrollToOptions) => {
    readerScroll += options.top ?? 0;
    document.dispatchEvent(new Event('scroll'));
  }) as typeof window.scrollBy);
});

afterEach(() => {
  stop?.();
  stop = undefined;
  article.remove();
  pane.remove();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function sync(byNumbers = false): void {
  stop = startPaneSync({
    pane,
    header: () => header,
    byNumbers,
    readerTexts: () => [article],
    toolbar: () => null,
    onMessage: (message) => messages.push(message),
  });
}

function scrollPaneTo(top: number): void {
  pane.scrollTop = top;
  pane.dispatchEvent(new Event('scroll'));
}

function scrollReaderTo(top: number): void {
  readerScroll = top;
  document.dispatchEvent(new Event('scroll'));
}

const frame = () => vi.advanceTimersByTime(20);

describe('pane synchronisation', () => {
  it('scrolling the pane brings the same verse to the reader’s line, and the reader’s echo is ignored', () => {
    sync();
    pane.querySelector('p')!.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollPaneTo(76); // BSB 3:16 (at 160) is now 84, the pane's line
    frame();
    // Reader: 3:16 sits at 1600 in the document; the reader's line is 24.
    expect(readerScroll).toBe(1576);
    frame();
    expect(pane.scrollTop).toBe(76);
  });

  it('scrolling the reader brings the verse of the pane’s edition to the pane’s line, and never oscillates', () => {
    sync();
    document.body.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollReaderTo(1476); // 3:15 at the reader's line
    frame();
    expect(pane.scrollTop).toBe(26); // BSB 3:15 (110) to 84
    pane.dispatchEvent(new Event('scroll')); // the alignment's own scroll
    frame();
    expect(readerScroll).toBe(1476);
    expect(window.scrollBy).not.toHaveBeenCalled();
  });

  it('follows the edition the pane last led with', () => {
    sync();
    pane.querySelector('[data-sync-edition="YLT"]')!.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollPaneTo(916); // YLT 3:14 (1000) at the line
    frame();
    expect(readerScroll).toBe(1376);
    document.body.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollReaderTo(1576); // 3:16
    frame();
    expect(pane.scrollTop).toBe(1016); // YLT 3:16 (1100) to 84, not BSB 3:16
  });

  it('coalesces repeated scrolls into one alignment per frame', () => {
    sync();
    document.body.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollReaderTo(1376);
    scrollReaderTo(1476);
    const writes: number[] = [];
    let value = 0;
    Object.defineProperty(pane, 'scrollTop', { configurable: true, get: () => value, set: (v: number) => void writes.push((value = v)) });
    frame();
    expect(writes).toEqual([26]);
  });

  it('pauses while the gesture is in a text field, until the next gesture', () => {
    sync();
    pane.querySelector('input')!.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    scrollPaneTo(76);
    frame();
    expect(readerScroll).toBe(0);
    pane.querySelector('p')!.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollPaneTo(76);
    frame();
    expect(readerScroll).toBe(1576);
  });

  it('waits 140 ms after a touch scroll of the reader', () => {
    sync();
    document.body.dispatchEvent(new Event('touchstart', { bubbles: true }));
    scrollReaderTo(1476);
    vi.advanceTimersByTime(100);
    expect(pane.scrollTop).toBe(0);
    vi.advanceTimersByTime(60);
    expect(pane.scrollTop).toBe(26);
  });

  it('matching by number reports a number the other side lacks and leaves it where it is', () => {
    sync(true);
    document.body.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    pane.querySelector('[data-sync-edition="YLT"]')!.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollPaneTo(916); // YLT numbered 3:15 at the line
    frame();
    expect(readerScroll).toBe(1476); // the reader's 3:15
    document.body.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollReaderTo(1976); // 3:20: YLT has no 3:20
    frame();
    expect(messages.at(-1)).toBe('No matching verse number (3:20) in the other pane. Its position is unchanged.');
    expect(pane.scrollTop).toBe(916);
    scrollReaderTo(1576);
    frame();
    expect(messages.at(-1)).toBe('');
  });

  it('stops listening when switched off', () => {
    sync();
    stop!();
    stop = undefined;
    document.body.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    scrollReaderTo(1476);
    frame();
    expect(pane.scrollTop).toBe(0);
  });
});

describe('visible editions of the pane', () => {
  it('names the editions at the top of the pane as it scrolls', () => {
    for (const element of pane.querySelectorAll('[data-sync-edition]')) {
      element.setAttribute('data-study-edition', element.getAttribute('data-sync-edition') === 'BSB' ? 'Berean Standard Bible' : "Young's Literal Translation");
    }
    place(pane, () => 0, 900);
    const names: string[] = [];
    const stopWatching = watchVisibleEditions(pane, () => header, (value) => names.push(value));
    frame();
    expect(names).toEqual(['Berean Standard Bible']);
    scrollPaneTo(1000);
    frame();
    expect(names.at(-1)).toBe("Young's Literal Translation");
    stopWatching();
  });

  it('measures again when the content arrives, without a scroll', async () => {
    place(pane, () => 0, 900);
    const names: string[] = [];
    const stopWatching = watchVisibleEditions(pane, () => header, (value) => names.push(value));
    frame();
    expect(names).toEqual(['']);
    const greek = document.createElement('div');
    greek.setAttribute('data-study-edition', 'Nestle 1904');
    place(greek, () => 70, 400);
    pane.prepend(greek);
    await Promise.resolve();
    frame();
    expect(names.at(-1)).toBe('Nestle 1904');
    stopWatching();
  });
});
