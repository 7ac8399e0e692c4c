import { describe, expect, it } from 'vitest';
import type { PinnedRelease } from '../foundations/pinsFile';
import { searchReleaseOf } from './searchPins';
import { searchReleaseId } from './searchService';

const release = (descriptor: Record<string, unknown>): PinnedRelease => ({
  family: 'library/search', kind: 'library-search', path: '/library/search/s-v1/', descriptor, fromFixtures: true,
});

describe('the pinned search release', () => {
  it('gives the release, its place and its collections in their order', () => {
    const pinned = searchReleaseOf({
      'other-v1': { family: 'commentaries', kind: 'commentary', path: '/commentaries/other-v1/' },
      's-v1': release({
        releaseId: 's-v1', basePath: '/library/search/s-v1',
        collections: [{ id: 'comparisons', label: 'Textual comparisons' }, { id: 'isbe' }, { label: 'no id' }],
      }),
    });
    expect(pinned).toEqual({
      releaseId: 's-v1', basePath: '/library/search/s-v1', fromFixtures: true,
      collections: [{ id: 'comparisons', label: 'Textual comparisons' }, { id: 'isbe', label: 'isbe' }],
    });
  });

  it('names no collection when the build has no search release', () => {
    const pinned = searchReleaseOf({});
    expect(pinned.collections).toEqual([]);
    expect(pinned.releaseId).toBe(searchReleaseId);
  });
});
