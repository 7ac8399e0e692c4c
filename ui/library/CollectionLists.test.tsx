// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import { renderRoot } from '../foundations/testing/renderRoot';
import { ComparisonList, LexiconList } from './CollectionLists';
import { LibraryIndexContext } from './indexContext';
import type { ComparisonEntry, LemmaEntry, LibraryIndex } from './libraryIndex';
import { listMessages as m } from './messages';
import { libraryViewProps } from './testing/viewProps';
import { checkOccurrenceFile } from './WordPage';

function comparison(n: number, start: string, changes: Partial<ComparisonEntry> = {}): ComparisonEntry {
  return {
    id: `candidate-${String(n).padStart(2, '0')}`,
    title: `Unit ${n}`,
    ranges: [{ start, end: start }],
    presentation: 'comparison',
    publisherNoteCount: 0,
    relatedUnits: [],
    summary: `Summary **${n}** <b>raw</b>`,
    searchText: '',
    ...changes,
  };
}

function lemma(n: number, definitions: number, articleSlugs: string[] = []): LemmaEntry {
  return {
    lemmaId: n.toString(16).padStart(20, '0'),
    lemma: `λέξις${String.fromCharCode(0x3b1 + (n % 24))}${n}`,
    occurrenceCount: n,
    firstOccurrence: { anchor: 'JHN.1.1', tokenId: 'JHN.1.1!1', surface: 'x' },
    definitions: Array.from({ length: definitions }, (_, i) => ({ strongs: String(1000 + i), brief: `sense ${i}`, sourceId: 'x' })),
    articleSlugs,
  };
}

function makeIndex(comparisons: ComparisonEntry[], words: LemmaEntry[]): LibraryIndex {
  return {
    schemaVersion: 1,
    comparisonCount: comparisons.length,
    articleCount: 0,
    lemmaCount: words.length,
    analysisReleaseId: 'nestle-analysis-1.3-m3-v1',
    textReleaseId: 'n1904-2026-09-05-m2-v1',
    lexicalReleaseId: 'dodson-2010-v6',
    articleReleaseId: 'kp-studies-2026-11-07-v9',
    comparisons,
    articles: [],
    words,
  };
}

let root: HTMLElement;
let navigated: string[];

beforeEach(() => {
  navigated = [];
});

renderRoot((element) => (root = element));

function show(List: typeof ComparisonList, index: LibraryIndex, query: string): void {
  const props = libraryViewProps(query, { navigate: (address) => void navigated.push(address) });
  act(() =>
    render(
      <LibraryIndexContext.Provider value={index}>
        <List {...props} />
      </LibraryIndexContext.Provider>,
      root,
    ),
  );
}

const texts = (selector: string) => [...root.querySelectorAll(selector)].map((element) => element.textContent);

describe('the Textual Comparisons list', () => {
  const index = makeIndex(
    [
      comparison(3, 'ROM.16.24', { presentation: 'publisher-note', publisherNoteCount: 2 }),
      comparison(1, 'MAT.6.13'),
      comparison(2, 'MAT.17.21'),
    ],
    [],
  );

  it('lists in canonical order with links, feet and summaries as CommonMark without raw HTML', () => {
    show(ComparisonList, index, '?view=comparisons');
    expect(texts('.library-entry h2')).toEqual(['Unit 1', 'Unit 2', 'Unit 3']);
    expect(root.querySelector('.library-entry h2 a')!.getAttribute('href')).toBe(
      '/read/MAT/6?translation=BSB&passage=MAT.6.13&panel=compare&unit=candidate-01',
    );
    expect(root.querySelectorAll('.library-entry h2 a')[2]!.getAttribute('href')).toBe(
      '/read/ROM/16?translation=BSB&passage=ROM.16.24&panel=notes&unit=candidate-03',
    );
    expect(texts('.library-entry-foot')).toEqual([m.comparisonFoot, m.comparisonFoot, `${m.comparisonFoot} · 2 pinned publisher notes`]);
    const summary = root.querySelector('.library-summary')!;
    expect(summary.querySelector('strong')!.textContent).toBe('1');
    expect(summary.querySelector('b')).toBeNull();
    expect(texts('.library-count')).toEqual(['3 comparisons']);
  });

  it('says that units made from the BSB’s footnotes are not reviewed explanations', () => {
    const footnotes = makeIndex([comparison(1, 'MAT.6.13', { status: 'publisher-note' }), comparison(2, 'MAT.17.21', { status: 'publisher-note' })], []);
    show(ComparisonList, footnotes, '?view=comparisons');
    expect(texts('.library-entry-foot')).toEqual([m.footnoteComparisonFoot, m.footnoteComparisonFoot]);
    expect(root.textContent).toContain(m.footnoteComparisonsType);
    expect(root.textContent).not.toContain(m.comparisonFoot);
  });

  it('offers an uncovered book with its note, and clears the filters from the empty list', () => {
    show(ComparisonList, index, '?view=comparisons&book=JHN&q=x');
    const options = [...root.querySelectorAll('select')[0]!.querySelectorAll('option')].map((option) => option.textContent);
    expect(options).toEqual([m.allBooks, 'John · no commentary in this collection', 'Matthew', 'Romans']);
    expect(root.querySelector('.notice')!.textContent).toBe(`${m.noComparisons}${m.clearComparisonFilters}`);
    expect(root.querySelector('.notice a')!.getAttribute('href')).toBe('/library?view=comparisons');
  });

  it('filters by book and presentation, and changing a filter starts at page 1', () => {
    show(ComparisonList, index, '?view=comparisons&book=MAT&page=3');
    expect(texts('.library-entry h2')).toEqual(['Unit 1', 'Unit 2']);
    show(ComparisonList, index, '?view=comparisons&kind=publisher-note');
    expect(texts('.library-entry h2')).toEqual(['Unit 3']);
    const select = root.querySelectorAll('select')[1]!;
    act(() => {
      select.value = 'comparison';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(navigated).toEqual(['/library?view=comparisons&kind=comparison']);
  });
});

describe('the Greek Lexicon list', () => {
  const words = Array.from({ length: 200 }, (_, i) => lemma(i + 1, i === 0 ? 2 : i === 1 ? 0 : 1, i === 2 ? ['study'] : []));
  const index = makeIndex([], words);

  it('pages by 40, showing the last page for a page past the end', () => {
    show(LexiconList, index, '?view=lexicon&page=99');
    expect(root.querySelectorAll('.library-lemma').length).toBe(40);
    expect(root.querySelector('.library-pager-position')!.textContent).toBe('Page 5 of 5');
    expect(root.querySelector('.library-pager a')!.getAttribute('href')).toBe('/library?view=lexicon&page=4');
    expect(texts('.library-pager a')).toEqual([m.previous]);
  });

  it('names the definitions a lemma has, and its study', () => {
    show(LexiconList, index, '?view=lexicon&q=sense');
    expect(texts('.library-count')).toEqual(['199 indexed lemmas']);
    show(LexiconList, index, '?view=lexicon');
    const row = (n: number) => root.querySelector(`.library-lemma-link[href$="lemma=${lemma(n, 0).lemmaId}"]`)!.closest('.library-lemma')!;
    expect(row(1).querySelector('.library-lemma-definition')!.textContent).toBe(m.multipleEntries);
    expect(row(2).querySelector('.library-lemma-definition')!.textContent).toBe(m.noDefinition);
    expect(row(3).querySelector('.library-badge')!.textContent).toBe(m.studyAvailable);
    show(LexiconList, index, '?view=lexicon&kind=with-study');
    expect(texts('.library-count')).toEqual(['1 indexed lemma']);
  });
});

describe('the occurrence file of a word page', () => {
  const entry = lemma(2, 1);
  const index = { analysisReleaseId: 'nestle-analysis-1.3-m3-v1' };
  const hits = [{ tokenId: 'a' }, { tokenId: 'b' }];
  it.each<[string, unknown]>([
    ['another release', { releaseId: 'other', lemmaId: entry.lemmaId, hits }],
    ['another lemma', { releaseId: index.analysisReleaseId, lemmaId: 'x', hits }],
    ['another count', { releaseId: index.analysisReleaseId, lemmaId: entry.lemmaId, hits: hits.slice(1) }],
    ['no list', { releaseId: index.analysisReleaseId, lemmaId: entry.lemmaId }],
  ])('is refused for %s', (_, file) => {
    expect(() => checkOccurrenceFile(file, index, entry)).toThrow(m.occurrencesMismatch);
  });

  it('is accepted when it matches the index', () => {
    expect(checkOccurrenceFile({ releaseId: index.analysisReleaseId, lemmaId: entry.lemmaId, hits }, index, entry)).toBe(hits);
  });
});
