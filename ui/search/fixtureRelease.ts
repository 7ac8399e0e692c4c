// A search release in memory, built the way the content build writes one, for tests.
import type { SearchManifest } from './release';
import type { SearchSource } from './searchRelease';
import { bucketOf, tokenize } from './tokenize';

export interface FixtureDoc {
  id: string;
  title: string;
  book?: string;
  author?: string;
  sourceUrl?: string;
  notice?: string;
  release?: string;
  /** Plain paragraphs, or blocks with their markdown source. */
  paragraphs: (string | { text: string; markdown: string })[];
}

function varints(values: number[]): number[] {
  const bytes: number[] = [];
  for (let value of values) {
    while (value >= 0x80) {
      bytes.push((value & 0x7f) | 0x80);
      value = Math.floor(value / 128);
    }
    bytes.push(value);
  }
  return bytes;
}

/** An in-memory release, built the way the content build writes one. */
export function fixtureRelease(collections: Record<string, FixtureDoc[]>) {
  const files: Record<string, unknown> = {};
  const counts: SearchManifest['counts'] = {};
  for (const [collection, docs] of Object.entries(collections)) {
    const blocks: [number, number][] = [];
    const texts: string[] = [];
    const shard = `text/${collection}.bin`;
    const shardDocs: Record<string, { text: string; markdown?: string }[]> = {};
    const documents = docs.map((doc, d) => {
      const docBlocks = [{ text: doc.title }, ...doc.paragraphs.map((block) => (typeof block === 'string' ? { text: block } : block))];
      docBlocks.forEach(({ text }, b) => {
        blocks.push([d, b]);
        texts.push(text);
      });
      shardDocs[doc.id] = docBlocks;
      return {
        id: doc.id, title: doc.title, author: doc.author ?? '', release: doc.release ?? 'r', book: doc.book ?? '',
        sourceUrl: doc.sourceUrl ?? '', shard, notice: doc.notice ?? '', collection, blocks: docBlocks.length,
      };
    });
    files[shard] = { schemaVersion: 1, releaseId: 'search-x', documents: shardDocs };
    const postings = new Map<string, [number, number][]>();
    texts.forEach((text, block) =>
      tokenize(text).forEach(({ value }, position) => {
        postings.set(value, [...(postings.get(value) ?? []), [block, position]]);
      }),
    );
    const shards = Array.from({ length: 32 }, (_, bucket) => `terms/${collection}-${bucket}.bin`);
    shards.forEach((path, bucket) => {
      const shardPostings: Record<string, string> = {};
      for (const [term, list] of postings) {
        if (bucketOf(term) !== bucket) continue;
        const values: number[] = [];
        let [lastBlock, lastPosition] = [0, 0];
        list.forEach(([block, position], i) => {
          const step = block - lastBlock;
          values.push(step, step > 0 || i === 0 ? position : position - lastPosition);
          [lastBlock, lastPosition] = [block, position];
        });
        shardPostings[term] = Buffer.from(varints(values)).toString('base64');
      }
      files[path] = { schemaVersion: 1, releaseId: 'search-x', collection, bucket, postings: shardPostings };
    });
    files[`${collection}.bin`] = {
      schemaVersion: 1, releaseId: 'search-x', collection, documents, blocks, postings: {}, postingShards: shards,
    };
    counts[collection] = { documents: documents.length, blocks: blocks.length };
  }
  const manifest: SearchManifest = {
    releaseId: 'search-x',
    files: Object.fromEntries(Object.keys(files).map((path) => [path, 'd'])),
    counts,
  };
  const source: SearchSource = {
    manifest: async () => manifest,
    file: async (path) => structuredClone(files[path]),
  };
  return { source, files, manifest };
}
