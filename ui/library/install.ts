/**
 * Places the Study Library's own collections (the lists built from the library index) into the
 * workspace. Their code loads on first use.
 */
import { registerLibraryView } from './registry';

const lists = () => import('./CollectionLists');

export function installLibrary(): void {
  registerLibraryView('comparisons', { load: () => lists().then((module) => module.ComparisonList) });
  registerLibraryView('articles', { load: () => import('./StudyPage').then((module) => module.ArticlesView) });
  registerLibraryView('lexicon', { load: () => lists().then((module) => module.LexiconList) });
}
