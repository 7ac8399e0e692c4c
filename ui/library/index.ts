/**
 * The Study Library's public surface: the seam through which other subsystems place their
 * collection views into the workspace, the library route and its address builder, and the
 * workspace itself, whose code loads on first use.
 */
import type { ComponentType } from 'preact';
import { lazyView } from '../foundations/shell';
import type { HebrewStudyCardsProps } from './HebrewStudyCards';

export {
  isLibraryViewRegistered,
  registerLibraryView,
  type LibraryNavigateOptions,
  type LibraryViewDefinition,
  type LibraryViewProps,
} from './registry';
export {
  COLLECTION_IDS,
  DEFAULT_ROUTE,
  collectionAddress,
  isCollectionId,
  libraryRouteAddress,
  parseLibraryRoute,
  type CollectionId,
  type LibraryRoute,
  type LibraryRouteChanges,
  type LibraryView,
} from './route';
export { collectionLabels } from './messages';
export { installLibrary } from './install';
export { StudyArticleProvider } from './StudyCollectionsAlert';

/** The workspace at `/library`; its module loads when a document opens the library. */
export const LibraryWorkspace: ComponentType<Record<string, never>> = lazyView(() =>
  import('./LibraryWorkspace').then((module) => module.LibraryWorkspace),
);
export { installLibraryStudy } from './works/install';
/** A Hebrew word study inside the Hebrew collection (`article=<slug>`); loads on first use. */
export const HebrewStudyPage: ComponentType<{ readonly params: URLSearchParams }> = lazyView(() =>
  import('./HebrewStudyPage').then((module) => module.HebrewStudyPage),
);
/** What a study packet takes from the commentaries; the commentary code loads on first use. */
export const loadPacketCommentary = () => import('./works/packetCommentary');
/** What a study packet takes from the word studies; the code loads on first use. */
export const loadPacketStudies = () => import('./packetStudies');
/** The Hebrew word studies as cards, in the Hebrew collection; loads on first use. */
export const HebrewStudyCards: ComponentType<HebrewStudyCardsProps> = lazyView(() =>
  import('./HebrewStudyCards').then((module) => module.HebrewStudyCards),
);
