/**
 * What the reader derives from a chapter file before drawing it: which canonical verses each run
 * belongs to, where verse links point, and which coverage notices a chapter needs.
 */
import { compareAnchors, formatAnchor, formatRanges, parseAnchor, type Anchor, type Range } from '../foundations/references';
import type { ChapterFile, CoverageEntry, Run, Segment } from './chapterRecord';
import { isNoteRun, isVerseRun } from './chapterRecord';

/** Segments of a chapter by their `sourceRef`, built once per chapter. */
export type SegmentIndex = ReadonlyMap<string, Segment>;

const segmentIndexes = new WeakMap<ChapterFile, SegmentIndex>();

export function segmentIndex(chapter: ChapterFile): SegmentIndex {
  let index = segmentIndexes.get(chapter);
  if (!index) {
    index = new Map(chapter.segments.map((segment) => [segment.sourceRef, segment]));
    segmentIndexes.set(chapter, index);
  }
  return index;
}

/**
 * The canonical verses a run belongs to: those of its source segment when the chapter has it,
 * else the run's own list, else its anchor. Headings (anchor null, no source) belong to none.
 */
export function runVerses(run: Run, segments: SegmentIndex): readonly Anchor[] {
  const key = run.sourceAnchor ?? run.anchor;
  const segment = key ? segments.get(key) : undefined;
  if (segment) return segment.anchors;
  if (run.anchors && run.anchors.length > 0) return run.anchors;
  return run.anchor ? [run.anchor] : [];
}

/** Books whose joined source verses link to the whole joined range rather than the printed verse. */
const JOINED_RANGE_BOOKS = new Set(['3JN', '2CO']);

/** The range a verse link studies: the verse itself, or for the joined verses of 3 John and 2 Corinthians the whole join. */
export function verseLinkRange(run: Run, segments: SegmentIndex): Range {
  const anchor = run.anchor!;
  const segment = segments.get(run.sourceAnchor ?? anchor);
  if (segment && segment.mappingType === 'join' && segment.anchors.length > 1) {
    const book = parseAnchor(anchor).book;
    if (JOINED_RANGE_BOOKS.has(book)) {
      const sorted = [...segment.anchors].sort(compareAnchors);
      return { start: sorted[0]!, end: sorted[sorted.length - 1]! };
    }
  }
  return { start: anchor, end: anchor };
}

export function rangeLabel(range: Range): string {
  return range.start === range.end ? formatAnchor(range.start) : formatRanges([range]);
}

/** True when any of the run's verses is selected. */
export function isSelectedRun(verses: readonly Anchor[], selected: ReadonlySet<Anchor>): boolean {
  if (selected.size === 0) return false;
  for (const verse of verses) if (selected.has(verse)) return true;
  return false;
}

export type NoticeKind = 'absent' | 'bracketed' | 'other';

export interface CoverageNotice {
  readonly kind: NoticeKind;
  /** The verse anchors the notice speaks about, in order. */
  readonly anchors: readonly Anchor[];
  /** "Matthew 17:21", or the display form of several verses. */
  readonly reference: string;
  /** Source references of the verses' placements; empty for bracketed notices. */
  readonly sources: readonly string[];
  /** True when the text stands in another chapter that the reader loaded as well. */
  readonly relocated: boolean;
  readonly noteIds: readonly string[];
}

function needsNotice(entry: CoverageEntry): boolean {
  if (entry.textState !== 'present') return true;
  return (entry.placements ?? []).some((placement) => placement.mappingType !== 'exact');
}

function consecutiveVerses(a: Anchor, b: Anchor): boolean {
  const first = parseAnchor(a);
  const second = parseAnchor(b);
  return first.book === second.book && first.chapter === second.chapter && second.verse === first.verse + 1;
}

function noticeKind(entry: CoverageEntry): NoticeKind {
  if (entry.textState === 'absent') return 'absent';
  if (entry.textState === 'bracketed') return 'bracketed';
  return 'other';
}

/**
 * The coverage notices of one chapter. A verse gets one when it is selected (or, with no
 * selection, when it is absent and has reviewed commentary) and its text is not simply present
 * and exact. Runs of consecutive bracketed verses share a notice.
 */
export function coverageNotices(
  chapter: ChapterFile,
  selected: ReadonlySet<Anchor>,
  hasReviewedCommentary: (anchor: Anchor) => boolean = () => false,
): CoverageNotice[] {
  const notices: CoverageNotice[] = [];
  let open: { anchors: Anchor[]; noteIds: string[] } | undefined;
  const flush = () => {
    if (!open) return;
    notices.push({
      kind: 'bracketed',
      anchors: open.anchors,
      reference: rangeLabel({ start: open.anchors[0]!, end: open.anchors[open.anchors.length - 1]! }),
      sources: [],
      relocated: false,
      noteIds: open.noteIds,
    });
    open = undefined;
  };
  for (const entry of chapter.coverage) {
    const wanted =
      selected.size > 0
        ? selected.has(entry.anchor)
        : entry.textState === 'absent' && hasReviewedCommentary(entry.anchor);
    if (!wanted || !needsNotice(entry)) {
      flush();
      continue;
    }
    const kind = noticeKind(entry);
    if (kind === 'bracketed') {
      const last = open?.anchors[open.anchors.length - 1];
      if (!last || !consecutiveVerses(last, entry.anchor)) flush();
      open ??= { anchors: [], noteIds: [] };
      open.anchors.push(entry.anchor);
      open.noteIds.push(...entry.publisherNoteIds);
      continue;
    }
    flush();
    const placements = entry.placements ?? [];
    notices.push({
      kind,
      anchors: [entry.anchor],
      reference: formatAnchor(entry.anchor),
      sources: placements.map((placement) => placement.sourceRef),
      relocated: entry.textState === 'relocated',
      noteIds: [...entry.publisherNoteIds],
    });
  }
  flush();
  return notices;
}

/** Verse numbers of a chapter, 1 to its last coverage entry. */
export function chapterVerseCount(chapter: ChapterFile): number {
  return chapter.coverage.length;
}

/** The note runs of a chapter, in reading order, for finding a note's marker. */
export function noteRunAnchors(chapter: ChapterFile): Map<string, Anchor | null> {
  const anchors = new Map<string, Anchor | null>();
  for (const block of chapter.blocks) {
    for (const run of block.runs) {
      if (isNoteRun(run) && !anchors.has(run.noteId)) anchors.set(run.noteId, run.anchor);
    }
  }
  return anchors;
}

/** The first verse run of a chapter whose verses include the anchor; the reader centres it. */
export function firstVerseRunIndex(chapter: ChapterFile, anchor: Anchor): [number, number] | undefined {
  const segments = segmentIndex(chapter);
  for (let b = 0; b < chapter.blocks.length; b++) {
    const runs = chapter.blocks[b]!.runs;
    for (let r = 0; r < runs.length; r++) {
      const run = runs[r]!;
      if (isVerseRun(run) && runVerses(run, segments).includes(anchor)) return [b, r];
    }
  }
  return undefined;
}
