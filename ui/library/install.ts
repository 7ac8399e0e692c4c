/**
 * Places the Study Library's own collections (the lists built from the library index) into the
 * workspace. Their code loads on first use.
 */
import { registerGreekViewExtensions, registerHebrewViewExtensions } from '../original-languages';
import { registerLibraryView } from './registry';
import { makeStudyLink, makeWordStudyLink } from './WordStudyLink';

const lists = () => import('./CollectionLists');

export function installLibrary(): void {
  registerLibraryView('comparisons', { load: () => lists().then((module) => module.ComparisonList) });
  registerLibraryView('articles', { load: () => import('./StudyPage').then((module) => module.ArticlesView) });
  // Word-study links open the study's page when the study is installed, else the website.
  const studyList = () => import('./studies').then((module) => module.sharedStudyList());
  registerGreekViewExtensions({ WordStudyLink: makeWordStudyLink(studyList) });
  registerHebrewViewExtensions({ StudyLink: makeStudyLink(studyList) });
  registerLibraryView('lexicon', { load: () => lists().then((module) => module.LexiconList) });
}
