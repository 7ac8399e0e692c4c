// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dispatchAddress, type ShellRoute } from '../foundations/dispatch';
import { fixtureFetch, type Json } from '../foundations/testing/editionFixtures';
import { renderRoot } from '../foundations/testing/renderRoot';
import { createHebrewCorpus } from './hebrew';
import { createHebrewGlosses } from './hebrewGlosses';
import { HebrewSourcesContext, type HebrewSources } from './hebrewSources';
import { OriginalLanguageReader } from './OriginalLanguageReader';
import { corpusFiles, GLOSS_ROOT, glossTexts, INVENTORY, lexiconFiles, ROOT, sealGlosses } from './testing/hebrewFixtures';

let root: HTMLElement;
let opened: string[];

beforeEach(() => {
  localStorage.clear();
  opened = [];
  vi.spyOn(window.location, 'assign').mockImplementation((url: string | URL) => {
    opened.push(String(url));
  });
  vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue(undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
});

renderRoot((element) => (root = element));

async function until(condition: () => boolean): Promise<void> {
  const end = Date.now() + 20_000;
  while (!condition() && Date.now() < end) await act(async () => await new Promise((resolve) => setTimeout(resolve, 5)));
  if (!condition()) throw new Error(`still waiting for ${condition.toString()}`);
}

async function sources(change: (files: Record<string, Json>) => void = () => undefined): Promise<HebrewSources> {
  const files = { ...corpusFiles(), ...lexiconFiles() };
  change(files);
  const fetch = fixtureFetch([], files);
  const sealed = await sealGlosses(glossTexts());
  const fetchBytes = async (path: string) => new TextEncoder().encode(sealed.texts[path.slice(GLOSS_ROOT.length)]!);
  return {
    corpus: createHebrewCorpus({ fetch, inventory: INVENTORY, studyCount: undefined }),
    glosses: createHebrewGlosses({ fetch, fetchBytes, manifestDigest: sealed.digest }),
  };
}

async function show(path: string, given?: HebrewSources): Promise<void> {
  history.replaceState(null, '', path);
  const { route } = dispatchAddress(location, { notInstalled: () => undefined });
  const data = given ?? (await sources());
  act(() =>
    render(
      <HebrewSourcesContext.Provider value={data}>
        <OriginalLanguageReader route={route as Extract<ShellRoute, { kind: 'source-reader' }>} ticket={{ id: 1, isCurrent: () => true }} />
      </HebrewSourcesContext.Provider>,
      root,
    ),
  );
  await until(() => !root.textContent!.includes('Loading edition…'));
}

const text = () => root.textContent ?? '';
const button = (name: string) => [...root.querySelectorAll('button')].find((b) => b.textContent === name)!;
const word = (id: string) => root.querySelector<HTMLButtonElement>(`#hebrew-token-${id}`)!;
async function submit(query: string): Promise<void> {
  const input = root.querySelector<HTMLInputElement>('input[type="search"]')!;
  input.value = query;
  act(() => {
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  act(() => {
    input.form!.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
  });
  await until(() => !text().includes('Searching…'));
}

describe('the Hebrew reader', () => {
  it('shows the chapter right to left, its words as buttons once the analysis is in, with notes and sync numbers', async () => {
    await show('/read/GEN/1?translation=WLC');
    await until(() => word('01xeN') !== null);
    expect(root.querySelector('h1')!.textContent).toBe('Genesis 1');
    expect(root.querySelector('[aria-label="Source Scripture"]')!.textContent).toContain('Hebrew / Aramaic reading · Source numbering retained.');
    const verse = root.querySelector('#source-verse-1')!;
    expect(verse.getAttribute('data-sync-numbers')).toBe('1:1');
    expect(verse.getAttribute('data-sync-anchors')).toBe('GEN.1.1');
    expect(root.querySelector('.source-verses')!.getAttribute('dir')).toBe('rtl');
    expect(text()).toContain('Select a Hebrew word to explore it, or a verse number to compare or copy.');
    const notes = root.querySelector('#source-verse-2 details')!;
    expect(notes.querySelector('summary')!.textContent).toBe('Source notes · 1:2');
    expect(notes.textContent).toContain('Reading variant');
    expect(notes.textContent).toContain('The written form is retained in the verse; the source records this additional reading.');
    expect(notes.textContent).toContain('Read (qere): הָיְתָה');
    expect(text()).toContain('Fixture notice: invented test data.');
  });

  it.each([
    ['a chapter the book lacks', '/read/GEN/2?translation=WLC'],
    ['a verse the chapter lacks', '/read/GEN/1?translation=WLC&verses=9'],
    ['a book the edition lacks', '/read/EXO/1?translation=WLC'],
  ])('refuses %s with a way back to Genesis', async (_, path) => {
    await show(path);
    const alert = root.querySelector('[role="alert"]')!;
    expect(alert.textContent).toMatch(/That source reference is not available in this edition\.|This book is not included in the selected edition\./);
    expect(alert.querySelector('a')!.getAttribute('href')).toBe('/read/GEN/1?translation=WLC');
  });

  it('moves through the words with the keys, opens the word details beside the text and closes back to the word', async () => {
    await show('/read/GEN/1?translation=WLC');
    await until(() => word('01xeN') !== null);
    word('01xeN').focus();
    act(() => {
      word('01xeN').dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true }));
    });
    expect(document.activeElement).toBe(word('01Nvk'));
    act(() => word('01Nvk').click());
    await until(() => root.querySelector('[aria-label="Hebrew word details"] dl') !== null);
    expect(location.search).toContain('word=01Nvk');
    const panel = root.querySelector('[aria-label="Original-language study"]')!;
    expect(panel.querySelector('h2')!.textContent).toBe('Hebrew word');
    expect(document.activeElement?.id).toBe('hebrew-reader-word-heading');
    expect(panel.textContent).toContain('Hebrew · OSHB analysis');
    expect(panel.textContent).toContain('1254 a');
    act(() => button('Close word').click());
    await until(() => root.querySelector('[aria-label="Original-language study"]') === null);
    expect(location.search).not.toContain('word=');
  });

  it('says a word address names no token of the chapter', async () => {
    await show('/read/GEN/1?translation=WLC&word=zzzzz');
    await until(() => text().includes('This token is not present in the source chapter.'));
  });

  it('keeps the text readable when the analysis fails, and says why while no word is chosen', async () => {
    await show('/read/GEN/1?translation=WLC', await sources((f) => delete f[`${ROOT}analysis/GEN/1.json`]));
    await until(() => text().includes('Hebrew analysis unavailable: '));
    expect(text()).toContain('Hebrew analysis unavailable: This edition’s local data could not be loaded.');
    expect(root.querySelector('#source-verse-1')!.textContent).toContain('בְּרֵאשִׁ֖ית');
    expect(word('01xeN')).toBeNull();
  });

  it('selects a verse from the address, and copies it with its reference', async () => {
    await show('/read/GEN/1?translation=WLC&verses=3');
    expect(text()).toContain('Selected: Genesis 1:3');
    act(() => button('Copy selection').click());
    await until(() => text().includes('Selection copied with reference.'));
    expect(navigator.clipboard.writeText).toHaveBeenCalledWith(expect.stringMatching(/^Genesis 1:3 \(WLC\)\nוַיֹּ֥אמֶר/));
    act(() => button('Clear selection').click());
    expect(opened).toEqual(['/read/GEN/1?translation=WLC']);
  });

  it.each<[string, string, { opened?: string; status?: string; heading?: string }]>([
    ['a reference', 'Malachi 3:19', { opened: '/read/MAL/3?translation=WLC&verses=19' }],
    ['a reference to a chapter the book lacks', 'Malachi 4', { status: 'That source reference is not available in this edition.' }],
    ['a book the edition lacks', 'Jub 1', { status: 'That book is not included in this edition.' }],
    ['a word without points', 'אלהים', { heading: '2 matching source verses' }],
  ])('takes %s in the go-to form', async (_, query, expected) => {
    await show('/read/GEN/1?translation=WLC');
    await submit(query);
    if (expected.opened) expect(opened).toEqual([expected.opened]);
    if (expected.status) expect(root.querySelector('.copy-status')!.textContent).toBe(expected.status);
    if (expected.heading) {
      expect(root.querySelector('.search-status')!.textContent).toBe(expected.heading);
      expect(text()).toContain('Hebrew searches ignore vowel and cantillation marks; Scripture display remains unchanged.');
      expect([...root.querySelectorAll('.search-hits a')].map((a) => a.textContent)).toEqual(['Genesis 1:1', 'Genesis 1:3']);
    }
  });

  it('shows glosses under the words in the word-analysis display', async () => {
    await show('/read/GEN/1?translation=WLC&hebrewView=analysis');
    await until(() => word('01xeN')?.querySelector('.hebrew-inline-gloss')?.textContent === 'in · beginning');
    expect(text()).toContain('Cherith glosses unavailable for this written verse; reading variants remain in the source notes.');
    act(() => button('Hebrew text').click());
    expect(location.search).not.toContain('hebrewView');
  });
});

describe('the Latin reader', () => {
  it('shows the Vulgate in its own numbering, with the Hebrew study tool for an Old Testament book', async () => {
    await show('/read/GEN/1?translation=CVUL');
    expect(root.querySelector('#source-verse-1')!.textContent).toContain('In principio creavit Deus');
    expect(root.querySelector('.source-verses')!.getAttribute('dir')).toBe('ltr');
    expect(text()).toContain('Select a verse number to copy it.');
    expect(text()).toContain('Historical Latin translation · Source numbering retained.');
    expect(root.querySelector('.hebrew-display')).toBeNull();
    act(() => root.querySelector<HTMLButtonElement>('#open-hebrew')!.click());
    expect(opened).toEqual(['/read/GEN/1?translation=CVUL&panel=hebrew']);
  });

  it('opens Compare as a navigation from the Hebrew pane, and toggles it otherwise', async () => {
    await show('/read/GEN/1?translation=CVUL&panel=hebrew');
    expect(root.querySelector('#open-hebrew')!.getAttribute('aria-pressed')).toBe('true');
    act(() => button('Compare').click());
    expect(opened.at(-1)).toBe('/read/GEN/1?translation=CVUL&panel=compare');
  });
});
