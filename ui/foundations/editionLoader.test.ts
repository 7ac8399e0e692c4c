import { describe, expect, it } from 'vitest';
import { OLD_TESTAMENT_EVIDENCE } from './chapterFile';
import { isCancellation } from './dataErrors';
import { createEditionLoader, getEditionLoader, type EditionLoader } from './editionLoader';
import { CodedError } from './errors';
import { dataMessages as m, referenceMessages } from './messages';
import { parseRangeList } from './references';
import { buildEditionRegistry } from './releases';
import {
  NT,
  OT,
  chapterPath,
  fixtureFetch,
  joinVerses,
  makeChapter,
  markAbsent,
  relocateVerse,
  testPins,
  type FixtureFetch,
  type Json,
} from './testing/editionFixtures';

const registry = buildEditionRegistry(testPins());

function loader(editionId: string, fetch: FixtureFetch): EditionLoader {
  return createEditionLoader(registry.require(editionId), { fetch });
}

async function failure(promise: Promise<unknown>): Promise<{ code: string; message: string }> {
  try {
    await promise;
  } catch (error) {
    expect(error).toBeInstanceOf(CodedError);
    return { code: (error as CodedError).code, message: (error as CodedError).message };
  }
  throw new Error('expected a failure');
}

const LOCAL_BSB = { code: 'unavailable-data', message: m.localDataUnavailable('BSB') };
const INCOMPLETE = { code: 'unavailable-data', message: m.bundleIncomplete };
const MAPPED = { code: 'unavailable-data', message: m.mappedSegmentMissing };

describe('prefetchChapter', () => {
  it('asks for the file of a chapter the edition has, once, and for nothing else', async () => {
    const fetch = fixtureFetch([makeChapter(NT.BSB, 'JHN', 3)]);
    const warmed: string[] = [];
    const make = (editionId: string) => createEditionLoader(registry.require(editionId), { fetch, warm: (path) => warmed.push(path) });
    const bsb = make('BSB');
    const cases: [EditionLoader, string, number, string | undefined][] = [
      [bsb, 'JHN', 4, `/corpus/${NT.BSB}/JHN/4.json`],
      [bsb, 'GEN', 2, `/corpus/${OT.BSB}/GEN/2.json`],
      [bsb, 'JHN', 22, undefined], // John has 21 chapters
      [bsb, 'XYZ', 1, undefined],
      [make('N1904'), 'GEN', 1, undefined], // no Old Testament in a Greek edition
      [make('YLT'), 'PSA', 117, undefined], // an Old Testament not in this tree
    ];
    for (const [edition, book, chapter, path] of cases) {
      warmed.length = 0;
      edition.prefetchChapter(book, chapter);
      expect(warmed, `${edition.editionId} ${book} ${chapter}`).toEqual(path ? [path] : []);
    }
    // A chapter the document has read already is not asked for again.
    await bsb.getChapter('JHN', 3);
    warmed.length = 0;
    bsb.prefetchChapter('JHN', 3);
    expect(warmed).toEqual([]);
    expect(fetch.requests).toEqual([`/corpus/${NT.BSB}/JHN/3.json`]);
  });
});

describe('getChapter', () => {
  it('reads the chapter from the edition release and shares concurrent requests', async () => {
    const fetch = fixtureFetch([makeChapter(NT.BSB, 'JHN', 3)]);
    const bsb = loader('BSB', fetch);
    const [a, b] = await Promise.all([bsb.getChapter('JHN', 3), bsb.getChapter('JHN', 3)]);
    expect(a).toBe(b);
    expect(a.coverage).toHaveLength(36);
    expect(await bsb.getPublisherNotes('JHN', 3)).toEqual([]);
    expect(fetch.requests).toEqual([`/corpus/${NT.BSB}/JHN/3.json`]);
  });

  it('asks no file of a Greek edition for the Old Testament', async () => {
    const fetch = fixtureFetch();
    expect(await failure(loader('N1904', fetch).getChapter('GEN', 1))).toEqual({
      code: 'unsupported-capability',
      message: m.greekEditionOldTestament,
    });
    expect(fetch.requests).toEqual([]);
  });

  it('reports an English edition whose Old Testament is not in the tree as missing data', async () => {
    const fetch = fixtureFetch();
    expect(await failure(loader('YLT', fetch).getChapter('PSA', 117))).toEqual({
      code: 'unavailable-data',
      message: m.localDataUnavailable('YLT'),
    });
    expect(fetch.requests).toEqual([]);
  });

  it.each([
    ['JHN', 22, referenceMessages.outsideRegistry],
    ['XYZ', 1, referenceMessages.outsideRegistry],
    ['jhn', 3, referenceMessages.malformedAnchor],
    ['JHN', 2.5, referenceMessages.malformedAnchor],
  ])('validates %s %s against the registry before loading', async (book, chapter, message) => {
    const fetch = fixtureFetch();
    expect(await failure(loader('BSB', fetch).getChapter(book, chapter))).toEqual({ code: 'invalid-reference', message });
    expect(fetch.requests).toEqual([]);
  });

  it('keeps an absent verse without placements but with its note', async () => {
    const fetch = fixtureFetch([markAbsent(makeChapter(NT.BSB, 'MAT', 17), 21, 'MAT.17.note.101')]);
    const chapter = await loader('BSB', fetch).getChapter('MAT', 17);
    expect(chapter.coverage[20]).toMatchObject({ anchor: 'MAT.17.21', textState: 'absent', placements: [] });
    expect(chapter.coverage[20]!.publisherNoteIds).toEqual(['MAT.17.note.101']);
    expect(chapter.segments.map((s) => s.id)).not.toContain('MAT.17.21');
    expect((await loader('BSB', fetch).getPublisherNotes('MAT', 17)).map((n) => n.id)).toEqual(['MAT.17.note.101']);
  });

  it('defaults a missing notes list to an empty one', async () => {
    const file = makeChapter(NT.BSB, 'JUD', 1);
    delete file.notes;
    expect((await loader('BSB', fixtureFetch([file])).getChapter('JUD', 1)).notes).toEqual([]);
  });

  const breakages: [string, (file: Json) => void][] = [
    ['one coverage entry too few', (f) => f.coverage.pop()],
    ['one coverage entry too many', (f) => f.coverage.push({ ...f.coverage[0], anchor: 'ROM.14.27' })],
    ['another release', (f) => (f.releaseId = 'bsb-2026-09-05-m2-v2')],
    ['no release', (f) => delete f.releaseId],
    ['another book', (f) => (f.book = 'ROM ')],
    ['another chapter', (f) => (f.chapter = '14')],
    ['no segments', (f) => (f.segments = [])],
    ['no blocks', (f) => (f.blocks = [])],
    ['a block without runs', (f) => delete f.blocks[0].runs],
    ['a segment without anchors', (f) => delete f.segments[3].anchors],
    ['entries out of order', (f) => ([f.coverage[1], f.coverage[2]] = [f.coverage[2], f.coverage[1]])],
    ['an unavailable entry', (f) => (f.coverage[4].dataState = 'unavailable')],
    ['an entry without placements', (f) => delete f.coverage[4].placements],
    ['an entry without evidence', (f) => delete f.coverage[4].evidence],
    ['an entry without note ids', (f) => delete f.coverage[4].publisherNoteIds],
    ['a present verse without placements', (f) => (f.coverage[4].placements = [])],
    ['an absent verse with placements', (f) => (f.coverage[4].textState = 'absent')],
    ['a placement naming no segment', (f) => (f.coverage[4].placements[0].segmentId = 'ROM.14.99')],
    ['a placement to a segment without the verse', (f) => (f.coverage[4].placements[0].segmentId = 'ROM.14.6')],
    ['a malformed placement', (f) => (f.coverage[4].placements[0] = 'ROM.14.5')],
    ['notes that are not a list', (f) => (f.notes = {})],
    ['coverage that is not a list', (f) => (f.coverage = null)],
  ];

  it.each(breakages)('rejects a chapter with %s as an incomplete bundle, and retries later', async (_case, breakChapter) => {
    const file = makeChapter(NT.BSB, 'ROM', 14);
    const path = chapterPath(file);
    breakChapter(file);
    const fetch = fixtureFetch([], { [path]: file });
    const bsb = loader('BSB', fetch);
    expect(await failure(bsb.getChapter('ROM', 14))).toEqual(INCOMPLETE);
    fetch.files.set(path, makeChapter(NT.BSB, 'ROM', 14));
    expect((await bsb.getChapter('ROM', 14)).coverage).toHaveLength(26);
    expect(fetch.requests).toHaveLength(2);
  });

  it('turns a missing or unreadable file into the local-data message and retries it', async () => {
    const file = makeChapter(NT.BSB, 'JHN', 1);
    const fetch = fixtureFetch([file], { [`/corpus/${NT.BSB}/JHN/2.json`]: null });
    fetch.failures.push(chapterPath(file));
    const bsb = loader('BSB', fetch);
    expect(await failure(bsb.getChapter('JHN', 1))).toEqual(LOCAL_BSB);
    expect((await bsb.getChapter('JHN', 1)).book).toBe('JHN');
    expect(await failure(bsb.getChapter('JHN', 3))).toEqual(LOCAL_BSB);
    expect(await failure(bsb.getChapter('JHN', 2))).toEqual(INCOMPLETE);
  });

  it('ends a superseded request with a cancellation', async () => {
    const bsb = loader('BSB', fixtureFetch([makeChapter(NT.BSB, 'JHN', 1)]));
    const view = new AbortController();
    const pending = bsb.getChapter('JHN', 1, { signal: view.signal });
    view.abort();
    await expect(pending).rejects.toSatisfy(isCancellation);
  });
});

describe('Old Testament placements', () => {
  it('derives one exact placement per verse from the segments, with the fixed evidence', async () => {
    const fetch = fixtureFetch([makeChapter(OT.BSB, 'PSA', 117)]);
    const chapter = await loader('BSB', fetch).getChapter('PSA', 117);
    expect(fetch.requests).toEqual([`/corpus/${OT.BSB}/PSA/117.json`]);
    expect(chapter.coverage).toEqual([
      {
        anchor: 'PSA.117.1',
        dataState: 'available',
        textState: 'present',
        publisherNoteIds: [],
        placements: [{ book: 'PSA', chapter: 117, segmentId: 'PSA.117.1', sourceRef: 'PSA.117.1', mappingType: 'exact' }],
        evidence: OLD_TESTAMENT_EVIDENCE,
      },
      expect.objectContaining({
        anchor: 'PSA.117.2',
        placements: [expect.objectContaining({ segmentId: 'PSA.117.2' })],
      }),
    ]);
  });

  it('takes the segment id when a segment has no source reference', async () => {
    const file = makeChapter(OT.BSB, 'PSA', 117);
    delete file.segments[1].sourceRef;
    const chapter = await loader('BSB', fixtureFetch([file])).getChapter('PSA', 117);
    expect(chapter.coverage[1]!.placements[0]!.sourceRef).toBe('PSA.117.2');
  });

  it.each<[string, (file: Json) => void]>([
    ['fewer segments than verses', (f) => f.segments.pop()],
    ['another release', (f) => (f.releaseId = NT.BSB)],
    ['a verse no segment carries', (f) => (f.segments[1].anchors = ['PSA.117.1'])],
  ])('derives nothing for a file with %s, which then fails its checks', async (_case, breakChapter) => {
    const file = makeChapter(OT.BSB, 'PSA', 117);
    const path = chapterPath(file);
    breakChapter(file);
    expect(await failure(loader('BSB', fixtureFetch([], { [path]: file })).getChapter('PSA', 117))).toEqual(INCOMPLETE);
  });
});

describe('reading chapters and passages', () => {
  // Romans 16:25–27 is printed once, at Romans 16; its segments also carry Romans 14:24–26.
  function romans() {
    const rom14 = makeChapter(NT.BSB, 'ROM', 14);
    const rom16 = makeChapter(NT.BSB, 'ROM', 16);
    relocateVerse(rom14, 24, rom16, 25);
    relocateVerse(rom14, 25, rom16, 26);
    relocateVerse(rom14, 26, rom16, 27);
    markAbsent(rom16, 24, 'ROM.16.note.1');
    return { rom14, rom16 };
  }

  it('loads the chapters that print a relocated verse after the passage chapters', async () => {
    const { rom14, rom16 } = romans();
    const fetch = fixtureFetch([rom14, rom16, makeChapter(NT.BSB, 'ROM', 15)]);
    const chapters = await loader('BSB', fetch).getReadingChapters(parseRangeList('Romans 14:23-15:1'));
    expect(chapters.map((c) => `${c.book} ${c.chapter}`)).toEqual(['ROM 14', 'ROM 15', 'ROM 16']);
  });

  it('builds the passage record from the segments that carry its verses', async () => {
    const { rom14, rom16 } = romans();
    const bsb = loader('BSB', fixtureFetch([rom14, rom16]));
    const ranges = parseRangeList('Romans 14:23-24');
    const passage = await bsb.getPassage(ranges);
    expect(passage.editionId).toBe('BSB');
    expect(passage.releaseId).toBe(NT.BSB);
    expect(passage.ranges).toEqual(ranges);
    expect(passage.segments.map((s) => s.id)).toEqual(['ROM.14.23', 'ROM.16.25']);
    expect(passage.coverage.map((c) => [c.anchor, c.textState])).toEqual([
      ['ROM.14.23', 'present'],
      ['ROM.14.24', 'relocated'],
    ]);
    expect(await bsb.getEditionCoverage(ranges)).toEqual(passage.coverage);
  });

  it('orders segments by chapter even when the relocated verse comes first', async () => {
    const { rom14, rom16 } = romans();
    const passage = await loader('BSB', fixtureFetch([rom14, rom16])).getPassage(parseRangeList('ROM.14.26; ROM.16.23-ROM.16.24'));
    expect(passage.segments.map((s) => s.id)).toEqual(['ROM.16.23', 'ROM.16.27']);
    expect(passage.coverage.map((c) => c.textState)).toEqual(['relocated', 'present', 'absent']);
  });

  it('gives a joined verse one segment and both coverage entries', async () => {
    const third = joinVerses(makeChapter(NT.BSB, '3JN', 1), 14, 15);
    const passage = await loader('BSB', fixtureFetch([third])).getPassage(parseRangeList('3 John 13-15'));
    expect(passage.segments.map((s) => [s.id, s.anchors])).toEqual([
      ['3JN.1.13', ['3JN.1.13']],
      ['3JN.1.14', ['3JN.1.14', '3JN.1.15']],
    ]);
    expect(passage.coverage.map((c) => 'placements' in c && c.placements[0]!.mappingType)).toEqual(['exact', 'join', 'join']);
  });

  it('keeps an absent verse in the coverage and out of the segments', async () => {
    const mat17 = markAbsent(makeChapter(NT.BSB, 'MAT', 17), 21, 'MAT.17.note.101');
    const passage = await loader('BSB', fixtureFetch([mat17])).getPassage(parseRangeList('Matthew 17:20-22'));
    expect(passage.segments.map((s) => s.id)).toEqual(['MAT.17.20', 'MAT.17.22']);
    expect(passage.coverage.map((c) => c.textState)).toEqual(['present', 'absent', 'present']);
  });

  it.each<[string, (rom16: Json) => FixtureFetch, { code: string; message: string }]>([
    ['the chapter holding it cannot be loaded', () => fixtureFetch([romans().rom14]), MAPPED],
    [
      'its segment is missing there',
      () => {
        const { rom14, rom16 } = romans();
        rom16.segments = rom16.segments.filter((s: Json) => s.id !== 'ROM.16.25');
        rom16.coverage[24].placements = [];
        rom16.coverage[24].textState = 'absent';
        return fixtureFetch([rom14, rom16]);
      },
      MAPPED,
    ],
  ])('fails when a relocated verse is mapped but %s', async (_case, setUp, expected) => {
    const fetch = setUp({});
    expect(await failure(loader('BSB', fetch).getReadingChapters(parseRangeList('Romans 14:24')))).toEqual(expected);
  });

  it('fails when a placement points outside the registry', async () => {
    const rom14 = makeChapter(NT.BSB, 'ROM', 14);
    rom14.coverage[23].placements = [{ book: 'ROM', chapter: 17, segmentId: 'ROM.17.1', sourceRef: 'ROM.17.1', mappingType: 'relocated' }];
    expect(await failure(loader('BSB', fixtureFetch([rom14])).getPassage(parseRangeList('ROM.14.24')))).toEqual(MAPPED);
  });

  it('reads across the Testaments but builds no passage record across them', async () => {
    const fetch = fixtureFetch([makeChapter(OT.BSB, 'MAL', 4), makeChapter(NT.BSB, 'MAT', 1)]);
    const bsb = loader('BSB', fetch);
    const ranges = parseRangeList('Malachi 4:6-Matthew 1:1');
    const chapters = await bsb.getReadingChapters(ranges);
    expect(chapters.map((c) => c.releaseId)).toEqual([OT.BSB, NT.BSB]);
    expect(await failure(bsb.getPassage(ranges))).toEqual({ code: 'unsupported-capability', message: m.oneTestament });
    expect(fetch.requests).toHaveLength(2);
  });

  it('names the Old Testament release in an Old Testament passage record', async () => {
    const passage = await loader('BSB', fixtureFetch([makeChapter(OT.BSB, 'PSA', 117)])).getPassage(parseRangeList('Psalm 117'));
    expect(passage.releaseId).toBe(OT.BSB);
    expect(passage.coverage).toHaveLength(2);
  });

  it('passes reference errors of the ranges on unchanged', async () => {
    const bsb = loader('BSB', fixtureFetch());
    const backwards = [{ start: 'JHN.3.18', end: 'JHN.3.16' }];
    expect(await failure(bsb.getPassage(backwards))).toEqual({ code: 'invalid-reference', message: referenceMessages.endsBeforeStart });
  });
});

describe('searchText', () => {
  const ntList = [
    { anchor: 'JHN.1.14', book: 'JHN', text: 'full of grace and truth.' },
    { anchor: 'ROM.5.2', book: 'ROM', text: 'through whom we have gained access by faith into this grace' },
    { anchor: 'MAT.1.1', book: 'MAT', text: 'This is the record of the genealogy of Jesus Christ, the son of David, the son of Abraham:' },
    { anchor: 'MRK.1.1', book: 'MRK', text: 'The beginning of the gospel of Jesus Christ, the Son of God.' },
    { anchor: 'LUK.3.38', book: 'LUK', text: 'the son of Enosh, the son of Seth, the son of Adam, the son of God.' },
    { anchor: 'ACT.4.33', book: 'ACT', text: 'And great GRACE was upon them all.' },
    { anchor: 'EPH.2.8', book: 'EPH', text: 'For it is by grace you have been saved' },
    { anchor: 'TIT.2.11', book: 'TIT', text: 'For the grace of God has appeared' },
    { anchor: 'JAS.4.6', book: 'JAS', text: 'But He gives us more grace.' },
    { anchor: 'JHN.1.16', book: 'JHN', text: 'From His fullness we have all received grace upon grace.' },
    { anchor: 'HEB.4.16', book: 'HEB', text: 'the throne of grace, graceful and gracious' },
  ];
  const otList = [
    { anchor: 'GEN.6.8', book: 'GEN', text: 'But Noah found grace in the eyes of the LORD.' },
    { anchor: 'PSA.84.11', book: 'PSA', text: 'the LORD gives grace and glory' },
    { anchor: 'GEN.5.32', book: 'GEN', text: 'the son of Noah' },
  ];

  function searchFetch(): FixtureFetch {
    return fixtureFetch([], {
      [`/corpus/${NT.BSB}/search.json`]: ntList,
      [`/corpus/${OT.BSB}/search.json`]: otList,
    });
  }

  it('finds whole words in any order and case, in canonical order across both Testaments', async () => {
    const result = await loader('BSB', searchFetch()).searchText('GRACE', '', 1);
    expect(result.hits.map((h) => h.anchor)).toEqual([
      'GEN.6.8', 'PSA.84.11', 'JHN.1.14', 'JHN.1.16', 'ACT.4.33', 'ROM.5.2', 'EPH.2.8', 'TIT.2.11', 'HEB.4.16', 'JAS.4.6',
    ]);
    expect(result).toMatchObject({ total: 10, page: 1 });
    const both = await loader('BSB', searchFetch()).searchText('  truth, grace!  ', '', 1);
    expect(both.hits.map((h) => h.anchor)).toEqual(['JHN.1.14']);
  });

  it.each([
    ['', ['GEN.6.8', 'PSA.84.11', 'JHN.1.14']],
    ['OT', ['GEN.6.8', 'PSA.84.11']],
    ['NT', ['JHN.1.14', 'JHN.1.16', 'ACT.4.33']],
    ['JHN', ['JHN.1.14', 'JHN.1.16']],
    ['PSA', ['PSA.84.11']],
    ['jhn', []],
  ])('limits hits to the book filter %j', async (filter, first) => {
    const result = await loader('BSB', searchFetch()).searchText('grace', filter, 1);
    expect(result.hits.slice(0, 3).map((h) => h.anchor)).toEqual(first);
  });

  it('matches a quoted phrase as written within the text', async () => {
    const bsb = loader('BSB', searchFetch());
    const phrase = await bsb.searchText('"the son of"', 'NT', 1);
    expect(phrase.hits.map((h) => h.anchor)).toEqual(['MAT.1.1', 'MRK.1.1', 'LUK.3.38']);
    const ot = await bsb.searchText('"the son of"', '', 1);
    expect(ot.hits[0]!.anchor).toBe('GEN.5.32');
    expect((await bsb.searchText('"son the"', '', 1)).total).toBe(0);
    expect((await bsb.searchText('son the', '', 1)).total).toBe(4);
  });

  it('pages by 20, clamping the page asked for', async () => {
    const many = Array.from({ length: 45 }, (_, i) => ({ anchor: `PSA.119.${i + 1}`, book: 'PSA', text: `grace ${i + 1}` }));
    const fetch = fixtureFetch([], { [`/corpus/${NT.BSB}/search.json`]: [], [`/corpus/${OT.BSB}/search.json`]: many.reverse() });
    const bsb = loader('BSB', fetch);
    const cases: [number, number, string, number][] = [
      [1, 1, 'PSA.119.1', 20],
      [2.7, 2, 'PSA.119.21', 20],
      [999, 3, 'PSA.119.41', 5],
      [0, 1, 'PSA.119.1', 20],
      [-4, 1, 'PSA.119.1', 20],
      [Number.NaN, 1, 'PSA.119.1', 20],
      [Number.POSITIVE_INFINITY, 1, 'PSA.119.1', 20],
    ];
    for (const [asked, page, first, count] of cases) {
      const result = await bsb.searchText('grace', '', asked);
      expect([result.page, result.hits[0]!.anchor, result.hits.length, result.total]).toEqual([page, first, count, 45]);
    }
    expect(await bsb.searchText('nothing', '', 5)).toEqual({ hits: [], total: 0, page: 1 });
  });

  it.each(['', '   ', '?!', '""', '“ ”'])('answers the empty query %j without loading anything', async (query) => {
    const fetch = searchFetch();
    expect(await loader('BSB', fetch).searchText(query, '', 3)).toEqual({ hits: [], total: 0, page: 1 });
    expect(fetch.requests).toEqual([]);
  });

  it('searches only the New Testament of an edition without an installed Old Testament', async () => {
    const fetch = fixtureFetch([], { [`/corpus/${NT.YLT}/search.json`]: ntList });
    expect((await loader('YLT', fetch).searchText('noah', '', 1)).total).toBe(0);
    expect(fetch.requests).toEqual([`/corpus/${NT.YLT}/search.json`]);
  });

  it('refuses Greek editions with the capability notice', async () => {
    expect(await failure(loader('N1904', fixtureFetch()).searchText('λόγος', '', 1))).toEqual({
      code: 'unsupported-capability',
      message: m.englishSearchOnly,
    });
  });

  it('loads the lists once, forgets a failure and retries', async () => {
    const fetch = searchFetch();
    fetch.failures.push(`/corpus/${OT.BSB}/search.json`);
    const bsb = loader('BSB', fetch);
    expect(await failure(bsb.searchText('grace', '', 1))).toEqual(LOCAL_BSB);
    expect((await bsb.searchText('grace', '', 1)).total).toBe(10);
    await bsb.searchText('truth', '', 1);
    expect(fetch.requests.filter((p) => p.endsWith('/search.json'))).toHaveLength(3);
  });

  it('rejects a malformed list as missing data', async () => {
    const fetch = fixtureFetch([], {
      [`/corpus/${NT.BSB}/search.json`]: [{ anchor: 'JHN.1.1', text: 'no book' }],
      [`/corpus/${OT.BSB}/search.json`]: otList,
    });
    expect(await failure(loader('BSB', fetch).searchText('grace', '', 1))).toEqual(LOCAL_BSB);
  });

  it('lets a view stop waiting without cancelling the shared load', async () => {
    const fetch = searchFetch();
    const bsb = loader('BSB', fetch);
    const view = new AbortController();
    const first = bsb.searchText('grace', '', 1, { signal: view.signal });
    const second = bsb.searchText('grace', '', 1);
    view.abort();
    await expect(first).rejects.toSatisfy(isCancellation);
    expect((await second).total).toBe(10);
  });
});

describe('loaders of the document', () => {
  it('keeps one loader per installed edition and refuses others with the registry message', () => {
    expect(getEditionLoader('BSB')).toBe(getEditionLoader('BSB'));
    expect(() => getEditionLoader('XYZ')).toThrow('The edition XYZ is not installed.');
    expect(() => getEditionLoader('BLB')).toThrow('The edition BLB is not installed.');
  });
});
