import { describe, expect, it } from 'vitest';
import { weekday } from './churchYear';
import { CalendarError, checkCalendar, computeCalendar, SHIPPED_RUNS, type Propers } from './generate';
import { fixtureCalendar, hasRealPropers, realCalendar } from './testCalendars';

const onDate = (calendar: typeof fixtureCalendar, series: string, date: string) =>
  calendar.observances.filter((o) => o.series === series && o.date === date);

describe('calendar generator', () => {
  it('stores six runs in the shipped order, each in date order with unique ids', () => {
    const runs = fixtureCalendar.observances.map((o) => `${o.series} ${o.churchYear}`);
    expect([...new Set(runs)]).toEqual([
      'three-year 2025-26',
      'one-year 2025-26',
      'three-year 2026-27',
      'one-year 2026-27',
      'three-year 2024-25',
      'one-year 2024-25',
    ]);
    expect(new Set(fixtureCalendar.observances.map((o) => o.id)).size).toBe(fixtureCalendar.observances.length);
    expect(fixtureCalendar.coverage).toEqual({ start: '2024-12-01', end: '2027-11-25' });
    expect(checkCalendar(fixtureCalendar.observances, SHIPPED_RUNS)).toEqual([]);
  });

  it('lists the Christmas services in order, Midnight first on the day', () => {
    const day = onDate(fixtureCalendar, 'three-year', '2026-12-25').map((o) => o.title);
    expect(day).toEqual(['Fixture Christmas Midnight', 'Fixture Christmas Dawn', 'Fixture Christmas Day']);
    expect(onDate(fixtureCalendar, 'three-year', '2026-12-24').map((o) => o.title)).toEqual(['Fixture Christmas Eve']);
  });

  it('puts a saint’s day on a Sunday beside the Sunday as an alternative', () => {
    // St. John (Dec. 27) falls on the First Sunday after Christmas in 2026.
    const rows = onDate(fixtureCalendar, 'one-year', '2026-12-27');
    expect(rows.map((o) => [o.title, o.alternative, o.dateLabel])).toEqual([
      ['Fixture Christmas Sunday 1', false, 'Dec. 27'],
      ['Fixture St John Apostle', true, 'or'],
    ]);
  });

  it('observes Reformation and All Saints’ Day on the nearest Sundays as alternatives', () => {
    const reformation = fixtureCalendar.observances
      .filter((o) => o.series === 'three-year' && o.season === 'REFORMATION')
      .sort((a, b) => a.date.localeCompare(b.date));
    expect(reformation.map((o) => [o.date, o.alternative, o.dateLabel])).toEqual([
      ['2025-10-26', true, 'Oct. 26\n(Observed)'],
      ['2025-10-31', false, 'Oct. 31'],
      ['2026-10-25', true, 'Oct. 25\n(Observed)'],
      ['2026-10-31', false, 'Oct. 31'],
      ['2027-10-31', true, 'or'],
    ]);
  });

  it('gives each Sunday after Trinity the Three-Year Proper of its window and ends the One-Year series with the Last Sunday', () => {
    expect(onDate(fixtureCalendar, 'three-year', '2027-05-30')[0]!.title).toBe('Fixture Proper 4');
    expect(onDate(fixtureCalendar, 'three-year', '2027-11-21')[0]!.title).toBe('Fixture Proper 29');
    expect(onDate(fixtureCalendar, 'one-year', '2027-11-21')[0]!.title).toBe('Fixture Last Sunday');
    expect(onDate(fixtureCalendar, 'one-year', '2027-05-30')[0]!.title).toBe('Fixture Trinity 1');
  });

  it('numbers the Sundays after the Epiphany up to the Transfiguration of each series', () => {
    const titles = (series: string) =>
      fixtureCalendar.observances
        .filter((o) => o.series === series && o.churchYear === '2024-25' && o.date >= '2025-01-12' && o.date <= '2025-02-16' && !o.alternative && weekday(o.date) === 0)
        .map((o) => o.title);
    expect(titles('one-year')).toEqual([
      'Fixture Baptism Of Lord',
      'Fixture Epiphany 2',
      'Fixture Epiphany 3',
      'Fixture Epiphany 4',
      'Fixture Transfiguration',
      'Fixture Septuagesima',
    ]);
    expect(titles('three-year')).toEqual([
      'Fixture Baptism Of Lord',
      'Fixture Epiphany 2',
      'Fixture Epiphany 3',
      'Fixture Epiphany 4',
      'Fixture Epiphany 5',
      'Fixture Epiphany 6',
    ]);
  });

  it('fails when a Sunday has no propers, naming it', () => {
    const propers: Propers = { oneYear: {}, threeYear: {}, festivals: {} };
    expect(() => computeCalendar(propers, 'one-year', 2025)).toThrow(CalendarError);
    expect(() => computeCalendar(propers, 'one-year', 2025)).toThrow(/advent_1 \(2025-11-30\)/);
  });

  describe.skipIf(!hasRealPropers)('on the public propers', () => {
    it('gives the Fourth Sunday in Advent 2026 its cycle B readings', () => {
      const [sunday] = onDate(realCalendar(), 'three-year', '2026-12-20');
      expect(sunday).toMatchObject({ title: 'Fourth Sunday in Advent', cycle: 'B', season: 'ADVENT', churchYear: '2026-27' });
      expect(sunday!.readings.map((r) => r.text)).toEqual([
        '2 Samuel 7:1–11, 16',
        'Psalm 89:1–5 (19–29) (antiphon: v. 8)',
        'Romans 16:25–27',
        'Luke 1:26–38',
      ]);
    });

    it('keeps the Easter sunrise Psalm’s title without numbers as an unresolved choice', () => {
      const sunrise = onDate(realCalendar(), 'three-year', '2026-04-05')[0]!;
      expect(sunrise.title).toBe('The Resurrection of Our Lord (Sunrise)');
      expect(sunrise.readings[1]!.choices.map((c) => c.unresolved ?? c.label)).toEqual([
        'Psalm 118:15–29 (antiphon: v. 1)',
        'The calendar does not give a numeric Scripture reference.',
      ]);
    });

    it('covers every Sunday of the three church years in both series', () => {
      const calendar = realCalendar();
      expect(calendar.coverage).toEqual({ start: '2024-12-01', end: '2027-11-25' });
      expect(checkCalendar(calendar.observances, SHIPPED_RUNS)).toEqual([]);
    });
  });
});
