// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { render, type JSX } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { shellMessages } from '../foundations/messages';
import { LibraryWorkspace } from './LibraryWorkspace';
import { libraryMessages as m } from './messages';
import { registerLibraryView, resetLibraryViews, type LibraryViewProps } from './registry';

let root: HTMLElement;
let opened: string[];
let seen: LibraryViewProps[];

/** A collection view that shows what it was handed and links within the library. */
function Probe(props: LibraryViewProps): JSX.Element {
  seen.push(props);
  return (
    <div class="probe">
      <p class="key">{props.locationKey}</p>
      <p class="q">{props.route.q}</p>
      <a class="next" href="/library?view=connections&nt=ROM">
        Romans
      </a>
      <a class="away" href="/read/ROM/1?translation=BSB">
        Read
      </a>
    </div>
  );
}

const tick = () => act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));

async function start(address: string): Promise<void> {
  history.replaceState(null, '', address);
  act(() => render(<LibraryWorkspace />, root));
  for (let i = 0; i < 3; i++) await tick();
}

function click(element: Element, init: MouseEventInit = {}): void {
  act(() => {
    element.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init }));
  });
}

/** The fixture tree's index, whose counts the fixture pins hold. */
const fixtureIndex = readFileSync(resolve(__dirname, '../../content/fixtures/tree/library/index.json'), 'utf8');

beforeEach(() => {
  vi.stubGlobal('fetch', async (path: string) =>
    path === '/library/index.json' ? new Response(fixtureIndex, { status: 200 }) : new Response('<!doctype html>', { status: 200 }),
  );
  localStorage.clear();
  resetLibraryViews();
  seen = [];
  opened = [];
  vi.spyOn(window.location, 'assign').mockImplementation((url: string | URL) => void opened.push(String(url)));
  registerLibraryView('connections', { load: async () => Probe, count: () => 1234 });
  registerLibraryView('lectionary', { load: async () => Probe, caption: 'Invented caption' });
  root = document.createElement('div');
  document.body.append(root);
});

afterEach(() => {
  act(() => render(null, root));
  root.remove();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the workspace', () => {
  it('offers only the registered collections, in the collection list’s order', async () => {
    await start('/library');
    const options = [...root.querySelectorAll('select option')].map((option) => option.textContent);
    expect(options).toEqual([m.browseAll, 'NT/OT Connections', 'Lectionary']);
    const cards = [...root.querySelectorAll('.library-card')];
    expect(cards.map((card) => card.getAttribute('href'))).toEqual(['/library?view=connections', '/library?view=lectionary']);
    expect(cards[0]!.querySelector('.library-card-count')!.textContent).toBe((1234).toLocaleString());
    expect(cards[1]!.querySelector('.library-card-count')).toBeNull();
    expect(cards[1]!.textContent).toContain('Invented caption');
    expect(root.querySelector('h1')!.textContent).toBe(m.heading);
  });

  it('shows the request error for a collection nobody registered', async () => {
    await start('/library?view=packets');
    const alert = root.querySelector('[role="alert"]')!;
    expect(alert.textContent).toContain(shellMessages.requestErrorHeading);
    expect(alert.textContent).toContain(m.unknownCollection);
    expect(root.querySelector('.library-collection-nav a')!.getAttribute('href')).toBe('/library?view=overview');
  });

  it('hands a registered view its route, query and location key', async () => {
    await start('/library?view=connections&q=grace&nt=ROM');
    const props = seen.at(-1)!;
    expect(props.route.view).toBe('connections');
    expect(props.route.q).toBe('grace');
    expect(props.params.get('nt')).toBe('ROM');
    expect(props.locationKey).toBe('?view=connections&q=grace&nt=ROM');
  });
});

describe('in-place navigation', () => {
  it('pushes library links, re-reads the route, and follows back', async () => {
    await start('/library?view=overview');
    const before = history.length;
    click(root.querySelector('a.library-card')!);
    await tick();
    expect(location.search).toBe('?view=connections');
    expect(history.length).toBe(before + 1);
    expect(root.querySelector('.probe .key')!.textContent).toBe('?view=connections');
    expect(document.activeElement?.id).toBe('library-top');

    click(root.querySelector('a.next')!);
    await tick();
    expect(root.querySelector('.probe .key')!.textContent).toBe('?view=connections&nt=ROM');
    expect(opened).toEqual([]);

    act(() => history.back());
    await tick();
    await tick();
    expect(location.search).toBe('?view=connections');
    expect(root.querySelector('.probe .key')!.textContent).toBe('?view=connections');
  });

  it('leaves other pages and modified clicks to the platform', async () => {
    await start('/library?view=connections');
    // Seen after the workspace's own handler: was the click taken over, or left to the platform?
    const leftToPlatform: boolean[] = [];
    const observe = (event: Event) => {
      leftToPlatform.push(!event.defaultPrevented);
      event.preventDefault();
    };
    document.addEventListener('click', observe);
    click(root.querySelector('a.away')!);
    for (const modifier of ['metaKey', 'ctrlKey', 'shiftKey', 'altKey'] as const) {
      click(root.querySelector('a.next')!, { [modifier]: true });
    }
    click(root.querySelector('a.next')!, { button: 1 });
    document.removeEventListener('click', observe);
    expect(leftToPlatform).toEqual([true, true, true, true, true, true]);
    expect(location.search).toBe('?view=connections');
  });

  it('navigates with the collection selector', async () => {
    await start('/library?view=connections&nt=ROM');
    const select = root.querySelector('select')!;
    act(() => {
      select.value = 'lectionary';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await tick();
    expect(location.search).toBe('?view=lectionary');
    expect(document.activeElement?.id).toBe('library-top');
  });
});
