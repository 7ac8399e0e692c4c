import { gzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { sha256Hex } from '../foundations/verifiedLoad';
import { SearchError } from './messages';
import { readSearchFile, readSearchManifest } from './release';

const base = '/library/search/search-x';
const good = {
  schemaVersion: 1,
  releaseId: 'search-x',
  files: { 'kd.bin': 'a'.repeat(64) },
  counts: { kd: { documents: 2, blocks: 5 } },
};

async function failure(promise: Promise<unknown>): Promise<string> {
  const error = await promise.then(
    () => undefined,
    (caught: unknown) => caught,
  );
  expect(error).toBeInstanceOf(SearchError);
  return (error as Error).message;
}

describe('readSearchManifest', () => {
  it('reads the manifest past any cache', async () => {
    const requests: unknown[] = [];
    const manifest = await readSearchManifest(base, 'search-x', async (path, options) => {
      requests.push([path, options]);
      return good;
    });
    expect(manifest.counts.kd).toEqual({ documents: 2, blocks: 5 });
    expect(requests).toEqual([[`${base}/manifest.json`, { bypassCache: true }]]);
  });

  it('reports a manifest that cannot be read', async () => {
    const message = await failure(readSearchManifest(base, 'search-x', () => Promise.reject(new Error('404'))));
    expect(message).toBe('The Library search index is unavailable.');
  });

  it.each([
    ['another schema', { ...good, schemaVersion: 2 }],
    ['another release', { ...good, releaseId: 'search-y' }],
    ['no files', { ...good, files: undefined }],
    ['no counts', { ...good, counts: undefined }],
    ['a collection without its index digest', { ...good, files: {} }],
    ['a collection without its block count', { ...good, counts: { kd: { documents: 2 } } }],
    ['not an object', ['search-x']],
  ])('rejects %s', async (_, manifest) => {
    const message = await failure(readSearchManifest(base, 'search-x', async () => manifest));
    expect(message).toBe('The Library search release is incomplete.');
  });
});

describe('readSearchFile', () => {
  const json = { schemaVersion: 1, releaseId: 'search-x', bucket: 7 };
  const member = new Uint8Array(gzipSync(JSON.stringify(json)));

  it('checks the compressed bytes, then gunzips and parses a shard', async () => {
    const digest = await sha256Hex(member);
    const paths: string[] = [];
    const read = await readSearchFile(base, 'terms/kd-7.bin', digest, async (path) => {
      paths.push(path);
      return member;
    });
    expect(read).toEqual(json);
    expect(paths).toEqual([`${base}/terms/kd-7.bin`]);
  });

  it('reports a read that fails and bytes of another release', async () => {
    const digest = await sha256Hex(member);
    expect(await failure(readSearchFile(base, 'kd.bin', digest, () => Promise.reject(new Error('500'))))).toBe(
      'Library search data could not be loaded. Please retry.',
    );
    expect(await failure(readSearchFile(base, 'kd.bin', 'b'.repeat(64), async () => member))).toBe(
      'Library search data does not match this release. Please reload.',
    );
  });
});
