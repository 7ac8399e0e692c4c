import { describe, expect, it } from 'vitest';
import { churchYearDates, easter, thanksgiving, threeYearCycle, weekday } from './churchYear';
import { properFor } from './generate';

describe('church year dates', () => {
  it.each([
    // start year, Advent 1, Ash Wednesday, Easter, Pentecost, cycle
    [2024, '2024-12-01', '2025-03-05', '2025-04-20', '2025-06-08', 'C'],
    [2025, '2025-11-30', '2026-02-18', '2026-04-05', '2026-05-24', 'A'],
    [2026, '2026-11-29', '2027-02-10', '2027-03-28', '2027-05-16', 'B'],
  ])('church year beginning %i', (year, advent1, ashWednesday, easterDay, pentecost, cycle) => {
    const dates = churchYearDates(year);
    expect([dates.advent1, dates.ashWednesday, dates.easter, dates.pentecost]).toEqual([advent1, ashWednesday, easterDay, pentecost]);
    expect(threeYearCycle(year)).toBe(cycle);
    expect(dates.end).toBe(addDaysText(churchYearDates(year + 1).advent1, -1));
  });

  it.each([
    [1818, '1818-03-22'],
    [1943, '1943-04-25'],
    [2000, '2000-04-23'],
    [2038, '2038-04-25'],
    [2285, '2285-03-22'],
  ])('computes Easter %i across the extremes of the computus', (year, day) => {
    expect(easter(year)).toBe(day);
  });

  it('puts Thanksgiving on the fourth Thursday of November', () => {
    expect([2025, 2026, 2027].map(thanksgiving)).toEqual(['2025-11-27', '2026-11-26', '2027-11-25']);
    expect(weekday(thanksgiving(2030))).toBe(4);
  });

  it.each([
    ['2027-05-23', 3],
    ['2027-05-30', 4],
    ['2026-06-28', 8],
    ['2026-07-05', 9],
    ['2025-11-23', 29],
    ['2026-11-22', 29],
  ])('gives %s its Proper by date window', (sunday, proper) => {
    expect(properFor(sunday)).toBe(proper);
  });
});

function addDaysText(iso: string, days: number): string {
  const date = new Date(`${iso}T12:00:00Z`);
  date.setUTCDate(date.getUTCDate() + days);
  return date.toISOString().slice(0, 10);
}
