// @vitest-environment happy-dom
/** The encyclopedia heading matches: which terms are looked up, when the catalog loads, what shows. */
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { eventually } from '../../foundations/testing/eventually';
import type { Catalog, CatalogEntry, WorkCatalog } from './encyclopedias';
import { HeadingMatchesBlock } from './HeadingMatches';
import { headingMatches, headingTerms } from './headings';
import { referenceRelease } from './libraryReleases';
import { libraryMessages as m } from './messages';

const TREE = resolve(__dirname, '../../../content/fixtures/tree');
const built = referenceRelease !== undefined && existsSync(`${TREE}${referenceRelease.basePath}/runtime.json`);

let root: HTMLElement;
let fetched: string[] = [];
let serving = true;
vi.stubGlobal('fetch', async (input: string) => {
  const path = String(input);
  fetched.push(path);
  if (!serving) return new Response('', { status: 404 });
  return existsSync(TREE + path) ? new Response(readFileSync(TREE + path)) : new Response('<!doctype html>');
});
afterAll(() => vi.unstubAllGlobals());
beforeEach(() => {
  root = document.createElement('div');
  document.body.append(root);
  fetched = [];
});
afterEach(() => {
  act(() => render(null, root));
  root.remove();
});

async function settle(ms = 0): Promise<void> {
  await act(async () => await new Promise((r) => setTimeout(r, ms)));
  for (let i = 0; i < 50; i++) await act(async () => await new Promise((r) => setTimeout(r, 0)));
}

const links = () => [...root.querySelectorAll('.heading-matches a')].map((a) => a.textContent);
const catalogReads = () => fetched.filter((path) => path.endsWith('/catalog/isbe.json')).length;

describe('the terms looked up', () => {
  it('normalises, keeps three code units or more, each once', () => {
    expect(headingTerms(['  Ab ', 'Ἀαρών', 'aaron', ' Aaron ', ''])).toEqual(['ααρων', 'aaron']);
  });

  it('stops at ten exact or five prefix matches, in catalog order', () => {
    const entry = (id: string, title: string): CatalogEntry => ({ id, title, label: title, letter: 'A', preview: '', kind: 'article', sha256: '' });
    const work = (id: string, titles: string[]): WorkCatalog => ({
      id,
      title: id,
      shortTitle: id,
      year: '1900',
      editors: '',
      articleCount: titles.length,
      entries: titles.map((t, i) => entry(`${id}-${i}`, t)),
    });
    const catalog: Catalog = {
      schemaVersion: 1,
      releaseId: 'r',
      works: [work('one', ['Abel', 'Abel (2)', 'Abigail', 'Abel']), work('two', ['Ábel', 'Abelmeholah', 'Abi'])],
    };
    expect(headingMatches(catalog, ['abe'], 'prefix').map((r) => r.entry.id)).toEqual(['one-0', 'one-1', 'one-3', 'two-0', 'two-1']);
    expect(headingMatches(catalog, ['abel', 'abi'], 'exact').map((r) => r.entry.id)).toEqual(['one-0', 'one-3', 'two-0', 'two-2']);
  });
});

describe.skipIf(!built)('the heading matches block', () => {
  it('in prefix mode loads the catalog once, after a pause in typing', async () => {
    // A fresh program: no catalog loaded yet by any block.
    vi.resetModules();
    const { h, render: draw } = await import('preact');
    const { act: step } = await import('preact/test-utils');
    const { HeadingMatchesBlock: Block } = await import('./HeadingMatches');
    const type = (text: string) => step(() => draw(h(Block, { terms: [text], mode: 'prefix' }), root));
    // The pause is measured on a clock of the test's own, so a busy machine cannot stretch it; the
    // real clock still turns, so that a load started too early would have read the catalog.
    const turn = globalThis.setTimeout;
    const flush = async () => {
      for (let i = 0; i < 50; i++) await step(async () => await new Promise((r) => turn(r, 0)));
    };
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      type('aar');
      vi.advanceTimersByTime(100);
      await flush();
      type('aaro');
      vi.advanceTimersByTime(200);
      await flush();
      expect(catalogReads()).toBe(0);

      vi.advanceTimersByTime(50);
    } finally {
      vi.useRealTimers();
    }
    await settle();
    // The catalog is read and hashed in real time.
    await eventually(() => expect(links()).toEqual(['Aaron · ISBE', "Aaron · Easton's Bible Dictionary"]));
    expect(catalogReads()).toBe(1);

    expect(root.textContent).toContain(m.headingSuggestions);
    expect(root.textContent).not.toContain(m.headingMatchesNote);
    step(() => draw(null, root));
  });

  it('says the suggestions are unavailable when the catalog fails, and a later block tries again', async () => {
    serving = false;
    act(() => render(<HeadingMatchesBlock terms={['aaron']} mode="exact" />, root));
    await settle();
    await eventually(() => expect(root.textContent).toBe(m.headingMatchesUnavailable));
    serving = true;
    act(() => render(null, root));
    act(() => render(<HeadingMatchesBlock terms={['aaron']} mode="exact" />, root));
    await settle();
    await eventually(() => expect(links()).toEqual(['Aaron · ISBE', "Aaron · Easton's Bible Dictionary"]));
    expect(root.querySelector('aside')!.getAttribute('aria-label')).toBe(m.headingMatches);
    expect(root.textContent).toContain(m.exactHeadingMatches);
    expect(root.textContent).toContain(m.headingMatchesNote);
    expect(root.querySelector('a')!.getAttribute('href')).toBe('/library?view=encyclopedias&work=isbe&entry=aaron');
    // Two letters are no term: nothing shows.
    act(() => render(<HeadingMatchesBlock terms={['ab', ' ']} mode="exact" />, root));
    expect(root.innerHTML).toBe('');
  });
});
