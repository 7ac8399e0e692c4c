/**
 * The source readers' rules that need no view: stepping through an edition's chapters, reading a
 * typed reference against an edition's own books, and where an edition switch goes.
 */
import { chapterAddress, sourceReaderAddress } from '../foundations/addresses';
import { findBook, isOldTestament } from '../foundations/references';

export interface SourceBookEntry {
  readonly code: string;
  readonly name: string;
  readonly chapters: readonly number[];
  /** The heading the passage picker lists the book under ("Old Testament", "Apocrypha"); none: no groups. */
  readonly group?: string;
}

export interface ChapterPlace {
  readonly book: string;
  readonly chapter: number;
}

/** The chapter before or after, across books, in the edition's order; none at the ends. */
export function adjacentSourceChapter(
  books: readonly SourceBookEntry[],
  place: ChapterPlace,
  direction: -1 | 1,
): ChapterPlace | undefined {
  const sequence = books.flatMap((book) => book.chapters.map((chapter) => ({ book: book.code, chapter })));
  const index = sequence.findIndex((entry) => entry.book === place.book && entry.chapter === place.chapter);
  if (index === -1) return undefined;
  return sequence[index + direction];
}

const normalise = (text: string) => text.toLowerCase().replace(/[.\s]/g, '');

/** The name without a parenthetical part: "Psalms (Vulgate numbering)" → "Psalms". */
export function withoutParenthetical(name: string): string {
  return name.replace(/\s*\([^)]*\)\s*/g, ' ').trim();
}

/**
 * The edition's book that a typed name names: its code, its name, the name without a
 * parenthetical part, an extra display name, or an alias of the canon book with that code.
 */
export function findSourceBook(
  books: readonly SourceBookEntry[],
  typed: string,
  displayName: (code: string) => string | undefined = () => undefined,
): SourceBookEntry | undefined {
  const wanted = normalise(typed);
  if (wanted === '') return undefined;
  const canon = findBook(typed);
  return books.find((book) => {
    const names = [book.code, book.name, withoutParenthetical(book.name), displayName(book.code) ?? ''];
    return names.some((name) => name !== '' && normalise(name) === wanted) || canon?.code === book.code;
  });
}

export type TypedReference = { readonly name: string; readonly chapter: number; readonly verse?: number };

/** Name, blank, chapter and optionally ":" and verse; anything else is a text search. */
export function parseTypedReference(text: string): TypedReference | undefined {
  const match = /^\s*(.+?)\s+(\d+)(?::(\d+))?\s*$/.exec(text);
  if (!match) return undefined;
  const reference = { name: match[1]!, chapter: Number(match[2]) };
  return match[3] === undefined ? reference : { ...reference, verse: Number(match[3]) };
}

export interface EditionSwitch {
  /** The current book code. */
  readonly book: string;
  /** Books of the chosen source edition, when it is `WLC` or `CVUL`. */
  readonly sourceBooks?: readonly SourceBookEntry[];
  /** Whether the chosen English edition has an Old Testament. */
  readonly hasOldTestament?: boolean;
}

/** Chapter 1 of the current book in the chosen edition when it has the book, else Genesis 1. */
export function editionSwitchTarget(choice: string, context: EditionSwitch): string {
  if (choice === 'WLC' || choice === 'CVUL') {
    const has = context.sourceBooks?.some((book) => book.code === context.book) ?? false;
    return sourceReaderAddress({ edition: choice, book: has ? context.book : 'GEN' });
  }
  const canon = findBook(context.book)?.code === context.book;
  if (choice === 'LXX2012') return sourceReaderAddress({ edition: 'LXX2012', book: canon && isOldTestament(context.book) ? context.book : 'GEN' });
  const shows = canon && (!isOldTestament(context.book) || context.hasOldTestament === true);
  return chapterAddress(shows ? context.book : 'GEN', 1, choice);
}

/** The page of 20 results, 1-based, kept within the pages there are. */
export const RESULTS_PER_PAGE = 20;

export function pageOf<T>(items: readonly T[], page: number): { items: readonly T[]; page: number; pages: number } {
  const pages = Math.max(1, Math.ceil(items.length / RESULTS_PER_PAGE));
  const current = Math.min(Math.max(1, page), pages);
  return { items: items.slice((current - 1) * RESULTS_PER_PAGE, current * RESULTS_PER_PAGE), page: current, pages };
}
