import { gzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { sha256Hex } from '../foundations/verifiedLoad';
import { fixtureRelease } from './fixtureRelease';
import { createSearchService } from './searchService';

const base = '/library/search/search-x';

/** The fixture release served as gzipped, digested files; `hold` delays chosen paths. */
async function served() {
  const { files, manifest } = fixtureRelease({
    isbe: [
      { id: 'isbe:faith', title: 'Faith', paragraphs: ['Faith and hearing.'] },
      { id: 'isbe:hope', title: 'Hope', paragraphs: ['Hope and faith.'] },
    ],
  });
  const bytes = new Map<string, Uint8Array>();
  const digests: Record<string, string> = {};
  for (const [path, json] of Object.entries(files)) {
    const member = new Uint8Array(gzipSync(JSON.stringify(json)));
    bytes.set(path, member);
    digests[path] = await sha256Hex(member);
  }
  const reads: string[] = [];
  const held = new Map<string, () => void>();
  let manifestFails = 0;
  const service = createSearchService({
    base,
    releaseId: 'search-x',
    fetchJson: async () => {
      if (manifestFails > 0) {
        manifestFails--;
        throw new Error('offline');
      }
      return { schemaVersion: 1, releaseId: 'search-x', files: digests, counts: manifest.counts };
    },
    fetchBytes: async (path) => {
      const relative = path.slice(base.length + 1);
      reads.push(relative);
      const gate = held.get(relative);
      if (gate) await new Promise<void>((resolve) => held.set(relative, resolve));
      return bytes.get(relative)!;
    },
  });
  return {
    service,
    reads,
    hold: (path: string) => held.set(path, () => {}),
    release: (path: string) => {
      const resolve = held.get(path)!;
      held.delete(path);
      resolve();
    },
    failManifest: (times: number) => (manifestFails = times),
  };
}

const request = { id: 1, query: 'faith', collection: '', book: '', page: 1 };

describe('search service', () => {
  it('answers only the newest of requests in flight', async () => {
    const server = await served();
    server.hold('text/isbe.bin');
    const first = server.service.handle({ ...request, id: 1 });
    await new Promise((resolve) => setTimeout(resolve, 20));
    const second = server.service.handle({ ...request, id: 2, query: 'hope' });
    await new Promise((resolve) => setTimeout(resolve, 20));
    server.release('text/isbe.bin');
    expect(await first).toBeUndefined();
    const reply = await second;
    expect(reply && 'results' in reply ? reply.results.map((result) => result.doc.id) : reply).toEqual(['isbe:hope']);
    // Both requests shared the one read of each file.
    expect(server.reads.filter((path) => path === 'isbe.bin')).toHaveLength(1);
  });

  it('replies with the query message, and with nothing read for a query without words', async () => {
    const server = await served();
    expect(await server.service.handle({ ...request, query: '"faith' })).toEqual({
      id: 1,
      error: 'Close the quotation marks around your phrase.',
    });
    expect(await server.service.handle({ ...request, id: 3, query: '""' })).toEqual({
      id: 3, results: [], counts: {}, total: 0, pages: 1, page: 1,
    });
    expect(server.reads).toEqual([]);
  });

  it('retries a manifest that could not be read on the next request', async () => {
    const server = await served();
    server.failManifest(1);
    expect(await server.service.handle(request)).toEqual({ id: 1, error: 'The Library search index is unavailable.' });
    const reply = await server.service.handle({ ...request, id: 2 });
    expect(reply && 'total' in reply ? reply.total : reply).toBe(2);
  });
});
