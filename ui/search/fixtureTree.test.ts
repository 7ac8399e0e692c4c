// The index the content build wrote into the fixture tree, read by this side's release reader and
// searched by the worker's service: the two halves agree on the bytes, the pins and the addresses.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import type { PinsFile } from '../foundations/pinsFile';
import { commentaryAddress } from '../library/works/commentaries';
import { encyclopediaEntryAddress } from '../library/works/encyclopedias';
import { unitAddress, type TextualUnit } from '../study/comparisons/units';
import { searchReleaseOf } from './searchPins';
import { createSearchService, searchReleaseBase, searchReleaseId } from './searchService';
import type { SearchPage, SearchResult } from './searchRelease';

const root = resolve(__dirname, '../../content/fixtures');
const tree = resolve(root, 'tree');
const pins = JSON.parse(readFileSync(resolve(root, 'pins.json'), 'utf8')) as PinsFile;

function treeService() {
  const reads: string[] = [];
  const service = createSearchService({
    fetchJson: async (path) => JSON.parse(readFileSync(resolve(tree, `.${path}`), 'utf8')),
    fetchBytes: async (path) => {
      reads.push(path.slice(searchReleaseBase.length + 1));
      return new Uint8Array(readFileSync(resolve(tree, `.${path}`)));
    },
  });
  return { service, reads };
}

async function search(query: string, filters: { collection?: string; book?: string } = {}): Promise<SearchPage> {
  const reply = await treeService().service.handle({
    id: 1,
    query,
    collection: filters.collection ?? '',
    book: filters.book ?? '',
    page: 1,
  });
  if (!reply || 'error' in reply) throw new Error(`no page: ${JSON.stringify(reply)}`);
  return reply;
}

const ids = (results: readonly SearchResult[]) => results.map((result) => result.doc.id);

describe('the fixture tree index', () => {
  it('is pinned under the release id and base path the worker reads', () => {
    const release = searchReleaseOf(pins.releases);
    expect(release.releaseId).toBe(searchReleaseId);
    expect(release.basePath).toBe(searchReleaseBase);
    expect(release.fromFixtures).toBe(true);
    expect(release.collections.map((c) => [c.id, c.label])).toEqual([
      ['comparisons', 'Textual comparisons'],
      ['barnes', "Barnes' Notes"],
      ['clarke', "Clarke's Commentary"],
      ['isbe', 'ISBE (1915)'],
      ['easton', "Easton's Bible Dictionary (1897)"],
    ]);
    const manifest = JSON.parse(readFileSync(resolve(tree, `.${searchReleaseBase}/manifest.json`), 'utf8'));
    expect(Object.keys(manifest.counts)).toEqual(release.collections.map((c) => c.id));
  });

  it('answers a phrase, a book filter and a collection filter from the built files', async () => {
    const phrase = await search('"in the beginning"');
    expect(ids(phrase.results)).toEqual(['barnes:JHN:1', 'clarke:GEN:1']);
    expect(phrase.counts).toMatchObject({ barnes: 1, clarke: 1, isbe: 0, easton: 0, comparisons: 0 });
    expect(phrase.results[1]!.excerpts).toEqual([{ block: 2, text: 'In the beginning - The remark on the first words.' }]);

    const genesis = await search('"in the beginning"', { book: 'GEN' });
    expect(ids(genesis.results)).toEqual(['clarke:GEN:1']);
    expect(genesis.counts.barnes).toBe(0);

    const titles = await search('kadesh', { collection: 'easton' });
    expect(ids(titles.results)).toEqual(['easton:kadesh-1', 'easton:kadesh-2']);
    expect(titles.results.every((result) => result.score === 100)).toBe(true);
  });

  it('finds Hebrew in a commentary and reads only the shards of the query', async () => {
    const { service, reads } = treeService();
    const reply = await service.handle({ id: 1, query: 'בראשית', collection: '', book: '', page: 1 });
    expect(reply && 'results' in reply && ids(reply.results)).toEqual(['clarke:GEN:1']);
    const textShards = reads.filter((path) => path.startsWith('text/'));
    expect(textShards).toEqual(['text/clarke-GEN.bin']);
    expect(reads.filter((path) => path.startsWith('terms/')).length).toBe(5);
  });

  it('gives every document the address the interface builds for it', () => {
    const variants = JSON.parse(readFileSync(resolve(tree, 'editorial/variants.json'), 'utf8')) as {
      units: TextualUnit[];
    };
    const release = searchReleaseOf(pins.releases);
    let checked = 0;
    for (const c of release.collections) {
      const index = JSON.parse(
        gunzipSync(readFileSync(resolve(tree, `.${searchReleaseBase}/${c.id}.bin`))).toString('utf8'),
      ) as { documents: { id: string; sourceUrl: string; book: string }[] };
      for (const doc of index.documents) {
        const key = doc.id.slice(c.id.length + 1);
        let expected: string;
        if (c.id === 'comparisons') {
          expected = unitAddress(variants.units.find((unit) => unit.id === key)!, 'BSB');
        } else if (c.id === 'isbe' || c.id === 'easton') {
          expected = encyclopediaEntryAddress(c.id, key);
        } else {
          const [book, chapter] = key.split(':');
          expected = commentaryAddress({ book: book!, chapter: Number(chapter) });
        }
        expect(doc.sourceUrl, doc.id).toBe(expected);
        checked++;
      }
    }
    const manifest = JSON.parse(readFileSync(resolve(tree, `.${searchReleaseBase}/manifest.json`), 'utf8'));
    expect(checked).toBe(release.collections.reduce((sum, c) => sum + manifest.counts[c.id].documents, 0));
  });
});
