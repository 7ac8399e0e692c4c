/**
 * The one verified-loading helper every content loader uses. A file is read by path from the
 * program origin, checked against its pinned release (and, where pinned, its SHA-256 digest) and
 * shape, and only then handed out. One pending or finished result is kept per path and digest, so
 * concurrent and repeated requests share a load; a failure is forgotten so the next use retries.
 */
import { CodedError } from './errors';
import { cancellationError, isCancellation } from './dataErrors';

export interface FetchOptions {
  readonly signal?: AbortSignal;
  /** Reviewed editorial data is read past any cache. */
  readonly bypassCache?: boolean;
}

/** Resolves to the parsed JSON body; rejects on a non-success status or a body that is not JSON. */
export type JsonFetch = (path: string, options?: FetchOptions) => Promise<unknown>;
/** Resolves to the raw body; rejects on a non-success status. */
export type BytesFetch = (path: string, options?: FetchOptions) => Promise<Uint8Array>;

async function request(path: string, options: FetchOptions = {}): Promise<Response> {
  const init: RequestInit = {};
  if (options.signal) init.signal = options.signal;
  if (options.bypassCache) init.cache = 'no-store';
  const response = await fetch(path, init);
  if (!response.ok) throw new Error(`${path}: status ${response.status}`);
  return response;
}

export const fetchJson: JsonFetch = async (path, options) => {
  // The origin answers a missing file with the interface document, which fails to parse here.
  const text = await (await request(path, options)).text();
  return JSON.parse(text) as unknown;
};

export const fetchBytes: BytesFetch = async (path, options) =>
  new Uint8Array(await (await request(path, options)).arrayBuffer());

/**
 * Reads a file ahead of need and drops it, so that a later document finds it in the browser's cache
 * (the origin lets release files be kept a while). Nothing is checked or reported: the later load
 * verifies what it gets as always.
 */
export function warmFile(path: string): void {
  fetch(path)
    .then((response) => response.arrayBuffer())
    .catch(() => undefined);
}

export interface VerifiedRequest<T> {
  /** `/<family>/<releaseId>/<file>`. */
  readonly path: string;
  /** The file's `releaseId` must equal this; omitted for files that carry none (lists). */
  readonly releaseId?: string;
  /** Expected SHA-256 of the raw bytes, 64 lowercase hex digits. */
  readonly digest?: string;
  /** Family shape and count checks; throws (a coded error passes through unchanged) or returns the value to keep. */
  readonly check?: (value: unknown) => T;
  /** Missing, unreadable or not JSON. */
  readonly unreadable: () => Error;
  /** Another release, or a failed shape check that threw no coded error. Default: `unreadable`. */
  readonly invalid?: () => Error;
  /** Digest mismatch. Default: `invalid`. */
  readonly mismatch?: () => Error;
  readonly signal?: AbortSignal;
  readonly bypassCache?: boolean;
}

export interface VerifiedLoaderOptions {
  readonly fetchJson?: JsonFetch;
  readonly fetchBytes?: BytesFetch;
}

interface Entry {
  readonly promise: Promise<unknown>;
  readonly controller: AbortController;
  /** Callers still waiting that can cancel; a caller without a signal pins the load. */
  waiting: number;
  pinned: boolean;
  settled: boolean;
}

export class VerifiedLoader {
  private readonly entries = new Map<string, Entry>();
  private readonly json: JsonFetch;
  private readonly bytes: BytesFetch;

  constructor(options: VerifiedLoaderOptions = {}) {
    this.json = options.fetchJson ?? fetchJson;
    this.bytes = options.fetchBytes ?? fetchBytes;
  }

  load<T>(spec: VerifiedRequest<T>): Promise<T> {
    const { signal } = spec;
    if (signal?.aborted) return Promise.reject(cancellationError());
    const key = spec.digest === undefined ? spec.path : `${spec.path}\n${spec.digest}`;
    let entry = this.entries.get(key);
    if (!entry) entry = this.start(key, spec);
    if (!signal) {
      entry.pinned = true;
      return entry.promise as Promise<T>;
    }
    return this.wait(key, entry, signal) as Promise<T>;
  }

  /** Whether a load for the path is pending or finished (for tests and diagnostics). */
  has(path: string): boolean {
    for (const key of this.entries.keys()) if (key === path || key.startsWith(`${path}\n`)) return true;
    return false;
  }

  private start<T>(key: string, spec: VerifiedRequest<T>): Entry {
    const controller = new AbortController();
    const entry: Entry = {
      controller,
      waiting: 0,
      pinned: false,
      settled: false,
      promise: this.run(spec, controller.signal).then(
        (value) => {
          entry.settled = true;
          return value;
        },
        (error: unknown) => {
          entry.settled = true;
          this.forget(key, entry);
          throw error;
        },
      ),
    };
    // Every caller attaches its own handlers; this one only keeps an abandoned load quiet.
    entry.promise.catch(() => undefined);
    this.entries.set(key, entry);
    return entry;
  }

  // A caller's cancellation ends only its own wait: another view may still want the file, so the
  // request itself is aborted only once nobody is left waiting for it.
  private wait(key: string, entry: Entry, signal: AbortSignal): Promise<unknown> {
    entry.waiting++;
    return new Promise((resolve, reject) => {
      let done = false;
      const finish = () => {
        if (done) return false;
        done = true;
        entry.waiting--;
        signal.removeEventListener('abort', onAbort);
        return true;
      };
      const onAbort = () => {
        if (!finish()) return;
        reject(cancellationError());
        if (entry.waiting === 0 && !entry.pinned && !entry.settled) {
          this.forget(key, entry);
          entry.controller.abort();
        }
      };
      signal.addEventListener('abort', onAbort, { once: true });
      entry.promise.then(
        (value) => {
          if (finish()) resolve(value);
        },
        (error: unknown) => {
          if (finish()) reject(error);
        },
      );
    });
  }

  private forget(key: string, entry: Entry): void {
    if (this.entries.get(key) === entry) this.entries.delete(key);
  }

  private async run<T>(spec: VerifiedRequest<T>, signal: AbortSignal): Promise<T> {
    const invalid = spec.invalid ?? spec.unreadable;
    const options: FetchOptions = spec.bypassCache ? { signal, bypassCache: true } : { signal };
    let value: unknown;
    let matches = true;
    try {
      if (spec.digest !== undefined) {
        const raw = await this.bytes(spec.path, options);
        matches = (await sha256Hex(raw)) === spec.digest;
        if (matches) value = await decodeJson(raw, spec.path.endsWith('.bin'));
      } else {
        value = await this.json(spec.path, options);
      }
    } catch (error) {
      if (signal.aborted || isCancellation(error)) throw cancellationError();
      throw spec.unreadable();
    }
    if (!matches) throw (spec.mismatch ?? invalid)();
    if (spec.releaseId !== undefined && releaseIdOf(value) !== spec.releaseId) throw invalid();
    if (!spec.check) return value as T;
    try {
      return spec.check(value);
    } catch (error) {
      if (error instanceof CodedError) throw error;
      throw invalid();
    }
  }
}

/** The promise's result, or a cancellation error as soon as the signal aborts; the work goes on. */
export function untilAborted<T>(promise: Promise<T>, signal: AbortSignal | undefined): Promise<T> {
  if (!signal) return promise;
  if (signal.aborted) return Promise.reject(cancellationError());
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(cancellationError());
    signal.addEventListener('abort', onAbort, { once: true });
    promise.then(
      (value) => {
        signal.removeEventListener('abort', onAbort);
        resolve(value);
      },
      (error: unknown) => {
        signal.removeEventListener('abort', onAbort);
        reject(error);
      },
    );
  });
}

function releaseIdOf(value: unknown): unknown {
  return typeof value === 'object' && value !== null ? (value as { releaseId?: unknown }).releaseId : undefined;
}

export async function sha256Hex(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes as BufferSource));
  let hex = '';
  for (const byte of digest) hex += byte.toString(16).padStart(2, '0');
  return hex;
}

async function decodeJson(raw: Uint8Array, gzipped: boolean): Promise<unknown> {
  let bytes = raw;
  if (gzipped) {
    const stream = new Blob([raw as BlobPart]).stream().pipeThrough(new DecompressionStream('gzip'));
    bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  }
  return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)) as unknown;
}
