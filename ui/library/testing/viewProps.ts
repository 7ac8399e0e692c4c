// What the workspace hands an embedded view, for tests that draw one view at an address.
import { vi } from 'vitest';
import { parseLibraryRoute } from '../route';
import type { LibraryViewProps } from '../registry';

/** The props of a view at `query` (with or without its `?`), with inert callbacks unless given. */
export function libraryViewProps(query: string, given: Partial<LibraryViewProps> = {}): LibraryViewProps {
  return {
    route: parseLibraryRoute(query),
    locationKey: query,
    params: new URLSearchParams(query),
    navigate: vi.fn(),
    bookmarks: [],
    toggleBookmark: vi.fn(),
    listsChanged: vi.fn(),
    ...given,
  };
}
