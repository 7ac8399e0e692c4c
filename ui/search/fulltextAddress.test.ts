import { describe, expect, it } from 'vitest';
import { changedAddress, contextAddress, listAddress, readFulltextKeys } from './fulltextAddress';

const params = (query: string) => new URLSearchParams(query);

describe('the full-text address', () => {
  it.each([
    ['', 1],
    ['page=3', 3],
    ['page=2.9', 2],
    ['page=0', 1],
    ['page=-4', 1],
    ['page=abc', 1],
    ['page=', 1],
    ['page=1e400', 1],
  ])('reads %s as page %i', (query, page) => {
    expect(readFulltextKeys(params(`view=fulltext&${query}`)).page).toBe(page);
  });

  it('reads the keys, with match 0 when absent and as written otherwise', () => {
    expect(readFulltextKeys(params('view=fulltext&q=grace+alone&collection=isbe&searchBook=ROM'))).toEqual({
      q: 'grace alone', collection: 'isbe', searchBook: 'ROM', page: 1, resource: '', match: 0,
    });
    expect(readFulltextKeys(params('resource=isbe%3Afaith&match=2.5')).match).toBe(2.5);
    expect(readFulltextKeys(params('resource=isbe%3Afaith&match=x')).match).toBeNaN();
  });

  it('keeps the order of the current keys in the list, changed and context addresses', () => {
    const list = params('view=fulltext&q=grace&collection=isbe&page=2');
    const context = contextAddress(list, 'isbe:faith', 3);
    expect(context).toBe('/library?view=fulltext&q=grace&collection=isbe&page=2&resource=isbe%3Afaith&match=3');
    // The context view returns to exactly the address it was opened from.
    expect(listAddress(params(context.slice('/library?'.length)))).toBe('/library?view=fulltext&q=grace&collection=isbe&page=2');
  });

  it('changes keys from the current ones: an empty value drops its key, the context keys go', () => {
    const current = params('view=fulltext&q=grace&page=2&resource=isbe%3Afaith&match=1');
    expect(changedAddress(current, { q: 'faith hope', page: '' })).toBe('/library?view=fulltext&q=faith+hope');
    expect(changedAddress(current, { searchBook: 'ROM', page: '' })).toBe('/library?view=fulltext&q=grace&searchBook=ROM');
    expect(changedAddress(params('q=x&view=commentaries'), { page: '3' })).toBe('/library?q=x&view=fulltext&page=3');
  });
});
