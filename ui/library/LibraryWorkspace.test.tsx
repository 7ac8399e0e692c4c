// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { render, type JSX } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { shellMessages } from '../foundations/messages';
import { eventually } from '../foundations/testing/eventually';
import { renderRoot } from '../foundations/testing/renderRoot';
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
  // The index is read and hashed in real time; the page is busy until it is in.
  await eventually(() => expect(root.querySelector('main:not([aria-busy])')).not.toBeNull());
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
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

renderRoot((element) => (root = element));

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
    await eventually(() => expect(root.querySelector('.probe')).not.toBeNull());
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

describe('the library index', () => {
  it.each([
    ['a failed request', () => new Response('', { status: 404 }), m.notLoaded],
    ['a body that is not JSON', () => new Response('<!doctype html>', { status: 200 }), m.notLoaded],
    ['another schema', () => new Response(fixtureIndex.replace('"schemaVersion":1', '"schemaVersion":2'), { status: 200 }), m.incomplete],
    ['a count other than the pinned one', () => new Response(fixtureIndex.replace(/"lemmaCount":\d+/, '"lemmaCount":5400'), { status: 200 }), m.incomplete],
  ])('reports %s and shows no collection, whatever the view', async (_, respond, message) => {
    vi.stubGlobal('fetch', async () => respond());
    localStorage.setItem('tsnt-library-bookmarks', JSON.stringify([{ url: '/library?view=lexicon', label: 'Lexicon' }]));
    for (const address of ['/library', '/library?view=connections']) {
      await start(address);
      expect(root.querySelector('[role="alert"]')!.textContent).toBe(message);
      expect(root.querySelector('.library-card, .probe, .library-shelves')).toBeNull();
      expect(root.querySelector('select')).not.toBeNull();
      expect(root.querySelector('.brand-link')).not.toBeNull();
    }
  });
});

describe('the shelves', () => {
  it('show the stored lists in their groups, and nothing for unreadable storage', async () => {
    localStorage.setItem(
      'tsnt-recent-passages',
      JSON.stringify([{ url: '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek', label: 'John 3:16', detail: 'BSB' }]),
    );
    localStorage.setItem('tsnt-recent-studies', '{"url":"/"}');
    localStorage.setItem(
      'tsnt-library-bookmarks',
      JSON.stringify([{ url: '/library?view=confessions', label: 'Retired' }, { url: '/library?view=lexicon', label: 'Lexicon' }, { label: 'no url' }]),
    );
    await start('/library');
    const groups = [...root.querySelectorAll('.library-shelf')].map((group) => ({
      title: group.querySelector('h2')!.textContent,
      links: [...group.querySelectorAll('a')].map((link) => [link.getAttribute('href'), link.textContent]),
    }));
    expect(groups).toEqual([
      { title: m.continueReading, links: [['/read/JHN/3?passage=JHN.3.16&translation=BSB', 'John 3:16BSB']] },
      { title: m.bookmarks, links: [['/library?view=lexicon', 'Lexicon']] },
    ]);
    expect(root.querySelector('details.library-shelves')!.hasAttribute('open')).toBe(false);
  });

  it('follow a bookmark toggled by a view', async () => {
    registerLibraryView('connections', {
      load: async () => (props: LibraryViewProps) => (
        <button type="button" class="toggle" onClick={() => props.toggleBookmark({ url: '/library?view=connections&nt=ROM', label: 'Romans' })}>
          toggle
        </button>
      ),
    });
    await start('/library?view=connections');
    expect(root.querySelector('.library-shelves')).toBeNull();
    click(root.querySelector('button.toggle')!);
    expect([...root.querySelectorAll('.library-shelf a')].map((link) => link.textContent)).toEqual(['Romans']);
    click(root.querySelector('button.toggle')!);
    expect(root.querySelector('.library-shelves')).toBeNull();
  });
});
