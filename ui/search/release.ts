// Reading the search release: the manifest (past any cache) and digest-checked files. The worker
// and the excerpt loader both read through these two operations.
import { fetchBytes, fetchJson, sha256Hex, type BytesFetch, type JsonFetch } from '../foundations/verifiedLoad';
import { SearchError, searchMessages } from './messages';

export interface SearchCounts {
  documents: number;
  blocks: number;
}

export interface SearchManifest {
  releaseId: string;
  files: Record<string, string>;
  counts: Record<string, SearchCounts>;
  /** Digests of the release's input files by content path, where the build records them. */
  inputs?: Record<string, string>;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const isCount = (value: unknown): boolean => Number.isInteger(value) && (value as number) >= 0;

/** The manifest at `<base>/manifest.json`, checked against the release it must belong to. */
export async function readSearchManifest(
  base: string,
  releaseId: string,
  fetch: JsonFetch = fetchJson,
): Promise<SearchManifest> {
  let manifest: unknown;
  try {
    manifest = await fetch(`${base}/manifest.json`, { bypassCache: true });
  } catch {
    throw new SearchError(searchMessages.indexUnavailable);
  }
  const incomplete = () => new SearchError(searchMessages.releaseIncomplete);
  if (!isObject(manifest) || manifest.schemaVersion !== 1 || manifest.releaseId !== releaseId) throw incomplete();
  const { files, counts } = manifest;
  if (!isObject(files) || !isObject(counts) || Object.keys(counts).length === 0) throw incomplete();
  for (const [collection, count] of Object.entries(counts)) {
    if (typeof files[`${collection}.bin`] !== 'string') throw incomplete();
    if (!isObject(count) || !isCount(count.documents) || !isCount(count.blocks)) throw incomplete();
  }
  return manifest as unknown as SearchManifest;
}

/** A release file, its compressed bytes checked against `digest`, gunzipped when `.bin`, parsed. */
export async function readSearchFile(
  base: string,
  path: string,
  digest: string,
  fetch: BytesFetch = fetchBytes,
): Promise<unknown> {
  let bytes: Uint8Array;
  try {
    bytes = await fetch(`${base}/${path}`);
  } catch {
    throw new SearchError(searchMessages.dataNotLoaded);
  }
  if ((await sha256Hex(bytes)) !== digest) throw new SearchError(searchMessages.dataMismatch);
  try {
    if (path.endsWith('.bin')) {
      const stream = new Blob([bytes as BlobPart]).stream().pipeThrough(new DecompressionStream('gzip'));
      bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    }
    return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)) as unknown;
  } catch {
    // The bytes are the release's own, so a file that does not open is one the release lacks.
    throw new SearchError(searchMessages.dataNotLoaded);
  }
}
