import { describe, expect, it } from 'vitest';
import type { Range } from '../../foundations/references';
import {
  BSB_CONNECTIONS_RELEASE,
  catalogEntries,
  checkConnectionIndex,
  checkExpandedClassifications,
  checkFirstClassifications,
  connectionsOfPassage,
  displaySides,
  EXPANDED_RELEASE,
  filterCatalog,
  HEADING_CONNECTIONS_RELEASE,
  LABELS_RELEASE,
  loadAllConnections,
  loadClassifications,
  MSB_CONNECTIONS_RELEASE,
  panelPairs,
  passagePairs,
  resolveConnection,
  type Classification,
  type ConnectionRecord,
  type Expectations,
} from './connectionData';
import { orderedComparison, sharedLemmas } from './orderedComparison';

const range = (start: string, end = start): Range => ({ start, end });

let serial = 0;
function record(source: string, target: string | Range, extra: Partial<ConnectionRecord> = {}): ConnectionRecord {
  serial++;
  const ot = source.startsWith('GEN') || source.startsWith('ISA') || source.startsWith('PSA');
  return {
    id: extra.id ?? serial.toString(16).padStart(24, '0'),
    kind: 'publisher-cross-reference',
    sourceEdition: 'BSB',
    sourceRelease: ot ? 'bsb-ot-2026-10-07-v1' : 'bsb-2026-09-05-m2-v1',
    sourceRanges: [range(source)],
    targetRanges: [typeof target === 'string' ? range(target) : target],
    noteId: `${source}.note.1`,
    publisherNote: '1:3 Cited in 2 Corinthians 4:6',
    originalReference: { loc: '2CO 4:6', content: ['2 Corinthians 4:6'], path: 'original/content/1/content/1' },
    ...extra,
  };
}

function label(kind: Classification['kind'], ids: string[], extra: Partial<Classification> = {}): Classification {
  return {
    id: `label-${ids.join('-')}`,
    kind,
    connectionIds: ids,
    ntRanges: [range('MAT.1.23')],
    otRanges: [range('ISA.7.14')],
    author: 'A. Reader',
    sourceObservation: 'The wording agrees.',
    interpretation: 'A quotation.',
    evidence: [{ releaseId: 'bsb-2026-09-05-m2-v1', sourceRef: 'MAT.1.23', text: 'Behold' }],
    approval: { reviewerId: 'elias-brandt', contentHash: 'a'.repeat(64), reviewedAt: '2026-10-07' },
    ...extra,
  };
}

const bsbFile = (connections: unknown[]) => ({
  schemaVersion: 1,
  releaseId: BSB_CONNECTIONS_RELEASE,
  sourceEdition: 'BSB',
  coverage: 'Explicit references only.',
  connections,
});

describe('connection index checks', () => {
  const good = record('GEN.1.3', '2CO.4.6');
  const bsbRules = (value: unknown, count?: number) =>
    checkConnectionIndex(value, {
      releaseId: BSB_CONNECTIONS_RELEASE,
      kind: 'publisher-cross-reference',
      editions: ['BSB'],
      releases: ['bsb-2026-09-05-m2-v1', 'bsb-ot-2026-10-07-v1'],
      needsLoc: true,
      note: 'text',
      schemaAndCoverage: true,
      unreadable: 'unreadable',
      invalid: 'NT/OT connections data is incomplete.',
    }, count);

  it('accepts a well-formed file of the pinned size', () => {
    expect(bsbRules(bsbFile([good]), 1).connections).toHaveLength(1);
  });

  it.each([
    ['another release', { ...bsbFile([good]), releaseId: MSB_CONNECTIONS_RELEASE }, 1],
    ['a count other than the pinned one', bsbFile([good]), 2],
    ['schema version 2', { ...bsbFile([good]), schemaVersion: 2 }, 1],
    ['no coverage sentence', { ...bsbFile([good]), coverage: undefined }, 1],
    ['a target in the same Testament', bsbFile([record('GEN.1.3', 'PSA.33.6')]), 1],
    ['two records with one id', bsbFile([good, { ...record('GEN.1.4', 'JHN.1.1'), id: good.id }]), 2],
    ['an anchor outside the canon', bsbFile([record('GEN.1.99', 'JHN.1.1')]), 1],
    ['a reversed range', bsbFile([record('GEN.1.3', range('JHN.1.5', 'JHN.1.1'))]), 1],
    ['a range across the Testaments', bsbFile([record('GEN.1.3', range('MAL.4.6', 'MAT.1.1'))]), 1],
    ['an MSB release', bsbFile([{ ...good, sourceRelease: 'msb-ot-2026-10-07-v1' }]), 1],
    ['no reference loc', bsbFile([{ ...good, originalReference: { loc: '', content: [], path: '' } }]), 1],
    ['no note id', bsbFile([{ ...good, noteId: '' }]), 1],
    ['a heading kind', bsbFile([{ ...good, kind: 'publisher-heading-reference' }]), 1],
  ])('refuses %s', (_what, file, count) => {
    expect(() => bsbRules(file, count)).toThrow('NT/OT connections data is incomplete.');
  });
});

describe('loading all connections', () => {
  const bsb = bsbFile([record('GEN.1.3', '2CO.4.6'), record('2CO.4.6', 'GEN.1.3')]);
  const headings = {
    schemaVersion: 1,
    releaseId: HEADING_CONNECTIONS_RELEASE,
    coverage: 'Headings.',
    connections: [
      record('GEN.1.1', range('JHN.1.1', 'JHN.1.5'), { kind: 'publisher-heading-reference', noteId: 'heading:bsb-usfm/GEN.usfm:11' }),
      record('GEN.1.1', range('JHN.1.1', 'JHN.1.5'), {
        kind: 'publisher-heading-reference',
        sourceEdition: 'MSB',
        sourceRelease: 'msb-ot-2026-10-07-v1',
      }),
    ],
  };
  const expectations: Expectations = {
    [BSB_CONNECTIONS_RELEASE]: { installed: true, count: 2 },
    [MSB_CONNECTIONS_RELEASE]: { installed: false },
    [HEADING_CONNECTIONS_RELEASE]: { installed: true, count: 2 },
  };
  const files = (overrides: Record<string, unknown> = {}) => async (path: string) => {
    const table: Record<string, unknown> = {
      [`/connections/${BSB_CONNECTIONS_RELEASE}/index.json`]: bsb,
      [`/connections/${HEADING_CONNECTIONS_RELEASE}/index.json`]: headings,
      ...overrides,
    };
    if (!(path in table) || table[path] === undefined) throw new Error(`404 ${path}`);
    return table[path];
  };

  it('joins the BSB records and the heading records; an MSB index the build lacks is not asked for', async () => {
    const asked: string[] = [];
    const all = await loadAllConnections({
      expectations,
      fetch: async (path) => {
        asked.push(path);
        return files()(path);
      },
    });
    expect(all.releaseId).toBe(BSB_CONNECTIONS_RELEASE);
    expect(all.connections.map((r) => r.kind)).toEqual([
      'publisher-cross-reference',
      'publisher-cross-reference',
      'publisher-heading-reference',
      'publisher-heading-reference',
    ]);
    expect(asked.some((path) => path.includes('msb-'))).toBe(false);
  });

  it.each([
    ['a missing BSB index', { [`/connections/${BSB_CONNECTIONS_RELEASE}/index.json`]: undefined }, 'NT/OT connections could not be loaded.'],
    ['a missing heading index', { [`/connections/${HEADING_CONNECTIONS_RELEASE}/index.json`]: undefined }, 'Publisher heading references unavailable'],
    [
      'a heading index of another size',
      { [`/connections/${HEADING_CONNECTIONS_RELEASE}/index.json`]: { ...headings, connections: headings.connections.slice(1) } },
      'Publisher heading inventory mismatch',
    ],
  ])('fails on %s with its own message', async (_what, overrides, message) => {
    await expect(loadAllConnections({ expectations, fetch: files(overrides) })).rejects.toThrow(message);
  });

  it('fails when the build made no BSB index at all', async () => {
    await expect(
      loadAllConnections({ expectations: { ...expectations, [BSB_CONNECTIONS_RELEASE]: { installed: false } }, fetch: files() }),
    ).rejects.toThrow('NT/OT connections could not be loaded.');
  });
});

describe('classifications', () => {
  const firstFile = (records: unknown[]) => ({
    schemaVersion: 1,
    releaseId: LABELS_RELEASE,
    connectionRelease: BSB_CONNECTIONS_RELEASE,
    records,
  });
  const expandedFile = (records: unknown[]) => ({ schemaVersion: 1, releaseId: EXPANDED_RELEASE, reviewBatchHash: 'b'.repeat(64), records });
  const reviewed = (ids: string[], extra: Partial<Classification> = {}) =>
    label('quotation', ids, { displayNtRanges: [range('MAT.1.22', 'MAT.1.23')], ...extra });

  it.each([
    ['another reviewer', { approval: { reviewerId: 'someone', contentHash: 'a'.repeat(64), reviewedAt: '2026-10-07' } }],
    ['a short approval hash', { approval: { reviewerId: 'elias-brandt', contentHash: 'abc', reviewedAt: '2026-10-07' } }],
    ['an unknown kind', { kind: 'echo' }],
    ['no evidence', { evidence: [] }],
    ['an Old Testament range among the New', { ntRanges: [range('ISA.7.14')] }],
  ])('the first file refuses a record with %s', (_what, extra) => {
    expect(() => checkFirstClassifications(firstFile([{ ...label('allusion', ['x']), ...extra }]))).toThrow('Invalid classification data');
  });

  it.each([
    ['a count other than the pinned one', expandedFile([reviewed(['a'])]), { count: 2 }, 'Invalid expanded classifications'],
    ['another review batch', expandedFile([reviewed(['a'])]), { reviewBatchHash: 'c'.repeat(64) }, 'Invalid expanded classifications'],
    ['an allusion', expandedFile([reviewed(['a'], { kind: 'allusion' })]), {}, 'Invalid expanded approval'],
    ['no display passage', expandedFile([{ ...reviewed(['a']), displayNtRanges: undefined }]), {}, 'Invalid expanded approval'],
    ['a display passage in the Old Testament', expandedFile([reviewed(['a'], { displayNtRanges: [range('ISA.7.14')] })]), {}, 'Invalid reviewed passage'],
  ])('the expanded file refuses %s', (_what, file, expected, message) => {
    expect(() => checkExpandedClassifications(file, { installed: true, ...expected })).toThrow(message);
  });

  it('merges expanded records first, dropping first records they supersede; both are read past the cache', async () => {
    const bypass: boolean[] = [];
    const merged = await loadClassifications({
      expectations: {
        [LABELS_RELEASE]: { installed: true },
        [EXPANDED_RELEASE]: { installed: true, count: 1, reviewBatchHash: 'b'.repeat(64) },
      },
      fetch: async (path, options) => {
        bypass.push(options?.bypassCache === true);
        return path.includes(LABELS_RELEASE)
          ? firstFile([label('quotation', ['a', 'z']), label('allusion', ['y'])])
          : expandedFile([reviewed(['a', 'b'])]);
      },
    });
    expect(merged.map((c) => c.id)).toEqual(['label-a-b', 'label-y']);
    expect(bypass).toEqual([true, true]);
  });

  it('is an empty list when the build has no classification files', async () => {
    await expect(loadClassifications({ expectations: {}, fetch: () => Promise.reject(new Error('not asked')) })).resolves.toEqual([]);
  });
});

describe('passage pairs, the panel filter and the catalog', () => {
  // Genesis 1:3 / 2 Corinthians 4:6 in both directions and both editions: one pair of four.
  const genesis = record('GEN.1.3', '2CO.4.6', { id: 'g1' });
  const corinthians = record('2CO.4.6', 'GEN.1.3', { id: 'c1' });
  const genesisMsb = record('GEN.1.3', '2CO.4.6', { id: 'g2', sourceEdition: 'MSB', sourceRelease: 'msb-ot-2026-10-07-v1' });
  const corinthiansMsb = record('2CO.4.6', 'GEN.1.3', { id: 'c2', sourceEdition: 'MSB', sourceRelease: 'msb-2026-09-05-m2-v2' });
  // Isaiah 7:14 / Matthew 1:23, whose first record is unclassified but whose second is a quotation.
  const isaiah = record('ISA.7.14', 'MAT.1.23', { id: 'i1' });
  const matthew = record('MAT.1.23', 'ISA.7.14', { id: 'm1' });
  const psalm = record('PSA.2.7', 'HEB.1.5', { id: 'p1' });
  const all = [genesis, isaiah, psalm, corinthians, matthew, genesisMsb, corinthiansMsb];
  const labels = [label('quotation', ['m1'])];

  it('joins reciprocal records of both editions into one pair, in order of first appearance', () => {
    expect(passagePairs(all).map((pair) => pair.map((r) => r.id))).toEqual([['g1', 'c1', 'g2', 'c2'], ['i1', 'm1'], ['p1']]);
    expect(connectionsOfPassage(all, [range('2CO.4.1', '2CO.4.18')])).toEqual(['g1']);
    expect(connectionsOfPassage(all, [range('HEB.2.1')])).toEqual([]);
  });

  it.each([
    ['all', [['i1', 'm1']]],
    ['quotation', [['m1']]],
    ['unclassified', [['i1']]],
    ['allusion', []],
  ] as const)('the panel filter %s applies to records before pairing', (filter, expected) => {
    expect(panelPairs(all, [range('MAT.1.18', 'MAT.1.25')], filter, labels).map((pair) => pair.map((r) => r.id))).toEqual(expected);
  });

  it.each([
    [{ nt: '', ot: '', category: '' }, ['2CO.4.6', 'MAT.1.23', 'HEB.1.5']],
    [{ nt: 'HEB', ot: '', category: '' }, ['HEB.1.5']],
    [{ nt: '', ot: 'GEN', category: '' }, ['2CO.4.6']],
    // The catalog counts the Isaiah/Matthew pair as classified, though its first record is not.
    [{ nt: '', ot: '', category: 'quotation' }, ['MAT.1.23']],
    [{ nt: '', ot: '', category: 'unclassified' }, ['2CO.4.6', 'HEB.1.5']],
    [{ nt: 'MAT', ot: 'PSA', category: '' }, []],
  ])('the catalog filter %o', (query, expected) => {
    const result = filterCatalog(catalogEntries(all, labels), { ...query, page: 1 });
    expect(result.entries.map((entry) => entry.ntSide[0]!.start)).toEqual(expected);
    expect(result.pages).toBe(1);
  });

  it('pages by twenty and shows the last page for a page past the end', () => {
    const many = Array.from({ length: 45 }, (_, i) => record(`PSA.119.${i + 1}`, 'JHN.1.1', { id: `r${i}` }));
    const entries = catalogEntries(many, []);
    expect(filterCatalog(entries, { nt: '', ot: '', category: '', page: 2 }).entries[0]!.records[0]!.id).toBe('r20');
    const last = filterCatalog(entries, { nt: '', ot: '', category: '', page: 999 });
    expect([last.page, last.pages, last.entries.length, last.count]).toEqual([3, 3, 5, 45]);
    expect(filterCatalog([], { nt: '', ot: '', category: '', page: 4 })).toMatchObject({ page: 1, pages: 1, count: 0 });
  });

  it('resolves a connection with its pair, label and reviewed sides', () => {
    const reviewedLabel = label('quotation', ['m1'], { displayNtRanges: [range('MAT.1.22', 'MAT.1.23')] });
    const resolved = resolveConnection('m1', all, [reviewedLabel]);
    expect(resolved.citations.map((r) => r.id)).toEqual(['i1', 'm1']);
    expect(resolved.ntRanges).toEqual([range('MAT.1.22', 'MAT.1.23')]);
    expect(resolved.otRanges).toEqual([range('ISA.7.14')]);
    const plain = resolveConnection('i1', all, []);
    expect([plain.label, plain.ntRanges, plain.otRanges]).toEqual([undefined, [range('MAT.1.23')], [range('ISA.7.14')]]);
    expect(() => resolveConnection('nothing', all, [])).toThrow('The selected NT/OT connection is unavailable.');
  });
});

describe('display sides', () => {
  const matthew = record('MAT.1.23', 'ISA.7.14', { id: 'm1' });
  const reviewed = label('quotation', ['m1'], { displayNtRanges: [range('MAT.1.22', 'MAT.1.23')] });
  const sides = (query: string, withLabel = true) => displaySides(matthew, withLabel ? reviewed : undefined, new URLSearchParams(query));

  it.each([
    ['', 'reviewed', [[range('MAT.1.22', 'MAT.1.23')], [range('ISA.7.14')]]],
    ['display=publisher', 'publisher', [[range('MAT.1.23')], [range('ISA.7.14')]]],
    ['ntDisplay=Matthew+1:18-25&otDisplay=Isaiah+7:10-16', 'manual', [[range('MAT.1.18', 'MAT.1.25')], [range('ISA.7.10', 'ISA.7.16')]]],
    ['display=publisher&ntDisplay=Matthew+1:18-25&otDisplay=Isaiah+7:10-16', 'publisher', [[range('MAT.1.23')], [range('ISA.7.14')]]],
  ])('%s gives the %s sides', (query, mode, expected) => {
    const result = sides(query);
    expect(result.mode).toBe(mode);
    expect(result.sides).toEqual(expected);
  });

  it.each([
    ['ntDisplay=Matthew+1:1-3:13&otDisplay=Isaiah+7:14', 'Choose at most 60 verses per comparison side.'],
    ['ntDisplay=Matthew+1:23&otDisplay=John+1:1', 'Choose an Old Testament passage for this side.'],
    ['ntDisplay=Isaiah+7:14&otDisplay=Isaiah+7:14', 'Choose a New Testament passage for this side.'],
  ])('a manual side that fails its check keeps the previous sides: %s', (query, message) => {
    const result = sides(query);
    expect(result.error).toBe(message);
    expect(result.mode).toBe('reviewed');
  });

  it('accepts sixty verses on a side and refuses sixty-one', () => {
    // Matthew 1 has 25 verses and chapter 2 has 23: 1:1–3:12 is 60 verses.
    expect(sides('ntDisplay=Matthew+1:1-3:12&otDisplay=Isaiah+7:14', false).mode).toBe('manual');
    expect(sides('ntDisplay=Matthew+1:1-3:13&otDisplay=Isaiah+7:14', false).error).toBe('Choose at most 60 verses per comparison side.');
  });
});

describe('ordered comparison', () => {
  it('marks one longest common subsequence, skipping a left token first on ties', () => {
    // "a b" against "b a": both one-token matches are as long; the tie rule keeps "b".
    expect(orderedComparison(['a', 'b'], ['b', 'a'])).toMatchObject({ left: new Set([1]), right: new Set([0]), count: 1 });
    const repeated = orderedComparison(['λόγος', 'καὶ', 'λόγος'], ['λόγος', 'λόγος']);
    expect([...repeated.left]).toEqual([0, 2]);
    expect(repeated.count).toBe(2);
  });

  it('compares NFC spellings and never matches empty keys', () => {
    const decomposed = 'θεός'.normalize('NFD');
    expect(orderedComparison(['θεός', '', ''], [decomposed, '', '']).count).toBe(1);
  });

  it('refuses a table past four million cells and allows one at the limit', () => {
    const tokens = (n: number) => Array.from({ length: n }, (_, i) => `w${i % 7}`);
    expect(() => orderedComparison(tokens(2001), tokens(2000))).toThrow('Choose shorter passages for ordered comparison.');
    expect(orderedComparison(tokens(2000), tokens(2000)).count).toBe(2000);
  });

  it('finds the lemmas both sides share', () => {
    expect([...sharedLemmas(['θεός', 'λόγος', ''], ['λόγος'.normalize('NFD'), '', 'καί'])]).toEqual(['λόγος']);
  });
});
