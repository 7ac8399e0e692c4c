import { describe, expect, it } from 'vitest';
import type { LibraryItem } from '../foundations/storage';
import { bookmarkShelf, isLiveLink, passageShelf, studyShelf } from './shelves';

const item = (url: string, label = 'Label', detail?: string): LibraryItem =>
  detail === undefined ? { url, label, savedAt: 1 } : { url, label, detail, savedAt: 1 };

describe('retired links', () => {
  it.each<[string, boolean]>([
    ['/read/JHN/3?translation=BSB', true],
    ['/library?view=lexicon', true],
    ['/library?view=confessions', false],
    ['/library?view=historical&q=x', false],
    ['/library?view=encyclopedias&collection=walther', false],
    ['/library?view=encyclopedias&collection=isbe', true],
    ['/library?view=encyclopedias&resource=josephus%3Aantiquities', false],
    ['/library?view=encyclopedias&resource=edersheim:life', false],
    ['/library?view=encyclopedias&resource=krauthammer', true],
    ['/read?view=confessions', true],
    ['http://[bad', false],
  ])('%s → %s', (url, live) => {
    expect(isLiveLink(url)).toBe(live);
  });
});

describe('recent passages', () => {
  it('keeps only the edition and passage, sorted, and shows each place once', () => {
    const shelf = passageShelf([
      item('/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek&token=x', 'John 3:16', 'Berean Standard Bible'),
      item('/read/JHN/3?passage=JHN.3.16&translation=BSB', 'John 3:16 again'),
      item('/read/ROM/5?translation=YLT', 'Romans 5'),
      item('/library?view=confessions', 'Retired'),
      item('/read/GEN/1?passage=GEN.1.1', 'Genesis 1:1'),
      item('/read/EXO/1', 'Exodus 1'),
    ]);
    expect(shelf).toEqual([
      { url: '/read/JHN/3?passage=JHN.3.16&translation=BSB', label: 'John 3:16', detail: 'Berean Standard Bible' },
      { url: '/read/ROM/5?translation=YLT', label: 'Romans 5' },
      { url: '/read/GEN/1?passage=GEN.1.1', label: 'Genesis 1:1' },
      { url: '/read/EXO/1', label: 'Exodus 1' },
    ]);
  });

  it('shows the first four', () => {
    const items = ['GEN', 'EXO', 'LEV', 'NUM', 'DEU'].map((book) => item(`/read/${book}/1?translation=BSB`, book));
    expect(passageShelf(items).map((shown) => shown.label)).toEqual(['GEN', 'EXO', 'LEV', 'NUM']);
  });
});

describe('recent studies', () => {
  it.each<[string, string | undefined, string | undefined]>([
    ['/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=connections', undefined, 'Connections · English and Greek'],
    ['/read/JHN/3?translation=BSB&panel=connections&connectionView=greek', 'Stored', 'Connections · Greek · Stored'],
    ['/read/JHN/3?translation=BSB&panel=connections&connectionView=english', undefined, 'Connections · English'],
    ['/read/JHN/3?translation=BSB&panel=greek', 'John 3', 'Greek exploration · John 3'],
    ['/read/JHN/3?translation=BSB&panel=compare&compareEditions=BSB,N1904', undefined, 'Edition comparison · BSB / N1904'],
    ['/read/JHN/3?translation=BSB&panel=compare', undefined, 'Edition comparison · All editions'],
    ['/read/JHN/3?translation=BSB&panel=commentary', undefined, 'Historical commentary'],
    ['/read/JHN/3?translation=BSB&panel=notes&unit=candidate-01', undefined, 'Publisher-note study'],
    ['/read/JHN/3?translation=BSB&panel=hebrew', 'Stored only', 'Stored only'],
    ['/library?view=commentaries', undefined, undefined],
  ])('%s', (url, stored, detail) => {
    const [shown] = studyShelf([item(url, 'Study', stored)]);
    expect(shown!.url).toBe(url);
    expect(shown!.detail).toBe(detail);
  });

  it('shows studies that differ only in unit or layout once, but keeps different labels', () => {
    const shelf = studyShelf([
      item('/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare&unit=candidate-01', 'Passage study · John 3:16'),
      item('/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare&unit=candidate-02&comparisonLayout=comfortable', 'Passage study · John 3:16'),
      item('/read/JHN/3?passage=JHN.3.16&panel=compare&translation=BSB', 'Passage study · John 3:16'),
      item('/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare', 'Another label'),
      item('/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=connections', 'Connections'),
      item('/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=connections&connectionView=both', 'Connections'),
    ]);
    expect(shelf.map((shown) => shown.label)).toEqual(['Passage study · John 3:16', 'Another label', 'Connections']);
  });
});

describe('bookmarks', () => {
  it('drops retired links and shows the first six as stored', () => {
    const items = [
      item('/library?view=confessions', 'Retired'),
      ...[1, 2, 3, 4, 5, 6, 7].map((n) => item(`/library?view=lexicon&lemma=${n}`, `Lemma ${n}`, 'logos')),
    ];
    const shelf = bookmarkShelf(items);
    expect(shelf.map((shown) => shown.label)).toEqual(['Lemma 1', 'Lemma 2', 'Lemma 3', 'Lemma 4', 'Lemma 5', 'Lemma 6']);
    expect(shelf[0]).toEqual({ url: '/library?view=lexicon&lemma=1', label: 'Lemma 1', detail: 'logos' });
  });
});
