// The lectionary's passage search runs on every submitted query over every appointment of both
// series (goal: well under a frame, 16 ms). The baseline expands each choice into its verses and
// looks the query's verses up, the obvious way to write it. Uses the calendar computed from the
// public propers when they are beside the checkout, else the fixture calendar.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { bench, describe } from 'vitest';
import fixtureCalendar from 'virtual:tessera-lectionary';
import { readPropers } from '../ui/build/lectionary';
import { expandRange } from '../ui/foundations/references';
import { computeRelease } from '../ui/packets/lectionary/generate';
import { queryRanges, searchPassage } from '../ui/packets/lectionary/lectionary';

const folder = join(process.env.TESSERA_SOURCES ?? join(__dirname, '..', '..', 'shared', 'sources'), 'lectionary-lsb');
const calendar = existsSync(join(folder, 'one-year.json')) ? computeRelease(readPropers(folder)) : fixtureCalendar;

function baselineSearch(query: string): number {
  const wanted = new Set(queryRanges(query).flatMap(expandRange));
  let found = 0;
  for (const observance of calendar.observances) {
    const hit = observance.readings.some((reading) =>
      reading.choices.some((choice) => choice.extendedRanges.some((range) => expandRange(range).some((verse) => wanted.has(verse)))),
    );
    if (hit) found++;
  }
  return found;
}

describe(`lectionary passage search over ${calendar.observances.length} observances`, () => {
  bench('baseline: verse sets, "Isaiah 53:5"', () => {
    baselineSearch('Isaiah 53:5');
  });
  bench('searchPassage "Isaiah 53:5"', () => {
    searchPassage(calendar, 'Isaiah 53:5');
  });
  bench('searchPassage "Psalms" (a whole book)', () => {
    searchPassage(calendar, 'Psalms');
  });
  bench('computeRelease: the whole calendar from the propers', () => {
    if (calendar !== fixtureCalendar) computeRelease(readPropers(folder));
  });
});
