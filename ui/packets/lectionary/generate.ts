/**
 * Computes the lectionary calendars from the Lutheran Service Book propers, which are keyed by
 * Sunday and festival ("advent_1", "proper_12", "st_andrew"), not by date. Runs at build time
 * (the interface build compiles the result in) and in tests; it can compute any church year.
 *
 * Rules, for the church year that begins in Advent of year Y with Easter E in Y + 1:
 * - Advent: the four Sundays before Christmas. Christmas Eve on December 24; the Midnight, Dawn
 *   and Day services on December 25. First Sunday after Christmas: the Sunday of December 26 to
 *   January 1; Second: the Sunday of January 2 to 5. Epiphany on January 6; the Baptism of Our Lord
 *   on the Sunday of January 7 to 13 (the One-Year series lists its First Sunday after the Epiphany
 *   beside it as an alternative).
 * - Transfiguration: the last Sunday after the Epiphany — before Ash Wednesday in the Three-Year
 *   series, before Septuagesima (E − 63) in the One-Year series, whose pre-Lent Sundays follow.
 *   The Sundays between the Baptism and the Transfiguration count from the Second after the Epiphany.
 * - Ash Wednesday E − 46, five Sundays in Lent, Palm Sunday, Maundy Thursday, Good Friday, the
 *   Easter sunrise and day services, six Sundays of Easter, the Ascension (E + 39), Pentecost and
 *   the Holy Trinity.
 * - After Trinity: the One-Year series counts the Sundays after Trinity and gives the last Sunday
 *   before Advent the Last Sunday of the Church Year; the Three-Year series gives each Sunday the
 *   Proper of its date window (Proper 3: May 24–28; Proper n: the week from May 29 + 7(n − 4)).
 * - Festivals with fixed dates: on a Sunday they stand beside the Sunday as an alternative; on a
 *   weekday only the principal ones (PRINCIPAL below) are listed. Reformation Day and All Saints'
 *   Day are also observed, as alternatives, on the Sunday before October 31 and after November 1.
 *   The Day of Thanksgiving is the fourth Thursday of November.
 */
import {
  addDays,
  churchYearDates,
  churchYearLabel,
  daysBetween,
  sundaysBetween,
  thanksgiving,
  threeYearCycle,
  weekday,
  ymd,
  type ChurchYearDates,
} from './churchYear.ts';
import { parseReading, printedReading } from './citations.ts';
import { READING_ROLES, type CalendarRelease, type LectionaryCycle, type LectionaryReading, type LectionarySeries, type Observance } from './calendarTypes.ts';

export const CALENDAR_RELEASE_ID = 'lsb-propers-calendars-2026-12-13-v1';
export const PROPERS_SOURCE_URL = 'https://github.com/abc3-Mac/lutheran-lectionary/tree/1110946';

type RoleKey = 'ot' | 'ps' | 'ep' | 'go';
const ROLE_KEYS: readonly RoleKey[] = ['ot', 'ps', 'ep', 'go'];

export type ProperReadings = Readonly<Record<RoleKey, string>>;

export interface ProperEntry {
  readonly name: string;
  readonly season?: string;
  readonly feast?: boolean;
  readonly minor?: boolean;
  readonly date_str?: string;
  readonly readings?: ProperReadings | null;
  readonly A?: ProperReadings | null;
  readonly B?: ProperReadings | null;
  readonly C?: ProperReadings | null;
  readonly all?: ProperReadings | null;
}

export type PropersTable = Readonly<Record<string, ProperEntry>>;

/** The three propers tables of `lectionary-lsb/`. */
export interface Propers {
  readonly oneYear: PropersTable;
  readonly threeYear: PropersTable;
  readonly festivals: PropersTable;
}

const FILES = { oneYear: 'one-year.json', threeYear: 'three-year.json', festivals: 'festivals.json' } as const;
type TableName = keyof typeof FILES;

interface Festival {
  readonly month: number;
  readonly day: number;
  /** Key in the One-Year table and in the festivals table (which the Three-Year series uses). */
  readonly oneYear: string;
  readonly festival?: string;
  readonly principal?: boolean;
  readonly season?: string;
  readonly observed?: 'before' | 'after';
}

/** Saints' days and festivals with a fixed date. */
const FESTIVALS: readonly Festival[] = [
  { month: 11, day: 30, oneYear: 'st_andrew', festival: 'st_andrew' },
  { month: 12, day: 21, oneYear: 'st_thomas', festival: 'st_thomas' },
  { month: 12, day: 26, oneYear: 'st_stephen' },
  { month: 12, day: 27, oneYear: 'st_john_apostle' },
  { month: 12, day: 28, oneYear: 'holy_innocents', festival: 'holy_innocents' },
  { month: 1, day: 1, oneYear: 'new_years_day', principal: true },
  { month: 1, day: 18, oneYear: 'confession_of_peter', festival: 'confession_of_st_peter' },
  { month: 1, day: 24, oneYear: 'st_timothy' },
  { month: 1, day: 25, oneYear: 'conversion_of_paul', festival: 'conversion_of_st_paul' },
  { month: 1, day: 26, oneYear: 'st_titus' },
  { month: 2, day: 2, oneYear: 'presentation', festival: 'presentation_of_lord', principal: true },
  { month: 2, day: 24, oneYear: 'st_matthias', festival: 'st_matthias' },
  { month: 3, day: 19, oneYear: 'st_joseph' },
  { month: 3, day: 25, oneYear: 'annunciation', festival: 'annunciation', principal: true },
  { month: 4, day: 25, oneYear: 'st_mark', festival: 'st_mark' },
  { month: 5, day: 1, oneYear: 'ss_philip_james', festival: 'philip_and_james' },
  { month: 5, day: 31, oneYear: 'visitation' },
  { month: 6, day: 11, oneYear: 'st_barnabas', festival: 'st_barnabas' },
  { month: 6, day: 24, oneYear: 'nativity_john_baptist', festival: 'nativity_of_john_baptist', principal: true },
  { month: 6, day: 29, oneYear: 'ss_peter_paul', festival: 'st_peter_st_paul' },
  { month: 7, day: 22, oneYear: 'st_mary_magdalene', festival: 'st_mary_magdalene' },
  { month: 7, day: 25, oneYear: 'st_james', festival: 'st_james' },
  { month: 8, day: 15, oneYear: 'mary_mother_lord' },
  { month: 8, day: 24, oneYear: 'st_bartholomew', festival: 'st_bartholomew' },
  { month: 8, day: 29, oneYear: 'martyrdom_john_baptist' },
  { month: 9, day: 14, oneYear: 'holy_cross', principal: true },
  { month: 9, day: 21, oneYear: 'st_matthew', festival: 'st_matthew' },
  { month: 9, day: 29, oneYear: 'st_michael', festival: 'st_michael', principal: true },
  { month: 10, day: 18, oneYear: 'st_luke', festival: 'st_luke' },
  { month: 10, day: 23, oneYear: 'st_james_jerusalem' },
  { month: 10, day: 28, oneYear: 'ss_simon_jude', festival: 'simon_and_jude' },
  { month: 10, day: 31, oneYear: 'reformation', principal: true, season: 'REFORMATION', observed: 'before' },
  { month: 11, day: 1, oneYear: 'all_saints', festival: 'all_saints', principal: true, season: 'ALL SAINTS’ DAY', observed: 'after' },
];

const MONTHS = ['Jan.', 'Feb.', 'Mar.', 'Apr.', 'May', 'June', 'July', 'Aug.', 'Sept.', 'Oct.', 'Nov.', 'Dec.'];

function printedDate(iso: string): string {
  return `${MONTHS[Number(iso.slice(5, 7)) - 1]} ${Number(iso.slice(8, 10))}`;
}

export class CalendarError extends Error {
  override readonly name = 'CalendarError';
}

/** One line of a calendar before its propers are looked up. */
interface Slot {
  readonly date: string;
  /** Key in the series' own table (festivals resolve through `festival`). */
  readonly key: string;
  readonly festival?: Festival;
  readonly alternative: boolean;
  readonly observed?: boolean;
  readonly season?: string;
  /** Order within a date: the listed order of services, alternatives after the day's own. */
  readonly order: number;
}

function seasonOf(date: string, series: LectionarySeries, dates: ChurchYearDates): string {
  const year = dates.startYear;
  if (date < ymd(year, 12, 24)) return 'ADVENT';
  if (date < ymd(year + 1, 1, 6)) return 'CHRISTMAS';
  if (series === 'one-year' && date >= addDays(dates.easter, -63) && date < dates.ashWednesday) return 'PRE-LENT';
  if (date < dates.ashWednesday) return 'EPIPHANY';
  if (date === dates.ashWednesday) return 'ASH WEDNESDAY';
  if (date < addDays(dates.easter, -7)) return 'LENT';
  if (date < dates.easter) return 'HOLY WEEK';
  if (date < dates.pentecost) return 'EASTER';
  if (series === 'one-year' && date >= dates.trinity) return 'TRINITY';
  return 'PENTECOST';
}

/** The Proper of the Three-Year series for a Sunday after Trinity. */
export function properFor(sunday: string): number {
  const year = Number(sunday.slice(0, 4));
  const since = daysBetween(ymd(year, 5, 29), sunday);
  return since < 0 ? 3 : 4 + Math.floor(since / 7);
}

function slotsOf(series: LectionarySeries, dates: ChurchYearDates): Slot[] {
  const slots: Slot[] = [];
  const { startYear: year, easter: e } = dates;
  const add = (date: string, key: string, extra: Partial<Slot> = {}) =>
    slots.push({ date, key, alternative: false, order: slots.length, ...extra });

  for (let n = 1; n <= 4; n++) add(addDays(dates.advent1, 7 * (n - 1)), `advent_${n}`);
  add(ymd(year, 12, 24), 'christmas_eve');
  for (const key of ['christmas_midnight', 'christmas_dawn', 'christmas_day']) add(ymd(year, 12, 25), key);
  const christmas1 = sundaysBetween(ymd(year, 12, 26), ymd(year + 1, 1, 1))[0]!;
  add(christmas1, 'christmas_sunday_1');
  const christmas2 = sundaysBetween(ymd(year + 1, 1, 2), ymd(year + 1, 1, 5))[0];
  if (christmas2) add(christmas2, 'christmas_sunday_2');
  add(ymd(year + 1, 1, 6), 'epiphany');
  const baptism = sundaysBetween(ymd(year + 1, 1, 7), ymd(year + 1, 1, 13))[0]!;
  add(baptism, 'baptism_of_lord');
  if (series === 'one-year') add(baptism, 'epiphany_1', { alternative: true });

  const transfiguration = series === 'one-year' ? addDays(e, -70) : addDays(dates.ashWednesday, -3);
  const afterBaptism = sundaysBetween(addDays(baptism, 1), addDays(transfiguration, -1));
  afterBaptism.forEach((sunday, index) => add(sunday, `epiphany_${index + 2}`));
  if (transfiguration > baptism) add(transfiguration, 'transfiguration');
  if (series === 'one-year') {
    add(addDays(e, -63), 'septuagesima');
    add(addDays(e, -56), 'sexagesima');
    add(addDays(e, -49), 'quinquagesima');
  }

  add(dates.ashWednesday, 'ash_wednesday');
  for (let n = 1; n <= 5; n++) add(addDays(e, -49 + 7 * n), `lent_${n}`);
  add(addDays(e, -7), 'palm_sunday');
  add(addDays(e, -3), 'maundy_thursday');
  add(addDays(e, -2), 'good_friday');
  add(e, 'easter_sunrise');
  add(e, 'easter');
  for (let n = 2; n <= 7; n++) add(addDays(e, 7 * (n - 1)), `easter_${n}`);
  add(addDays(e, 39), 'ascension');
  add(dates.pentecost, 'pentecost');
  add(dates.trinity, 'holy_trinity');

  const afterTrinity = sundaysBetween(addDays(dates.trinity, 1), dates.end);
  afterTrinity.forEach((sunday, index) => {
    if (series === 'one-year') add(sunday, index === afterTrinity.length - 1 ? 'last_sunday' : `trinity_${index + 1}`);
    else add(sunday, `proper_${properFor(sunday)}`);
  });

  for (const festival of FESTIVALS) {
    // November and December dates before Advent belong to the year's end, after it to its start.
    const inYear = [ymd(year, festival.month, festival.day), ymd(year + 1, festival.month, festival.day)].find(
      (d) => d >= dates.advent1 && d <= dates.end,
    );
    if (!inYear) continue;
    const sunday = weekday(inYear) === 0;
    if (sunday || festival.principal) {
      add(inYear, festival.oneYear, { festival, alternative: sunday, ...(festival.season ? { season: festival.season } : {}) });
    }
    if (festival.observed && !sunday) {
      const observedDay =
        festival.observed === 'before'
          ? sundaysBetween(addDays(inYear, -6), inYear)[0]!
          : sundaysBetween(inYear, addDays(inYear, 6))[0]!;
      if (observedDay >= dates.advent1 && observedDay <= dates.end) {
        add(observedDay, festival.oneYear, { festival, alternative: true, observed: true, ...(festival.season ? { season: festival.season } : {}) });
      }
    }
  }
  const thanks = thanksgiving(year + 1);
  if (thanks <= dates.end) add(thanks, 'thanksgiving', { season: 'THANKSGIVING' });

  return slots.sort((a, b) =>
    a.date !== b.date ? (a.date < b.date ? -1 : 1) : a.alternative !== b.alternative ? (a.alternative ? 1 : -1) : a.order - b.order,
  );
}

interface Found {
  entry: ProperEntry;
  readings: ProperReadings;
  table: TableName;
}

function readingsOf(entry: ProperEntry | undefined, cycle: LectionaryCycle | null): ProperReadings | undefined {
  if (!entry) return undefined;
  if (cycle) return entry[cycle] ?? entry.all ?? entry.readings ?? undefined;
  return entry.readings ?? undefined;
}

/**
 * The propers of a slot. The series' own table first; a festival the Three-Year table lacks comes
 * from the festivals table, and what neither has (the Circumcision, Reformation, Thanksgiving, some
 * lesser festivals) from the One-Year table, which the Lutheran Service Book shares for them.
 */
function propersOf(propers: Propers, slot: Slot, series: LectionarySeries, cycle: LectionaryCycle | null): Found | undefined {
  const order: [TableName, string | undefined][] =
    series === 'one-year'
      ? [['oneYear', slot.key], ['festivals', slot.festival?.festival]]
      : slot.festival
        ? [['threeYear', slot.key], ['festivals', slot.festival.festival], ['oneYear', slot.festival.oneYear]]
        : [['threeYear', slot.key], ['oneYear', ['last_sunday', 'thanksgiving'].includes(slot.key) ? slot.key : undefined]];
  for (const [table, key] of order) {
    if (!key) continue;
    const entry = propers[table][key];
    const readings = readingsOf(entry, table === 'oneYear' ? null : cycle);
    if (entry && readings) return { entry, readings, table };
  }
  return undefined;
}

function readingsFrom(readings: ProperReadings, where: string): LectionaryReading[] {
  return ROLE_KEYS.map((key, index) => {
    const text = readings[key];
    if (typeof text !== 'string' || text.trim() === '') throw new CalendarError(`${where}: no ${READING_ROLES[index]} reading`);
    try {
      return { role: READING_ROLES[index]!, text: printedReading(text), choices: parseReading(text) };
    } catch (error) {
      throw new CalendarError(`${where}: ${(error as Error).message}`);
    }
  });
}

/** The observances of one series in one church year, numbered from 1 in date order. */
export function computeCalendar(propers: Propers, series: LectionarySeries, startYear: number): Observance[] {
  const dates = churchYearDates(startYear);
  const cycle = series === 'three-year' ? threeYearCycle(startYear) : null;
  const churchYear = churchYearLabel(startYear);
  const document = `${churchYear}-${series}-series${cycle ? `-${cycle.toLowerCase()}` : ''}`;
  const observances: Observance[] = [];
  const missing: string[] = [];
  for (const slot of slotsOf(series, dates)) {
    const found = propersOf(propers, slot, series, cycle);
    if (!found) {
      // Only lesser festivals may lack propers; every Sunday and principal day must have them.
      if (!slot.festival || slot.festival.principal) missing.push(`${slot.key} (${slot.date})`);
      continue;
    }
    const row = observances.length + 1;
    const id = `${document}:${row}`;
    observances.push({
      id,
      date: slot.date,
      series,
      cycle,
      churchYear,
      season: slot.season ?? seasonOf(slot.date, series, dates),
      title: found.entry.name,
      dateLabel: slot.observed ? `${printedDate(slot.date)}\n(Observed)` : slot.alternative ? 'or' : printedDate(slot.date),
      alternative: slot.alternative,
      sourceUrl: PROPERS_SOURCE_URL,
      sourceFile: `lectionary-lsb/${FILES[found.table]}`,
      sourceRow: row,
      readings: readingsFrom(found.readings, `${id} ${slot.key}`),
    });
  }
  if (missing.length > 0) throw new CalendarError(`${document}: no propers for ${missing.join(', ')}`);
  return observances;
}

/** The church years the program ships, in the order the calendar stores them. */
export const SHIPPED_RUNS: readonly (readonly [LectionarySeries, number])[] = [
  ['three-year', 2025],
  ['one-year', 2025],
  ['three-year', 2026],
  ['one-year', 2026],
  ['three-year', 2024],
  ['one-year', 2024],
];

export function computeRelease(propers: Propers, runs: readonly (readonly [LectionarySeries, number])[] = SHIPPED_RUNS): CalendarRelease {
  const observances = runs.flatMap(([series, year]) => computeCalendar(propers, series, year));
  const dates = observances.map((observance) => observance.date).sort();
  const problems = checkCalendar(observances, runs);
  if (problems.length > 0) throw new CalendarError(problems.join('\n'));
  return {
    schemaVersion: 1,
    releaseId: CALENDAR_RELEASE_ID,
    provenance:
      'Dates computed by Tessera’s lectionary generator from the Lutheran Service Book propers in lectionary-lsb/ (converted from abc3-Mac/lutheran-lectionary @ 1110946); citations parsed with the program’s reference model.',
    coverage: { start: dates[0] ?? '', end: dates[dates.length - 1] ?? '' },
    observances,
  };
}

/**
 * What the build refuses: a Sunday of a church year without exactly one observance of its own in
 * each series, a duplicate id, or a range outside the registry (the parser already rejects those).
 */
export function checkCalendar(observances: readonly Observance[], runs: readonly (readonly [LectionarySeries, number])[]): string[] {
  const problems: string[] = [];
  const ids = new Set<string>();
  for (const observance of observances) {
    if (ids.has(observance.id)) problems.push(`duplicate id ${observance.id}`);
    ids.add(observance.id);
  }
  for (const [series, year] of runs) {
    const dates = churchYearDates(year);
    for (const sunday of sundaysBetween(dates.advent1, dates.end)) {
      const own = observances.filter((o) => o.series === series && o.date === sunday && !o.alternative);
      if (own.length === 0) problems.push(`${series} ${sunday}: no observance`);
      const titles = own.map((o) => o.title);
      if (new Set(titles).size !== titles.length) problems.push(`${series} ${sunday}: the same observance twice`);
    }
  }
  return problems;
}
