/**
 * Commentary chapters and book searches: the commentary for a book (by Testament), its chapter
 * files read through the verified loader and checked against the pinned release, the chapter
 * groups of a selection and the sections a selection shows.
 */
import { libraryAddress } from '../../foundations/addresses';
import { unavailableData } from '../../foundations/dataErrors';
import { expandRange, parseAnchor, type Range } from '../../foundations/references';
import { VerifiedLoader, type JsonFetch } from '../../foundations/verifiedLoad';
import { commentaries, commentaryForBook, type CommentaryDescriptor } from './libraryReleases';
import { libraryMessages as m } from './messages';

export interface CommentarySection {
  readonly paragraph: number;
  readonly toParagraph: number;
  readonly start: number;
  readonly end: number;
  readonly id: string;
  readonly sourceLabel?: string;
  readonly mappingNote?: string;
}

export interface CommentaryChapter {
  readonly schemaVersion: 1;
  readonly releaseId: string;
  readonly book: string;
  readonly chapter: number;
  readonly name: string;
  readonly sourceSha256: string;
  readonly introEnd: number;
  readonly paragraphs: readonly string[];
  readonly sections: readonly CommentarySection[];
  readonly unmappedVerses: readonly number[];
  readonly mappingMode?: 'chapter-context';
}

export interface LoadedChapter {
  readonly commentary: CommentaryDescriptor;
  readonly file: CommentaryChapter;
}

export interface SearchRow {
  readonly chapter: number;
  readonly paragraph: number;
  readonly verse: number | null;
  readonly intro: boolean;
  readonly text: string;
}

export interface ChapterGroup {
  readonly book: string;
  readonly chapter: number;
  readonly verses: readonly number[];
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function checkChapter(value: unknown, releaseId: string, book: string, chapter: number): CommentaryChapter {
  if (
    !isRecord(value) ||
    value.schemaVersion !== 1 ||
    value.releaseId !== releaseId ||
    value.book !== book ||
    value.chapter !== chapter ||
    !Array.isArray(value.paragraphs) ||
    !value.paragraphs.every((p) => typeof p === 'string') ||
    !Array.isArray(value.sections)
  ) {
    throw unavailableData(m.commentaryMismatch);
  }
  return {
    ...(value as unknown as CommentaryChapter),
    introEnd: typeof value.introEnd === 'number' ? value.introEnd : 0,
    unmappedVerses: Array.isArray(value.unmappedVerses) ? (value.unmappedVerses as number[]) : [],
  };
}

export interface CommentaryLoader {
  loadChapter(book: string, chapter: number, signal?: AbortSignal): Promise<LoadedChapter>;
  loadSearch(book: string, signal?: AbortSignal): Promise<readonly SearchRow[]>;
}

export function createCommentaryLoader(fetchJson?: JsonFetch): CommentaryLoader {
  const loader = new VerifiedLoader(fetchJson ? { fetchJson } : {});
  return {
    async loadChapter(book, chapter, signal) {
      parseAnchor(`${book}.${chapter}.1`);
      const commentary = commentaryForBook(book);
      if (!commentary) throw unavailableData(m.commentaryNotInstalled);
      const file = await loader.load({
        path: `${commentary.basePath}/chapters/${book}/${chapter}.json`,
        check: (value) => checkChapter(value, commentary.releaseId, book, chapter),
        unreadable: () => unavailableData(m.commentaryUnreadable),
        invalid: () => unavailableData(m.commentaryMismatch),
        ...(signal ? { signal } : {}),
      });
      return { commentary, file };
    },
    async loadSearch(book, signal) {
      const commentary = commentaryForBook(book);
      if (!commentary) throw unavailableData(m.searchUnreadable);
      return loader.load({
        path: `${commentary.basePath}/search/${book}.json`,
        check: (value) => {
          if (!isRecord(value) || value.releaseId !== commentary.releaseId || value.book !== book || !Array.isArray(value.rows)) {
            throw unavailableData(m.searchMismatch);
          }
          return value.rows as SearchRow[];
        },
        unreadable: () => unavailableData(m.searchUnreadable),
        invalid: () => unavailableData(m.searchMismatch),
        ...(signal ? { signal } : {}),
      });
    },
  };
}

let shared: CommentaryLoader | undefined;

export function commentaryLoader(): CommentaryLoader {
  shared ??= createCommentaryLoader();
  return shared;
}

/** The selection's chapters in order of first appearance, each verse once. */
export function chapterGroups(ranges: readonly Range[]): ChapterGroup[] {
  const groups = new Map<string, { book: string; chapter: number; verses: number[]; seen: Set<number> }>();
  for (const range of ranges) {
    for (const anchor of expandRange(range)) {
      const { book, chapter, verse } = parseAnchor(anchor);
      const key = `${book}.${chapter}`;
      let group = groups.get(key);
      if (!group) groups.set(key, (group = { book, chapter, verses: [], seen: new Set() }));
      if (!group.seen.has(verse)) {
        group.seen.add(verse);
        group.verses.push(verse);
      }
    }
  }
  return [...groups.values()].map(({ book, chapter, verses }) => ({ book, chapter, verses }));
}

/** The sections covering any selected verse, in file order. */
export function sectionsForVerses(chapter: CommentaryChapter, verses: readonly number[]): CommentarySection[] {
  return chapter.sections.filter((section) => verses.some((v) => section.start <= v && v <= section.end));
}

export interface CommentaryTarget {
  readonly book?: string;
  readonly chapter?: number;
  readonly view?: 'chapter' | 'intro';
  readonly paragraph?: number;
  /** A commentary id; an Old Testament book names the Old Testament commentary by itself. */
  readonly commentary?: string;
  /** The book search's query. */
  readonly q?: string;
}

/** `/library?view=commentaries` with the commentary, book, chapter, view and paragraph keys. */
export function commentaryAddress(target: CommentaryTarget = {}): string {
  const pairs: [string, string][] = [];
  const old = target.book ? commentaryForBook(target.book)?.testament === 'old' : false;
  const named = target.commentary ? commentaries.find((c) => c.id === target.commentary) : undefined;
  const oldCommentary = commentaries.find((c) => c.testament === 'old');
  if ((old || named?.testament === 'old') && oldCommentary) pairs.push(['commentary', oldCommentary.id]);
  if (target.book) {
    pairs.push(['commentaryBook', target.book], ['commentaryChapter', String(target.chapter ?? 1)]);
  }
  if (target.view === 'intro') pairs.push(['commentaryView', 'intro']);
  if (target.paragraph !== undefined) pairs.push(['commentaryParagraph', String(target.paragraph)]);
  if (target.q) pairs.push(['commentaryQ', target.q]);
  return libraryAddress('commentaries', pairs);
}

/** Accents and case left out, for comparing a query with commentary text. */
export function searchForm(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLocaleLowerCase();
}

export interface SearchHit {
  readonly row: SearchRow;
  /** The unnormalised text around the match, from 80 characters before it, 350 long. */
  readonly excerpt: string;
}

/** The rows of a book's search file that contain the query, in file order. */
export function searchRows(rows: readonly SearchRow[], query: string): SearchHit[] {
  const wanted = searchForm(query.trim());
  if (!wanted) return [];
  const hits: SearchHit[] = [];
  for (const row of rows) {
    const at = searchForm(row.text).indexOf(wanted);
    if (at < 0) continue;
    const from = Math.max(0, at - 80);
    hits.push({ row, excerpt: `${row.text.slice(from, from + 350)}…` });
  }
  return hits;
}
