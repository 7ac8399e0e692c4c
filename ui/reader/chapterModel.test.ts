import { describe, expect, it } from 'vitest';
import { expandRange } from '../foundations/references';
import { isVerseRun, type ChapterFile, type Run } from './chapterRecord';
import { coverageNotices, runVerses, segmentIndex, verseLinkRange } from './chapterModel';
import {
  mark16Greek,
  matthew17,
  romans14,
  romans16,
  secondCorinthians13Greek,
  thirdJohn,
} from './testFixtures';

function verseRun(chapter: ChapterFile, printed: string): Run {
  for (const block of chapter.blocks) {
    for (const run of block.runs) if (isVerseRun(run) && run.verse === printed) return run;
  }
  throw new Error(`no verse run ${printed}`);
}

function selection(start: string, end = start): Set<string> {
  return new Set(expandRange({ start, end }));
}

describe('runVerses', () => {
  it.each([
    ['the relocated doxology carries both verses', romans16(), '25', ['ROM.16.25', 'ROM.14.24']],
    ['a renumbered Greek verse belongs to its canonical verse', secondCorinthians13Greek(), '13', ['2CO.13.14']],
    ['a joined source verse belongs to both verses', thirdJohn(), '14', ['3JN.1.14', '3JN.1.15']],
    ['an ordinary verse belongs to itself', matthew17(), '20', ['MAT.17.20']],
  ])('%s', (_name, chapter, printed, expected) => {
    expect(runVerses(verseRun(chapter, printed), segmentIndex(chapter))).toEqual(expected);
  });

  it('falls back to the run’s own verses, then its anchor, and headings belong to none', () => {
    const empty = new Map();
    expect(runVerses({ text: 'x', anchor: 'JHN.3.16', anchors: ['JHN.3.16', 'JHN.3.17'], sourceAnchor: 'JHN.3.99' }, empty)).toEqual([
      'JHN.3.16',
      'JHN.3.17',
    ]);
    expect(runVerses({ text: 'x', anchor: 'GEN.1.1' }, empty)).toEqual(['GEN.1.1']);
    expect(runVerses({ text: 'Heading', anchor: null }, empty)).toEqual([]);
  });
});

describe('verseLinkRange', () => {
  it.each([
    ['3 John’s joined verse studies the whole join', thirdJohn(), '14', { start: '3JN.1.14', end: '3JN.1.15' }],
    ['2 Corinthians’ joined Greek verse studies the whole join', secondCorinthians13Greek(), '12', { start: '2CO.13.12', end: '2CO.13.13' }],
    ['a renumbered verse studies its canonical verse', secondCorinthians13Greek(), '13', { start: '2CO.13.14', end: '2CO.13.14' }],
    ['a relocated verse studies the printed verse only', romans16(), '25', { start: 'ROM.16.25', end: 'ROM.16.25' }],
  ])('%s', (_name, chapter, printed, expected) => {
    expect(verseLinkRange(verseRun(chapter, printed), segmentIndex(chapter))).toEqual(expected);
  });
});

describe('coverageNotices', () => {
  it('reports an absent selected verse with its notes', () => {
    expect(coverageNotices(matthew17(), selection('MAT.17.20', 'MAT.17.22'))).toEqual([
      { kind: 'absent', anchors: ['MAT.17.21'], reference: 'Matthew 17:21', sources: [], relocated: false, noteIds: ['MAT.17.note.9'] },
    ]);
  });

  it('without a selection reports absent verses only when they have reviewed commentary', () => {
    expect(coverageNotices(matthew17(), new Set())).toEqual([]);
    const notices = coverageNotices(matthew17(), new Set(), (anchor) => anchor === 'MAT.17.21');
    expect(notices.map((n) => n.reference)).toEqual(['Matthew 17:21']);
    expect(coverageNotices(romans14(), new Set(), () => true)).toEqual([]);
  });

  it('gives each relocated verse its own notice naming the source', () => {
    const notices = coverageNotices(romans14(), selection('ROM.14.24', 'ROM.14.26'));
    expect(notices.map((n) => [n.kind, n.reference, n.sources, n.relocated])).toEqual([
      ['other', 'Romans 14:24', ['ROM.16.25'], true],
      ['other', 'Romans 14:25', ['ROM.16.26'], true],
      ['other', 'Romans 14:26', ['ROM.16.27'], true],
    ]);
    // The chapter that prints the text has nothing to say about it.
    expect(coverageNotices(romans16(), selection('ROM.14.24', 'ROM.14.26'))).toEqual([]);
  });

  it('reports present verses whose placement is not exact', () => {
    expect(coverageNotices(thirdJohn(), selection('3JN.1.13', '3JN.1.15')).map((n) => [n.reference, n.sources, n.relocated])).toEqual([
      ['3 John 1:14', ['3JN.1.14'], false],
      ['3 John 1:15', ['3JN.1.14'], false],
    ]);
    expect(coverageNotices(secondCorinthians13Greek(), selection('2CO.13.14')).map((n) => n.sources)).toEqual([['2CO.13.13']]);
  });

  it('merges consecutive bracketed verses and splits at a gap', () => {
    const chapter = mark16Greek();
    const selected = new Set([...selection('MRK.16.8', 'MRK.16.11'), ...selection('MRK.16.13', 'MRK.16.14')]);
    expect(coverageNotices(chapter, selected).map((n) => [n.kind, n.reference, n.anchors.length, n.sources])).toEqual([
      ['bracketed', 'Mark 16:9–11', 3, []],
      ['bracketed', 'Mark 16:13–14', 2, []],
    ]);
  });
});
