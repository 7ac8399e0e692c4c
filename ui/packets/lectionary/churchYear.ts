/**
 * Dates of the church year: Easter by the Gregorian computus and everything that hangs on it or
 * on Christmas. Dates are ISO `YYYY-MM-DD` strings handled at noon UTC, so no time zone or
 * daylight-saving change can move a day.
 */

const DAY_MS = 86_400_000;

export function toDate(iso: string): Date {
  return new Date(`${iso}T12:00:00Z`);
}

export function isoDate(date: Date): string {
  return date.toISOString().slice(0, 10);
}

export function ymd(year: number, month: number, day: number): string {
  return isoDate(new Date(Date.UTC(year, month - 1, day, 12)));
}

export function addDays(iso: string, days: number): string {
  return isoDate(new Date(toDate(iso).getTime() + days * DAY_MS));
}

/** 0 = Sunday … 6 = Saturday. */
export function weekday(iso: string): number {
  return toDate(iso).getUTCDay();
}

export function daysBetween(from: string, to: string): number {
  return Math.round((toDate(to).getTime() - toDate(from).getTime()) / DAY_MS);
}

/** The Sunday on or after the date. */
export function sundayOnOrAfter(iso: string): string {
  return addDays(iso, (7 - weekday(iso)) % 7);
}

/** Easter Sunday of a year (anonymous Gregorian algorithm). */
export function easter(year: number): string {
  const a = year % 19;
  const b = Math.floor(year / 100);
  const c = year % 100;
  const d = Math.floor(b / 4);
  const e = b % 4;
  const f = Math.floor((b + 8) / 25);
  const g = Math.floor((b - f + 1) / 3);
  const h = (19 * a + b - d - g + 15) % 30;
  const i = Math.floor(c / 4);
  const k = c % 4;
  const l = (32 + 2 * e + 2 * i - h - k) % 7;
  const m = Math.floor((a + 11 * h + 22 * l) / 451);
  const month = Math.floor((h + l - 7 * m + 114) / 31);
  const day = ((h + l - 7 * m + 114) % 31) + 1;
  return ymd(year, month, day);
}

/** The First Sunday in Advent of the church year that begins in the given year: four Sundays before Christmas. */
export function firstSundayInAdvent(year: number): string {
  return sundayOnOrAfter(ymd(year, 11, 27));
}

/** The cycle of the Three-Year series for the church year beginning in the given year (2025 → A). */
export function threeYearCycle(startYear: number): 'A' | 'B' | 'C' {
  return (['A', 'B', 'C'] as const)[(((startYear - 2025) % 3) + 3) % 3]!;
}

/** "2025-26" for the church year that begins in Advent 2025. */
export function churchYearLabel(startYear: number): string {
  return `${startYear}-${String((startYear + 1) % 100).padStart(2, '0')}`;
}

/** The fourth Thursday of November (Thanksgiving in the United States). */
export function thanksgiving(year: number): string {
  const first = ymd(year, 11, 1);
  return addDays(first, ((4 - weekday(first) + 7) % 7) + 21);
}

/** The dates the movable observances of one church year hang on. */
export interface ChurchYearDates {
  readonly startYear: number;
  readonly advent1: string;
  /** The last day of the church year: the Saturday before the next Advent. */
  readonly end: string;
  readonly easter: string;
  readonly ashWednesday: string;
  readonly pentecost: string;
  readonly trinity: string;
}

export function churchYearDates(startYear: number): ChurchYearDates {
  const easterDay = easter(startYear + 1);
  return {
    startYear,
    advent1: firstSundayInAdvent(startYear),
    end: addDays(firstSundayInAdvent(startYear + 1), -1),
    easter: easterDay,
    ashWednesday: addDays(easterDay, -46),
    pentecost: addDays(easterDay, 49),
    trinity: addDays(easterDay, 56),
  };
}

/** The Sundays from `from` to `to` inclusive. */
export function sundaysBetween(from: string, to: string): string[] {
  const sundays: string[] = [];
  for (let day = sundayOnOrAfter(from); day <= to; day = addDays(day, 7)) sundays.push(day);
  return sundays;
}

/** A calendar date in the user's locale: "December 20, 2026", "Sunday, December 20, 2026" or "Dec 20, 2026". */
export function displayDate(iso: string, style: 'long' | 'weekday' | 'short' = 'long'): string {
  const options: Intl.DateTimeFormatOptions =
    style === 'short'
      ? { month: 'short', day: 'numeric', year: 'numeric' }
      : { ...(style === 'weekday' ? { weekday: 'long' } : {}), day: 'numeric', month: 'long', year: 'numeric' };
  return toDate(iso).toLocaleDateString(undefined, { ...options, timeZone: 'UTC' });
}
