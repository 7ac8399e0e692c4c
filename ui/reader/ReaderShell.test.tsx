// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { getEditionLoader } from '../foundations/editionLoader';
import { dataMessages } from '../foundations/messages';
import { findEdition } from '../foundations/releases';
import { App } from '../foundations/shell';
import { renderRoot } from '../foundations/testing/renderRoot';
import type { ChapterFile } from './chapterRecord';
import { resetReaderDocument, ReaderShell, startReader } from './ReaderShell';
import { closeStudyPane, selectInPlace } from './readingSession';
// The search view loads on first use; here its module is ready before the first search renders.
import './SearchView';
import { BSB_NT, BSB_OT, buildChapter, matthew17, romans14, romans16 } from './testFixtures';

const YLT_NT = 'ylt-2026-09-05-m2-v1';

function files(): Record<string, unknown> {
  const chapters: ChapterFile[] = [
    buildChapter('JHN', 1, BSB_NT),
    buildChapter('JHN', 3, BSB_NT),
    buildChapter('GEN', 1, BSB_OT),
    buildChapter('ROM', 8, YLT_NT),
    matthew17(),
    romans14(),
    romans16(),
  ];
  const served: Record<string, unknown> = {};
  for (const chapter of chapters) served[`/corpus/${chapter.releaseId}/${chapter.book}/${chapter.chapter}.json`] = chapter;
  const grace = Array.from({ length: 45 }, (_, i) => ({ anchor: `ROM.${1 + Math.floor(i / 10)}.${1 + (i % 10)}`, book: 'ROM', text: `Grace and peace ${i}.` }));
  served[`/corpus/${BSB_NT}/search.json`] = [...grace, { anchor: 'JHN.1.1', book: 'JHN', text: 'In the beginning' }];
  served[`/corpus/${BSB_OT}/search.json`] = [{ anchor: 'GEN.6.8', book: 'GEN', text: 'Noah found grace.' }];
  return served;
}

let root: HTMLElement;
let served: Record<string, unknown>;
let opened: string[];
let requested: string[];

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetReaderDocument();
  served = files();
  opened = [];
  requested = [];
  vi.stubGlobal('fetch', async (path: string) => {
    requested.push(path);
    const body = served[path];
    return body === undefined
      ? new Response('<!doctype html>', { status: 200 })
      : new Response(JSON.stringify(body), { status: 200 });
  });
  vi.spyOn(window.location, 'assign').mockImplementation((url: string | URL) => {
    opened.push(String(url));
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

renderRoot((element) => (root = element));

const editions = {
  notInstalled: (id: string) => (findEdition(id) ? undefined : dataMessages.notInstalled(id)),
};

async function settle(ms = 0): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, ms));
  });
}

async function start(address: string): Promise<void> {
  history.replaceState(null, '', address);
  act(() => render(<App views={{ readerShell: ReaderShell }} editions={editions} desktop={false} />, root));
  await settle();
  await settle();
}

function $(selector: string): HTMLElement {
  const found = root.querySelector<HTMLElement>(selector);
  if (!found) throw new Error(`nothing at ${selector}`);
  return found;
}

function all(selector: string): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(selector)];
}

function button(label: string): HTMLButtonElement {
  const found = all('button').find((b) => b.textContent?.trim() === label || b.getAttribute('aria-label') === label);
  if (!found) throw new Error(`no button ${label}`);
  return found as HTMLButtonElement;
}

function submitSearch(text: string): void {
  const input = $('.search-box input') as HTMLInputElement;
  act(() => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  act(() => void $('.search-box form').dispatchEvent(new Event('submit', { bubbles: true, cancelable: true })));
}

describe('reading', () => {
  it('shows Matthew 17:20–22 with the absent verse’s notice and records the passage', async () => {
    await start('/read/MAT/17?translation=BSB&verses=20-22');
    expect($('.passage-heading h1').textContent).toBe('Matthew 17');
    expect(all('sup.is-selected a').map((a) => a.textContent)).toEqual(['20', '22']);
    expect(all('.coverage-notice > span').map((s) => s.textContent)).toEqual([
      'Matthew 17:21 is not in the BSB main text. Context follows. ',
    ]);
    expect(all('.coverage-notice button').map((b) => b.textContent)).toEqual(['Read publisher note']);
    expect($('.selection-hint').textContent).toBe('Selected: Matthew 17:20–22');
    const recent = JSON.parse(localStorage.getItem('tsnt-recent-passages')!);
    expect(recent[0]).toMatchObject({
      url: '/read/MAT/17?translation=BSB&verses=20-22',
      label: 'Matthew 17:20–22',
      detail: 'Berean Standard Bible',
    });
    await settle(120);
    expect(JSON.parse(localStorage.getItem('tsnt-position')!)).toEqual({ url: '/read/MAT/17?translation=BSB&verses=20-22', y: 0 });
  });

  it('asks for the neighbouring chapters once the chapter has settled, across books too', async () => {
    await start('/read/JHN/1?translation=BSB');
    expect(requested).toEqual([`/corpus/${BSB_NT}/JHN/1.json`]);
    await settle(500);
    expect(requested).toEqual([`/corpus/${BSB_NT}/JHN/1.json`, `/corpus/${BSB_NT}/JHN/2.json`, `/corpus/${BSB_NT}/LUK/24.json`]);
    // With Romans 16 shown beside Romans 14, the neighbours are those of the whole stretch.
    act(() => render(null, root));
    resetReaderDocument();
    requested.length = 0;
    await start('/read/ROM/14?translation=BSB&verses=24-26');
    await settle(500);
    expect(requested.filter((path) => !path.includes('/ROM/14.') && !path.includes('/ROM/16.'))).toEqual([
      `/corpus/${BSB_NT}/1CO/1.json`,
      `/corpus/${BSB_NT}/ROM/13.json`,
    ]);
  });

  it('loads Romans 16 beside Romans 14 for the relocated doxology', async () => {
    await start('/read/ROM/14?translation=BSB&verses=24-26');
    expect(all('.chapter-section').map((s) => s.dataset.chapter)).toEqual(['ROM.14', 'ROM.16']);
    expect(all('.coverage-notice > span').map((s) => s.textContent)).toEqual(
      [24, 25, 26].map(
        (v) =>
          `Romans 14:${v} has an edition-specific numbering or placement relationship. Source: ROM.16.${v + 1}. The source chapter is included below. `,
      ),
    );
    expect($('h2.chapter-heading').textContent).toBe('Berean Standard Bible Romans 16');
    expect(all('[data-chapter="ROM.16"] sup.is-selected a').map((a) => a.textContent)).toEqual(['25', '26', '27']);
  });

  it.each([
    ['/read/JHN/3', ['BSB', 'JHN', 3]],
    ['/read/ROM/8?translation=YLT&panel=compare', ['YLT', 'ROM', 8]],
    ['/read/MAT/17?translation=BSB&verses=20-22', ['BSB', 'MAT', 17]],
    // The passage names other chapters; not an installed edition; not a chapter; not a reading path.
    ['/read/JHN/3?passage=ROM.3.23', undefined],
    ['/read/JHN/3?translation=WLC', undefined],
    ['/read/JHN/3?translation=XYZ', undefined],
    ['/read/JHN/22', undefined],
    ['/read/jhn/3', undefined],
    ['/search?q=grace', undefined],
  ] as const)('asks for the chapter of %s as the document starts', (address, wanted) => {
    const asked: [string, string, number][] = [];
    for (const id of ['BSB', 'YLT']) {
      const loader = getEditionLoader(id);
      vi.spyOn(loader, 'getChapter').mockImplementation((book, chapter) => {
        asked.push([id, book, chapter]);
        return new Promise<never>(() => undefined);
      });
    }
    history.replaceState(null, '', address);
    startReader();
    expect(asked).toEqual(wanted ? [wanted] : []);
  });

  it.each(['/', '/index.html'])('asks for the chapter of the saved reading position when opened at %s', (address) => {
    localStorage.setItem('tsnt-position', JSON.stringify({ url: '/read/ROM/8?translation=YLT', y: 640 }));
    const asked = vi.spyOn(getEditionLoader('YLT'), 'getChapter').mockImplementation(() => new Promise<never>(() => undefined));
    history.replaceState(null, '', address);
    startReader();
    expect(asked.mock.calls).toEqual([['ROM', 8]]);
  });

  it('draws the frame together with the first chapter, and the loading frame only for a slow chapter', async () => {
    const draw = (address: string) => {
      history.replaceState(null, '', address);
      act(() => render(<App views={{ readerShell: ReaderShell }} editions={editions} desktop={false} />, root));
    };
    draw('/read/JHN/1?translation=BSB');
    expect(root.querySelector('.reader-shell')).toBeNull();
    await settle();
    await settle();
    expect($('.passage-heading h1').textContent).toBe('John 1');
    expect(root.querySelector('.loading-skeleton')).toBeNull();

    act(() => render(null, root));
    resetReaderDocument();
    let answer!: () => void;
    const slow = new Promise<void>((resolve) => (answer = resolve));
    served[`/corpus/${BSB_NT}/JHN/5.json`] = buildChapter('JHN', 5, BSB_NT);
    const serve = globalThis.fetch;
    vi.stubGlobal('fetch', async (path: string) => (path.endsWith('/JHN/5.json') ? slow.then(() => serve(path)) : serve(path)));
    draw('/read/JHN/5?translation=BSB');
    await settle();
    expect(root.querySelector('.reader-shell')).toBeNull();
    await settle(200);
    expect($('.loading-skeleton').textContent).toContain('Loading');
    answer();
    await settle();
    await settle();
    expect($('.passage-heading h1').textContent).toBe('John 5');
  });

  it('continues at the saved reading position when opened at /', async () => {
    localStorage.setItem('tsnt-position', JSON.stringify({ url: '/read/ROM/8?translation=YLT', y: 640 }));
    const scrolls: number[] = [];
    vi.spyOn(window, 'scrollTo').mockImplementation(((_x: number, y: number) => void scrolls.push(y)) as unknown as typeof window.scrollTo);
    history.replaceState(null, '', '/');
    startReader();
    await start(location.pathname + location.search);
    expect(location.pathname + location.search).toBe('/read/ROM/8?translation=YLT');
    await settle();
    expect($('.passage-heading h1').textContent).toBe('Romans 8');
    await settle(120);
    expect(scrolls).toEqual([640]);
  });

  it('shows John 1 in BSB at / without a saved position', async () => {
    await start('/');
    expect(location.pathname).toBe('/');
    expect($('.passage-heading .eyebrow').textContent).toBe('Berean Standard Bible');
    expect($('.passage-heading h1').textContent).toBe('John 1');
    // The footer carries the shared imprint block, the same as every other frame.
    expect(all('.site-footer .imprint p').map((p) => p.textContent)).toEqual([
      'Kestrel Press',
      'Tessera is published by Kestrel Press for offline study of Scripture and its sources.',
    ]);
    expect(all('.site-footer nav a').map((a) => [a.textContent, a.getAttribute('href')])).toEqual([
      ['Library', '/library'],
      ['Source information', '/about/sources?translation=BSB'],
    ]);
  });

  it('goes to an Old Testament chapter in BSB from a Greek edition, and hides Greek for it', async () => {
    await start('/read/JHN/1?translation=N1904');
    // The N1904 file is not served: the load fails, but the frame stays usable.
    expect($('.request-error').textContent).toContain(dataMessages.localDataUnavailable('N1904'));
    act(() => button('John 1 ⌄').click());
    const [bookSelect, chapterSelect] = all('.passage-popover select') as HTMLSelectElement[];
    act(() => {
      bookSelect!.value = 'GEN';
      bookSelect!.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(chapterSelect!.value).toBe('1');
    act(() => void $('.passage-form').dispatchEvent(new Event('submit', { bubbles: true, cancelable: true })));
    expect(opened).toEqual(['/read/GEN/1?translation=BSB']);
    expect(sessionStorage.getItem('tsnt-focus-reading')).toBe('1');
    expect(all('.edition-picker optgroup').map((g) => g.getAttribute('label'))).toEqual(['English', 'Hebrew / Aramaic', 'Latin', 'Greek']);

    act(() => render(null, root));
    resetReaderDocument();
    await start('/read/GEN/1?translation=BSB');
    expect($('.ot-disclosure').textContent).toBe('Old Testament English reading.');
    expect(all('.edition-picker optgroup').map((g) => g.getAttribute('label'))).toEqual(['English', 'Hebrew / Aramaic', 'Latin']);
    expect(button('Previous chapter').disabled).toBe(true);
  });

  it('copies the selection with its reference', async () => {
    const copied: string[] = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: async (text: string) => void copied.push(text) },
    });
    await start('/read/JHN/3?translation=BSB&passage=JHN.3.16-JHN.3.18');
    act(() => button('Copy selection').click());
    await settle();
    await settle();
    expect(copied).toEqual([
      'Fixture text of JHN.3.16. Fixture text of JHN.3.17. Fixture text of JHN.3.18.\n\nJohn 3:16–18 — Berean Standard Bible',
    ]);
    expect($('.copy-status').textContent).toBe('Selection copied with reference.');
  });

  it('keeps the text size between 18 and 32 and ignores a stored 40', async () => {
    localStorage.setItem('tsnt-text-size', '40');
    await start('/read/JHN/1?translation=BSB');
    expect($('article.scripture').style.fontSize).toBe(`${21 / 16}rem`);
    act(() => button('Reading settings').click());
    for (let i = 0; i < 12; i++) act(() => button('Larger Scripture text').click());
    expect($('.text-size-value').textContent).toBe('32');
    expect(button('Larger Scripture text').disabled).toBe(true);
    expect(localStorage.getItem('tsnt-text-size')).toBe('32');
    for (let i = 0; i < 15; i++) act(() => button('Smaller Scripture text').click());
    expect($('.text-size-value').textContent).toBe('18');
    expect(button('Smaller Scripture text').disabled).toBe(true);
  });

  it('tells the reader once per failed preference save and keeps the size for the page', async () => {
    await start('/read/JHN/1?translation=BSB');
    const stored = localStorage;
    vi.stubGlobal('localStorage', {
      getItem: (key: string) => stored.getItem(key),
      setItem: () => {
        throw new DOMException('full', 'QuotaExceededError');
      },
      removeItem: () => undefined,
    });
    act(() => button('Reading settings').click());
    act(() => button('Larger Scripture text').click());
    expect($('.preference-notice').textContent).toBe('Reading preferences could not be saved on this device.');
    expect($('article.scripture').style.fontSize).toBe(`${22 / 16}rem`);
  });

  it('opens a study mode from the current passage and remembers where from', async () => {
    await start('/read/JHN/3?translation=BSB&verses=16');
    act(() => $('#open-greek').click());
    expect(opened).toEqual(['/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek']);
    expect(JSON.parse(sessionStorage.getItem('tsnt-study-origin')!)).toEqual({
      url: '/read/JHN/3?translation=BSB&verses=16',
      y: 0,
      focusId: 'open-greek',
    });
  });
});

describe('selecting in place', () => {
  const bsb = () => findEdition('BSB')!;
  const verse = (anchor: string) => ({ start: anchor, end: anchor });

  it('keeps the chapters, their focus and scroll, and moves only the highlight and the records', async () => {
    await start('/read/JHN/3?translation=BSB');
    await settle(120);
    const section = $('.chapter-section');
    const link = $('#verse-link-JHN\\.3\\.16');
    link.focus();
    const scrolled = vi.fn();
    vi.spyOn(window, 'scrollTo').mockImplementation(scrolled as unknown as typeof window.scrollTo);
    const scrollIntoView = Element.prototype.scrollIntoView;
    Element.prototype.scrollIntoView = scrolled;
    onTestFinished(() => {
      Element.prototype.scrollIntoView = scrollIntoView;
    });

    act(() => selectInPlace([verse('JHN.3.16')], bsb(), false));
    expect(root.querySelector('.loading-skeleton')).toBeNull();
    expect($('.chapter-section')).toBe(section);
    expect(all('sup.is-selected a').map((a) => a.textContent)).toEqual(['16']);
    await settle(120);
    expect($('.chapter-section')).toBe(section);
    expect(document.activeElement).toBe(link);
    expect(scrolled).not.toHaveBeenCalled();
    expect(location.pathname + location.search).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16');
    expect(JSON.parse(localStorage.getItem('tsnt-recent-passages')!)[0]).toMatchObject({ label: 'John 3:16' });
    expect(JSON.parse(localStorage.getItem('tsnt-position')!)).toEqual({ url: '/read/JHN/3?translation=BSB&passage=JHN.3.16', y: 0 });

    // Back to the chapter: the same chapter again, still kept.
    await act(async () => {
      history.back();
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(location.pathname + location.search).toBe('/read/JHN/3?translation=BSB');
    expect($('.chapter-section')).toBe(section);
    expect(all('sup.is-selected a')).toEqual([]);
  });

  it.each([
    ['a verse whose text stands in another chapter', '/read/ROM/14?translation=BSB', 'ROM.14.24', ['ROM.14', 'ROM.16']],
    ['a verse of another chapter', '/read/JHN/3?translation=BSB', 'JHN.1.1', ['JHN.1']],
  ])('loads afresh for %s', async (_case, from, anchor, chapters) => {
    await start(from);
    const section = $('.chapter-section');
    act(() => selectInPlace([verse(anchor)], bsb(), false));
    expect(root.querySelector('.loading-skeleton')).not.toBeNull();
    await settle();
    await settle();
    expect(all('.chapter-section').map((s) => s.dataset.chapter)).toEqual(chapters);
    expect(all('.chapter-section')).not.toContain(section);
  });

  it('keeps a selection’s relocated chapter when another of its verses is chosen', async () => {
    await start('/read/ROM/14?translation=BSB&verses=24-26');
    const sections = all('.chapter-section');
    act(() => selectInPlace([verse('ROM.14.25')], bsb(), false));
    expect(root.querySelector('.loading-skeleton')).toBeNull();
    expect(all('.chapter-section')).toEqual(sections);
    expect(all('[data-chapter="ROM.16"] sup.is-selected a').map((a) => a.textContent)).toEqual(['26']);
  });
});

describe('closing the study pane', () => {
  it('drops the pane’s keys, keeps the passage and the Greek display when it was opened elsewhere', () => {
    history.replaceState(
      null,
      '',
      '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek&token=t4&greekView=interlinear&greekRows=lemma&unit=u1&hebrewToken=h2&lectionarySeries=rcl',
    );
    closeStudyPane('greek');
    expect(opened).toEqual(['/read/JHN/3?translation=BSB&passage=JHN.3.16&greekView=interlinear&greekRows=lemma']);
    expect(sessionStorage.getItem('tsnt-study-return')).toBe('open-greek');
  });

  it('goes back to the reading address it was opened from', () => {
    sessionStorage.setItem('tsnt-study-origin', JSON.stringify({ url: '/read/JHN/3?translation=BSB', y: 300, focusId: 'open-compare' }));
    history.replaceState(null, '', '/read/JHN/3?translation=BSB&passage=JHN.3.1-JHN.3.36&panel=compare');
    closeStudyPane('compare');
    expect(opened).toEqual(['/read/JHN/3?translation=BSB']);
    expect(JSON.parse(sessionStorage.getItem('tsnt-reading-return')!)).toEqual({ url: '/read/JHN/3?translation=BSB', y: 300, focusId: 'open-compare' });
    expect(sessionStorage.getItem('tsnt-study-origin')).toBeNull();
  });
});

describe('search box', () => {
  it.each([
    ['grace', ['/search?q=grace&translation=BSB'], undefined],
    ['John 3:16', ['/read/JHN/3?translation=BSB&passage=JHN.3.16'], undefined],
    ['Romans 99', [], 'That chapter or verse is outside the Bible reference registry.'],
    ['"the 12 apostles"', ['/search?q=%22the+12+apostles%22&translation=BSB'], undefined],
  ])('%s', async (text, expectedOpened, error) => {
    await start('/read/JHN/1?translation=BSB');
    submitSearch(text);
    expect(opened).toEqual(expectedOpened);
    if (error) expect($('.request-error p').textContent).toBe(error);
    else expect(root.querySelector('.request-error')).toBeNull();
  });
});

describe('Scripture search view', () => {
  it('pages through the hits with marked matches', async () => {
    await start('/search?q=grace&translation=BSB');
    expect($('.search-view .eyebrow').textContent).toBe('BSB · SCRIPTURE SEARCH');
    expect($('.search-status').textContent).toBe('46 results for “grace”');
    expect(all('.search-hits li')).toHaveLength(20);
    expect(all('.search-hits li')[0]!.querySelector('a')!.textContent).toBe('Genesis 6:8');
    expect(all('.search-hits li')[0]!.querySelector('mark')!.textContent).toBe('grace');
    expect(button('Previous results').disabled).toBe(true);
    expect($('.pager span').textContent).toBe('Page 1 of 3');
    act(() => button('Next results').click());
    await settle();
    expect(location.pathname + location.search).toBe('/search?q=grace&page=2&translation=BSB');
    expect($('.pager span').textContent).toBe('Page 2 of 3');
    expect(all('.search-hits li')[0]!.querySelector('a')!.textContent).toBe('Romans 2:10');
    expect(opened).toEqual([]);
  });

  it('ends on the last page', async () => {
    await start('/search?q=grace&book=NT&page=3&translation=BSB');
    expect($('.search-status').textContent).toBe('45 results for “grace”');
    expect($('.pager span').textContent).toBe('Page 3 of 3');
    expect(all('.search-hits li')).toHaveLength(5);
    expect(button('Next results').disabled).toBe(true);
    expect(button('Previous results').disabled).toBe(false);
  });

  it('says so when nothing matches, and filters by book', async () => {
    await start('/search?q=zebra&translation=BSB');
    expect($('.search-status').textContent).toBe('0 results for “zebra”');
    expect($('.search-none').textContent).toBe('Try another word, phrase, or book.');
    expect($('.pager span').textContent).toBe('Page 1 of 1');
    const within = $('.search-within select') as HTMLSelectElement;
    expect(within.options[0]!.textContent).toBe('All 66 books');
    act(() => {
      within.value = 'OT';
      within.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await settle();
    expect(location.pathname + location.search).toBe('/search?q=zebra&book=OT&page=1&translation=BSB');
    submitSearch('noah');
    await settle();
    expect(location.pathname + location.search).toBe('/search?q=noah&translation=BSB');
    expect($('.search-status').textContent).toBe('1 results for “noah”');
    expect(opened).toEqual([]);
  });

  it('shows the query of the results in the box after Back and Forward', async () => {
    await start('/search?q=zebra&translation=BSB');
    submitSearch('noah');
    await settle();
    const box = () => ($('.search-box input') as HTMLInputElement).value;
    for (const [step, query, status] of [
      [() => history.back(), 'zebra', '0 results for “zebra”'],
      [() => history.forward(), 'noah', '1 results for “noah”'],
    ] as const) {
      await act(async () => {
        step();
        await new Promise((resolve) => setTimeout(resolve, 20));
      });
      await settle();
      expect($('.search-status').textContent).toBe(status);
      expect(box()).toBe(query);
    }
  });

  it('shows the Greek editions’ message as the request error', async () => {
    await start('/search?q=grace&translation=N1904');
    expect($('.request-error p').textContent).toBe(dataMessages.englishSearchOnly);
    expect(all('.edition-picker optgroup').map((g) => g.getAttribute('label'))).not.toContain('Greek');
    // The picker still names the current edition rather than the first English one.
    const picker = $('.edition-picker select') as HTMLSelectElement;
    expect(picker.value).toBe('N1904');
    expect(picker.selectedOptions[0]!.textContent).toBe(findEdition('N1904')!.name);
  });
});

describe('source editions', () => {
  it.each([
    ['WLC', '/read/JHN/3?translation=BSB', '/read/GEN/1?translation=WLC'],
    ['CVUL', '/read/JHN/3?translation=BSB', '/read/JHN/1?translation=CVUL'],
    ['LXX2012', '/read/PSA/119?translation=BSB', '/read/PSA/1?translation=LXX2012'],
    ['YLT', '/read/JHN/3?translation=BSB&verses=16', '/read/JHN/3?translation=YLT&passage=JHN.3.16'],
    ['YLT', '/search?q=grace&book=NT&translation=BSB', '/search?q=grace&book=NT&translation=YLT'],
  ])('choosing %s from %s opens %s', async (choice, from, expected) => {
    served[`/corpus/${BSB_OT}/PSA/119.json`] = buildChapter('PSA', 119, BSB_OT);
    await start(from);
    const select = $('.edition-picker select') as HTMLSelectElement;
    act(() => {
      select.value = choice;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(opened).toEqual([expected]);
  });
});

describe('reading tools', () => {
  it('dismisses the reader guide for good and shows it again from the settings', async () => {
    await start('/read/JHN/1?translation=BSB');
    expect(root.querySelector('.reader-guide')).not.toBeNull();
    act(() => button('Dismiss reader guide').click());
    expect(root.querySelector('.reader-guide')).toBeNull();
    expect(localStorage.getItem('tsnt-reader-guide-dismissed')).toBe('true');
    act(() => button('Reading settings').click());
    act(() => button('Show reader guide').click());
    expect(root.querySelector('.reader-guide')).not.toBeNull();
  });

  it('focus mode leaves the text and one way out', async () => {
    await start('/read/MAT/17?translation=BSB');
    act(() => $('#focus-toggle').click());
    for (const hidden of ['.masthead', '.toolbar', '.site-footer', '.selection-row', '.reader-guide', '.publisher-notes', '.chapter-resources']) {
      expect(root.querySelector(hidden), hidden).toBeNull();
    }
    expect(all('.reader-tools button').map((b) => b.textContent)).toEqual(['◫ Exit focus']);
    expect(root.querySelector('article.scripture')).not.toBeNull();
    act(() => $('#focus-toggle').click());
    expect(root.querySelector('.masthead')).not.toBeNull();
  });

  it('picks verses in the chapter and applies them as a fresh selection', async () => {
    sessionStorage.setItem('tsnt-study-origin', JSON.stringify({ url: '/x', y: 1 }));
    await start('/read/MAT/17?translation=BSB&verses=20-22');
    act(() => button('Edit selection').click());
    const [from, through] = all('.verse-picker select') as HTMLSelectElement[];
    expect($('.verse-picker h3').textContent).toBe('Select verses in Matthew 17');
    expect([from!.value, through!.value]).toEqual(['20', '22']);
    expect(from!.options).toHaveLength(27);
    act(() => {
      from!.value = '25';
      from!.dispatchEvent(new Event('change', { bubbles: true }));
    });
    const after = all('.verse-picker select') as HTMLSelectElement[];
    expect(after[1]!.value).toBe('25');
    expect(after[1]!.options[0]!.value).toBe('25');
    act(() => button('Apply selection').click());
    expect(opened).toEqual(['/read/MAT/17?translation=BSB&passage=MAT.17.25']);
    expect(sessionStorage.getItem('tsnt-study-origin')).toBeNull();
  });

  it('clears the selection back to the same place in the chapter', async () => {
    await start('/read/MAT/17?translation=BSB&verses=20-22');
    act(() => button('Clear selection').click());
    expect(opened).toEqual(['/read/MAT/17?translation=BSB']);
    expect(JSON.parse(sessionStorage.getItem('tsnt-reading-return')!)).toEqual({ url: '/read/MAT/17?translation=BSB', y: 0, focusId: 'reading' });
  });

  it('reopens the publisher note whose commentary was read, once', async () => {
    sessionStorage.setItem('tsnt-publisher-origin', 'MAT.17.note.1');
    await start('/read/MAT/17?translation=BSB');
    expect(all('[role=dialog]').map((d) => d.getAttribute('aria-label'))).toEqual(['BSB publisher’s note · Matthew 17:4']);
    expect(sessionStorage.getItem('tsnt-publisher-origin')).toBeNull();
  });

  it('returns to the element a study was opened from', async () => {
    sessionStorage.setItem('tsnt-study-origin', JSON.stringify({ url: '/read/JHN/1?translation=BSB', y: 0, focusId: 'open-greek' }));
    await start('/read/JHN/1?translation=BSB');
    await settle(120);
    expect(document.activeElement?.id).toBe('open-greek');
    expect(sessionStorage.getItem('tsnt-study-origin')).toBeNull();
    expect(sessionStorage.getItem('tsnt-study-return')).toBeNull();
  });
});

describe('frame outside reading', () => {
  it('offers the chapter read last in the passage navigation', async () => {
    localStorage.setItem('tsnt-position', JSON.stringify({ url: '/read/ROM/16?translation=BSB', y: 10 }));
    await start('/search?q=grace&translation=BSB');
    expect(root.querySelector('.passage-nav')).toBeNull();
    expect($('.brand-link').getAttribute('href')).toBe('/read/ROM/16?translation=BSB');
    act(() => render(null, root));
    await start('/read/JHN/99?translation=BSB');
    expect($('.request-error p').textContent).toBe('Unknown chapter.');
    expect($('.passage-trigger').textContent).toBe('Romans 16 ⌄');
  });
});
