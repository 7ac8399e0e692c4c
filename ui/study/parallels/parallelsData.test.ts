import { describe, expect, it } from 'vitest';
import { formatRanges, type Range } from '../../foundations/references';
import { sha256Hex } from '../../foundations/verifiedLoad';
import { parallelsMessages as m } from './messages';
import {
  checkParallels,
  loadParallels,
  matchGroups,
  pageCount,
  parallelGroups,
  parallelsAddress,
  parsePassage,
  sectionPassages,
  type ParallelSection,
  type ParallelsRelease,
} from './parallelsData';

const range = (start: string, end = start): Range => ({ start, end });

function section(id: string, title: string, source: Range, targets: Range[]): ParallelSection {
  return {
    id,
    title,
    sourceEdition: 'BSB',
    sourceRelease: 'bsb-r',
    sourceId: `bsb-usfm/X.usfm:${id}`,
    sourceRange: source,
    targetRanges: targets,
    publisherReference: '(…)',
    references: targets.map((target, n) => ({ text: 'ref', path: `runs/${n * 2 + 1}`, ranges: [target] })),
  };
}

// The Baptist's mission: three sections naming the same four passages, and one with other bounds.
const MAT = section('m', 'The Mission of John the Baptist', range('MAT.3.1', 'MAT.3.12'), [range('MRK.1.1', 'MRK.1.8'), range('LUK.3.1', 'LUK.3.20'), range('JHN.1.19', 'JHN.1.28')]);
const LUK = section('l', 'The Mission of John the Baptist', range('LUK.3.1', 'LUK.3.20'), [range('MAT.3.1', 'MAT.3.12'), range('MRK.1.1', 'MRK.1.8'), range('JHN.1.19', 'JHN.1.28')]);
const JHN = section('j', 'John’s Testimony', range('JHN.1.19', 'JHN.1.28'), [range('MAT.3.1', 'MAT.3.12'), range('MRK.1.1', 'MRK.1.8'), range('LUK.3.1', 'LUK.3.20')]);
const MRK = section('k', 'The Baptism', range('MRK.1.9', 'MRK.1.11'), [range('MAT.3.13', 'MAT.3.17'), range('LUK.3.21', 'LUK.3.22')]);
const FEED = section('f', 'The Feeding of the Five Thousand', range('MAT.14.13', 'MAT.14.21'), [range('MRK.6.30', 'MRK.6.44'), range('LUK.9.10', 'LUK.9.17'), range('JHN.6.1', 'JHN.6.15')]);
const ALL = [MAT, MRK, FEED, LUK, JHN];

describe('parallel groups', () => {
  it('joins sections whose sorted passage lists are equal, in the order of their first section', () => {
    const groups = parallelGroups(ALL);
    expect(groups.map((group) => group.map((s) => s.id))).toEqual([['m', 'l', 'j'], ['k'], ['f']]);
    expect(sectionPassages(LUK).map((r) => r.start)).toEqual(['MAT.3.1', 'MRK.1.1', 'LUK.3.1', 'JHN.1.19']);
  });

  const groups = parallelGroups(ALL);
  const cases: { name: string; passage?: string; q?: string; expected: string[] }[] = [
    { name: 'everything without a passage or filter', expected: ['m', 'k', 'f'] },
    { name: 'a passage picks the section whose own range overlaps it', passage: 'Luke 3:1', expected: ['l'] },
    { name: 'a target range overlapping is enough', passage: 'Mark 6:35', expected: ['f'] },
    { name: 'a filter matching one title of the group lists the group', q: 'testimony', expected: ['m'] },
    { name: 'the filter reads the passages too', q: 'luke 9:10', expected: ['f'] },
    { name: 'both must match', passage: 'Matthew 3:2', q: 'feeding', expected: [] },
  ];

  it.each(cases)('$name', ({ passage, q, expected }) => {
    const parsed = parsePassage(passage ?? '');
    if (!('ranges' in parsed)) throw new Error(parsed.error);
    expect(matchGroups(groups, parsed.ranges, q ?? '', formatRanges).map((match) => match.representative.id)).toEqual(expected);
  });

  it('refuses a passage outside the Gospels or one that does not parse', () => {
    expect(parsePassage('Romans 1:1')).toEqual({ error: m.outsideGospels });
    expect(parsePassage('Matthew 28:1–Mark 1:3')).toEqual({ ranges: [range('MAT.28.1', 'MRK.1.3')] });
    expect('error' in parsePassage('Nowhere 3:1')).toBe(true);
    expect(parsePassage('  ')).toEqual({ ranges: undefined });
  });

  it('counts pages of twenty, at least one', () => {
    expect([0, 1, 20, 21, 40, 41].map(pageCount)).toEqual([1, 1, 1, 2, 2, 3]);
  });

  it('writes the view address with empty keys left out and the page only above 1', () => {
    expect(parallelsAddress({ passage: 'Luke 3:1', q: '', parallel: '', edition: 'BSB', page: 1 })).toBe(
      '/library?view=parallels&passage=Luke+3%3A1&parallelEdition=BSB',
    );
    expect(parallelsAddress({ passage: '', q: 'feeding', parallel: 'f', edition: 'YLT', page: 3 })).toBe(
      '/library?view=parallels&q=feeding&parallel=f&parallelEdition=YLT&page=3',
    );
  });
});

describe('the parallels file', () => {
  const file = () => ({ schemaVersion: 1, releaseId: 'bsb-gospel-parallels-r', records: structuredClone(ALL) as any[] });
  const release = (text: string, digest?: string): Promise<ParallelsRelease> =>
    (async () => ({ releaseId: 'bsb-gospel-parallels-r', path: '/p.json', records: 5, sourceRelease: 'bsb-r', digest: digest ?? (await sha256Hex(new TextEncoder().encode(text))) }))();

  it('loads a file matching its pinned digest and refuses a changed byte', async () => {
    const text = JSON.stringify(file());
    const pinned = await release(text);
    expect((await loadParallels({ release: pinned, fetchText: async () => text })).map((s) => s.id)).toEqual(['m', 'k', 'f', 'l', 'j']);
    await expect(loadParallels({ release: pinned, fetchText: async () => text.replace('Baptism', 'Baptisn') })).rejects.toThrow(m.mismatch);
    await expect(loadParallels({ release: pinned, fetchText: async () => Promise.reject(new Error('404')) })).rejects.toThrow(m.notLoaded);
  });

  const broken: [string, (f: any) => void][] = [
    ['another release', (f) => (f.releaseId = 'other')],
    ['a missing record', (f) => f.records.pop()],
    ['a repeated id', (f) => (f.records[1].id = 'm')],
    ['a range across books', (f) => (f.records[0].sourceRange = range('MAT.28.20', 'MRK.1.1'))],
    ['a range outside the Gospels', (f) => (f.records[0].targetRanges[0] = range('ROM.1.1'))],
    ['no target range', (f) => (f.records[0].targetRanges = [])],
    ['another source edition', (f) => (f.records[0].sourceEdition = 'KJV')],
  ];

  it.each(broken)('finds %s incomplete', (_, breakIt) => {
    const broke = file();
    breakIt(broke);
    expect(() => checkParallels(broke, { releaseId: 'bsb-gospel-parallels-r', path: '', records: 5, sourceRelease: 'bsb-r' })).toThrow(m.incomplete);
  });
});
