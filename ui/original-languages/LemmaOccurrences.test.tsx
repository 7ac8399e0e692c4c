// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { LemmaFile, LemmaHit } from './analysisTypes';
import { LemmaOccurrences } from './LemmaOccurrences';
import { newTestamentOccurrences, occurrenceBooks, occurrencePage, preloadOccurrences, type OccurrenceData } from './occurrences';

const LEMMA = 'λόγος';
const ID = '04b1f31288f9c26fe995';

/** `count` hits: the first three in John, the rest in Romans, one verse holding two of them. */
function hits(count: number): LemmaHit[] {
  return Array.from({ length: count }, (_, index) => {
    const book = index < 3 ? 'JHN' : 'ROM';
    const verse = index === 1 ? 1 : index + 1;
    const sourceRef = `${book}.1.${verse}`;
    return { tokenId: `${sourceRef}!${index + 1}`, sourceRef, anchor: sourceRef, surface: 'λόγος', text: `ὁ λόγος ${index}` };
  });
}

function data(file: LemmaFile, verify?: OccurrenceData['verifyOccurrences']): OccurrenceData & { verified: string[][] } {
  const verified: string[][] = [];
  return {
    verified,
    loadGreekLemma: async () => file,
    verifyOccurrences:
      verify ??
      (async (items) => {
        verified.push(items.map((item) => item.tokenId));
        return items.map((item) => ({ ...item, start: 2, end: 7 }));
      }),
  };
}

const file = (count: number, lemma = LEMMA): LemmaFile => ({ lemma, lemmaId: ID, releaseId: 'nestle-analysis-1.3-m3-v1', hits: hits(count) });

describe('occurrence model', () => {
  it('refuses a lemma file of another lemma as a broken inventory', async () => {
    await expect(newTestamentOccurrences(LEMMA, ID, data(file(2, 'θεός')))).rejects.toThrow('NT lemma inventory mismatch');
    // The same lemma in another Unicode composition is the same lemma.
    const decomposed = await newTestamentOccurrences(LEMMA.normalize('NFD'), ID, data(file(2)));
    expect(decomposed.map((occurrence) => occurrence.sourceBook)).toEqual(['JHN', 'JHN']);
  });

  it('reads ahead the file and the first page\'s words the list will show, and says nothing of a failure', async () => {
    const ahead = data(file(45));
    preloadOccurrences(ID, ahead);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(ahead.verified).toEqual([hits(20).map((hit) => hit.tokenId)]);
    const failing = { ...ahead, loadGreekLemma: () => Promise.reject(new Error('gone')) };
    expect(() => preloadOccurrences(ID, failing)).not.toThrow();
  });

  it('counts books in canon order and pages by twenty within a book filter', async () => {
    const all = await newTestamentOccurrences(LEMMA, ID, data(file(45)));
    expect(occurrenceBooks(all)).toEqual([
      { book: 'JHN', name: 'John', count: 3 },
      { book: 'ROM', name: 'Romans', count: 42 },
    ]);
    const cases: [string, number, Partial<ReturnType<typeof occurrencePage>>][] = [
      ['', 1, { total: 45, verses: 44, page: 1, pages: 3, first: 1 }],
      ['', 3, { total: 45, page: 3, first: 41 }],
      ['', 9, { page: 3 }],
      ['', 0, { page: 1 }],
      ['JHN', 1, { total: 3, verses: 2, pages: 1 }],
      ['MAT', 1, { total: 0, verses: 0, page: 1, pages: 1 }],
    ];
    for (const [book, page, expected] of cases) expect(occurrencePage(all, book, page)).toMatchObject(expected);
    expect(occurrencePage(all, '', 3).items).toHaveLength(5);
  });
});

describe('LemmaOccurrences', () => {
  let root: HTMLElement;
  beforeEach(() => {
    root = document.createElement('div');
    document.body.append(root);
  });
  afterEach(() => {
    render(null, root);
    root.remove();
  });

  async function show(source: OccurrenceData, startSide: 'new-testament' | 'septuagint' = 'new-testament'): Promise<void> {
    await act(async () => {
      render(<LemmaOccurrences lemma={LEMMA} lemmaId={ID} startSide={startSide} edition="BSB" data={source} />, root);
    });
    // The list loads, then its page's marks.
    for (let tick = 0; tick < 3; tick += 1) await act(async () => undefined);
  }

  const text = (selector: string): string => root.querySelector(selector)?.textContent ?? '';
  const button = (name: string): HTMLButtonElement =>
    [...root.querySelectorAll('button')].find((candidate) => candidate.textContent?.startsWith(name)) as HTMLButtonElement;

  it('lists the New Testament page with the words marked, links into the reader and pages on', async () => {
    const source = data(file(45));
    await show(source);
    expect(text('h4')).toBe('Explore λόγος across Greek sources');
    expect(button('NT · Nestle 1904').textContent).toBe('NT · Nestle 1904 (45 occurrences)');
    expect(button('NT · Nestle 1904').getAttribute('aria-pressed')).toBe('true');
    expect(text('.occurrence-status')).toBe('45 occurrences in 44 source verses');
    const first = root.querySelector('.occurrence-list li')!;
    expect(first.querySelector('mark')?.textContent).toBe('λόγος');
    expect(first.querySelector('a')?.getAttribute('href')).toBe('/read/JHN/1?translation=N1904&passage=JHN.1.1&panel=greek&token=JHN.1.1!1');
    expect(first.querySelector('a')?.textContent).toBe('John 1:1 · λόγος');
    expect(source.verified).toHaveLength(1);

    await act(async () => button('Next occurrences').click());
    expect(text('.research-paging span')).toBe('Page 2 of 3');
    expect((root.querySelector('.occurrence-list') as HTMLOListElement).start).toBe(21);
    expect(source.verified[1]).toHaveLength(20);

    const select = root.querySelector('select')!;
    expect([...select.options].map((option) => option.textContent)).toEqual(['All source books (45 occurrences)', 'John (3)', 'Romans (42)']);
    await act(async () => {
      select.value = 'JHN';
      select.dispatchEvent(new Event('change'));
    });
    expect(text('.research-paging span')).toBe('Page 1 of 1');
    expect(text('.occurrence-status')).toBe('3 occurrences in 2 source verses');
  });

  it('keeps the snippets unmarked when the marks cannot be checked, and says so', async () => {
    await show(data(file(2), async () => Promise.reject(new Error('mismatch'))));
    expect(root.querySelector('[role="alert"]')?.textContent).toBe('Exact word highlighting could not be loaded; source snippets remain available.');
    expect(root.querySelectorAll('.occurrence-list li')).toHaveLength(2);
    expect(root.querySelector('mark')).toBeNull();
  });

  it('reports a broken lemma file as a data error, never as no occurrences', async () => {
    await show(data(file(2, 'θεός')));
    expect(root.querySelector('[role="alert"]')?.textContent).toBe('Occurrences could not be loaded. This is a data error.');
    expect(root.querySelector('.occurrence-status')).toBeNull();
  });

  it('shows the Septuagint side as not installed, with no occurrences claimed', async () => {
    await show(data(file(2)), 'septuagint');
    expect(button('Septuagint').getAttribute('aria-pressed')).toBe('true');
    expect(root.querySelector('[role="alert"]')?.textContent).toBe('The lemma index could not be loaded. Missing data does not mean there are no occurrences.');
    expect(root.querySelector('.occurrence-list')).toBeNull();
    await act(async () => button('NT · Nestle 1904').click());
    await act(async () => undefined);
    expect(text('.occurrence-status')).toBe('2 occurrences in 1 source verses');
  });
});

