/**
 * Reading one document of the search release in the page, for the context view: the release
 * reader with one pending or finished read per file (a failed read is forgotten, so the next use
 * retries) and the checks that the document and the block asked for are there.
 */
import type { BytesFetch, JsonFetch } from '../foundations/verifiedLoad';
import { fulltextMessages as m, SearchError, searchMessages } from './messages';
import { readSearchFile, readSearchManifest, type SearchManifest } from './release';
import type { WorkerRelease } from './searchChannel';
import type { SearchDocument, SearchSource } from './searchRelease';

/** Text shards can be large; the context view keeps only the last few it read. */
const textShardLimit = 4;

export function releaseSource(
  release: WorkerRelease,
  fetches: { fetchJson?: JsonFetch; fetchBytes?: BytesFetch } = {},
): SearchSource {
  let manifest: Promise<SearchManifest> | undefined;
  const files = new Map<string, Promise<unknown>>();
  const readManifest = () => {
    manifest ??= readSearchManifest(release.base, release.releaseId, fetches.fetchJson).catch((error: unknown) => {
      manifest = undefined;
      throw error;
    });
    return manifest;
  };
  const file = async (path: string): Promise<unknown> => {
    const known = files.get(path);
    if (known) return known;
    const digest = (await readManifest()).files[path];
    if (digest === undefined) throw new SearchError(searchMessages.dataNotLoaded);
    if (files.has(path)) return files.get(path);
    const read = readSearchFile(release.base, path, digest, fetches.fetchBytes).catch((error: unknown) => {
      files.delete(path);
      throw error;
    });
    files.set(path, read);
    const shards = [...files.keys()].filter((key) => key.startsWith('text/'));
    if (shards.length > textShardLimit) files.delete(shards[0]!);
    return read;
  };
  return { manifest: readManifest, file };
}

export interface ContextBlock {
  readonly text: string;
  readonly markdown?: string;
}

export interface ResourceContext {
  readonly doc: SearchDocument;
  readonly blocks: readonly ContextBlock[];
  readonly match: number;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * The document `resource` with all its blocks, checked against the release; `match` must be one
 * of its blocks. Fails with the context view's sentences or the release reader's.
 */
export async function loadResourceContext(
  source: SearchSource,
  collections: readonly string[],
  resource: string,
  match: number,
): Promise<ResourceContext> {
  const collection = resource.split(':')[0]!;
  if (!resource.includes(':') || !collections.includes(collection)) throw new SearchError(m.unknownCollection);
  const manifest = await source.manifest();
  if (!Object.hasOwn(manifest.counts, collection)) throw new SearchError(m.resourceUnavailable);
  const index = await source.file(`${collection}.bin`);
  const documents = isObject(index) && Array.isArray(index.documents) ? (index.documents as unknown[]) : [];
  const doc = documents.find((entry) => isObject(entry) && entry.id === resource) as SearchDocument | undefined;
  if (!doc || typeof doc.shard !== 'string') throw new SearchError(m.resourceUnavailable);
  const unavailable = () => new SearchError(m.paragraphUnavailable);
  if (manifest.files[doc.shard] === undefined) throw unavailable();
  const shard = await source.file(doc.shard);
  if (!isObject(shard) || shard.releaseId !== manifest.releaseId || !isObject(shard.documents)) throw unavailable();
  const blocks = shard.documents[doc.id];
  if (!Array.isArray(blocks) || blocks.length !== doc.blocks) throw unavailable();
  if (!Number.isInteger(match) || match < 0 || match >= blocks.length) throw unavailable();
  const checked = blocks.map((block: unknown): ContextBlock => {
    if (!isObject(block) || typeof block.text !== 'string') throw unavailable();
    return typeof block.markdown === 'string' ? { text: block.text, markdown: block.markdown } : { text: block.text };
  });
  return { doc, blocks: checked, match };
}
