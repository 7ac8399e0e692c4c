/** The study subsystem's heavy views, loaded on first use (see lazyStudy.tsx). */
export { StudyPane } from './StudyPane';
export { SelectionPopover } from './SelectionPopover';
