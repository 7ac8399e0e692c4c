/** The loaded library index, handed by the workspace to its own collection lists. */
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { LibraryIndex } from './libraryIndex';

export const LibraryIndexContext = createContext<LibraryIndex | undefined>(undefined);

/** The index; the workspace draws its lists only once it is loaded. */
export function useLibraryIndex(): LibraryIndex {
  const index = useContext(LibraryIndexContext);
  if (!index) throw new Error('The library lists render only inside a workspace with a loaded index');
  return index;
}
