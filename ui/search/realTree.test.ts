// The library search index of a build from the public sources (build/content/pins.json says
// "origin": "sources"; skipped otherwise): every file matches its manifest digest, every
// collection index its counts, and the postings the builder wrote are exactly the tokens this
// side's tokenizer finds in the same block texts, term by term. A real text where the builder's
// tokenizer and the interface's disagree would make words unfindable or highlights wrong.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import type { PinsFile } from '../foundations/pinsFile';
import { decodePostings } from './postings';
import { searchReleaseOf } from './searchPins';
import { searchReleaseBase, searchReleaseId } from './searchService';
import { bucketOf, tokenize } from './tokenize';

const content = resolve(__dirname, '../../build/content');
const pinsPath = resolve(content, 'pins.json');
const pins: PinsFile | undefined = existsSync(pinsPath) ? JSON.parse(readFileSync(pinsPath, 'utf8')) : undefined;
const real = pins?.origin === 'sources';
const base = resolve(content, `tree${searchReleaseBase}`);

interface Manifest {
  files: Record<string, string>;
  counts: Record<string, { documents: number; blocks: number }>;
}
interface IndexDoc {
  id: string;
  shard: string;
  blocks: number;
  collection: string;
}

function bin<T>(path: string, manifest: Manifest): T {
  const bytes = readFileSync(resolve(base, path));
  expect(createHash('sha256').update(bytes).digest('hex'), path).toBe(manifest.files[path]);
  return JSON.parse(gunzipSync(bytes).toString('utf8')) as T;
}

// A posting as one number; blocks stay far below 2^32 and positions below 2^20.
const key = (block: number, position: number) => block * 2 ** 20 + position;

describe.skipIf(!real)('the library search index built from the sources', () => {
  const manifest = real ? (JSON.parse(readFileSync(resolve(base, 'manifest.json'), 'utf8')) as Manifest) : undefined;
  const release = pins ? searchReleaseOf(pins.releases) : undefined;

  it('is pinned with every collection the manifest counts', () => {
    expect(release!.releaseId).toBe(searchReleaseId);
    expect(release!.collections.map((c) => c.id)).toEqual(Object.keys(manifest!.counts));
    expect(release!.collections.map((c) => c.id)).toEqual(['comparisons', 'barnes', 'clarke', 'isbe', 'easton']);
  });

  for (const collection of real ? Object.keys(manifest!.counts) : []) {
    it(`holds exactly the tokens of the ${collection} texts`, { timeout: 600_000 }, () => {
      const counts = manifest!.counts[collection]!;
      const index = bin<{ collection: string; documents: IndexDoc[]; blocks: [number, number][]; postingShards: string[] }>(
        `${collection}.bin`,
        manifest!,
      );
      expect(index.collection).toBe(collection);
      expect([index.documents.length, index.blocks.length]).toEqual([counts.documents, counts.blocks]);

      // Every block text, tokenized here, in block-number order.
      const expected = new Map<string, number[]>();
      const shards = new Map<string, Record<string, { text: string }[]>>();
      let block = 0;
      for (const doc of index.documents) {
        expect(doc.collection).toBe(collection);
        let shard = shards.get(doc.shard);
        if (!shard) {
          shard = bin<{ documents: Record<string, { text: string }[]> }>(doc.shard, manifest!).documents;
          shards.set(doc.shard, shard);
        }
        const blocks = shard[doc.id];
        expect(blocks?.length, doc.id).toBe(doc.blocks);
        for (const { text } of blocks!) {
          tokenize(text).forEach((token, position) => {
            let list = expected.get(token.value);
            if (!list) expected.set(token.value, (list = []));
            list.push(key(block, position));
          });
          block++;
        }
      }
      expect(block).toBe(counts.blocks);

      const mismatched: string[] = [];
      let terms = 0;
      index.postingShards.forEach((path, bucket) => {
        const shard = bin<{ bucket: number; postings: Record<string, string> }>(path, manifest!);
        expect(shard.bucket).toBe(bucket);
        for (const [term, encoded] of Object.entries(shard.postings)) {
          terms++;
          const got = decodePostings(encoded, counts.blocks).map((p) => key(p.block, p.position));
          const want = expected.get(term) ?? [];
          if (bucketOf(term) !== bucket || got.length !== want.length || got.some((value, i) => value !== want[i])) {
            mismatched.push(term);
          }
        }
      });
      expect(mismatched.slice(0, 20)).toEqual([]);
      expect(terms).toBe(expected.size);
    });
  }
});
