/** The study subsystem's public surface: the study pane, its mode seam and the selection popover. */
export { installStudy } from './install';
// Both load their code on first use.
export { preloadStudyViews, SelectionPopover, StudyPane } from './lazyStudy';
export type { StudyPaneProps } from './StudyPane';
export {
  registerStudyMode,
  type SourceContext,
  type StudyModeDefinition,
  type StudyModeProps,
  type StudyModeStatus,
} from './modes';
export { startPaneSync, watchVisibleEditions, type PaneSyncOptions } from './paneSync';
export { ConnectionCatalogRoute, installConnections } from './connections/install';
export type { ConnectionExcerpt } from './connections/packetConnections';
/** The connections a study packet prints for its passages; the connection code loads on first use. */
export const connectionsForPacket = (ranges: readonly import('../foundations/references').Range[]) =>
  import('./connections/packetConnections').then((module) => module.connectionsForPacket(ranges));
export type { UnitExcerpt } from './comparisons/packetUnits';
/** The textual units a study packet prints for its passages, loaded on first use. */
export const unitsForPacket = (ranges: readonly import('../foundations/references').Range[], signal?: AbortSignal) =>
  import('./comparisons/packetUnits').then((module) => module.unitsForPacket(ranges, signal));
export type { ParallelExcerpt } from './parallels/packetParallels';
/** The Gospel parallel groups a study packet prints for its passages, loaded on first use. */
export const parallelsForPacket = (ranges: readonly import('../foundations/references').Range[]) =>
  import('./parallels/packetParallels').then((module) => module.parallelsForPacket(ranges));
