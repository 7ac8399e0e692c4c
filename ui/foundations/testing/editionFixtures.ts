/**
 * Small hand-made chapter files and a fetch seam for loader tests. Text is invented; only the
 * structure (coverage per registry verse, segments, placements) matters.
 */
import type { PinsFile } from '../pinsFile';
import { chapterRange, isOldTestament, parseAnchor } from '../references';
import type { JsonFetch } from '../verifiedLoad';

/* Fixture files are plain mutable JSON so that tests can break them in place. */
export type Json = any;

export const NT_EVIDENCE = 'Source inventory and explicit mappings in the release manifest.';

/** A valid chapter file: one verse block per verse, one `exact` segment per verse. */
export function makeChapter(releaseId: string, book: string, chapter: number): Json {
  const verses = parseAnchor(chapterRange(book, chapter).end).verse;
  const oldTestament = isOldTestament(book);
  const segments: Json[] = [];
  const coverage: Json[] = [];
  const runs: Json[] = [];
  for (let verse = 1; verse <= verses; verse++) {
    const anchor = `${book}.${chapter}.${verse}`;
    segments.push({
      id: anchor,
      sourceRef: anchor,
      sourceId: `fixture:${anchor}`,
      sourceLabel: String(verse),
      anchors: [anchor],
      mappingType: 'exact',
      text: `Fixture text of ${anchor}.`,
    });
    const entry: Json = { anchor, dataState: 'available', textState: 'present', publisherNoteIds: [] };
    if (!oldTestament) {
      entry.placements = [{ book, chapter, segmentId: anchor, sourceRef: anchor, mappingType: 'exact' }];
      entry.evidence = NT_EVIDENCE;
    }
    coverage.push(entry);
    runs.push({ verse: String(verse), anchor }, { text: `Fixture text of ${anchor}.`, anchor });
  }
  return {
    book,
    chapter,
    releaseId,
    blocks: [{ marker: 'p', role: 'scripture', sourceId: '', runs }],
    segments,
    coverage,
    notes: [],
  };
}

function entryOf(file: Json, verse: number): Json {
  return file.coverage[verse - 1];
}

function dropSegment(file: Json, anchor: string): void {
  file.segments = file.segments.filter((segment: Json) => segment.id !== anchor);
}

/** The edition's main text omits the verse; a publisher note says so. */
export function markAbsent(file: Json, verse: number, noteId: string): Json {
  const anchor = `${file.book}.${file.chapter}.${verse}`;
  dropSegment(file, anchor);
  Object.assign(entryOf(file, verse), { textState: 'absent', placements: [], publisherNoteIds: [noteId] });
  file.notes.push({
    id: noteId,
    anchor,
    sourceId: 'fixture',
    type: 'publisher-note',
    marker: 'f',
    body: `${file.chapter}:${verse} Fixture note.`,
    original: `${file.chapter}:${verse} Fixture note.`,
  });
  return file;
}

/** One source verse carries two canonical verses (3 John 1:14–15). */
export function joinVerses(file: Json, first: number, second: number): Json {
  const kept = `${file.book}.${file.chapter}.${first}`;
  const joined = `${file.book}.${file.chapter}.${second}`;
  dropSegment(file, joined);
  const segment = file.segments.find((s: Json) => s.id === kept);
  segment.anchors = [kept, joined];
  segment.mappingType = 'join';
  const placement = { book: file.book, chapter: file.chapter, segmentId: kept, sourceRef: kept, mappingType: 'join' };
  entryOf(file, first).placements = [placement];
  entryOf(file, second).placements = [placement];
  return file;
}

/** The verse's text is printed in another chapter, inside the segment of `carrierVerse` there. */
export function relocateVerse(file: Json, verse: number, carrier: Json, carrierVerse: number): void {
  const anchor = `${file.book}.${file.chapter}.${verse}`;
  const carrierId = `${carrier.book}.${carrier.chapter}.${carrierVerse}`;
  dropSegment(file, anchor);
  carrier.segments.find((s: Json) => s.id === carrierId).anchors.push(anchor);
  Object.assign(entryOf(file, verse), {
    textState: 'relocated',
    placements: [
      { book: carrier.book, chapter: carrier.chapter, segmentId: carrierId, sourceRef: carrierId, mappingType: 'relocated' },
    ],
  });
}

export function chapterPath(file: Json): string {
  return `/corpus/${file.releaseId}/${file.book}/${file.chapter}.json`;
}

export interface FixtureFetch extends JsonFetch {
  /** Every path requested, in order. */
  readonly requests: string[];
  /** Files served from now on (replacing any earlier one at the path). */
  readonly files: Map<string, Json>;
  /** Paths that fail once more each time they are listed. */
  readonly failures: string[];
}

/** Serves copies of the given files; a missing path fails as a missing file does. */
export function fixtureFetch(files: Json[] = [], extra: Record<string, Json> = {}): FixtureFetch {
  const served = new Map<string, Json>(files.map((file) => [chapterPath(file), file]));
  for (const [path, value] of Object.entries(extra)) served.set(path, value);
  const requests: string[] = [];
  const failures: string[] = [];
  const fetch = (async (path: string) => {
    requests.push(path);
    await Promise.resolve();
    const failing = failures.indexOf(path);
    if (failing >= 0) {
      failures.splice(failing, 1);
      throw new Error(`${path}: status 500`);
    }
    if (!served.has(path)) throw new Error(`${path}: not JSON`);
    return structuredClone(served.get(path));
  }) as FixtureFetch;
  return Object.assign(fetch, { requests, files: served, failures });
}

export const NT = {
  BSB: 'bsb-2026-09-05-m2-v1',
  BLB: 'blb-2026-09-05-m2-v1',
  YLT: 'ylt-2026-09-05-m2-v1',
  N1904: 'n1904-2026-09-05-m2-v1',
} as const;

export const OT = {
  BSB: 'bsb-ot-2026-10-07-v1',
  YLT: 'ylt-ot-2026-10-07-v1',
} as const;

function pinnedRelease(editionId: string, kind: string, releaseId: string, registry: Json) {
  return {
    family: 'corpus',
    kind,
    editionId,
    path: `/corpus/${releaseId}/`,
    fromFixtures: true,
    registry,
  };
}

/**
 * Pins of a test tree: BSB (with its Old Testament), YLT (New Testament only), N1904; BLB is
 * listed but not installed.
 */
export function testPins(): PinsFile {
  return {
    schemaVersion: 1,
    origin: 'fixtures',
    notice: 'Test pins.',
    books: null,
    editions: [
      { editionId: 'BSB', releaseId: NT.BSB, installed: true },
      { editionId: 'BLB', releaseId: NT.BLB, installed: false },
      { editionId: 'YLT', releaseId: NT.YLT, installed: true },
      { editionId: 'N1904', releaseId: NT.N1904, installed: true },
    ],
    otEditions: [
      { editionId: 'BSB', releaseId: OT.BSB, installed: true },
      { editionId: 'YLT', releaseId: OT.YLT, installed: false },
    ],
    releases: {
      [NT.BSB]: pinnedRelease('BSB', 'edition-nt', NT.BSB, {
        name: 'Berean Standard Bible',
        language: 'en',
        group: 'Critical/Eclectic',
        description: 'Readable contemporary English; the foundational reading edition.',
        editionLabel: 'BSB label',
        authority: 'BSB authority',
        rights: 'BSB rights',
        included: ['text', 'headings'],
        excluded: ['cross-references'],
        url: 'https://bsb.example/',
        rightsUrl: 'https://bsb.example/rights',
      }),
      [OT.BSB]: pinnedRelease('BSB', 'edition-ot', OT.BSB, {
        authority: 'BSB OT authority',
        rights: 'BSB OT rights',
        scope: '39-book English Old Testament',
      }),
      [NT.YLT]: pinnedRelease('YLT', 'edition-nt', NT.YLT, { name: 'Young’s Literal Translation (1898)', group: 'Textus Receptus' }),
      [NT.N1904]: pinnedRelease('N1904', 'edition-nt', NT.N1904, {
        name: 'Nestle 1904 — historical critical Greek',
        group: 'Critical/Eclectic',
      }),
    },
  };
}
