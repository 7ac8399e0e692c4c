// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { localKeys } from '../../foundations/storage';
import type { CalendarRelease } from '../lectionary/calendarTypes';
import { parseReading } from '../lectionary/citations';
import { packetMessages as m } from './messages';
import {
  commentaryGroups,
  DEFAULT_OPTIONS,
  packetPassages,
  parseSavedConfig,
  readSavedConfig,
  sameOptions,
  saveConfig,
  validateOptions,
  type CommentaryChoice,
  type PacketOptions,
} from './options';

const r = (start: string, end: string) => ({ start, end });
const choice: CommentaryChoice = {
  description: 'test',
  oldTestament: { collection: 'ot', label: 'OT chapter' },
  newTestament: { collection: 'nt', label: 'NT chapter' },
};

const roles = ['First Reading', 'Psalm', 'Epistle', 'Gospel'] as const;
const texts = ['Isaiah 2:1-5', 'Psalm 122', 'Romans 13:(8-10) 11-14', 'Matthew 24:36-44'];
const calendar: CalendarRelease = {
  schemaVersion: 1,
  releaseId: 'test',
  provenance: 'test',
  coverage: { start: '2025-11-30', end: '2025-11-30' },
  observances: [
    {
      id: 'advent',
      date: '2025-11-30',
      series: 'three-year',
      cycle: 'A',
      churchYear: '2025-26',
      season: 'ADVENT',
      title: 'First Sunday in Advent',
      dateLabel: 'Nov. 30',
      alternative: false,
      sourceUrl: 'https://example.invalid/',
      sourceFile: 'test',
      sourceRow: 1,
      readings: roles.map((role, i) => ({ role, text: texts[i]!, choices: parseReading(texts[i]!) })),
    },
  ],
};
const appointed = 'Psalms 122:1–9; Isaiah 2:1–5; Matthew 24:36–44; Romans 13:11–14';

describe('packet passages', () => {
  it('cuts a range at each book it crosses', () => {
    expect(packetPassages('Malachi 4:5 - Matthew 1:2', 120)).toEqual([r('MAL.4.5', 'MAL.4.6'), r('MAT.1.1', 'MAT.1.2')]);
  });

  it.each([
    ['Genesis 1:1-5; '.repeat(110), 120, m.shorterReference],
    ['Psalm 119:1-121', 120, m.rangeLimit(120)],
    [Array.from({ length: 13 }, (_, i) => `John ${i + 1}:1`).join('; '), 120, m.rangeLimit(120)],
    ['Psalm 119:1-121', 400, undefined],
    ['Hezekiah 1', 120, 'Choose one of the 66 Bible books.'],
  ])('checks "%s" against %i verses', (text, limit, message) => {
    if (message) expect(() => packetPassages(text, limit)).toThrow(message);
    else expect(() => packetPassages(text, limit)).not.toThrow();
  });
});

describe('packet options', () => {
  const valid = (changes: Partial<PacketOptions>) => ({ ...DEFAULT_OPTIONS, ...changes });

  it.each([
    [{ title: '   ' }, m.titleLength],
    [{ title: 'x'.repeat(121) }, m.titleLength],
    [{ editionIds: [] }, m.editionsUnavailable],
    [{ editionIds: ['BSB', 'BSB'] }, m.editionsUnavailable],
    [{ editionIds: ['BLB'] }, m.editionsUnavailable],
    [{ reference: 'Genesis 1:1-5', editionIds: ['N1904'] }, m.editionsUnavailable],
    [{ writingSpace: 'yes' as unknown as boolean }, m.invalidOption],
    [{ lectionary: { id: 'advent', choices: [0, 0, 0, 0], extended: false } }, m.differsFromAppointed],
    [{ lectionary: { id: 'gone', choices: [0, 0, 0, 0], extended: false }, reference: appointed }, m.selectionUnavailable],
  ])('refuses %o', (changes, message) => {
    expect(() => validateOptions(valid(changes), { calendar, commentary: choice })).toThrow(message);
  });

  it('accepts the defaults and an appointed packet that keeps its readings', () => {
    expect(validateOptions(DEFAULT_OPTIONS).ranges).toEqual([r('JHN.3.16', 'JHN.3.21')]);
    const lectionary = { id: 'advent', choices: [0, 0, 0, 0], extended: false };
    expect(() => validateOptions(valid({ lectionary, reference: appointed }), { calendar })).not.toThrow();
  });

  it('counts commentary chapter groups in order of first appearance, and refuses more than 20', () => {
    expect(commentaryGroups([r('GEN.50.26', 'GEN.50.26'), r('JHN.3.16', 'JHN.4.2')], choice).map((g) => [g.id, g.title])).toEqual([
      ['ot:GEN:50', 'Genesis · OT chapter 50'],
      ['nt:JHN:3', 'John · NT chapter 3'],
      ['nt:JHN:4', 'John · NT chapter 4'],
    ]);
    const reference = 'Matthew 1:25-2:1; Matthew 3:17-4:1; Matthew 5:48-6:1; Matthew 7:29-8:1; Matthew 9:38-10:1; Matthew 11:30-12:1; Matthew 13:58-14:1; Matthew 15:39-16:1; Matthew 17:27-18:1; Matthew 19:30-20:1; Matthew 21:46-22:1';
    const chapters = valid({ reference, relatedCommentary: true });
    expect(() => validateOptions({ ...chapters, relatedCommentary: false }, { commentary: choice })).not.toThrow();
    expect(() => validateOptions(chapters, { commentary: choice })).toThrow(m.commentaryLimit);
  });

  it('tells a current preview from a stale one, field by field', () => {
    expect(sameOptions(DEFAULT_OPTIONS, { ...DEFAULT_OPTIONS })).toBe(true);
    expect(sameOptions(DEFAULT_OPTIONS, { ...DEFAULT_OPTIONS, title: 'Other' })).toBe(false);
    expect(sameOptions(DEFAULT_OPTIONS, { ...DEFAULT_OPTIONS, editionIds: ['BSB', 'YLT'] })).toBe(false);
  });
});

describe('saved packet configuration', () => {
  beforeEach(() => localStorage.clear());

  it('reads version 1 with the related flags off, and writes version 2', () => {
    const { relatedConnections: _a, relatedParallels: _b, relatedGreek: _c, relatedHebrew: _d, relatedCommentary: _e, ...v1 } = DEFAULT_OPTIONS;
    localStorage.setItem(localKeys.studyPacketPrevious, JSON.stringify({ schemaVersion: 1, options: { ...v1, title: 'Old', extra: 1 } }));
    const saved = readSavedConfig();
    expect(saved).toEqual({ kind: 'restored', options: { ...DEFAULT_OPTIONS, title: 'Old' } });
    expect(saveConfig({ ...DEFAULT_OPTIONS, title: 'New' })).toBe('saved');
    expect(JSON.parse(localStorage.getItem(localKeys.studyPacket)!)).toEqual({ schemaVersion: 2, options: { ...DEFAULT_OPTIONS, title: 'New' } });
  });

  it.each([
    ['{"schemaVersion":3,"options":{}}', m.unsupportedConfig],
    ['not json', m.unsupportedConfig],
    ['{"schemaVersion":2}', m.unsupportedConfig],
    [JSON.stringify({ schemaVersion: 2, options: { ...DEFAULT_OPTIONS, title: '' } }), m.titleLength],
  ])('refuses %s', (text, message) => {
    expect(() => parseSavedConfig(text)).toThrow(message);
  });

  it('stores nothing for options that do not validate, and reports a refused write', () => {
    expect(saveConfig({ ...DEFAULT_OPTIONS, title: '' })).toBe('invalid');
    expect(localStorage.getItem(localKeys.studyPacket)).toBeNull();
    const refuse = vi.spyOn(localStorage, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(saveConfig(DEFAULT_OPTIONS)).toBe('failed');
    refuse.mockRestore();
  });
});
