/**
 * The library's full-text search: its view in the Study Library, whose code and worker load on
 * first use.
 */
import { registerLibraryView } from '../library';

/** Places "Search resource text" into the Study Library. */
export function installSearch(): void {
  registerLibraryView('fulltext', {
    load: () => import('./FulltextSearch').then((module) => module.FulltextSearch),
  });
}

/** Complete word studies for study packets, read through the search release; loads on first use. */
export const loadPacketStudySearch = () => import('./packetStudies');
export type { CompleteStudy } from './completeStudy';
