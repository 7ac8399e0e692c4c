/**
 * A small content tree for the study-pane browser tests, written at test time: BSB John 3 with a
 * heading, and 3 John 1 whose verses 14 and 15 are one source verse. The words are invented.
 */
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const BSB_NT = 'bsb-2026-09-05-m2-v1';
const EVIDENCE = 'Source inventory and explicit mappings in the release manifest.';

interface ChapterPlan {
  book: string;
  chapter: number;
  verses: number;
  /** Verses printed as one source verse: [first, second]. */
  join?: [number, number];
  /** A publisher heading before this verse. */
  headingBefore?: number;
}

export function verseText(anchor: string): string {
  return `The lamplighter of ${anchor} carried seven lanterns under the clock tower and rang the harbour bell twice.`;
}

function chapterFile(plan: ChapterPlan): unknown {
  const { book, chapter } = plan;
  const segments: unknown[] = [];
  const coverage: unknown[] = [];
  const blocks: unknown[] = [];
  let runs: unknown[] = [];
  const flush = () => {
    if (runs.length > 0) blocks.push({ marker: 'p', role: 'scripture', sourceId: '', runs });
    runs = [];
  };
  for (let verse = 1; verse <= plan.verses; verse++) {
    const anchor = `${book}.${chapter}.${verse}`;
    const joinedInto = plan.join && verse === plan.join[1] ? `${book}.${chapter}.${plan.join[0]}` : undefined;
    const joins = plan.join && verse === plan.join[0];
    const sourceRef = joinedInto ?? anchor;
    coverage.push({
      anchor,
      dataState: 'available',
      textState: 'present',
      publisherNoteIds: [],
      placements: [{ book, chapter, segmentId: sourceRef, sourceRef, mappingType: joins || joinedInto ? 'join' : 'exact' }],
      evidence: EVIDENCE,
    });
    if (joinedInto) continue;
    if (plan.headingBefore === verse) {
      flush();
      blocks.push({ marker: 's1', role: 'publisher-heading', sourceId: '', runs: [{ text: 'The Lanterns of the Quay', anchor: null }] });
    }
    const anchors = joins ? [anchor, `${book}.${chapter}.${plan.join![1]}`] : [anchor];
    segments.push({
      id: anchor,
      sourceRef: anchor,
      sourceId: `e2e:${anchor}`,
      sourceLabel: String(verse),
      anchors,
      mappingType: joins ? 'join' : 'exact',
      text: verseText(anchor),
    });
    runs.push({ verse: String(verse), anchor }, { text: `${verseText(anchor)} `, anchor });
    if (verse % 3 === 0) flush();
  }
  flush();
  return { book, chapter, releaseId: BSB_NT, blocks, segments, coverage, notes: [] };
}

/** Writes the tree under `dir` (replacing it) and returns `dir`. */
export function writeStudyTree(dir: string): string {
  rmSync(dir, { recursive: true, force: true });
  const plans: ChapterPlan[] = [
    { book: 'JHN', chapter: 3, verses: 36, headingBefore: 14 },
    { book: '3JN', chapter: 1, verses: 15, join: [14, 15] },
  ];
  for (const plan of plans) {
    const folder = join(dir, 'corpus', BSB_NT, plan.book);
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, `${plan.chapter}.json`), JSON.stringify(chapterFile(plan)));
  }
  return dir;
}
