// The shared vectors: the index builder's tests read the same file, so both sides agree on every
// term, offset, group and posting.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { SearchError } from './messages';
import { decodePostings, postingsByBlock } from './postings';
import { bucketOf, parseQuery, tokenize } from './tokenize';

interface Vectors {
  tokens: { input: string; tokens: { value: string; start: number; end: number }[] }[];
  queries: ({ query: string; groups: string[][] } | { query: string; error: string })[];
  buckets: { term: string; bucket: number }[];
  postings: { postings: [number, number][]; blocks: number; base64: string }[];
  postingErrors: { note: string; base64: string; blocks: number; error: string }[];
}

const vectors = JSON.parse(
  readFileSync(join(__dirname, '../../content/search-vectors.json'), 'utf8'),
) as Vectors;

function failure(run: () => unknown): string {
  try {
    run();
  } catch (error) {
    expect(error).toBeInstanceOf(SearchError);
    return (error as Error).message;
  }
  throw new Error('expected a failure');
}

describe('tokenize', () => {
  it.each(vectors.tokens)('$input', ({ input, tokens }) => {
    expect(tokenize(input)).toEqual(tokens);
  });
});

describe('parseQuery', () => {
  it.each(vectors.queries)('$query', (vector) => {
    if ('error' in vector) expect(failure(() => parseQuery(vector.query))).toBe(vector.error);
    else expect(parseQuery(vector.query)).toEqual(vector.groups);
  });
});

describe('bucketOf', () => {
  it.each(vectors.buckets)('$term → $bucket', ({ term, bucket }) => {
    expect(bucketOf(term)).toBe(bucket);
  });
});

describe('decodePostings', () => {
  it.each(vectors.postings)('$base64', ({ postings, blocks, base64 }) => {
    const decoded = decodePostings(base64, blocks);
    expect(decoded.map(({ block, position }) => [block, position])).toEqual(postings);
  });

  it.each(vectors.postingErrors)('$note', ({ base64, blocks, error }) => {
    expect(failure(() => decodePostings(base64, blocks))).toBe(error);
  });

  it('rejects text that is not base64', () => {
    expect(failure(() => decodePostings('AA*A', 10))).toBe('Invalid search postings.');
  });

  it('groups the positions of each block', () => {
    const { base64, blocks } = vectors.postings[0]!;
    expect([...postingsByBlock(decodePostings(base64, blocks))]).toEqual([
      [0, [0]],
      [3, [1]],
      [11, [0]],
      [4640, [2, 7]],
    ]);
  });
});
