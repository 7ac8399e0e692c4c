// @vitest-environment happy-dom
/** The Encyclopedias and Commentaries collections on the fixture tree, through a stand-in for the program origin. */
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseLibraryRoute } from '../route';
import type { LibraryViewProps } from '../registry';
import { commentarySelection, CommentariesCollection } from './CommentariesCollection';
import { encyclopediaAddress, EncyclopediasCollection, indexRows } from './EncyclopediasCollection';
import { encyclopediaLoader } from './encyclopedias';
import { referenceRelease } from './libraryReleases';
import { libraryMessages as m } from './messages';

const TREE = resolve(__dirname, '../../../content/fixtures/tree');
const built = referenceRelease !== undefined && existsSync(`${TREE}${referenceRelease.basePath}/runtime.json`);

let root: HTMLElement;
beforeAll(() => {
  vi.stubGlobal('fetch', async (input: string) => {
    const path = String(input);
    return existsSync(TREE + path) ? new Response(readFileSync(TREE + path)) : new Response('<!doctype html>');
  });
});
afterAll(() => vi.unstubAllGlobals());
beforeEach(() => {
  root = document.createElement('div');
  document.body.append(root);
});
afterEach(() => {
  act(() => render(null, root));
  root.remove();
});

async function settle(): Promise<void> {
  for (let i = 0; i < 100; i++) await act(async () => await new Promise((r) => setTimeout(r, 0)));
}

function props(query: string): LibraryViewProps {
  return {
    route: parseLibraryRoute(query),
    locationKey: query,
    params: new URLSearchParams(query),
    navigate: vi.fn(),
    bookmarks: [],
    toggleBookmark: vi.fn(),
    listsChanged: vi.fn(),
  };
}

describe.skipIf(!built)('the Encyclopedias collection', () => {
  it('orders an exact title first and filters by initial and work', async () => {
    const catalog = await encyclopediaLoader().loadCatalog();
    const labels = (work: string | undefined, initial: string | undefined, q: string) =>
      indexRows(catalog, work, initial, q).map((r) => `${r.work.id}:${r.entry.label}`);
    expect(labels(undefined, undefined, 'aaron')).toEqual(['easton:Aaron', 'isbe:Aaron']);
    expect(labels('isbe', 'A', '')).toEqual(['isbe:Aalar', 'isbe:Aaron', 'isbe:Abagtha', 'isbe:Altar']);
    expect(labels(undefined, 'B', 'Aaron')).toEqual([]);
  });

  it('browses the letter B and opens an article with its citations and related entries', async () => {
    act(() => render(<EncyclopediasCollection {...props('?view=encyclopedias&letter=B')} />, root));
    await settle();
    expect([...root.querySelectorAll('.encyclopedia-rows a')].map((a) => a.textContent)).toEqual(['Ben-']);
    expect(root.textContent).toContain(m.readings('1', 1, 1));

    act(() => render(null, root));
    act(() => render(<EncyclopediasCollection {...props('?view=encyclopedias&work=isbe&entry=aalar&browseWork=all')} />, root));
    await settle();
    expect(root.querySelector('h2')!.textContent).toBe('Aalar');
    expect([...root.querySelectorAll('.encyclopedia-related li a')].map((a) => a.textContent)).toEqual(['Altar']);
    expect(root.querySelector('.encyclopedia-article > p > a')!.getAttribute('href')).toBe('/library?view=encyclopedias');
  });

  it('says so for an entry the work does not have', async () => {
    act(() => render(<EncyclopediasCollection {...props('?view=encyclopedias&work=isbe&entry=nothing')} />, root));
    await settle();
    expect(root.textContent).toContain(m.entryUnavailable);
  });

  it('keeps the keys in their order when building an address', () => {
    expect(encyclopediaAddress(new URLSearchParams('browseWork=all&letter=B&work=isbe'), { entry: 'ben', q: undefined })).toBe(
      '/library?view=encyclopedias&work=isbe&entry=ben&letter=B&browseWork=all',
    );
  });
});

describe.skipIf(!built)('the Commentaries collection', () => {
  it.each([
    ['commentaryBook=GEN&commentaryChapter=99', 'clarke', 'GEN', 50],
    ['commentaryBook=GEN&commentaryChapter=abc', 'clarke', 'GEN', 1],
    ['commentary=clarke', 'clarke', undefined, 1],
    ['commentaryBook=JHN&commentaryChapter=3.7', 'barnes', 'JHN', 3],
  ])('reads %s', (query, commentary, book, chapter) => {
    const selection = commentarySelection(new URLSearchParams(query))!;
    expect([selection.commentary.id, selection.book?.code, selection.chapter]).toEqual([commentary, book, chapter]);
  });

  it('shows a book introduction, and says when a book has none', async () => {
    act(() => render(<CommentariesCollection {...props('?view=commentaries&commentaryBook=JHN&commentaryChapter=1&commentaryView=intro')} />, root));
    await settle();
    expect(root.querySelector('.resource-header h2')!.textContent).toBe('John · Introduction');
    expect(root.querySelector('#barnes-JHN-1-p-0')!.textContent).toContain('PREFACE TO THE FIXTURE GOSPEL');
    act(() => render(null, root));
    act(() => render(<CommentariesCollection {...props('?view=commentaries&commentaryBook=PSA&commentaryChapter=3&commentaryView=intro')} />, root));
    await settle();
    expect(root.textContent).toContain(m.noIntroduction);
  });
});
