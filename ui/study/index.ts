/** The study subsystem's public surface: the study pane, its mode seam and the selection popover. */
export { installStudy } from './install';
export { StudyPane, type StudyPaneProps } from './StudyPane';
export { SelectionPopover } from './SelectionPopover';
export {
  registerStudyMode,
  type SourceContext,
  type StudyModeDefinition,
  type StudyModeProps,
  type StudyModeStatus,
} from './modes';
export { startPaneSync, watchVisibleEditions, type PaneSyncOptions } from './paneSync';
