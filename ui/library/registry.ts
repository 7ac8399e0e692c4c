/**
 * The seam through which a subsystem places its collection into the Study Library. The workspace
 * owns the frame, the navigation and the overview; a collection view draws only its own content.
 * A collection nobody registered is left out of the navigation and the overview, and its address
 * shows the request error.
 */
import type { ComponentType } from 'preact';
import type { LibraryItem, NewLibraryItem } from '../foundations/storage';
import type { CollectionId, LibraryRoute } from './route';

export interface LibraryNavigateOptions {
  /** Write the address into the current history entry instead of pushing a new one. */
  readonly replace?: boolean;
  /** Move the focus to the top of the workspace and scroll there (collection changes). */
  readonly toTop?: boolean;
}

export interface LibraryViewProps {
  /** The library route decoded from the current address. */
  readonly route: LibraryRoute;
  /**
   * The current query string with its "?" (the location key); it changes with every in-place
   * navigation and every back or forward step.
   */
  readonly locationKey: string;
  /** The current query: the route's keys and the view's own. */
  readonly params: URLSearchParams;
  /**
   * Opens an address: a `/library` address in place (a new history entry unless `replace`), any
   * other by loading it. Plain links to `/library` addresses inside the workspace navigate in place
   * without calling this.
   */
  readonly navigate: (address: string, options?: LibraryNavigateOptions) => void;
  /** The bookmarks, as the workspace last read them. */
  readonly bookmarks: readonly LibraryItem[];
  /** Saves the item as a bookmark, or removes it when its address is saved; the shelves follow. */
  readonly toggleBookmark: (item: NewLibraryItem) => void;
  /** Call after the view itself changed the bookmarks or the recent studies: the workspace re-reads both. */
  readonly listsChanged: () => void;
}

export interface LibraryViewDefinition {
  /** Loads the view's component on first use: a dynamic import, so the initial script stays small. */
  readonly load: () => Promise<ComponentType<LibraryViewProps>>;
  /** The number on the collection's overview card, when the collection shows one. */
  readonly count?: () => number | undefined;
  /** The overview card's caption in place of the collection's standard one. */
  readonly caption?: string;
}

const definitions = new Map<CollectionId, LibraryViewDefinition>();

/** Places a collection view into the Study Library; call before the workspace renders. */
export function registerLibraryView(view: CollectionId, definition: LibraryViewDefinition): void {
  definitions.set(view, definition);
}

export function libraryViewDefinition(view: CollectionId): LibraryViewDefinition | undefined {
  return definitions.get(view);
}

export function isLibraryViewRegistered(view: CollectionId): boolean {
  return definitions.has(view);
}

/** Forgets every registered view (tests). */
export function resetLibraryViews(): void {
  definitions.clear();
}
