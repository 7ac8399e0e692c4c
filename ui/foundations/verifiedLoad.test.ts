import { gzipSync } from 'node:zlib';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isCancellation } from './dataErrors';
import { CodedError } from './errors';
import { VerifiedLoader, fetchJson, sha256Hex, untilAborted, type FetchOptions } from './verifiedLoad';

const RELEASE = 'demo-2026-01-01-v1';
const PATH = `/demo/${RELEASE}/file.json`;

const unreadable = () => new CodedError('unavailable-data', 'unreadable');
const invalid = () => new CodedError('unavailable-data', 'invalid');
const mismatch = () => new CodedError('unavailable-data', 'mismatch');

interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function rejection(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error('expected the load to fail');
}

async function messageOf(promise: Promise<unknown>): Promise<string> {
  return ((await rejection(promise)) as Error).message;
}

const encoder = new TextEncoder();

describe('sharing and retrying', () => {
  it('gives concurrent and later requests for one path one load', async () => {
    const pending = deferred<unknown>();
    const fetch = vi.fn(() => pending.promise);
    const loader = new VerifiedLoader({ fetchJson: fetch });
    const spec = { path: PATH, releaseId: RELEASE, unreadable };
    const first = loader.load(spec);
    const second = loader.load(spec);
    pending.resolve({ releaseId: RELEASE, n: 1 });
    expect(await first).toEqual({ releaseId: RELEASE, n: 1 });
    expect(await second).toBe(await first);
    expect(await loader.load(spec)).toBe(await first);
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a failed request', () => Promise.reject(new Error('status 404')), 'unreadable'],
    ['a body that is not JSON', () => Promise.reject(new SyntaxError('Unexpected token <')), 'unreadable'],
    ['another release', () => Promise.resolve({ releaseId: 'demo-2025-01-01-v1' }), 'invalid'],
    ['a file without a release', () => Promise.resolve([1, 2]), 'invalid'],
  ])('fails on %s with the loader message, then loads again', async (_case, failing, message) => {
    const fetch = vi.fn(failing).mockImplementationOnce(failing).mockResolvedValue({ releaseId: RELEASE });
    const loader = new VerifiedLoader({ fetchJson: fetch });
    const spec = { path: PATH, releaseId: RELEASE, unreadable, invalid };
    expect(await messageOf(loader.load(spec))).toBe(message);
    expect(loader.has(PATH)).toBe(false);
    expect(await loader.load(spec)).toEqual({ releaseId: RELEASE });
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('runs the shape check once and keeps what it returns', async () => {
    const check = vi.fn((value: unknown) => ({ checked: value }));
    const loader = new VerifiedLoader({ fetchJson: async () => ({ releaseId: RELEASE }) });
    const spec = { path: PATH, releaseId: RELEASE, check, unreadable };
    expect(await loader.load(spec)).toEqual({ checked: { releaseId: RELEASE } });
    await loader.load(spec);
    expect(check).toHaveBeenCalledTimes(1);
  });

  it('passes a coded error of the check through and turns any other into the invalid message', async () => {
    const loader = new VerifiedLoader({ fetchJson: async () => ({ releaseId: RELEASE }) });
    const own = new CodedError('unavailable-data', 'The chapter bundle is incomplete.');
    const coded = loader.load({ path: PATH, check: () => { throw own; }, unreadable, invalid });
    expect(await rejection(coded)).toBe(own);
    const plain = loader.load({ path: PATH, check: () => { throw new TypeError('x is undefined'); }, unreadable, invalid });
    expect(await messageOf(plain)).toBe('invalid');
  });

  it('passes the bypass flag to the fetch function for editorial data', async () => {
    const fetch = vi.fn(async (_path: string, _options?: FetchOptions) => ({}));
    await new VerifiedLoader({ fetchJson: fetch }).load({ path: PATH, bypassCache: true, unreadable });
    expect(fetch.mock.calls[0]![1]).toMatchObject({ bypassCache: true });
  });
});

describe('digest-pinned files', () => {
  const body = { releaseId: RELEASE, entries: ['α', 'β'] };
  const bytes = encoder.encode(JSON.stringify(body));

  it('computes SHA-256 as 64 lowercase hex digits', async () => {
    expect(await sha256Hex(encoder.encode('abc'))).toBe(
      'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad',
    );
  });

  it('accepts bytes with the expected digest and parses them as UTF-8 JSON', async () => {
    const loader = new VerifiedLoader({ fetchBytes: async () => bytes });
    const digest = await sha256Hex(bytes);
    expect(await loader.load({ path: PATH, digest, releaseId: RELEASE, unreadable })).toEqual(body);
  });

  it('rejects a digest mismatch with the mismatch message and retries later', async () => {
    const fetch = vi.fn(async () => bytes);
    const loader = new VerifiedLoader({ fetchBytes: fetch });
    const spec = { path: PATH, digest: '0'.repeat(64), unreadable, invalid, mismatch };
    expect(await messageOf(loader.load(spec))).toBe('mismatch');
    expect(await messageOf(loader.load(spec))).toBe('mismatch');
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('keeps one result per path and digest', async () => {
    const fetch = vi.fn(async () => bytes);
    const loader = new VerifiedLoader({ fetchBytes: fetch });
    const digest = await sha256Hex(bytes);
    await loader.load({ path: PATH, digest, unreadable });
    await loader.load({ path: PATH, digest, unreadable });
    await rejection(loader.load({ path: PATH, digest: 'f'.repeat(64), unreadable }));
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('gunzips .bin shards after checking the digest of the compressed bytes', async () => {
    const shard = new Uint8Array(gzipSync(bytes));
    const loader = new VerifiedLoader({ fetchBytes: async () => shard });
    const path = `/library/search/${RELEASE}/shard-0.bin`;
    expect(await loader.load({ path, digest: await sha256Hex(shard), unreadable })).toEqual(body);
    const wrong = loader.load({ path: `${path}x`, digest: await sha256Hex(bytes), unreadable, mismatch });
    expect(await messageOf(wrong)).toBe('mismatch');
  });

  it.each([
    ['not UTF-8', new Uint8Array([0x7b, 0xff, 0x7d])],
    ['not JSON', encoder.encode('<!doctype html>')],
  ])('treats bytes that are %s as unreadable', async (_case, raw) => {
    const loader = new VerifiedLoader({ fetchBytes: async () => raw });
    const spec = { path: PATH, digest: await sha256Hex(raw), unreadable, invalid, mismatch };
    expect(await messageOf(loader.load(spec))).toBe('unreadable');
  });
});

describe('cancellation', () => {
  function signalledFetch() {
    const pending = deferred<unknown>();
    const signals: (AbortSignal | undefined)[] = [];
    const fetch = vi.fn((_path: string, options?: FetchOptions) => {
      signals.push(options?.signal);
      options?.signal?.addEventListener('abort', () => pending.reject(new DOMException('aborted', 'AbortError')));
      return pending.promise;
    });
    return { pending, signals, fetch };
  }

  it('ends a cancelled caller at once while another caller still gets the file', async () => {
    const { pending, signals, fetch } = signalledFetch();
    const loader = new VerifiedLoader({ fetchJson: fetch });
    const view = new AbortController();
    const cancelled = loader.load({ path: PATH, unreadable, signal: view.signal });
    const other = loader.load({ path: PATH, unreadable, signal: new AbortController().signal });
    view.abort();
    expect(isCancellation(await rejection(cancelled))).toBe(true);
    expect(signals[0]!.aborted).toBe(false);
    pending.resolve({ ok: true });
    expect(await other).toEqual({ ok: true });
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('aborts the request when every caller has cancelled, and forgets it', async () => {
    const { signals, fetch } = signalledFetch();
    const loader = new VerifiedLoader({ fetchJson: fetch });
    const a = new AbortController();
    const b = new AbortController();
    const first = loader.load({ path: PATH, unreadable, signal: a.signal });
    const second = loader.load({ path: PATH, unreadable, signal: b.signal });
    a.abort();
    b.abort();
    expect(isCancellation(await rejection(first))).toBe(true);
    expect(isCancellation(await rejection(second))).toBe(true);
    expect(signals[0]!.aborted).toBe(true);
    expect(loader.has(PATH)).toBe(false);
    void loader.load({ path: PATH, unreadable });
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('never aborts a load that a caller without a signal waits for', async () => {
    const { pending, signals, fetch } = signalledFetch();
    const loader = new VerifiedLoader({ fetchJson: fetch });
    const view = new AbortController();
    const cancelled = loader.load({ path: PATH, unreadable, signal: view.signal });
    const pinned = loader.load({ path: PATH, unreadable });
    view.abort();
    await rejection(cancelled);
    expect(signals[0]!.aborted).toBe(false);
    pending.resolve({ ok: true });
    expect(await pinned).toEqual({ ok: true });
  });

  it('rejects an already cancelled request without fetching', async () => {
    const fetch = vi.fn(async () => ({}));
    const loader = new VerifiedLoader({ fetchJson: fetch });
    const error = await rejection(loader.load({ path: PATH, unreadable, signal: AbortSignal.abort() }));
    expect(isCancellation(error)).toBe(true);
    expect(fetch).not.toHaveBeenCalled();
  });

  it('lets a caller stop waiting for shared work that goes on', async () => {
    const work = deferred<number>();
    const view = new AbortController();
    const waiting = untilAborted(work.promise, view.signal);
    view.abort();
    expect(isCancellation(await rejection(waiting))).toBe(true);
    work.resolve(3);
    expect(await untilAborted(work.promise, new AbortController().signal)).toBe(3);
  });
});

describe('default fetch function', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it.each([
    ['a non-success status', new Response('{"a":1}', { status: 404 })],
    ['the interface document served for a missing file', new Response('<!doctype html><title>Tessera</title>')],
  ])('rejects %s', async (_case, response) => {
    vi.stubGlobal('fetch', vi.fn(async () => response));
    await expect(fetchJson('/corpus/x/y.json')).rejects.toThrow();
  });

  it('parses a JSON body and requests editorial data past the cache', async () => {
    const fetch = vi.fn(async (_path: string, _init?: RequestInit) => new Response('{"releaseId":"r"}'));
    vi.stubGlobal('fetch', fetch);
    expect(await fetchJson('/editorial/variants.json', { bypassCache: true })).toEqual({ releaseId: 'r' });
    expect(fetch.mock.calls[0]![1]).toMatchObject({ cache: 'no-store' });
  });
});
