/**
 * The lectionary and study packets: their collection views in the Study Library, and the
 * lectionary operations the packet builder shares. The calendar and the views load on first use.
 */
import { registerLibraryView } from '../library';

export type { CalendarRelease, LectionaryChoice, LectionaryReading, Observance } from './lectionary/calendarTypes';
export type { LectionarySelection, ResolvedSelection } from './lectionary/lectionary';

/** Places the lectionary and the study packet builder into the Study Library. */
export function installLectionary(): void {
  registerLibraryView('lectionary', {
    load: () => import('./lectionary/LibraryLectionary').then((module) => module.LibraryLectionary),
  });
  registerLibraryView('packets', {
    load: () => import('./builder/LibraryPackets').then((module) => module.LibraryPackets),
  });
}

/** The compiled calendar, loaded with the lectionary's code. */
export function loadLectionaryCalendar(): Promise<import('./lectionary/calendarTypes').CalendarRelease> {
  return import('virtual:tessera-lectionary').then((module) => module.default);
}
