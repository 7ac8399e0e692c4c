import { describe, expect, it } from 'vitest';
import type { CalendarRelease, Observance } from './calendarTypes';
import { parseReading } from './citations';
import {
  adjacentSunday,
  matchAddress,
  mergeRanges,
  observanceOn,
  packetAddress,
  resolveSelection,
  samePassage,
  searchPassage,
  selectionFromAddress,
  seriesLabel,
  upcomingSunday,
} from './lectionary';
import { lectionaryMessages as m } from './messages';
import { fixtureCalendar, hasRealPropers, realCalendar } from './testCalendars';

const r = (start: string, end: string) => ({ start, end });

function observance(id: string, date: string, texts: [string, string, string, string], extra: Partial<Observance> = {}): Observance {
  const roles = ['First Reading', 'Psalm', 'Epistle', 'Gospel'] as const;
  return {
    id,
    date,
    series: 'three-year',
    cycle: 'A',
    churchYear: '2025-26',
    season: 'ADVENT',
    title: id,
    dateLabel: '',
    alternative: false,
    sourceUrl: 'https://example.invalid/',
    sourceFile: 'test',
    sourceRow: 1,
    readings: roles.map((role, i) => ({ role, text: texts[i]!, choices: parseReading(texts[i]!) })),
    ...extra,
  };
}

const advent = observance('advent', '2025-11-30', ['Isaiah 2:1-5', 'Psalm 122', 'Romans 13:(8-10) 11-14', 'Matthew 21:1-11 | Matthew 24:36-44']);
const sunrise = observance('sunrise', '2026-04-05', ['Exodus 14:10-15:1', 'Psalm 118:15-29 | The Song of Moses and Israel', '1 Corinthians 15:1-11', 'John 20:1-18']);
const long = observance('long', '2026-03-29', ['Genesis 1:1-50:26', 'Psalm 119', 'Romans 1:1-16:27', 'John 1:1-21:25']);
const oneYear = observance('one', '2025-11-30', ['Jeremiah 23:5-8', 'Psalm 24', 'Romans 13:1-10', 'Matthew 21:1-9'], { series: 'one-year', cycle: null });
const calendar: CalendarRelease = {
  schemaVersion: 1,
  releaseId: 'test',
  provenance: 'test',
  coverage: { start: '2025-11-30', end: '2026-04-05' },
  observances: [advent, long, sunrise, oneYear],
};

describe('lectionary dates', () => {
  it.each([
    ['2026-12-13', '2026-12-13'],
    ['2026-12-14', '2026-12-20'],
    ['2026-12-19', '2026-12-20'],
  ])('the upcoming Sunday of %s is %s', (date, sunday) => {
    expect(upcomingSunday(date)).toBe(sunday);
  });

  it.each(['2026-02-30', '13-12-2026', ''])('refuses the date "%s"', (date) => {
    expect(() => upcomingSunday(date)).toThrow(m.invalidDate);
  });

  it('finds the observance of a date by id, else the first stored', () => {
    const christmas = fixtureCalendar.observances.filter((o) => o.series === 'three-year' && o.date === '2026-12-25');
    expect(observanceOn(fixtureCalendar, 'three-year', '2026-12-25')).toBe(christmas[0]);
    expect(observanceOn(fixtureCalendar, 'three-year', '2026-12-25', christmas[2]!.id)).toBe(christmas[2]);
    expect(observanceOn(fixtureCalendar, 'three-year', '2026-12-25', 'no-such-id')).toBe(christmas[0]);
    expect(observanceOn(fixtureCalendar, 'three-year', '2026-12-22')).toBeUndefined();
  });

  it('steps to the previous and next Sunday with readings, and stops at the ends', () => {
    expect(adjacentSunday(fixtureCalendar, 'one-year', '2026-12-25', -1)).toBe('2026-12-20');
    expect(adjacentSunday(fixtureCalendar, 'one-year', '2026-12-25', 1)).toBe('2026-12-27');
    expect(adjacentSunday(fixtureCalendar, 'one-year', '2027-11-21', 1)).toBeUndefined();
    expect(adjacentSunday(fixtureCalendar, 'one-year', '2024-12-01', -1)).toBeUndefined();
  });

  it('labels the series', () => {
    expect(seriesLabel('one-year', null)).toBe('One-Year');
    expect(seriesLabel('three-year', 'B')).toBe('Three-Year · Series B');
  });
});

describe('lectionary selections', () => {
  it('resolves the chosen readings and joins the optional verses into one packet range', () => {
    const resolved = resolveSelection(calendar, { observanceId: 'advent', choices: [0, 0, 0, 1], extended: true });
    expect(resolved.readings.map((reading) => reading.choice.label)).toEqual(['Isaiah 2:1–5', 'Psalm 122', 'Romans 13:(8–10) 11–14', 'Matthew 24:36–44']);
    expect(resolved.packetRanges).toEqual([r('PSA.122.1', 'PSA.122.9'), r('ISA.2.1', 'ISA.2.5'), r('MAT.24.36', 'MAT.24.44'), r('ROM.13.8', 'ROM.13.14')]);
    expect(resolveSelection(calendar, { observanceId: 'advent', choices: [0, 0, 0, 0], extended: false }).packetRanges).toContainEqual(r('ROM.13.11', 'ROM.13.14'));
  });

  it.each([
    [{ observanceId: 'nothing', choices: [0, 0, 0, 0], extended: false }, m.selectionUnavailable],
    [{ observanceId: 'advent', choices: [0, 1, 0], extended: false }, m.selectionUnavailable],
    [{ observanceId: 'advent', choices: [0, 0, 0, 0], extended: 'yes' as unknown as boolean }, m.selectionUnavailable],
    [{ observanceId: 'advent', choices: [0, 0, 0, 2], extended: false }, m.chooseLinkedReading('Gospel')],
    [{ observanceId: 'advent', choices: [0, 0.5, 0, 0], extended: false }, m.chooseLinkedReading('Psalm')],
    [{ observanceId: 'sunrise', choices: [0, 1, 0, 0], extended: false }, m.chooseLinkedReading('Psalm')],
    [{ observanceId: 'long', choices: [0, 0, 0, 0], extended: false }, m.packetLimit],
  ])('refuses %o', (selection, message) => {
    expect(() => resolveSelection(calendar, selection)).toThrow(message);
  });

  it.each([
    ['overlapping ranges merge', [r('ROM.8.1', 'ROM.8.11'), r('ROM.8.5', 'ROM.8.17')], [r('ROM.8.1', 'ROM.8.17')]],
    ['neighbours join across a chapter', [r('MRK.9.1', 'MRK.9.8'), r('MRK.8.27', 'MRK.8.38')], [r('MRK.8.27', 'MRK.9.8')]],
    ['a range inside another disappears', [r('JHN.1.1', 'JHN.1.18'), r('JHN.1.6', 'JHN.1.8')], [r('JHN.1.1', 'JHN.1.18')]],
    ['the end of one book never joins the next', [r('MAL.4.1', 'MAL.4.6'), r('MAT.1.1', 'MAT.1.17')], [r('MAL.4.1', 'MAL.4.6'), r('MAT.1.1', 'MAT.1.17')]],
    ['a gap stays', [r('PSA.1.1', 'PSA.1.3'), r('PSA.1.5', 'PSA.1.6')], [r('PSA.1.1', 'PSA.1.3'), r('PSA.1.5', 'PSA.1.6')]],
  ])('%s', (_, ranges, merged) => {
    expect(mergeRanges(ranges)).toEqual(merged);
  });

  it('builds the packet address and reads it back', () => {
    const selection = { observanceId: 'advent', choices: [0, 0, 0, 1], extended: true };
    const address = packetAddress(calendar, selection, 'YLT');
    expect(address).toBe('/library?view=packets&lectionary=advent&readingChoices=0,0,0,1&extended=1&packetEdition=YLT');
    expect(selectionFromAddress(calendar, new URL(address, 'http://x').searchParams)).toEqual(selection);
    expect(selectionFromAddress(calendar, new URLSearchParams('view=packets'))).toBeUndefined();
    expect(() => selectionFromAddress(calendar, new URLSearchParams('lectionary=advent&readingChoices=0,x,0,0'))).toThrow(m.chooseLinkedReading('Psalm'));
    expect(() => packetAddress(calendar, { observanceId: 'sunrise', choices: [0, 1, 0, 0], extended: false })).toThrow(m.chooseLinkedReading('Psalm'));
  });

  it('tells when ranges name the same verses as a selection', () => {
    const selection = { observanceId: 'advent', choices: [0, 0, 0, 0], extended: false };
    const packet = resolveSelection(calendar, selection).packetRanges;
    expect(samePassage(calendar, packet, selection)).toBe(true);
    expect(samePassage(calendar, [...packet].reverse(), selection)).toBe(false);
    expect(samePassage(calendar, packet.slice(1), selection)).toBe(false);
  });
});

describe('lectionary passage search', () => {
  it('matches extended ranges and marks optional-only matches', () => {
    const [result] = searchPassage(calendar, 'Romans 13:9', { series: 'three-year' });
    expect(result!.observance.id).toBe('advent');
    expect(result!.matches).toMatchObject([{ role: 'Epistle', optionalOnly: true, severalChoices: false }]);
    expect(searchPassage(calendar, 'Romans 13:9', { series: 'one-year' })[0]!.matches[0]!.optionalOnly).toBe(false);
  });

  it('reads a book name as the whole book and skips unresolved choices', () => {
    expect(searchPassage(calendar, 'Exodus').map((result) => result.observance.id)).toEqual(['sunrise']);
    expect(searchPassage(calendar, 'Ps 118:20')[0]!.matches.map((match) => match.choiceIndex)).toEqual([0]);
  });

  it('sorts by date, then One-Year before Three-Year, and applies the filters', () => {
    expect(searchPassage(calendar, 'Romans 13').map((result) => result.observance.id)).toEqual(['one', 'advent', 'long']);
    expect(searchPassage(calendar, 'Romans 13', { series: 'three-year', cycle: 'B' })).toEqual([]);
    expect(searchPassage(calendar, 'Romans 13', { churchYear: '2024-25' })).toEqual([]);
  });

  it.each([
    ['   ', m.emptyQuery],
    ['Hezekiah 3', 'Choose one of the 66 Bible books.'],
  ])('refuses the query "%s"', (query, message) => {
    expect(() => searchPassage(calendar, query)).toThrow(message);
  });

  it('addresses a match with its choice, the edition and the optional verses', () => {
    const [result] = searchPassage(calendar, 'Matthew 24:40');
    const match = result!.matches[0]!;
    const address = matchAddress('/library?view=lectionary&lectionaryQuery=Matthew+24%3A40&searchPage=1', result!, match, 'YLT');
    const params = new URL(address, 'http://x').searchParams;
    expect(Object.fromEntries(params)).toEqual({
      view: 'lectionary',
      lectionaryQuery: 'Matthew 24:40',
      searchPage: '1',
      series: 'three-year',
      date: '2025-11-30',
      observance: 'advent',
      lectionaryEdition: 'YLT',
      readingChoices: '0,0,0,1',
      extended: '0',
    });
  });

  describe.skipIf(!hasRealPropers)('on the public calendar', () => {
    it('finds the six Good Friday appointments of Isaiah 53:5', () => {
      const results = searchPassage(realCalendar(), 'Isaiah 53:5');
      const goodFridays = results.filter((result) => result.observance.title === 'Good Friday');
      expect(goodFridays).toHaveLength(6);
      expect(goodFridays.every((result) => result.matches.every((match) => !match.optionalOnly))).toBe(true);
      const dates = results.map((result) => result.observance.date);
      expect(dates).toEqual([...dates].sort());
    });

    it('finds Romans 13:9 as optional verses on the First Sunday in Advent', () => {
      const results = searchPassage(realCalendar(), 'Romans 13:9');
      const advent1 = results.find((result) => result.observance.title === 'First Sunday in Advent' && result.observance.series === 'one-year');
      expect(advent1!.matches[0]).toMatchObject({ optionalOnly: true });
      expect(advent1!.matches[0]!.choice.label).toBe('Romans 13:(8–10) 11–14');
    });
  });
});
