// @vitest-environment happy-dom
/** The Encyclopedias and Commentaries collections on the fixture tree, through a stand-in for the program origin. */
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { eventually } from '../../foundations/testing/eventually';
import { libraryViewProps } from '../testing/viewProps';
import { commentarySelection, CommentariesCollection } from './CommentariesCollection';
import { AbbreviationTable, encyclopediaAddress, EncyclopediasCollection } from './EncyclopediasCollection';
import { indexRows } from './headings';
import { searchRows } from './commentaries';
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

const LOADING = [m.loadingCommentary, m.loadingBackground, m.loadingEncyclopedias, m.loadingArticle, m.previewLoading];

async function settle(): Promise<void> {
  for (let i = 0; i < 100; i++) await act(async () => await new Promise((r) => setTimeout(r, 0)));
  // Files are read and hashed in real time, which a busy machine slows past any number of turns.
  await eventually(() => expect(LOADING.filter((text) => root.textContent?.includes(text))).toEqual([]));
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
    act(() => render(<EncyclopediasCollection {...libraryViewProps('?view=encyclopedias&letter=B')} />, root));
    await settle();
    expect([...root.querySelectorAll('.encyclopedia-rows a')].map((a) => a.textContent)).toEqual(['Ben-']);
    expect(root.textContent).toContain(m.readings('1', 1, 1));

    act(() => render(null, root));
    act(() => render(<EncyclopediasCollection {...libraryViewProps('?view=encyclopedias&work=isbe&entry=aalar&browseWork=all')} />, root));
    await settle();
    expect(root.querySelector('h2')!.textContent).toBe('Aalar');
    expect([...root.querySelectorAll('.encyclopedia-related li a')].map((a) => a.textContent)).toEqual(['Altar']);
    expect(root.querySelector('.encyclopedia-article > p > a')!.getAttribute('href')).toBe('/library?view=encyclopedias');
  });

  it('moves the focus to the list when a letter is chosen', async () => {
    const view = libraryViewProps('?view=encyclopedias');
    act(() => render(<EncyclopediasCollection {...view} />, root));
    await settle();
    const letterB = [...root.querySelectorAll('.encyclopedia-letters button')].find((b) => b.textContent === 'B') as HTMLButtonElement;
    act(() => letterB.click());
    expect(view.navigate).toHaveBeenLastCalledWith('/library?view=encyclopedias&letter=B');
    // The workspace answers with the new address; the same view shows it.
    act(() => render(<EncyclopediasCollection {...libraryViewProps('?view=encyclopedias&letter=B')} navigate={view.navigate} />, root));
    await settle();
    expect([...root.querySelectorAll('.encyclopedia-rows a')].map((a) => a.textContent)).toEqual(['Ben-']);
    expect(document.activeElement?.id).toBe('encyclopedia-index-list');
  });

  it('returns to the row an article was opened from', async () => {
    history.replaceState(null, '', '/library?view=encyclopedias&letter=A');
    act(() => render(<EncyclopediasCollection {...libraryViewProps('?view=encyclopedias&letter=A')} />, root));
    await settle();
    const row = [...root.querySelectorAll<HTMLAnchorElement>('.encyclopedia-rows a')].find((a) => a.textContent === 'Abagtha')!;
    root.addEventListener('click', (event) => event.preventDefault());
    act(() => row.click());
    expect(JSON.parse(sessionStorage.getItem('ts-encyclopedia:/library?view=encyclopedias&letter=A')!)).toEqual({ y: 0, id: 'easton:abagtha' });
    act(() => render(null, root));
    act(() => render(<EncyclopediasCollection {...libraryViewProps('?view=encyclopedias&letter=A')} />, root));
    await settle();
    await eventually(() => expect(document.activeElement?.getAttribute('data-entry')).toBe('easton:abagtha'));
    sessionStorage.clear();
  });

  it('offers the works’ front matter and tables a list of abbreviations', async () => {
    act(() => render(<EncyclopediasCollection {...libraryViewProps('?view=encyclopedias&letter=B')} />, root));
    await settle();
    const about = root.querySelector('.encyclopedia-about')!;
    expect(about.querySelector('summary')!.textContent).toBe(m.aboutWorksAndAbbreviations);
    expect([...about.querySelectorAll('li a')].map((a) => a.getAttribute('href'))).toEqual([
      '/library?view=encyclopedias&work=isbe&entry=front-matter&letter=B&browseWork=all',
      '/library?view=encyclopedias&work=easton&entry=front-matter&letter=B&browseWork=all',
    ]);

    act(() => render(null, root));
    act(() =>
      render(<AbbreviationTable paragraphs={['LIST OF ABBREVIATIONS', 'AJT\tAmerican Journal of Theology', 'Ant\tJosephus, Antiquities', 'II. Books', 'a\tb\tc']} />, root),
    );
    const tables = root.querySelectorAll('section[aria-label="Source abbreviations"] table');
    expect(tables).toHaveLength(1);
    expect([...tables[0]!.querySelectorAll('tbody tr')].map((tr) => tr.textContent)).toEqual(['AJTAmerican Journal of Theology', 'AntJosephus, Antiquities']);
    expect([...root.querySelectorAll('section > p')].map((p) => p.textContent)).toEqual(['LIST OF ABBREVIATIONS', 'II. Books', 'a\tb\tc']);
  });

  it('says so for an entry the work does not have', async () => {
    act(() => render(<EncyclopediasCollection {...libraryViewProps('?view=encyclopedias&work=isbe&entry=nothing')} />, root));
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
    act(() => render(<CommentariesCollection {...libraryViewProps('?view=commentaries&commentaryBook=JHN&commentaryChapter=1&commentaryView=intro')} />, root));
    await settle();
    expect(root.querySelector('.resource-header h2')!.textContent).toBe('John · Introduction');
    expect(root.querySelector('#barnes-JHN-1-p-0')!.textContent).toContain('PREFACE TO THE FIXTURE GOSPEL');
    act(() => render(null, root));
    act(() => render(<CommentariesCollection {...libraryViewProps('?view=commentaries&commentaryBook=PSA&commentaryChapter=3&commentaryView=intro')} />, root));
    await settle();
    expect(root.textContent).toContain(m.noIntroduction);
  });

  it('searches the book from the address and links each hit to its paragraph', async () => {
    act(() => render(<CommentariesCollection {...libraryViewProps('?view=commentaries&commentaryBook=JHN&commentaryChapter=3&commentaryQ=+FIXTURE+')} />, root));
    await settle();
    expect(root.querySelector<HTMLInputElement>('.commentary-search input')!.value).toBe('FIXTURE');
    expect(root.querySelector('[role=status]')!.textContent).toBe(m.matchCount('4', false));
    const links = [...root.querySelectorAll('.commentary-hits a')];
    expect(links.map((a) => a.textContent)).toEqual(['John 1 · chapter context', 'John 1 · chapter context', 'John 3:1', 'John 3:16']);
    expect(links.map((a) => a.getAttribute('href'))[0]).toBe(
      '/library?view=commentaries&commentaryBook=JHN&commentaryChapter=1&commentaryView=intro&commentaryParagraph=0',
    );
    expect(links[3]!.getAttribute('href')).toBe('/library?view=commentaries&commentaryBook=JHN&commentaryChapter=3&commentaryParagraph=1');
    // The chapter itself is not shown while a search is active.
    expect(root.querySelector('.resource-header')).toBeNull();
  });

  it('writes the query over the current entry, and clears it', async () => {
    const view = libraryViewProps('?view=commentaries&commentaryBook=JHN&commentaryChapter=3&commentaryQ=loved');
    act(() => render(<CommentariesCollection {...view} />, root));
    await settle();
    expect(root.querySelector('.commentary-hits a')!.textContent).toBe('John 3:16');
    const input = root.querySelector<HTMLInputElement>('.commentary-search input')!;
    act(() => {
      input.value = '  nicodemus ';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => {
      root.querySelector('form.commentary-search')!.dispatchEvent(new Event('submit', { cancelable: true, bubbles: true }));
    });
    expect(view.navigate).toHaveBeenLastCalledWith('/library?view=commentaries&commentaryBook=JHN&commentaryChapter=3&commentaryQ=nicodemus', {
      replace: true,
    });
    const clear = [...root.querySelectorAll('.commentary-search button')].find((b) => b.textContent === m.clear)!;
    act(() => {
      (clear as HTMLButtonElement).click();
    });
    expect(view.navigate).toHaveBeenLastCalledWith('/library?view=commentaries&commentaryBook=JHN&commentaryChapter=3', { replace: true });
    expect(input.value).toBe('');
  });
});

describe('the commentary book search', () => {
  const row = (paragraph: number, text: string) => ({ chapter: 2, paragraph, verse: paragraph, intro: false, text });

  it('matches without accents or case, and cuts the excerpt around the match', () => {
    const long = `${'x'.repeat(200)} Ἰησοῦς Nicodémus ${'y'.repeat(400)}`;
    const hits = searchRows([row(0, 'Nothing here.'), row(1, long), row(2, 'NICODEMUS came by night.')], ' nicodemus ');
    expect(hits.map((h) => h.row.paragraph)).toEqual([1, 2]);
    expect(hits[0]!.excerpt).toBe(`${long.slice(long.indexOf('Nicod') - 80, long.indexOf('Nicod') - 80 + 350)}…`);
    expect(hits[1]!.excerpt).toBe('NICODEMUS came by night.…');
    expect(searchRows([row(0, 'text')], '   ')).toEqual([]);
  });

  it('says how many it found and that it lists only the first hundred', () => {
    expect(m.matchCount('101', true)).toBe('101 matching paragraphs · showing the first 100');
    expect(m.matchCount('3', false)).toBe('3 matching paragraphs');
  });
});
