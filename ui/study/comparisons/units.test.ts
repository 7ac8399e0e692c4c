import { describe, expect, it } from 'vitest';
import { comparisonMessages as m } from './messages';
import {
  allPrint,
  checkUnitsFile,
  editionSummary,
  overlappingUnits,
  selectUnits,
  unitAddress,
  unitsAtAnchors,
  unitsOfChapter,
  type TextualUnit,
  type UnitReading,
} from './units';

const SEVEN = ['BSB', 'BLB', 'MSB', 'YLT', 'N1904', 'RP2018', 'TR-BOYD'];

function reading(editionId: string, state: UnitReading['state'], focus?: UnitReading['focus']): UnitReading {
  return { editionId, releaseId: `${editionId.toLowerCase()}-r`, state, spans: [], ...(focus ? { focus } : {}) };
}

function unit(id: string, start: string, end = start, extra: Partial<TextualUnit> = {}): TextualUnit {
  return {
    id,
    title: `Title ${id}`,
    ranges: [{ start, end }],
    status: 'approved',
    readings: SEVEN.map((edition) => reading(edition, 'present')),
    citations: [],
    significance: { sourceObservation: 'Observed.', interpretation: '' },
    author: 'A. Author',
    explanationSources: [],
    ...extra,
  };
}

const note = (id: string, start: string, end = start) => unit(id, start, end, { presentation: 'publisher-note' });

describe('unit lookups', () => {
  const units = [unit('a', 'MAT.6.13'), unit('b', 'JHN.5.3', 'JHN.5.4'), unit('c', 'MRK.16.8', 'MRK.16.20'), unit('d', 'JHN.7.53', 'JHN.8.11')];

  it('finds overlapping units, units at anchors and units of a chapter', () => {
    const ids = (list: TextualUnit[]) => list.map((found) => found.id);
    expect(ids(overlappingUnits(units, [{ start: 'JHN.5.4', end: 'JHN.5.10' }]))).toEqual(['b']);
    expect(ids(overlappingUnits(units, [{ start: 'MAT.6.1', end: 'MAT.6.12' }]))).toEqual([]);
    expect(ids(overlappingUnits(units, [{ start: 'JHN.8.1', end: 'JHN.8.1' }, { start: 'MAT.6.13', end: 'MAT.6.13' }]))).toEqual(['a', 'd']);
    expect(ids(unitsAtAnchors(units, ['MRK.16.9']))).toEqual(['c']);
    expect(ids(unitsAtAnchors(units, ['MRK.16.7', 'MAT.6.14']))).toEqual([]);
    expect(ids(unitsOfChapter(units, 'JHN', 8))).toEqual(['d']);
    expect(ids(unitsOfChapter(units, 'JHN', 7))).toEqual(['d']);
    expect(ids(unitsOfChapter(units, 'JHN', 6))).toEqual([]);
  });
});

describe('unit selection', () => {
  const a = unit('a', 'MAT.6.13', 'MAT.6.13', { relatedUnits: ['z'] });
  const b = unit('b', 'MAT.6.13');
  const n = note('n', 'MAT.6.13');
  const footnote = unit('f', 'MAT.6.13', 'MAT.6.13', {
    status: 'publisher-note',
    publisherNotes: [{ editionId: 'BSB', releaseId: 'bsb-r', noteId: 'MAT.6.note.3', body: 'BYZ and TR include …' }],
  });
  const z = unit('z', 'LUK.11.4');

  const cases: {
    name: string;
    overlapping: TextualUnit[];
    requested?: string;
    notes?: boolean;
    expected: { noteOnly: boolean; explained: string[]; noteLinks: string[] } | string;
  }[] = [
    { name: 'compare explains the comparison units and links the note units', overlapping: [a, n, b], expected: { noteOnly: false, explained: ['a', 'b'], noteLinks: ['n'] } },
    { name: 'the requested unit comes first', overlapping: [a, n, b], requested: 'b', expected: { noteOnly: false, explained: ['b', 'a'], noteLinks: ['n'] } },
    { name: 'a lone note unit makes a note-only study', overlapping: [n], expected: { noteOnly: true, explained: ['n'], noteLinks: [] } },
    { name: 'a requested note unit makes a note-only study of it alone', overlapping: [a, n], requested: 'n', expected: { noteOnly: true, explained: ['n'], noteLinks: [] } },
    { name: 'an unknown unit fails', overlapping: [a], requested: 'x', expected: m.unitNotHere },
    { name: 'notes without a unit fails', overlapping: [n], notes: true, expected: m.chooseNoteUnit },
    { name: 'notes of a comparison unit without a footnote fails', overlapping: [a], requested: 'a', notes: true, expected: m.chooseNoteUnit },
    { name: 'notes of a unit generated from a footnote studies it', overlapping: [a, footnote], requested: 'f', notes: true, expected: { noteOnly: true, explained: ['f'], noteLinks: [] } },
    { name: 'a unit generated from a footnote is explained in compare', overlapping: [footnote], expected: { noteOnly: false, explained: ['f'], noteLinks: [] } },
    { name: 'no overlapping unit explains nothing', overlapping: [], expected: { noteOnly: false, explained: [], noteLinks: [] } },
  ];

  it.each(cases)('$name', ({ overlapping, requested, notes, expected }) => {
    const result = selectUnits(overlapping, requested, notes === true, [a, b, n, footnote, z]);
    if (typeof expected === 'string') {
      expect(result).toEqual({ ok: false, message: expected });
      return;
    }
    if (!result.ok) throw new Error(result.message);
    const { selection } = result;
    expect({
      noteOnly: selection.noteOnly,
      explained: selection.explained.map((found) => found.id),
      noteLinks: selection.noteLinks.map((found) => found.id),
    }).toEqual(expected);
  });

  it('offers the related units named by any overlapping unit', () => {
    const result = selectUnits([a, b], undefined, false, [a, b, n, z]);
    expect(result.ok && result.selection.related.map((found) => found.id)).toEqual(['z']);
  });
});

describe('edition summary', () => {
  it('takes the focus state over the reading state and labels every edition in registry order', () => {
    const doxology = unit('d', 'MAT.6.13', 'MAT.6.13', {
      readings: [
        reading('TR-BOYD', 'present', { state: 'present', spans: [] }),
        reading('BSB', 'present', { state: 'absent', spans: [] }),
        reading('BLB', 'not-installed'),
        reading('MSB', 'not-installed'),
        reading('YLT', 'present', { state: 'present', spans: [] }),
        reading('N1904', 'mixed'),
        reading('RP2018', 'present', { state: 'bracketed', spans: [] }),
      ],
    });
    const { entries, problems } = editionSummary(doxology);
    expect(entries.map((entry) => [entry.editionId, entry.state, entry.label])).toEqual([
      ['BSB', 'absent', 'Omits reading'],
      ['BLB', 'not-installed', 'Not installed'],
      ['MSB', 'not-installed', 'Not installed'],
      ['YLT', 'present', 'Prints reading'],
      ['N1904', 'mixed', 'Mixed across range'],
      ['RP2018', 'bracketed', 'Brackets reading'],
      ['TR-BOYD', 'present', 'Prints reading'],
    ]);
    expect(problems).toEqual([]);
    expect(allPrint(entries)).toBe(false);
  });

  it('says all print only when all seven do, and names a missing reading', () => {
    expect(allPrint(editionSummary(unit('p', 'MAT.1.1')).entries)).toBe(true);
    const six = unit('s', 'MAT.1.1', 'MAT.1.1', { readings: SEVEN.slice(0, 6).map((id) => reading(id, 'present')) });
    const { entries, problems } = editionSummary(six);
    expect(problems).toEqual(['Missing TR-BOYD reading for s']);
    expect(allPrint(entries)).toBe(false);
  });
});

describe('units file checks', () => {
  const valid = () => ({ schemaVersion: 1, units: [unit('a', 'MAT.6.13'), note('n', 'JHN.5.3', 'JHN.5.4')] });
  const broken: [string, (file: any) => void][] = [
    ['schema version', (file) => (file.schemaVersion = 2)],
    ['units not a list', (file) => (file.units = {})],
    ['unknown status', (file) => (file.units[0].status = 'draft')],
    ['unknown reading state', (file) => (file.units[0].readings[0].state = 'lost')],
    ['reversed range', (file) => (file.units[1].ranges = [{ start: 'JHN.5.4', end: 'JHN.5.3' }])],
    ['bad anchor', (file) => (file.units[1].ranges = [{ start: 'JHN.99.1', end: 'JHN.99.1' }])],
    ['duplicate id', (file) => (file.units[1].id = 'a')],
  ];

  it('accepts a valid file, including units generated from footnotes', () => {
    const file = valid();
    (file.units[0] as any).status = 'publisher-note';
    expect(checkUnitsFile(file).map((found) => found.id)).toEqual(['a', 'n']);
  });

  it.each(broken)('refuses a file with %s', (_, breakIt) => {
    const file = valid();
    breakIt(file);
    expect(() => checkUnitsFile(file)).toThrow();
  });
});

describe('unit addresses', () => {
  it('opens notes for a note unit and compare otherwise, percent-encoding the id', () => {
    expect(unitAddress(note('n 1', 'JHN.5.3', 'JHN.5.4'), undefined)).toBe(
      '/read/JHN/5?translation=BSB&passage=JHN.5.3-JHN.5.4&panel=notes&unit=n%201',
    );
    expect(unitAddress(unit('a', 'MAT.6.13'), 'N1904')).toBe('/read/MAT/6?translation=N1904&passage=MAT.6.13&panel=compare&unit=a');
  });
});
