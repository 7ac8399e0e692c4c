// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { renderRoot } from '../../foundations/testing/renderRoot';
import { readerUnitHooks, resetReaderUnits } from './readerUnits';
// Loaded up front, so that asking for the loader's code answers at once here as in a built document.
import './unitsFile';

const tree = resolve(__dirname, '../../../content/fixtures/tree');
const context = { edition: 'BSB', passage: [{ start: 'MAT.17.1', end: 'MAT.17.27' }] };

let root: HTMLElement;
let requested: string[];
let idle: (() => void)[];

beforeEach(() => {
  resetReaderUnits();
  requested = [];
  idle = [];
  vi.stubGlobal('fetch', async (path: string) => {
    requested.push(path);
    return new Response(readFileSync(`${tree}${path}`));
  });
  vi.stubGlobal('requestIdleCallback', (task: () => void) => idle.push(task));
  vi.stubGlobal('cancelIdleCallback', (id: number) => (idle[id - 1] = () => undefined));
});

afterEach(() => vi.unstubAllGlobals());

renderRoot((element) => (root = element));

async function flush(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 5; i++) await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

it('asks for the units only once the drawn chapter leaves the document idle, then marks the verses where units start', async () => {
  act(() =>
    render(
      <div>
        <span id="at-20">{readerUnitHooks.commentaryMarkers(['MAT.17.20'], context)}</span>
        {/* Inside the unit's range but not where it starts: no marker of its own. */}
        <span id="at-21">{readerUnitHooks.commentaryMarkers(['MAT.17.21'], context)}</span>
        {readerUnitHooks.chapterCommentary({ book: 'MAT', chapter: 17 }, context)}
      </div>,
      root,
    ),
  );
  await flush();
  expect(requested).toEqual([]);
  expect(root.querySelector('.unit-marker')).toBeNull();

  act(() => idle.splice(0).forEach((task) => task()));
  // The file's digest is checked off the main thread: real time.
  for (const end = Date.now() + 5000; !root.querySelector('.unit-marker') && Date.now() < end; ) await flush();
  expect(requested).toEqual(['/editorial/variants.json']);
  expect([...root.querySelectorAll('#at-20 .unit-marker')].map((marker) => marker.id)).toEqual(['unit-marker-bsb-note-MAT.17.20']);
  expect(root.querySelector('#at-21')?.children.length).toBe(0);
  expect(root.querySelector('.chapter-units summary')).not.toBeNull();
});
