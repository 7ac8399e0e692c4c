// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { renderRoot } from '../../foundations/testing/renderRoot';
import { readerHooks, resetReaderHooks } from '../../reader/hooks';
import { installConnections } from './install';
// Loaded up front, so that asking for the section's code answers at once here as in a built document.
import './ConnectionsPanel';
import { panelMessages as m } from './messages';

let root: HTMLElement;
let requested: string[];
let idle: (() => void)[];

beforeEach(() => {
  requested = [];
  idle = [];
  vi.stubGlobal('fetch', (path: string) => {
    requested.push(path);
    return new Promise<never>(() => undefined);
  });
  vi.stubGlobal('requestIdleCallback', (task: () => void) => idle.push(task));
  vi.stubGlobal('cancelIdleCallback', (id: number) => (idle[id - 1] = () => undefined));
  history.replaceState(null, '', '/read/HEB/1?translation=BSB');
  installConnections();
});

afterEach(() => {
  vi.unstubAllGlobals();
  resetReaderHooks();
});

renderRoot((element) => (root = element));

const tick = () => act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));

it('draws the reader’s connections section only once the document is idle, after the text it belongs to', async () => {
  const context = { edition: 'BSB', passage: [{ start: 'HEB.1.1', end: 'HEB.1.14' }] };
  act(() => render(<div>{readerHooks().connections(context)}</div>, root));
  for (let i = 0; i < 20; i++) await tick();
  expect(root.textContent).toBe('');
  expect(requested).toEqual([]);

  act(() => idle.splice(0).forEach((task) => task()));
  for (let i = 0; i < 20; i++) await tick();
  expect(root.querySelector('.connections-status')?.textContent).toBe(m.loading);
  expect(requested.some((path) => path.startsWith('/connections/'))).toBe(true);
});
