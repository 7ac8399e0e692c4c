import { describe, expect, it } from 'vitest';
import { hasCode } from '../foundations/errors';
import { libraryMessages } from './messages';
import { collectionAddress, DEFAULT_ROUTE, libraryRouteAddress, parseLibraryRoute, type LibraryRoute } from './route';

const route = (changes: Partial<LibraryRoute>): LibraryRoute => ({ ...DEFAULT_ROUTE, ...changes });

describe('reading a library address', () => {
  it.each<[string, Partial<LibraryRoute>]>([
    // The view, named or inferred from the keys an address carries.
    ['', {}],
    ['?view=overview&q=grace&page=3', {}],
    ['?view=unknown&q=grace', {}],
    ['?view=&lemma=abc', {}],
    ['?view=lexicon', { view: 'lexicon' }],
    ['?q=grace', { view: 'comparisons', q: 'grace' }],
    ['?q=%20%20', {}],
    ['?book=JHN', { view: 'comparisons', book: 'JHN' }],
    ['?kind=publisher-note', { view: 'comparisons', kind: 'publisher-note' }],
    ['?page=2', { view: 'comparisons', page: 2 }],
    ['?page=02', {}],
    ['?page=0', {}],
    ['?article=abba&lemma=x', { view: 'articles', article: 'abba', lemma: 'x' }],
    ['?lemma=0123456789abcdef0123', { view: 'lexicon', lemma: '0123456789abcdef0123' }],
    ['?hebrew=H430', { view: 'hebrew' }],
    ['?article=&q=x', { view: 'comparisons', q: 'x' }],
    // Pages: a safe positive integer in digits, else 1.
    ['?view=lexicon&page=02', { view: 'lexicon', page: 2 }],
    ['?view=lexicon&page=-3', { view: 'lexicon' }],
    ['?view=lexicon&page=1.5', { view: 'lexicon' }],
    ['?view=lexicon&page=99999999999999999999', { view: 'lexicon' }],
    ['?view=lexicon&page=abc', { view: 'lexicon' }],
    // Every key is read for a collection, whether or not the collection uses it.
    [
      '?view=research&q=%CE%BB%CF%8C%CE%B3%CE%BF%CF%82&book=GEN&kind=k&category=c&page=4&article=a&lemma=l',
      { view: 'research', q: 'λόγος', book: 'GEN', kind: 'k', category: 'c', page: 4, article: 'a', lemma: 'l' },
    ],
    ['?view=comparisons&q=a+b%26c', { view: 'comparisons', q: 'a b&c' }],
  ])('%s', (query, expected) => {
    expect(parseLibraryRoute(query)).toEqual(route(expected));
  });
});

describe('building a library address', () => {
  it.each<[string, Partial<LibraryRoute>, Partial<LibraryRoute>, string]>([
    ['the overview, whatever else is set', { view: 'lexicon', q: 'x' }, { view: 'overview' }, '/library?view=overview'],
    ['keys in their fixed order', {}, { view: 'comparisons', page: 3, kind: 'comparison', book: 'JHN', q: 'grace' },
      '/library?view=comparisons&q=grace&book=JHN&kind=comparison&page=3'],
    ['only the keys the view uses', {}, { view: 'lexicon', book: 'JHN', kind: 'with-study', category: 'c', article: 'a', lemma: 'l', page: 2 },
      '/library?view=lexicon&kind=with-study&page=2&lemma=l'],
    ['articles with category and article', {}, { view: 'articles', q: 'love', category: 'Virtue', article: 'agape', kind: 'x' },
      '/library?view=articles&q=love&category=Virtue&article=agape'],
    ['hebrew keeps article', {}, { view: 'hebrew', article: 'elohim', lemma: 'x' }, '/library?view=hebrew&article=elohim'],
    ['page 1 is left out', {}, { view: 'comparisons', page: 1 }, '/library?view=comparisons'],
    ['form encoding', {}, { view: 'lexicon', q: 'λόγος a&b' }, '/library?view=lexicon&q=%CE%BB%CF%8C%CE%B3%CE%BF%CF%82+a%26b'],
    ['changes within a view keep the route', { view: 'lexicon', q: 'logos', kind: 'with-study', page: 4 }, { page: 5 },
      '/library?view=lexicon&q=logos&kind=with-study&page=5'],
    ['another view starts from the defaults', { view: 'comparisons', q: 'grace', book: 'JHN', page: 4 }, { view: 'lexicon' },
      '/library?view=lexicon'],
    ['naming the same view keeps the route', { view: 'lexicon', q: 'logos' }, { view: 'lexicon', lemma: 'abc' },
      '/library?view=lexicon&q=logos&lemma=abc'],
  ])('%s', (_, from, changes, expected) => {
    expect(libraryRouteAddress(route(from), changes)).toBe(expected);
  });

  it('reads back every route it builds', () => {
    const routes: Partial<LibraryRoute>[] = [
      { view: 'comparisons', q: 'a b', book: 'ROM', kind: 'comparison', page: 2 },
      { view: 'articles', q: 'ἀγάπη', category: 'Love & virtue', page: 3, article: 'agape' },
      { view: 'lexicon', q: 'G3056', kind: 'with-study', page: 7, lemma: 'f0e1d2c3b4a596870123' },
    ];
    for (const given of routes) {
      expect(parseLibraryRoute(libraryRouteAddress(DEFAULT_ROUTE, given).slice('/library'.length))).toEqual(route(given));
    }
  });
});

describe('collection addresses', () => {
  it('names a collection or the overview', () => {
    expect(collectionAddress('lexicon')).toBe('/library?view=lexicon');
    expect(collectionAddress('overview')).toBe('/library?view=overview');
  });

  it('refuses an id outside the collection list', () => {
    let caught: unknown;
    try {
      collectionAddress('confessions');
    } catch (error) {
      caught = error;
    }
    expect(hasCode(caught, 'unknown-collection')).toBe(true);
    expect((caught as Error).message).toBe(libraryMessages.unknownCollection);
  });
});
