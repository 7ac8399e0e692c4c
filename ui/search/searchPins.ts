/**
 * The search release this build holds, as the content build pinned it: its id, where it lives and
 * its collections in display order with their labels. Nothing here is copied by hand; a build
 * without the release pins none, and the views say the index is unavailable.
 */
import { pins } from '../foundations/releases';
import type { PinnedRelease } from '../foundations/pinsFile';
import { searchReleaseBase, searchReleaseId } from './searchService';

export interface SearchCollection {
  readonly id: string;
  readonly label: string;
}

export interface PinnedSearchRelease {
  readonly releaseId: string;
  readonly basePath: string;
  readonly collections: readonly SearchCollection[];
  /** Built from invented fixture sources, not real text. */
  readonly fromFixtures: boolean;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The search release described by the pins, or the release the worker would look for by default. */
export function searchReleaseOf(releases: Readonly<Record<string, PinnedRelease>>): PinnedSearchRelease {
  const found = Object.entries(releases).find(([, release]) => release.kind === 'library-search' && release.descriptor);
  if (!found) return { releaseId: searchReleaseId, basePath: searchReleaseBase, collections: [], fromFixtures: false };
  const [releaseId, release] = found;
  const descriptor = release.descriptor!;
  const listed = Array.isArray(descriptor.collections) ? (descriptor.collections as unknown[]) : [];
  const collections = listed
    .map((entry) => {
      const record = (typeof entry === 'object' && entry !== null ? entry : {}) as Record<string, unknown>;
      return { id: text(record.id), label: text(record.label) || text(record.id) };
    })
    .filter((collection) => collection.id !== '');
  return {
    releaseId: text(descriptor.releaseId) || releaseId,
    basePath: text(descriptor.basePath) || `/library/search/${releaseId}`,
    collections,
    fromFixtures: release.fromFixtures === true,
  };
}

export const searchRelease: PinnedSearchRelease = searchReleaseOf(pins.releases);

export function collectionLabel(id: string, release: PinnedSearchRelease = searchRelease): string {
  return release.collections.find((collection) => collection.id === id)?.label ?? id;
}
