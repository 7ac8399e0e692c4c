// Calendars for the lectionary's tests: the fixture calendar the test build compiles in, and the
// real one when the public sources are beside the checkout.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import fixtureCalendar from 'virtual:tessera-lectionary';
import type { CalendarRelease } from './calendarTypes';
import { computeRelease, type Propers } from './generate';

export { fixtureCalendar };

const sources = process.env.TESSERA_SOURCES ?? join(__dirname, '..', '..', '..', '..', 'shared', 'sources');
export const realPropersFolder = join(sources, 'lectionary-lsb');
export const hasRealPropers = existsSync(join(realPropersFolder, 'one-year.json'));

let real: CalendarRelease | undefined;
/** The calendar computed from the public propers; only call it when `hasRealPropers`. */
export function realCalendar(): CalendarRelease {
  const read = (name: string) => JSON.parse(readFileSync(join(realPropersFolder, name), 'utf8')) as Propers['oneYear'];
  return (real ??= computeRelease({ oneYear: read('one-year.json'), threeYear: read('three-year.json'), festivals: read('festivals.json') }));
}
