// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { useEffect } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { withKey, type StudyMode } from '../foundations/addresses';
import { currentAddress, replaceAddress } from '../foundations/navigation';
import { parseRangeList } from '../foundations/references';
import { localKeys, readList, sessionKeys } from '../foundations/storage';
import { renderRoot } from '../foundations/testing/renderRoot';
import { registerStudyMode, resetStudyModes, type SourceContext, type StudyModeProps, type StudyModeStatus } from './modes';
import { StudyPane } from './StudyPane';

interface HappyWindow {
  happyDOM: { setInnerWidth(width: number): void };
}

function setWidth(width: number): void {
  (window as unknown as HappyWindow).happyDOM.setInnerWidth(width);
}

let root: HTMLElement;
let opened: string[];
let closed: number;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  setWidth(1200);
  opened = [];
  closed = 0;
  vi.spyOn(window.location, 'assign').mockImplementation((url: string | URL) => {
    opened.push(String(url));
  });
});

afterEach(() => {
  resetStudyModes();
  vi.restoreAllMocks();
});

renderRoot((element) => (root = element));

interface ShowOptions {
  address?: string;
  passage?: string;
  mode?: StudyMode;
  source?: SourceContext;
}

function show(options: ShowOptions = {}): HTMLDialogElement {
  const address = options.address ?? `/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=${options.mode ?? 'greek'}`;
  history.replaceState(null, '', address);
  act(() =>
    render(
      <StudyPane
        key={address}
        passage={parseRangeList(options.passage ?? 'John 3:16')}
        mode={options.mode ?? 'greek'}
        edition="BSB"
        source={options.source}
        onClose={() => closed++}
      />,
      root,
    ),
  );
  return root.querySelector('dialog')!;
}

/** A mode whose status the test sets from outside. */
function registerProbe(mode: StudyMode, loadsFirst = false): { report: (status: StudyModeStatus) => void; props: () => StudyModeProps | undefined } {
  let reportTo: (status: StudyModeStatus) => void = () => undefined;
  let last: StudyModeProps | undefined;
  registerStudyMode(mode, {
    loadsFirst,
    Content: (props) => {
      last = props;
      reportTo = props.report;
      useEffect(() => undefined, []);
      return <p class="probe-content">probe {props.mode}</p>;
    },
  });
  return { report: (status) => act(() => reportTo(status)), props: () => last };
}

const text = (dialog: Element, selector: string) => dialog.querySelector(selector)?.textContent ?? null;
const buttonNamed = (dialog: Element, name: string) =>
  [...dialog.querySelectorAll('button')].find((button) => button.getAttribute('aria-label') === name || button.textContent === name)!;
const tabNames = (dialog: Element) =>
  [...dialog.querySelectorAll('.study-tabs button')].map((button) => button.querySelector('.label-wide')?.textContent ?? button.textContent);

describe('study pane chrome', () => {
  it.each<[StudyMode, string]>([
    ['background', 'Background'],
    ['hebrew', 'Explore Hebrew'],
    ['commentary', 'Commentaries'],
    ['connections', 'NT/OT Connections'],
    ['greek', 'Explore Greek'],
    ['compare', 'Passage study'],
    ['notes', 'Publisher note study'],
  ])('titles the %s study "%s" and labels the dialog by it', (mode, title) => {
    const dialog = show({ mode });
    const heading = dialog.querySelector('h2')!;
    expect(heading.textContent).toBe(title);
    expect(dialog.getAttribute('aria-labelledby')).toBe(heading.id);
    expect(heading.tabIndex).toBe(-1);
  });

  it('shows the passage as eyebrow, or the source context’s label', () => {
    expect(text(show({ passage: 'John 3:16-18' }), '.study-eyebrow')).toBe('John 3:16–18');
    const label = 'Genesis 1 · WLC';
    expect(text(show({ passage: 'Genesis 1', mode: 'hebrew', source: { book: 'GEN', chapter: 1, label, greek: false, sync: false, revision: '1' } }), '.study-eyebrow')).toBe(label);
  });

  it('presses the current tab and offers Hebrew only for an Old Testament passage', () => {
    const dialog = show({ mode: 'greek' });
    expect(tabNames(dialog)).toEqual(['Compare editions', 'Explore Greek', 'Connections', 'Background', 'Commentaries']);
    const pressed = [...dialog.querySelectorAll('.study-tabs button[aria-pressed="true"]')];
    expect(pressed.map((button) => button.querySelector('.label-wide')!.textContent)).toEqual(['Explore Greek']);
    expect(tabNames(show({ passage: 'Psalm 23:1', mode: 'greek' }))).toContain('Explore Hebrew');
  });

  it('hides the tabs while loading and in a note-only study', () => {
    const probe = registerProbe('compare', true);
    const dialog = show({ mode: 'compare' });
    expect(dialog.querySelector('.study-tabs')).toBeNull();
    probe.report({ loading: false });
    expect(dialog.querySelector('.study-tabs')).not.toBeNull();
    probe.report({ noteOnly: true, title: 'Publisher note study' });
    expect(dialog.querySelector('.study-tabs')).toBeNull();
    expect(text(dialog, 'h2')).toBe('Publisher note study');
  });

  it('docks at 1,100 px and wider, widens there, and shrinks the reader by its width', () => {
    const dialog = show();
    expect(dialog.open).toBe(true);
    expect(dialog.classList.contains('is-docked')).toBe(true);
    expect(document.documentElement.classList.contains('study-docked')).toBe(true);
    expect(document.documentElement.style.getPropertyValue('--study-pane-width')).toBe('min(52vw, 850px)');
    const toggle = buttonNamed(dialog, 'Widen comparison');
    expect(toggle.textContent).toBe('Widen comparison ↔');
    act(() => toggle.click());
    const standard = buttonNamed(dialog, 'Use standard study width');
    expect(standard.getAttribute('aria-pressed')).toBe('true');
    expect(standard.textContent).toBe('Standard width ↔');
    expect(document.documentElement.style.getPropertyValue('--study-pane-width')).toBe('min(62vw, 1100px)');
  });

  it('is modal below 1,100 px, without the width toggle', () => {
    setWidth(1000);
    const dialog = show();
    expect(dialog.classList.contains('is-modal')).toBe(true);
    expect(document.documentElement.classList.contains('study-docked')).toBe(false);
    expect(dialog.querySelector('.study-width-toggle')).toBeNull();
  });

  it('changes form when the window crosses the line, keeping scroll position and focus', () => {
    registerProbe('greek');
    const dialog = show();
    const focusable = document.createElement('button');
    focusable.textContent = 'inside';
    dialog.querySelector('.study-mode-content')!.append(focusable);
    focusable.focus();
    dialog.scrollTop = 340;
    const showModal = vi.spyOn(dialog, 'showModal');
    act(() => setWidth(1000));
    expect(showModal).toHaveBeenCalledTimes(1);
    expect(dialog.classList.contains('is-modal')).toBe(true);
    expect(dialog.scrollTop).toBe(340);
    expect(document.activeElement).toBe(focusable);
    act(() => setWidth(1200));
    expect(dialog.classList.contains('is-docked')).toBe(true);
    expect(document.activeElement).toBe(focusable);
  });

  it('publishes the chrome height to the content', () => {
    const dialog = show();
    expect(dialog.style.getPropertyValue('--study-chrome-height')).toMatch(/^\d+(\.\d+)?px$/);
  });
});

describe('closing the study pane', () => {
  it('closes on "Close ×"', () => {
    const dialog = show();
    const close = buttonNamed(dialog, 'Close study panel');
    expect(close.textContent).toBe('Close ×');
    act(() => close.click());
    expect(closed).toBe(1);
  });

  it('closes a docked pane on Escape unless another handler used the key', () => {
    show();
    const used = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    used.preventDefault();
    document.body.dispatchEvent(used);
    expect(closed).toBe(0);
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    expect(closed).toBe(1);
  });

  it('closes a modal pane on its cancel request, which is otherwise suppressed', () => {
    setWidth(1000);
    const dialog = show();
    const cancel = new Event('cancel', { cancelable: true });
    dialog.dispatchEvent(cancel);
    expect(cancel.defaultPrevented).toBe(true);
    expect(closed).toBe(1);
    expect(dialog.open).toBe(true);
  });

  it('closes a modal pane on a primary press that starts and ends on the backdrop', () => {
    setWidth(1000);
    const dialog = show();
    vi.spyOn(dialog, 'getBoundingClientRect').mockReturnValue(new DOMRect(100, 0, 500, 800));
    const press = (type: string, x: number, target: Element = dialog, button = 0) =>
      target.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: x, clientY: 10, button }));
    press('pointerdown', 50);
    press('pointerup', 300);
    expect(closed).toBe(0);
    press('pointerdown', 300, dialog.querySelector('h2')!);
    press('pointerup', 50);
    expect(closed).toBe(0);
    press('pointerdown', 50, dialog, 2);
    press('pointerup', 50, dialog, 2);
    expect(closed).toBe(0);
    press('pointerdown', 50);
    press('pointerup', 40);
    expect(closed).toBe(1);
  });
});

describe('study trail in the pane', () => {
  const trail = () => JSON.parse(sessionStorage.getItem(sessionKeys.studyTrail) ?? 'null');

  it('records the study on opening and switches mode by in-pane navigation', () => {
    const dialog = show({ address: '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek&token=t9&comparisonLayout=comfortable' });
    expect(trail()).toEqual({ items: ['/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek&token=t9&comparisonLayout=comfortable'], index: 0 });
    expect(buttonNamed(dialog, 'Previous study').disabled).toBe(true);
    expect(buttonNamed(dialog, 'Next study').disabled).toBe(true);
    const compare = [...dialog.querySelectorAll('.study-tabs button')].find((b) => b.textContent?.startsWith('Compare editions'))!;
    act(() => (compare as HTMLButtonElement).click());
    const target = '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare&comparisonLayout=comfortable';
    expect(opened).toEqual([target]);
    expect(trail().items).toEqual([
      '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek&token=t9&comparisonLayout=comfortable',
      target,
    ]);
  });

  it('steps back and forward through the stored trail', () => {
    const items = ['/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek', '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare'];
    sessionStorage.setItem(sessionKeys.studyTrail, JSON.stringify({ items, index: 1 }));
    const dialog = show({ address: items[1], mode: 'compare' });
    expect(buttonNamed(dialog, 'Next study').disabled).toBe(true);
    act(() => buttonNamed(dialog, 'Previous study').click());
    expect(opened).toEqual([items[0]]);
    expect(trail()).toEqual({ items, index: 0 });
  });

  it('hands the modes an in-pane navigation that extends the trail', () => {
    const probe = registerProbe('greek');
    show();
    act(() => probe.props()!.navigate('/read/JHN/3?translation=BSB&passage=JHN.3.17&panel=greek'));
    expect(opened).toEqual(['/read/JHN/3?translation=BSB&passage=JHN.3.17&panel=greek']);
    expect(trail().index).toBe(1);
  });
});

describe('a study whose address its mode rewrote in place', () => {
  const trail = () => JSON.parse(sessionStorage.getItem(sessionKeys.studyTrail) ?? 'null');
  const start = '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek';
  const chosen = `${start}&token=t9&greekView=interlinear`;
  const compare = '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare&greekView=interlinear';
  /** What the Greek mode does when a word and a display are chosen: the pane is not rebuilt. */
  const chooseWord = () => replaceAddress(withKey(withKey(currentAddress(), 'token', 't9'), 'greekView', 'interlinear'), { redispatch: false });
  const tab = (dialog: Element, name: string) =>
    act(() => ([...dialog.querySelectorAll('.study-tabs button')].find((b) => b.textContent?.startsWith(name)) as HTMLButtonElement).click());

  it('keeps the chosen word through a tab switch, "←" and "→"', () => {
    registerProbe('greek');
    registerProbe('compare');
    let dialog = show({ address: start });
    chooseWord();
    tab(dialog, 'Compare editions');
    expect(opened).toEqual([compare]);
    expect(trail()).toEqual({ items: [chosen, compare], index: 1 });

    dialog = show({ address: compare, mode: 'compare' });
    act(() => buttonNamed(dialog, 'Previous study').click());
    expect(opened.at(-1)).toBe(chosen);

    dialog = show({ address: chosen });
    expect(trail()).toEqual({ items: [chosen, compare], index: 0 });
    act(() => buttonNamed(dialog, 'Next study').click());
    expect(opened.at(-1)).toBe(compare);
    expect(trail()).toEqual({ items: [chosen, compare], index: 1 });
  });

  it('keeps the chosen word in the trail entry it steps away from and in a mode’s own navigation', () => {
    const probe = registerProbe('greek');
    sessionStorage.setItem(sessionKeys.studyTrail, JSON.stringify({ items: [compare, start], index: 1 }));
    const dialog = show({ address: start });
    chooseWord();
    act(() => buttonNamed(dialog, 'Previous study').click());
    expect(opened).toEqual([compare]);
    expect(trail()).toEqual({ items: [compare, chosen], index: 0 });

    act(() => render(null, root));
    show({ address: start });
    chooseWord();
    const next = '/read/JHN/3?translation=BSB&passage=JHN.3.17&panel=greek';
    act(() => probe.props()!.navigate(next));
    expect(trail()).toEqual({ items: [compare, chosen, next], index: 2 });
  });

  it.each<[string, (dialog: HTMLDialogElement) => void]>([
    ['a tab switch', (dialog) => tab(dialog, 'Compare editions')],
    ['"←"', (dialog) => act(() => buttonNamed(dialog, 'Previous study').click())],
    ['"Close ×"', (dialog) => act(() => buttonNamed(dialog, 'Close study panel').click())],
    ['the document going away', () => act(() => void window.dispatchEvent(new Event('pagehide')))],
  ])('records the recent study at its current address on %s', (_name, leave) => {
    sessionStorage.setItem(sessionKeys.studyTrail, JSON.stringify({ items: [compare, start], index: 1 }));
    localStorage.setItem(localKeys.recentStudies, JSON.stringify([{ url: compare, label: 'Compare · John 3:16', savedAt: 1 }]));
    const probe = registerProbe('greek', true);
    const dialog = show({ address: start });
    probe.report({ loading: false });
    expect(readList(localKeys.recentStudies).map((item) => item.url)).toEqual([start, compare]);
    chooseWord();
    leave(dialog);
    const entries = readList(localKeys.recentStudies);
    expect(entries.map((item) => item.url)).toEqual([chosen, compare]);
    expect(entries[0]).toMatchObject({ label: 'Greek · John 3:16', detail: 'John 3:16' });
  });

  it('records the current address when the study finishes loading after a word was chosen', () => {
    const probe = registerProbe('greek', true);
    show({ address: start });
    chooseWord();
    probe.report({ loading: false });
    expect(readList(localKeys.recentStudies).map((item) => item.url)).toEqual([chosen]);
  });
});

describe('study pane content', () => {
  it('shows a one-line notice for a mode this build does not have', () => {
    const dialog = show({ mode: 'background' });
    expect(text(dialog, '.study-content .study-unavailable')).toBe('This study is not yet available in this build.');
    expect(dialog.querySelector('.study-mode-content')).toBeNull();
    expect(readList(localKeys.recentStudies)).toEqual([]);
  });

  it('links back to the Study Library for the mode', () => {
    const dialog = show({ mode: 'commentary', passage: 'Genesis 1:1', address: '/read/GEN/1?translation=BSB&passage=GEN.1.1&panel=commentary' });
    const nav = dialog.querySelector('nav[aria-label="Study Library return"]')!;
    expect(nav.querySelector('a')!.getAttribute('href')).toBe('/library?view=commentaries&commentary=clarke');
    expect(nav.textContent).toBe('← Back to Study Library');
  });

  it('refuses a compare study of 81 verses before anything loads', () => {
    const probe = registerProbe('compare', true);
    const dialog = show({ mode: 'compare', passage: 'Matthew 5:1-6:33' });
    expect(text(dialog, '[role="alert"]')).toBe('Choose a passage of up to 80 verses for study. Chapter reading remains available.');
    expect(dialog.querySelector('.probe-content')).toBeNull();
    expect(dialog.querySelector('.study-loading')).toBeNull();
    expect(probe.props()).toBeUndefined();
  });

  it('shows grey bars while the study loads, then the content; an error replaces the content', () => {
    const probe = registerProbe('greek', true);
    const dialog = show();
    const loading = dialog.querySelector('.study-loading')!;
    expect(loading.getAttribute('role')).toBe('status');
    expect(loading.textContent).toBe('Loading passage study');
    expect(loading.querySelectorAll('.study-loading-bar')).toHaveLength(4);
    expect((dialog.querySelector('.study-mode-content') as HTMLElement).hidden).toBe(true);
    probe.report({ loading: false });
    expect(dialog.querySelector('.study-loading')).toBeNull();
    expect((dialog.querySelector('.study-mode-content') as HTMLElement).hidden).toBe(false);
    probe.report({ error: 'The Greek analysis could not be read.' });
    expect(text(dialog, '[role="alert"]')).toBe('The Greek analysis could not be read.');
    expect((dialog.querySelector('.study-mode-content') as HTMLElement).hidden).toBe(true);
    expect(dialog.querySelector('.study-tabs')).not.toBeNull();
  });

  it('records a recent study once loaded without error, and again when its label changes', () => {
    const probe = registerProbe('greek', true);
    show();
    expect(readList(localKeys.recentStudies)).toEqual([]);
    probe.report({ loading: false });
    const [entry] = readList(localKeys.recentStudies);
    expect(entry).toMatchObject({ url: '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek', label: 'Greek · John 3:16', detail: 'John 3:16' });

    const compare = registerProbe('compare', true);
    show({ mode: 'compare', address: '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare' });
    compare.report({ loading: false });
    expect(readList(localKeys.recentStudies)).toHaveLength(1);
    compare.report({ recentLabel: 'Compare · John 3:16' });
    compare.report({ recentLabel: 'For God So Loved' });
    expect(readList(localKeys.recentStudies).map((item) => item.label)).toEqual(['For God So Loved', 'Greek · John 3:16']);
  });
});

describe('verse sync choice', () => {
  it('is read from and written to its key; the current-edition label names only editions the pane shows', () => {
    localStorage.setItem(localKeys.syncVerses, 'false');
    const dialog = show();
    const box = dialog.querySelector<HTMLInputElement>('.study-sync input[type="checkbox"]')!;
    expect(box.checked).toBe(false);
    act(() => box.click());
    expect(localStorage.getItem(localKeys.syncVerses)).toBe('true');
    // The reader's edition is not named above content that shows none.
    expect(dialog.querySelector('.study-current-edition')).toBeNull();
  });

  it.each<[string, ShowOptions, number]>([
    ['offered on a docked Greek study', { mode: 'greek' }, 1],
    ['not in the connections mode', { mode: 'connections' }, 0],
    ['not in the background mode', { mode: 'background' }, 0],
    ['not with a source context', { mode: 'greek', source: { book: 'GEN', chapter: 1, label: 'x', greek: true, sync: true, revision: '1' } }, 0],
  ])('is %s', (_name, options, count) => {
    expect(show(options).querySelectorAll('.study-sync')).toHaveLength(count);
  });

  it('is not offered on a modal pane', () => {
    setWidth(900);
    expect(show().querySelector('.study-sync')).toBeNull();
  });

  it('shows unchecked and disabled while the readings are compact', () => {
    const probe = registerProbe('compare');
    const dialog = show({ mode: 'compare' });
    probe.report({ compact: true });
    const box = dialog.querySelector<HTMLInputElement>('.study-sync input')!;
    expect([box.checked, box.disabled]).toEqual([false, true]);
    probe.report({ compact: false });
    expect([box.checked, box.disabled]).toEqual([true, false]);
  });
});
