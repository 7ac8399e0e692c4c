import { describe, expect, it } from 'vitest';
import { SearchError } from './messages';
import { fixtureRelease } from './fixtureRelease';
import { searchRelease } from './searchRelease';
import { bucketOf, parseQuery } from './tokenize';

const library = {
  kd: [
    { id: 'kd:ROM:10', title: 'Romans · chapter 10', book: 'ROM', paragraphs: ['Faith comes by hearing.'] },
    { id: 'kd:ROM:2', title: 'Romans · chapter 2', book: 'ROM', paragraphs: ['Hearing, not faith alone.'] },
    { id: 'kd:HEB:11', title: 'Hebrews · chapter 11', book: 'HEB', paragraphs: ['By faith Abel.', 'The forgiveness', 'of sins.'] },
  ],
  isbe: [
    { id: 'isbe:faith', title: 'Faith', paragraphs: ['Faith and hearing.', 'The forgiveness of sins by ἀγάπη.'] },
    { id: 'isbe:hope', title: 'Hope', paragraphs: ['Nothing here.'] },
  ],
};

const all = { collection: '', book: '', page: 1 };
const search = (query: string, request = all, release = fixtureRelease(library)) =>
  searchRelease(release.source, parseQuery(query), request);
const ids = (page: { results: { doc: { id: string } }[] }) => page.results.map((result) => result.doc.id);

describe('searchRelease', () => {
  it('finds words in one block in any order, phrases only in order and within one block', async () => {
    expect(ids(await search('hearing faith'))).toEqual(['isbe:faith', 'kd:ROM:2', 'kd:ROM:10']);
    expect(ids(await search('"forgiveness of sins"'))).toEqual(['isbe:faith']);
    expect(ids(await search('"faith alone"'))).toEqual(['kd:ROM:2']);
    expect(ids(await search('agape'))).toEqual([]);
    expect(ids(await search('αγαπη'))).toEqual(['isbe:faith']);
  });

  it('ranks title matches, then adjacent words, then collection and id with numbers by value', async () => {
    const page = await search('faith');
    expect(page.results.map((result) => [result.doc.id, result.score])).toEqual([
      ['isbe:faith', 100],
      ['kd:HEB:11', 0],
      ['kd:ROM:2', 0],
      ['kd:ROM:10', 0],
    ]);
    const adjacent = await search('faith comes');
    expect(adjacent.results.map((result) => [result.doc.id, result.score])).toEqual([['kd:ROM:10', 50]]);
  });

  it('filters by book and collection, counting before the collection filter', async () => {
    const page = await search('faith', { collection: 'kd', book: 'ROM', page: 1 });
    expect(ids(page)).toEqual(['kd:ROM:2', 'kd:ROM:10']);
    expect(page.counts).toEqual({ kd: 2, isbe: 0 });
    expect(page.total).toBe(2);
    const byCollection = await search('faith', { collection: 'kd', book: '', page: 1 });
    expect(byCollection.counts).toEqual({ kd: 3, isbe: 1 });
    expect(byCollection.total).toBe(3);
  });

  it('answers a word no shard holds with an empty first page', async () => {
    expect(await search('zebra')).toEqual({ results: [], counts: { kd: 0, isbe: 0 }, total: 0, pages: 1, page: 1 });
  });

  it('pages by twenty, clamping the page asked for', async () => {
    const docs = Array.from({ length: 45 }, (_, i) => ({ id: `isbe:e${i}`, title: `Entry ${i}`, paragraphs: ['grace'] }));
    const release = fixtureRelease({ isbe: docs });
    const pages = await Promise.all(
      [1, 3, 9, 0, -2].map((page) => search('grace', { ...all, page }, release)),
    );
    expect(pages.map((page) => [page.page, page.pages, page.results.length])).toEqual([
      [1, 3, 20], [3, 3, 5], [3, 3, 5], [1, 3, 20], [1, 3, 20],
    ]);
    expect(ids(pages[0]!).slice(0, 3)).toEqual(['isbe:e0', 'isbe:e1', 'isbe:e2']);
    expect(ids(pages[1]!)).toContain('isbe:e44');
  });

  it('lists every matching block and excerpts the first five', async () => {
    const release = fixtureRelease({
      isbe: [{ id: 'isbe:grace', title: 'Entry', paragraphs: Array.from({ length: 8 }, (_, i) => `Grace ${i}.`) }],
    });
    const [result] = (await search('grace', all, release)).results;
    expect(result!.matches).toEqual([1, 2, 3, 4, 5, 6, 7, 8]);
    expect(result!.excerpts).toEqual([1, 2, 3, 4, 5].map((block) => ({ block, text: `Grace ${block - 1}.` })));
  });

  it.each([
    ['an index whose counts differ', (files: Record<string, any>) => files['kd.bin'].blocks.pop(), 'Incomplete Library search index.'],
    ['a term shard of another bucket', (files: Record<string, any>) => (files[`terms/kd-${bucketOf('faith')}.bin`].bucket = 99), 'Invalid search terms.'],
    ['a posting past the last block', (files: Record<string, any>) => (files[`terms/kd-${bucketOf('faith')}.bin`].postings.faith = 'ZAA='), 'Invalid search block.'],
    ['a cut-off posting list', (files: Record<string, any>) => (files[`terms/kd-${bucketOf('faith')}.bin`].postings.faith = 'gA=='), 'Invalid search postings.'],
    ['a text shard of another release', (files: Record<string, any>) => (files['text/kd.bin'].releaseId = 'other'), 'Invalid excerpt data.'],
    ['a text shard missing a block', (files: Record<string, any>) => files['text/kd.bin'].documents['kd:ROM:2'].pop(), 'The search excerpts are incomplete.'],
  ])('fails on %s', async (_, spoil, message) => {
    const release = fixtureRelease(library);
    spoil(release.files);
    const error = await search('faith', all, release).catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(SearchError);
    expect((error as Error).message).toBe(message);
  });

  it('fails when a bucket has no shard in the manifest', async () => {
    const release = fixtureRelease(library);
    delete release.manifest.files[`terms/kd-${bucketOf('faith')}.bin`];
    const error = await search('faith', all, release).catch((caught: unknown) => caught);
    expect((error as Error).message).toBe('Incomplete Library search terms.');
  });
});
