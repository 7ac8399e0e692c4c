// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dataMessages } from '../foundations/messages';
import { findEdition } from '../foundations/releases';
import { App } from '../foundations/shell';
import { makeChapter } from '../foundations/testing/editionFixtures';
import { ReaderShell, resetReaderDocument } from '../reader';
import { pushAddress, replaceAddress } from '../foundations/navigation';
import { installStudy } from './install';
import { readTrail } from './trail';

const BSB_NT = 'bsb-2026-09-05-m2-v1';
const editions = { notInstalled: (id: string) => (findEdition(id) ? undefined : dataMessages.notInstalled(id)) };

let root: HTMLElement;
let opened: string[];

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetReaderDocument();
  (window as unknown as { happyDOM: { setInnerWidth(width: number): void } }).happyDOM.setInnerWidth(1200);
  opened = [];
  const chapter = makeChapter(BSB_NT, 'JHN', 3);
  vi.stubGlobal('fetch', async (path: string) =>
    path === `/corpus/${BSB_NT}/JHN/3.json`
      ? new Response(JSON.stringify(chapter), { status: 200 })
      : new Response('<!doctype html>', { status: 200 }),
  );
  vi.spyOn(window.location, 'assign').mockImplementation((url: string | URL) => void opened.push(String(url)));
  root = document.createElement('div');
  document.body.append(root);
  installStudy();
});

afterEach(() => {
  act(() => render(null, root));
  root.remove();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function start(address: string): Promise<void> {
  history.replaceState(null, '', address);
  act(() => render(<App views={{ readerShell: ReaderShell }} editions={editions} desktop={false} />, root));
  for (let i = 0; i < 4; i++) await tick();
}

const tick = () => act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));

/** The pane's and the popover's code loads on first use (a module transform here: real time). */
async function until(shown: () => unknown): Promise<void> {
  for (const end = Date.now() + 20_000; !shown() && Date.now() < end; ) await tick();
}

describe('the study pane in the reader', { timeout: 30_000 }, () => {

  it('opens for the address’s mode and closes back to the reading address', async () => {
    await start('/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek');
    await until(() => root.querySelector('dialog[data-study-dialog]'));
    const dialog = root.querySelector('dialog[data-study-dialog]')!;
    expect(dialog.querySelector('.study-eyebrow')!.textContent).toBe('John 3:16');
    expect(dialog.querySelector('h2')!.textContent).toBe('Explore Greek');
    act(() => dialog.querySelector<HTMLButtonElement>('button[aria-label="Close study panel"]')!.click());
    expect(opened).toEqual(['/read/JHN/3?translation=BSB&passage=JHN.3.16']);
  });

  it('is absent without a mode, and the reader’s verse numbers open the selection popover', async () => {
    await start('/read/JHN/3?translation=BSB');
    expect(root.querySelector('dialog[data-study-dialog]')).toBeNull();
    const link = root.querySelector<HTMLAnchorElement>('#verse-link-JHN\\.3\\.16')!;
    act(() => void link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true })));
    await until(() => root.querySelector('.selection-popover'));
    expect(root.querySelector('.selection-popover h2')!.textContent).toBe('John 3:16');
    expect(location.pathname + location.search).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16');
  });

  it('keeps the pane through reader redraws after its mode wrote keys in place, and builds it anew on a history step', async () => {
    const opening = '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek';
    await start(opening);
    await until(() => root.querySelector('dialog[data-study-dialog]'));
    const dialog = root.querySelector('dialog[data-study-dialog]')!;
    act(() => replaceAddress(`${opening}&greekView=interlinear`, { redispatch: false }));
    act(() => root.querySelector<HTMLButtonElement>('button.settings-trigger')!.click());
    act(() => root.querySelector<HTMLButtonElement>('button[aria-label="Larger Scripture text"]')!.click());
    await tick();
    expect(root.querySelector('dialog[data-study-dialog]')).toBe(dialog);
    expect(readTrail().items).toEqual([opening]);

    act(() => pushAddress('/read/JHN/3?translation=BSB&passage=JHN.3.17&panel=greek'));
    await tick();
    const stepped = root.querySelector('dialog[data-study-dialog]')!;
    expect(stepped).not.toBe(dialog);
    expect(stepped.querySelector('.study-eyebrow')!.textContent).toBe('John 3:17');
  });
});
