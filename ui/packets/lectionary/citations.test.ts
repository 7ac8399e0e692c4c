import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { CitationError, parseChoice, parseReading, printedReading } from './citations';
import { lectionaryMessages } from './messages';

const r = (start: string, end: string) => ({ start, end });

describe('lectionary citations', () => {
  it.each([
    ['Jeremiah 23:5-8', [r('JER.23.5', 'JER.23.8')], [r('JER.23.5', 'JER.23.8')], false],
    ['Romans 13:(8-10) 11-14', [r('ROM.13.11', 'ROM.13.14')], [r('ROM.13.8', 'ROM.13.10'), r('ROM.13.11', 'ROM.13.14')], false],
    ['Luke 2:1-14 (15-20)', [r('LUK.2.1', 'LUK.2.14')], [r('LUK.2.1', 'LUK.2.14'), r('LUK.2.15', 'LUK.2.20')], false],
    ['Psalm 24 (antiphon: v. 7)', [r('PSA.24.1', 'PSA.24.10')], [r('PSA.24.1', 'PSA.24.10')], false],
    ['Psalm 72:1-11 (12-15) (antiphon: v. 18)', [r('PSA.72.1', 'PSA.72.11')], [r('PSA.72.1', 'PSA.72.11'), r('PSA.72.12', 'PSA.72.15')], false],
    ['Malachi 3:1-7b', [r('MAL.3.1', 'MAL.3.7')], [r('MAL.3.1', 'MAL.3.7')], true],
    ['Isaiah 52:13-53:12', [r('ISA.52.13', 'ISA.53.12')], [r('ISA.52.13', 'ISA.53.12')], false],
    ['Hebrews 4:14-16; 5:7-9', [r('HEB.4.14', 'HEB.4.16'), r('HEB.5.7', 'HEB.5.9')], [r('HEB.4.14', 'HEB.4.16'), r('HEB.5.7', 'HEB.5.9')], false],
    ['2 Samuel 7:1-11, 16', [r('2SA.7.1', '2SA.7.11'), r('2SA.7.16', '2SA.7.16')], [r('2SA.7.1', '2SA.7.11'), r('2SA.7.16', '2SA.7.16')], false],
    ['Mark 8:27-35(36–9:1)', [r('MRK.8.27', 'MRK.8.35')], [r('MRK.8.27', 'MRK.8.35'), r('MRK.8.36', 'MRK.9.1')], false],
    ['Leviticus (18:1-5) 19:9-18', [r('LEV.19.9', 'LEV.19.18')], [r('LEV.18.1', 'LEV.18.5'), r('LEV.19.9', 'LEV.19.18')], false],
    ['Jude 20-25', [r('JUD.1.20', 'JUD.1.25')], [r('JUD.1.20', 'JUD.1.25')], false],
    ['Daniel 10:10-14;12:1-3', [r('DAN.10.10', 'DAN.10.14'), r('DAN.12.1', 'DAN.12.3')], [r('DAN.10.10', 'DAN.10.14'), r('DAN.12.1', 'DAN.12.3')], false],
    ['2 Thessalonians 1:1-5 (6-10) 11-12', [r('2TH.1.1', '2TH.1.5'), r('2TH.1.11', '2TH.1.12')], [r('2TH.1.1', '2TH.1.5'), r('2TH.1.6', '2TH.1.10'), r('2TH.1.11', '2TH.1.12')], false],
    ['Philippians 3:(4b-7) 8-14', [r('PHP.3.8', 'PHP.3.14')], [r('PHP.3.4', 'PHP.3.7'), r('PHP.3.8', 'PHP.3.14')], true],
    ['John 12:12-19 (Palm Sunday Procession)', [r('JHN.12.12', 'JHN.12.19')], [r('JHN.12.12', 'JHN.12.19')], false],
  ])('reads "%s"', (text, ranges, extendedRanges, partialVerses) => {
    const choice = parseChoice(text);
    expect(choice).toMatchObject({ ranges, extendedRanges, partialVerses });
    expect(choice.unresolved).toBeUndefined();
  });

  it('keeps a title without numbers as an unresolved choice', () => {
    expect(parseChoice('The Song of Moses and Israel')).toEqual({
      label: 'The Song of Moses and Israel',
      ranges: [],
      extendedRanges: [],
      partialVerses: false,
      unresolved: lectionaryMessages.unresolvedChoice,
    });
  });

  it('splits alternatives and prints them as the calendar does', () => {
    const text = 'Matthew 21:1-11 | Matthew 24:36-44';
    expect(parseReading(text).map((choice) => choice.label)).toEqual(['Matthew 21:1–11', 'Matthew 24:36–44']);
    expect(printedReading(text)).toBe('Matthew 21:1–11 or Matthew 24:36–44');
  });

  it.each(['Romans 17:1-3', 'Psalm 151', 'Hezekiah 3:1', 'Luke 2:(1-14', 'John 3:16-2'])('refuses "%s"', (text) => {
    expect(() => parseChoice(text)).toThrow(CitationError);
  });

  const sources = process.env.TESSERA_SOURCES ?? join(__dirname, '..', '..', '..', '..', 'shared', 'sources');
  const folder = join(sources, 'lectionary-lsb');
  it.skipIf(!existsSync(join(folder, 'one-year.json')))('reads every citation of the public propers', () => {
    const texts = new Set<string>();
    for (const name of ['one-year.json', 'three-year.json', 'festivals.json']) {
      const table = JSON.parse(readFileSync(join(folder, name), 'utf8')) as Record<string, Record<string, unknown>>;
      for (const entry of Object.values(table)) {
        for (const key of ['readings', 'A', 'B', 'C', 'all']) {
          const readings = entry[key] as Record<string, string> | null | undefined;
          if (readings) Object.values(readings).forEach((text) => texts.add(text));
        }
      }
    }
    const failures = [...texts].filter((text) => {
      try {
        parseReading(text);
        return false;
      } catch {
        return true;
      }
    });
    expect(failures).toEqual([]);
  });
});
