// The search worker's state: its caches and the newest request. Kept apart from the worker's
// message glue so the stale-request rule and the caches are tested without a worker.
import { fetchBytes, fetchJson, type BytesFetch, type JsonFetch } from '../foundations/verifiedLoad';
import { SearchError, searchMessages } from './messages';
import { readSearchFile, readSearchManifest, type SearchManifest } from './release';
import { searchRelease, type SearchPage } from './searchRelease';
import { parseQuery } from './tokenize';

export const searchReleaseId = 'library-search-2026-11-08-v11';
export const searchReleaseBase = `/library/search/${searchReleaseId}`;

export interface SearchRequest {
  id: number;
  query: string;
  collection: string;
  book: string;
  page: number;
}

export type SearchReply = ({ id: number } & SearchPage) | { id: number; error: string };

const textShardLimit = 12;

export function createSearchService(
  options: { base?: string; releaseId?: string; fetchJson?: JsonFetch; fetchBytes?: BytesFetch } = {},
) {
  const base = options.base ?? searchReleaseBase;
  const releaseId = options.releaseId ?? searchReleaseId;
  let manifest: Promise<SearchManifest> | undefined;
  const files = new Map<string, Promise<unknown>>();
  const textShards: string[] = [];
  let newest = 0;

  const readManifest = () => {
    manifest ??= readSearchManifest(base, releaseId, options.fetchJson ?? fetchJson).catch((error: unknown) => {
      manifest = undefined;
      throw error;
    });
    return manifest;
  };

  const readFile = async (path: string): Promise<unknown> => {
    const cached = files.get(path);
    if (cached) return cached;
    const digest = (await readManifest()).files[path];
    if (digest === undefined) throw new SearchError(searchMessages.dataNotLoaded);
    const again = files.get(path);
    if (again) return again;
    const read = readSearchFile(base, path, digest, options.fetchBytes ?? fetchBytes).catch((error: unknown) => {
      files.delete(path);
      const index = textShards.indexOf(path);
      if (index >= 0) textShards.splice(index, 1);
      throw error;
    });
    files.set(path, read);
    if (path.startsWith('text/')) {
      textShards.push(path);
      // The oldest text shard goes first; indexes and term shards stay.
      if (textShards.length > textShardLimit) files.delete(textShards.shift()!);
    }
    return read;
  };

  /** The reply to `request`, or undefined when a newer request arrived before it finished. */
  async function handle(request: SearchRequest): Promise<SearchReply | undefined> {
    const sequence = ++newest;
    try {
      const groups = parseQuery(request.query);
      // No word to look for: the view asks for one; nothing is read.
      if (groups.length === 0) return { id: request.id, results: [], counts: {}, total: 0, pages: 1, page: 1 };
      const page = await searchRelease({ manifest: readManifest, file: readFile }, groups, request);
      return sequence === newest ? { id: request.id, ...page } : undefined;
    } catch (error) {
      if (sequence !== newest) return undefined;
      const message = error instanceof SearchError ? error.message : searchMessages.searchFailed;
      return { id: request.id, error: message };
    }
  }

  return { handle };
}
