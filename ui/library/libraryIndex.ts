/**
 * The library index: one file listing the textual comparisons, the Greek word studies and the
 * indexed Greek lemmas of this build. It is read once per page, without a digest; its counts must
 * equal those the content build pinned, so that a partial or stale file is reported rather than
 * shown as a short list.
 */
import type { Range } from '../foundations/references';
import type { PinnedLibraryIndex } from '../foundations/pinsFile';
import { pins } from '../foundations/releases';
import { fetchJson, type JsonFetch } from '../foundations/verifiedLoad';
import { CodedError } from '../foundations/errors';
import { libraryMessages as m } from './messages';

export const LIBRARY_INDEX_PATH = '/library/index.json';

export interface ComparisonEntry {
  readonly id: string;
  readonly title: string;
  readonly ranges: readonly Range[];
  readonly presentation: 'comparison' | 'publisher-note';
  /** A unit made from a publisher's footnote is no reviewed explanation; absent means reviewed. */
  readonly status?: 'approved' | 'publisher-note';
  readonly publisherNoteCount: number;
  readonly relatedUnits: readonly string[];
  readonly summary: string;
  readonly searchText: string;
}

export interface StudyEntry {
  readonly slug: string;
  readonly title: string;
  readonly headword: string;
  readonly subtitle: string;
  readonly author: string;
  readonly url: string;
  readonly snapshotDate: string;
  readonly contentSha256: string;
  readonly transliteration: string;
  readonly gloss: string;
  readonly description: string;
  readonly category: string;
  readonly tags: readonly string[];
}

export interface LemmaDefinition {
  readonly strongs: string;
  readonly brief: string;
  readonly sourceId: string;
}

export interface LemmaEntry {
  readonly lemmaId: string;
  readonly lemma: string;
  readonly occurrenceCount: number;
  readonly firstOccurrence: { readonly anchor: string; readonly tokenId: string; readonly surface: string };
  readonly definitions: readonly LemmaDefinition[];
  readonly articleSlugs: readonly string[];
}

export interface LibraryIndex {
  readonly schemaVersion: 1;
  readonly comparisonCount: number;
  readonly articleCount: number;
  readonly lemmaCount: number;
  readonly analysisReleaseId: string;
  readonly textReleaseId: string;
  readonly lexicalReleaseId: string;
  readonly articleReleaseId: string;
  readonly comparisons: readonly ComparisonEntry[];
  readonly articles: readonly StudyEntry[];
  readonly words: readonly LemmaEntry[];
}

export type LibraryIndexErrorCode = 'library-unavailable' | 'library-incomplete';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * The index as the program may use it: schema 1, the three counts equal to the pinned ones and to
 * the lengths of their lists (a list shorter than its count would silently hide entries).
 */
export function checkLibraryIndex(value: unknown, pinned: PinnedLibraryIndex | undefined): LibraryIndex {
  const incomplete = () => new CodedError<LibraryIndexErrorCode>('library-incomplete', m.incomplete);
  if (!isRecord(value) || !pinned) throw incomplete();
  if (value.schemaVersion !== 1) throw incomplete();
  const lists: [string, string, number][] = [
    ['comparisonCount', 'comparisons', pinned.comparisonCount],
    ['articleCount', 'articles', pinned.articleCount],
    ['lemmaCount', 'words', pinned.lemmaCount],
  ];
  for (const [countKey, listKey, expected] of lists) {
    const list = value[listKey];
    if (value[countKey] !== expected || !Array.isArray(list) || list.length !== expected) throw incomplete();
  }
  for (const key of ['analysisReleaseId', 'textReleaseId', 'lexicalReleaseId', 'articleReleaseId']) {
    if (typeof value[key] !== 'string') throw incomplete();
  }
  return value as unknown as LibraryIndex;
}

/** Reads and checks the index; rejects with a coded error carrying the workspace's fixed sentence. */
export async function loadLibraryIndex(
  options: { signal?: AbortSignal; fetch?: JsonFetch; pinned?: PinnedLibraryIndex | undefined } = {},
): Promise<LibraryIndex> {
  const read = options.fetch ?? fetchJson;
  const pinned = 'pinned' in options ? options.pinned : pins.libraryIndex;
  let value: unknown;
  try {
    value = await read(pinned?.path ?? LIBRARY_INDEX_PATH, options.signal ? { signal: options.signal } : {});
  } catch (error) {
    if (options.signal?.aborted) throw error;
    throw new CodedError<LibraryIndexErrorCode>('library-unavailable', m.notLoaded);
  }
  return checkLibraryIndex(value, pinned);
}
