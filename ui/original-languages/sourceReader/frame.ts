/**
 * The rules the source-edition readers share: how a typed reference finds its book, where the
 * chapter arrows and the edition switch go, and which study mode an address opens and keeps.
 * Pure, so that each rule is checked in a table; the frame and the readers only apply them.
 */
import { chapterAddress, sourceReaderAddress, withKey, withoutKeys, type StudyMode } from '../../foundations/addresses';
import { books as canonBooks, findBook, isOldTestament } from '../../foundations/references';
import { findEdition } from '../../foundations/releases';

/** A book of a source edition, as its manifest lists it. */
export interface SourceBook {
  readonly code: string;
  /** Names a typed reference may use beside the code and the canon aliases. */
  readonly names: readonly string[];
  readonly chapters: readonly number[];
}

export interface SourcePlace {
  readonly book: string;
  readonly chapter: number;
}

export type SourceTextOutcome =
  | { readonly kind: 'reference'; readonly book: string; readonly chapter: number; readonly verse?: number }
  | { readonly kind: 'no-book' }
  | { readonly kind: 'search'; readonly query: string };

/** Lower-cased, dots and spaces removed: "1 Kings." and "1kings" compare equal. */
export function bookKey(text: string): string {
  return text.toLocaleLowerCase('en').replace(/[.\s]/g, '');
}

const REFERENCE = /^(.+?)\s+(\d+)(?::(\d+))?$/;

/**
 * A text of the form name, blank, chapter and optionally ":" and verse is a reference, and its book
 * is looked up by code, by the edition's names and by the canon aliases of a book the edition has;
 * any other text is a search. The chapter and verse are checked by the reader, which knows them.
 */
export function interpretSourceText(text: string, books: readonly SourceBook[]): SourceTextOutcome | undefined {
  const trimmed = text.trim();
  if (!trimmed) return undefined;
  const match = REFERENCE.exec(trimmed);
  if (!match) return { kind: 'search', query: trimmed };
  const key = bookKey(match[1]!);
  const canon = findBook(match[1]!);
  const book = books.find(
    (entry) => bookKey(entry.code) === key || entry.names.some((name) => bookKey(name) === key) || canon?.code === entry.code,
  );
  if (!book) return { kind: 'no-book' };
  const chapter = Number(match[2]);
  return match[3] === undefined ? { kind: 'reference', book: book.code, chapter } : { kind: 'reference', book: book.code, chapter, verse: Number(match[3]) };
}

/** The neighbouring chapter in manifest order, across books; none at either end. */
export function adjacentSourceChapter(books: readonly SourceBook[], place: SourcePlace, step: 1 | -1): SourcePlace | undefined {
  const order = books.flatMap((book) => book.chapters.map((chapter) => ({ book: book.code, chapter })));
  const at = order.findIndex((entry) => entry.book === place.book && entry.chapter === place.chapter);
  return at === -1 ? undefined : order[at + step];
}

/** Whether a code is a canon book, and an Old Testament one. */
function canonBook(code: string): boolean {
  return canonBooks.some((book) => book.code === code);
}

export interface EditionSwitchContext {
  /** The book being read. */
  readonly book: string;
  /** The reader the switch is made from. */
  readonly from: 'LXX2012' | 'WLC' | 'CVUL';
  /** Whether a source edition has a book, by its manifest; undefined when its manifest is unknown here. */
  readonly hasBook: (edition: 'LXX2012' | 'WLC' | 'CVUL', code: string) => boolean | undefined;
}

/**
 * Chapter 1 of the current book in the chosen edition when that edition has the book, else Genesis 1:
 * the source editions by their manifests; the English editions for a canon book; the English
 * Septuagint, from an original-language reader, for an Old Testament book.
 */
export function editionSwitchTarget(choice: string, context: EditionSwitchContext): string {
  const { book } = context;
  if (choice === 'WLC' || choice === 'CVUL' || choice === 'LXX2012') {
    let has = context.hasBook(choice, book);
    if (has === undefined) has = choice === 'WLC' ? isOldTestament(book) : choice === 'LXX2012' ? isOldTestament(book) : canonBook(book);
    if (choice === 'LXX2012' && context.from !== 'LXX2012' && !isOldTestament(book)) has = false;
    return sourceReaderAddress({ edition: choice, book: has ? book : 'GEN' });
  }
  const edition = findEdition(choice);
  const readable = canonBook(book) && (!isOldTestament(book) || edition?.oldTestament !== undefined);
  return chapterAddress(readable ? book : 'GEN', 1, choice);
}

export type SourceStudyMode = Extract<StudyMode, 'greek' | 'hebrew'>;

/**
 * The study mode an address opens: Hebrew when asked for on an Old Testament book; else Greek when
 * the reader offers it and the address asks for it by `panel` or by `parallel=1`; else none.
 */
export function sourceStudyMode(params: URLSearchParams, book: string, greekOffered: boolean): SourceStudyMode | null {
  const panel = params.get('panel');
  if (panel === 'hebrew' && isOldTestament(book)) return 'hebrew';
  if (greekOffered && (panel === 'greek' || params.get('parallel') === '1')) return 'greek';
  return null;
}

/** A reader address that keeps the open Greek or Hebrew pane, and the Hebrew chapter within one book. */
export function keepStudyPane(target: string, params: URLSearchParams, mode: SourceStudyMode | null, sameBook: boolean): string {
  if (!mode) return target;
  let address = withKey(target, 'panel', mode);
  const hebrewChapter = params.get('hebrewChapter');
  if (sameBook && hebrewChapter) address = withKey(address, 'hebrewChapter', hebrewChapter);
  return address;
}

/** Pressing a study tool: the mode goes into `panel`, and `parallel` gives way to it. */
export function openStudyToolAddress(address: string, mode: SourceStudyMode): string {
  return withKey(withoutKeys(address, ['parallel']), 'panel', mode);
}

/** Closing the pane drops every key that opened it or chose inside it. */
export function closeStudyPaneAddress(address: string): string {
  return withoutKeys(address, ['panel', 'parallel', 'token', 'hebrewToken']);
}

export const SOURCE_SEARCH_PAGE_SIZE = 20;

/** The page count of a result list (at least 1) and the hits on one page (clamped to the list). */
export function resultPage<T>(hits: readonly T[], page: number): { page: number; pages: number; shown: readonly T[] } {
  const pages = Math.max(1, Math.ceil(hits.length / SOURCE_SEARCH_PAGE_SIZE));
  const current = Math.min(Math.max(1, page), pages);
  const start = (current - 1) * SOURCE_SEARCH_PAGE_SIZE;
  return { page: current, pages, shown: hits.slice(start, start + SOURCE_SEARCH_PAGE_SIZE) };
}
