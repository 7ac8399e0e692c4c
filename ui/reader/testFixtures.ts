/**
 * Small authored chapter records for the reader's tests. The wording is invented; only the
 * structure (absent, relocated, joined, bracketed verses, notes, headings) follows the format.
 */
import type { Block, ChapterFile, CoverageEntry, MappingType, Note, Placement, Run, Segment, TextState } from './chapterRecord';
import { chapterRange, expandRange } from '../foundations/references';

interface VerseSpec {
  /** Printed verse number; defaults to the verse. */
  label?: string;
  /** Canonical verses the source verse carries; defaults to [its own anchor]. */
  anchors?: string[];
  mappingType?: MappingType;
  /** Source reference; defaults to the anchor. */
  sourceRef?: string;
  noteId?: string;
}

const EXACT_EVIDENCE = 'Source inventory and explicit mappings in the release manifest.';

export function segment(anchor: string, spec: VerseSpec = {}): Segment {
  const sourceRef = spec.sourceRef ?? anchor;
  return {
    id: sourceRef,
    sourceRef,
    sourceId: `fixture:${sourceRef}`,
    sourceLabel: spec.label ?? anchor.split('.')[2]!,
    anchors: spec.anchors ?? [anchor],
    mappingType: spec.mappingType ?? 'exact',
    text: `Fixture text of ${sourceRef}.`,
  };
}

/** The runs of one source verse: its verse number, its text and, when given, a note caller. */
export function verseRuns(seg: Segment, anchor = seg.anchors[0]!): Run[] {
  const runs: Run[] = [
    { verse: seg.sourceLabel, anchor, anchors: seg.anchors, sourceAnchor: seg.sourceRef },
    { text: `${seg.text} `, anchor, anchors: seg.anchors, sourceAnchor: seg.sourceRef },
  ];
  return runs;
}

export function placement(seg: Segment, mappingType: MappingType = seg.mappingType): Placement {
  const [book, chapter] = seg.sourceRef.split('.');
  return { book: book!, chapter: Number(chapter), segmentId: seg.id, sourceRef: seg.sourceRef, mappingType };
}

export function coverage(anchor: string, textState: TextState, placements: Placement[], notes: string[] = []): CoverageEntry {
  return { anchor, dataState: 'available', textState, publisherNoteIds: notes, placements, evidence: EXACT_EVIDENCE };
}

export function note(id: string, anchor: string, body: string): Note {
  const [, c, v] = anchor.split('.');
  const [reference, ...rest] = body.split(' ');
  return {
    id,
    anchor,
    sourceId: `fixture:${id}`,
    type: 'publisher-note',
    marker: 'f',
    body,
    original: {
      type: 'note',
      marker: 'f',
      caller: '+',
      content: [
        { type: 'char', marker: 'fr', content: [`${reference ?? `${c}:${v}`} `] },
        { type: 'char', marker: 'ft', content: [rest.slice(0, 1).join(' ') + ' '] },
        { type: 'char', marker: 'fqa', content: [rest.slice(1).join(' ')] },
      ],
    },
  };
}

/**
 * A chapter where every verse is its own exact segment, except as `overrides` say; verses listed
 * in `absent` have no text and no placement.
 */
export function buildChapter(
  book: string,
  chapter: number,
  releaseId: string,
  options: {
    absent?: Record<string, string[]>;
    segments?: Segment[];
    coverage?: Record<string, CoverageEntry>;
    notes?: Note[];
    heading?: string;
    noteAfter?: Record<string, string>;
    blocks?: Block[];
    alternatives?: ChapterFile['alternatives'];
  } = {},
): ChapterFile {
  const anchors = expandRange(chapterRange(book, chapter));
  const segments: Segment[] =
    options.segments ?? anchors.filter((a) => !options.absent?.[a]).map((a) => segment(a));
  const bySource = new Map(segments.map((s) => [s.sourceRef, s]));
  const coverageEntries = anchors.map((a) => {
    const given = options.coverage?.[a];
    if (given) return given;
    const notes = options.absent?.[a];
    if (notes) return coverage(a, 'absent', [], notes);
    const seg = [...bySource.values()].find((s) => s.anchors.includes(a));
    return coverage(a, 'present', seg ? [placement(seg)] : []);
  });
  const blocks: Block[] = options.blocks ?? [];
  if (!options.blocks) {
    if (options.heading) {
      blocks.push({ marker: 's1', role: 'publisher-heading', sourceId: 'fixture', runs: [{ text: options.heading, anchor: null }] });
    }
    const runs: Run[] = [];
    for (const seg of segments) {
      runs.push(...verseRuns(seg));
      const noteId = options.noteAfter?.[seg.sourceRef];
      if (noteId) runs.push({ noteId, anchor: seg.anchors[0]!, anchors: seg.anchors, sourceAnchor: seg.sourceRef });
    }
    blocks.push({ marker: 'p', role: 'scripture', sourceId: 'fixture', runs });
  }
  const file: ChapterFile = {
    book,
    chapter,
    releaseId,
    blocks,
    segments,
    coverage: coverageEntries,
    notes: options.notes ?? [],
  };
  return options.alternatives ? { ...file, alternatives: options.alternatives } : file;
}

export const BSB_NT = 'bsb-2026-09-05-m2-v1';
export const N1904 = 'n1904-2026-09-05-m2-v1';
export const BSB_OT = 'bsb-ot-2026-10-07-v1';

/** Matthew 17 in BSB: verse 21 absent with a note, a heading, a note caller after verse 4. */
export function matthew17(): ChapterFile {
  return buildChapter('MAT', 17, BSB_NT, {
    heading: 'A Fixture Heading',
    absent: { 'MAT.17.21': ['MAT.17.note.9'] },
    notes: [
      note('MAT.17.note.1', 'MAT.17.4', '17:4 Or fixture shelters'),
      note('MAT.17.note.9', 'MAT.17.21', '17:21 Fixture manuscripts add verse 21'),
    ],
    noteAfter: { 'MAT.17.4': 'MAT.17.note.1', 'MAT.17.20': 'MAT.17.note.9' },
  });
}

/** Romans 14 in BSB: verses 24–26 relocated to the doxology segments of Romans 16. */
export function romans14(): ChapterFile {
  const doxology = [25, 26, 27].map((v) => segment(`ROM.16.${v}`, { anchors: [`ROM.16.${v}`, `ROM.14.${v - 1}`] }));
  return buildChapter('ROM', 14, BSB_NT, {
    coverage: Object.fromEntries(
      [24, 25, 26].map((v) => [`ROM.14.${v}`, coverage(`ROM.14.${v}`, 'relocated', [placement(doxology[v - 24]!, 'relocated')])]),
    ),
    segments: expandRange(chapterRange('ROM', 14))
      .filter((a) => Number(a.split('.')[2]) <= 23)
      .map((a) => segment(a)),
  });
}

/** Romans 16 in BSB: verse 24 absent; 25–27 carry Romans 14:24–26 as well. */
export function romans16(): ChapterFile {
  const segments = expandRange(chapterRange('ROM', 16))
    .filter((a) => a !== 'ROM.16.24')
    .map((a) => {
      const v = Number(a.split('.')[2]);
      return v >= 25 ? segment(a, { anchors: [a, `ROM.14.${v - 1}`] }) : segment(a);
    });
  return buildChapter('ROM', 16, BSB_NT, { segments, absent: { 'ROM.16.24': [] } });
}

/** 3 John 1 in BSB: source verse 14 joins canonical 14 and 15. */
export function thirdJohn(): ChapterFile {
  const anchors = expandRange(chapterRange('3JN', 1));
  const joined = segment('3JN.1.14', { anchors: ['3JN.1.14', '3JN.1.15'], mappingType: 'join' });
  const segments = anchors.filter((a) => Number(a.split('.')[2]) < 14).map((a) => segment(a));
  segments.push(joined);
  return buildChapter('3JN', 1, BSB_NT, {
    segments,
    coverage: {
      '3JN.1.14': coverage('3JN.1.14', 'present', [placement(joined, 'join')]),
      '3JN.1.15': coverage('3JN.1.15', 'present', [placement(joined, 'join')]),
    },
  });
}

/** 2 Corinthians 13 in N1904: source 12 joins 12–13, source 13 is canonical 14. */
export function secondCorinthians13Greek(): ChapterFile {
  const anchors = expandRange(chapterRange('2CO', 13));
  const segments = anchors.filter((a) => Number(a.split('.')[2]) < 12).map((a) => segment(a));
  const joined = segment('2CO.13.12', { anchors: ['2CO.13.12', '2CO.13.13'], mappingType: 'join' });
  const renumbered = segment('2CO.13.14', { sourceRef: '2CO.13.13', label: '13', anchors: ['2CO.13.14'], mappingType: 'renumbered' });
  segments.push(joined, renumbered);
  return buildChapter('2CO', 13, N1904, {
    segments,
    coverage: {
      '2CO.13.12': coverage('2CO.13.12', 'present', [placement(joined, 'join')]),
      '2CO.13.13': coverage('2CO.13.13', 'present', [placement(joined, 'join')]),
      '2CO.13.14': coverage('2CO.13.14', 'present', [{ ...placement(renumbered, 'renumbered'), sourceRef: '2CO.13.13', segmentId: '2CO.13.13' }]),
    },
  });
}

/** Mark 16 in N1904: verses 9–20 bracketed. */
export function mark16Greek(): ChapterFile {
  const entries: Record<string, CoverageEntry> = {};
  for (let v = 9; v <= 20; v++) {
    const anchor = `MRK.16.${v}`;
    entries[anchor] = coverage(anchor, 'bracketed', [placement(segment(anchor))]);
  }
  return buildChapter('MRK', 16, N1904, { coverage: entries });
}

/** Psalm 3 in the BSB Old Testament: a title, two poetry lines with a layout separator. */
export function psalm3(): ChapterFile {
  const anchors = expandRange(chapterRange('PSA', 3));
  const segments = anchors.map((a) => segment(a));
  const blocks: Block[] = [
    { marker: 'd', role: 'scripture-title', sourceId: 'fixture', runs: [{ text: 'A Psalm of fixture.', anchor: 'PSA.3.1' }] },
    { marker: 'q1', role: 'scripture', sourceId: 'fixture', runs: verseRuns(segments[0]!) },
    {
      marker: 'q2',
      role: 'scripture',
      sourceId: 'fixture',
      runs: [{ text: ' ', anchor: 'PSA.3.1', layoutSeparator: true }, { text: 'Second fixture line.', anchor: 'PSA.3.1' }],
    },
    { marker: 'q1', role: 'scripture', sourceId: 'fixture', runs: segments.slice(1).flatMap((s) => verseRuns(s)) },
  ];
  return buildChapter('PSA', 3, BSB_OT, { segments, blocks });
}
