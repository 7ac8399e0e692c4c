// One search over the release: candidate blocks from the rarest token, phrases tested on
// positions, ranking, paging and excerpts. The worker wraps it with its caches and drops stale
// requests; `source` reads verified files.
import { excerpt, compareResults, textSatisfies } from './match';
import { SearchError, searchMessages } from './messages';
import { decodePostingsByBlock } from './postings';
import type { SearchManifest } from './release';
import { bucketOf } from './tokenize';

export interface SearchDocument {
  id: string;
  title: string;
  author: string;
  release: string;
  book: string;
  sourceUrl: string;
  shard: string;
  notice: string;
  collection: string;
  blocks: number;
}

export interface SearchResult {
  doc: SearchDocument;
  matches: number[];
  score: 0 | 50 | 100;
  excerpts: { block: number; text: string }[];
}

export interface SearchPage {
  results: SearchResult[];
  counts: Record<string, number>;
  total: number;
  pages: number;
  page: number;
}

export interface SearchSource {
  manifest(): Promise<SearchManifest>;
  /** A release file by relative path, verified against the manifest's digest. */
  file(path: string): Promise<unknown>;
}

export const pageSize = 20;
const excerptsPerResult = 5;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

interface CollectionIndex {
  documents: SearchDocument[];
  blocks: [number, number][];
  postingShards: string[];
}

async function collectionIndex(source: SearchSource, manifest: SearchManifest, collection: string) {
  const index = await source.file(`${collection}.bin`);
  const counts = manifest.counts[collection]!;
  if (
    !isObject(index) ||
    index.schemaVersion !== 1 ||
    index.releaseId !== manifest.releaseId ||
    index.collection !== collection ||
    !Array.isArray(index.documents) ||
    !Array.isArray(index.blocks) ||
    !Array.isArray(index.postingShards) ||
    index.documents.length !== counts.documents ||
    index.blocks.length !== counts.blocks
  ) {
    throw new SearchError(searchMessages.indexIncomplete);
  }
  return index as unknown as CollectionIndex;
}

async function termPostings(
  source: SearchSource,
  manifest: SearchManifest,
  collection: string,
  index: CollectionIndex,
  tokens: readonly string[],
): Promise<Map<string, string>> {
  const found = new Map<string, string>();
  const buckets = [...new Set(tokens.map(bucketOf))];
  await Promise.all(
    buckets.map(async (bucket) => {
      const path = index.postingShards[bucket];
      if (typeof path !== 'string' || !manifest.files[path]) throw new SearchError(searchMessages.termsIncomplete);
      const shard = await source.file(path);
      if (
        !isObject(shard) ||
        shard.schemaVersion !== 1 ||
        shard.releaseId !== manifest.releaseId ||
        shard.collection !== collection ||
        shard.bucket !== bucket ||
        !isObject(shard.postings)
      ) {
        throw new SearchError(searchMessages.invalidTerms);
      }
      for (const token of tokens) {
        const list = shard.postings[token];
        if (bucketOf(token) === bucket && typeof list === 'string') found.set(token, list);
      }
    }),
  );
  return found;
}

/** Whether the tokens stand at positions start, start + 1, … of the block. */
function consecutiveAt(positions: Map<string, Set<number>>, tokens: readonly string[], start: number): boolean {
  return tokens.every((token, k) => positions.get(token)?.has(start + k) ?? false);
}

function blockMatches(positions: Map<string, Set<number>>, tokens: readonly string[]): boolean {
  for (const start of positions.get(tokens[0]!) ?? []) if (consecutiveAt(positions, tokens, start)) return true;
  return false;
}

async function matchCollection(
  source: SearchSource,
  manifest: SearchManifest,
  collection: string,
  groups: readonly (readonly string[])[],
  book: string,
): Promise<SearchResult[]> {
  const index = await collectionIndex(source, manifest, collection);
  const allTokens = groups.flat();
  const distinct = [...new Set(allTokens)];
  const lists = await termPostings(source, manifest, collection, index, distinct);
  const byToken = new Map<string, Map<number, number[]>>();
  for (const token of distinct) {
    const list = lists.get(token);
    byToken.set(token, list === undefined ? new Map() : decodePostingsByBlock(list, index.blocks.length));
  }
  let rarest = distinct[0]!;
  for (const token of distinct) if (byToken.get(token)!.size < byToken.get(rarest)!.size) rarest = token;

  const results = new Map<number, SearchResult>();
  const candidates = [...byToken.get(rarest)!.keys()].sort((a, b) => a - b);
  for (const block of candidates) {
    // A one-word group needs only its word in the block; positions are looked at for phrases.
    if (!distinct.every((token) => byToken.get(token)!.has(block))) continue;
    const positions = new Map<string, Set<number>>();
    const phrases = allTokens.length > groups.length;
    if (phrases) for (const token of distinct) positions.set(token, new Set(byToken.get(token)!.get(block)));
    if (phrases && !groups.every((group) => blockMatches(positions, group))) continue;
    const [documentIndex, blockIndex] = index.blocks[block]!;
    const doc = index.documents[documentIndex]!;
    if (book && doc.book !== book) continue;
    let result = results.get(documentIndex);
    if (!result) {
      result = { doc, matches: [], score: textSatisfies(doc.title, groups) ? 100 : 0, excerpts: [] };
      results.set(documentIndex, result);
    }
    if (allTokens.length > 1 && result.score < 50) {
      if (!phrases) for (const token of distinct) positions.set(token, new Set(byToken.get(token)!.get(block)));
      if (blockMatches(positions, allTokens)) result.score = 50;
    }
    result.matches.push(blockIndex);
  }
  return [...results.values()];
}

async function addExcerpts(
  source: SearchSource,
  manifest: SearchManifest,
  result: SearchResult,
  groups: readonly (readonly string[])[],
): Promise<void> {
  const shard = await source.file(result.doc.shard);
  if (
    !isObject(shard) ||
    shard.schemaVersion !== 1 ||
    shard.releaseId !== manifest.releaseId ||
    !isObject(shard.documents)
  ) {
    throw new SearchError(searchMessages.invalidExcerptData);
  }
  const blocks = shard.documents[result.doc.id];
  if (!Array.isArray(blocks) || blocks.length !== result.doc.blocks) {
    throw new SearchError(searchMessages.excerptsIncomplete);
  }
  result.excerpts = result.matches.slice(0, excerptsPerResult).map((block) => {
    const text = (blocks[block] as { text?: unknown } | undefined)?.text;
    if (typeof text !== 'string') throw new SearchError(searchMessages.excerptsIncomplete);
    return { block, text: excerpt(text, groups) };
  });
}

/** Searches every collection of the release for parsed, non-empty `groups`. */
export async function searchRelease(
  source: SearchSource,
  groups: readonly (readonly string[])[],
  request: { collection: string; book: string; page: number },
): Promise<SearchPage> {
  const manifest = await source.manifest();
  const collections = Object.keys(manifest.counts);
  const perCollection = await Promise.all(
    collections.map((collection) => matchCollection(source, manifest, collection, groups, request.book)),
  );
  const all = perCollection
    .flat()
    .sort((a, b) =>
      compareResults(
        { score: a.score, collection: a.doc.collection, id: a.doc.id },
        { score: b.score, collection: b.doc.collection, id: b.doc.id },
      ),
    );
  const counts: Record<string, number> = Object.fromEntries(collections.map((collection) => [collection, 0]));
  for (const result of all) counts[result.doc.collection] = (counts[result.doc.collection] ?? 0) + 1;
  const kept = request.collection ? all.filter((result) => result.doc.collection === request.collection) : all;
  const pages = Math.max(1, Math.ceil(kept.length / pageSize));
  const page = Math.min(pages, Math.max(1, Math.trunc(request.page) || 1));
  const results = kept.slice((page - 1) * pageSize, page * pageSize);
  await Promise.all(results.map((result) => addExcerpts(source, manifest, result, groups)));
  return { results, counts, total: kept.length, pages, page };
}
