// @vitest-environment happy-dom
import * as preact from 'preact';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { normaliseAddress } from './boot';
import type { EditionLookup } from './dispatch';
import { pushAddress, replaceAddress, type DispatchTicket } from './navigation';
import { App, lazyView, type ReaderShellProps, type ShellViews } from './shell';
import { renderRoot } from './testing/renderRoot';

const editions: EditionLookup = {
  notInstalled: (id) => (['BSB', 'YLT'].includes(id) ? undefined : `The edition ${id} is not installed.`),
};

let root: HTMLElement;
const tickets: DispatchTicket[] = [];

function ReaderShell({ route, ticket, content }: ReaderShellProps) {
  tickets.push(ticket);
  return (
    <main data-shell={route.kind}>
      {route.kind === 'reading' ? <p data-reading>{route.ranges.map((r) => `${r.start}-${r.end}`).join(';')}</p> : null}
      {content}
    </main>
  );
}

const views: Partial<ShellViews> = {
  readerShell: ReaderShell,
  routeViews: {
    sources: ({ route }) => <section data-view="sources">{route.edition}</section>,
    'source-reader': ({ route }) => <section data-view="source-reader">{route.edition}</section>,
  },
  library: () => <section data-view="library" />,
  updatePanel: () => <aside data-view="update-panel" />,
  studyArticleProvider: ({ children }) => <div data-view="provider">{children}</div>,
};

function start(address: string, desktop = false): void {
  history.replaceState(null, '', address);
  act(() => {
    render(<App views={views} editions={editions} desktop={desktop} />, root);
  });
}

beforeEach(() => {
  tickets.length = 0;
});

afterEach(() => {
  vi.restoreAllMocks();
});

renderRoot((element) => (root = element));

function text(selector: string): string | null | undefined {
  return root.querySelector(selector)?.textContent;
}

describe('address normalisation', () => {
  it('turns /index.html?x=1#top into /?x=1#top without a new history entry', () => {
    history.replaceState(null, '', '/index.html?x=1#top');
    const entries = history.length;
    normaliseAddress(window);
    expect(location.pathname + location.search + location.hash).toBe('/?x=1#top');
    expect(history.length).toBe(entries);
  });

  it('leaves every other address alone', () => {
    history.replaceState(null, '', '/read/JHN/3?translation=BSB#v16');
    normaliseAddress(window);
    expect(location.pathname + location.search + location.hash).toBe('/read/JHN/3?translation=BSB#v16');
  });
});

describe('page composition', () => {
  it.each([
    ['/library', '[data-view="library"]'],
    ['/library?view=overview', '[data-view="library"]'],
    ['/read/JHN/3', '[data-shell="reading"]'],
    ['/about/sources?translation=YLT', '[data-shell="sources"] [data-view="sources"]'],
    ['/read/GEN/1?translation=WLC', '[data-view="source-reader"]'],
    ['/library/', '[data-shell="error"] [role="alert"]'],
  ])('%s draws %s inside the provider', (address, selector) => {
    start(address);
    expect(root.querySelector(`[data-view="provider"] ${selector}`)).not.toBeNull();
    expect(root.querySelector('[data-view="provider"]')!.children.length).toBe(1);
  });

  it('draws a placeholder inside the frame for a view nobody registered', () => {
    start('/connections');
    expect(text('[data-shell="connections"]')).toBe('This view is not part of this build yet.');
  });

  it('draws the update panel only inside the desktop host', () => {
    start('/read/JHN/3', false);
    expect(root.querySelector('[data-view="update-panel"]')).toBeNull();
    start('/library', true);
    expect(root.querySelector('[data-view="update-panel"]')).not.toBeNull();
  });
});

describe('request error', () => {
  it.each([
    ['/read/jhn/3', 'That reading link is not valid.', '/read/JHN/1?translation=BSB'],
    ['/read/JHN?translation=YLT', 'That reading link is not valid.', '/read/JHN/1?translation=YLT'],
    ['/read/JHN/3?translation=XYZ', 'The edition XYZ is not installed.', '/read/JHN/1?translation=BSB'],
    ['/read/JHN/22', 'Unknown chapter.', '/read/JHN/1?translation=BSB'],
  ])('%s shows its message and opens John 1', (address, message, john1) => {
    const assign = vi.spyOn(location, 'assign').mockImplementation(() => {});
    start(address);
    const box = root.querySelector('[data-shell="error"] [role="alert"]')!;
    expect(box.querySelector('h2')!.textContent).toBe('Unable to open this request');
    expect(box.querySelector('p')!.textContent).toBe(message);
    const button = box.querySelector('button')!;
    expect(button.textContent).toBe('Open John 1');
    act(() => button.click());
    expect(assign).toHaveBeenCalledWith(john1);
    expect(sessionStorage.getItem('tsnt-focus-reading')).toBe('1');
  });
});

describe('dispatch on history moves', () => {
  it('dispatches again on back and forward, and earlier dispatches stop being current', async () => {
    start('/read/JHN/3');
    expect(text('[data-reading]')).toBe('JHN.3.1-JHN.3.36');
    const first = tickets.at(-1)!;
    expect(first.isCurrent()).toBe(true);

    act(() => pushAddress('/read/JHN/3?passage=JHN.3.16'));
    expect(text('[data-reading]')).toBe('JHN.3.16-JHN.3.16');
    const second = tickets.at(-1)!;
    expect(first.isCurrent()).toBe(false);
    expect(second.isCurrent()).toBe(true);

    act(() => {
      history.replaceState(null, '', '/read/ROM/5');
      window.dispatchEvent(new PopStateEvent('popstate'));
    });
    expect(text('[data-reading]')).toBe('ROM.5.1-ROM.5.21');
    expect(second.isCurrent()).toBe(false);
    expect(tickets.at(-1)!.isCurrent()).toBe(true);
  });

  it('writes sub-state without dispatching when asked to', () => {
    start('/read/JHN/3');
    const count = tickets.length;
    act(() => replaceAddress('/read/JHN/3?unit=x', { redispatch: false }));
    expect(tickets.length).toBe(count);
    expect(location.search).toBe('?unit=x');
  });

  it('replaces the entry when the lectionary panel arrives', () => {
    const entries = history.length;
    start('/read/JHN/3?panel=lectionary&lectionaryPage=3&translation=YLT');
    expect(location.pathname + location.search).toBe('/read/JHN/3?translation=YLT');
    expect(history.length).toBe(entries);
  });
});

describe('lazy views', () => {
  it('draws the view once its module has arrived, sharing one load', async () => {
    let resolve!: (view: (props: { name: string }) => preact.JSX.Element) => void;
    const load = vi.fn(() => new Promise<(props: { name: string }) => preact.JSX.Element>((done) => (resolve = done)));
    const View = lazyView(load);
    act(() => render(<><View name="a" /><View name="b" /></>, root));
    expect(root.innerHTML).toBe('');
    resolve(({ name }) => <p>{name}</p>);
    await vi.waitFor(() => expect(root.textContent).toBe('ab'));
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('says so when the module cannot be loaded, and loads it again on request', async () => {
    const load = vi
      .fn<() => Promise<() => preact.JSX.Element>>()
      .mockRejectedValueOnce(new Error('offline'))
      .mockResolvedValueOnce(() => <p>arrived</p>);
    const View = lazyView<object>(load);
    act(() => render(<View />, root));
    await vi.waitFor(() => expect(root.querySelector('[role="alert"] p')?.textContent).toBe('This view could not be loaded.'));
    act(() => root.querySelector('button')!.click());
    await vi.waitFor(() => expect(root.textContent).toBe('arrived'));
    expect(load).toHaveBeenCalledTimes(2);
  });
});
