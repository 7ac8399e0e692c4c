/**
 * A lemma's occurrences across the Greek sources, as the occurrence list of every Greek word detail
 * shows them: the New Testament side from the lemma's occurrence file, filtered by book, paged and
 * marked word by word. The Septuagint side has no data in this build and says so.
 */
import { greekWordAddress } from '../foundations/addresses';
import { unavailableData } from '../foundations/dataErrors';
import { books } from '../foundations/references';
import { loadGreekLemma, verifyOccurrences } from './analysis';
import type { LemmaFile, LemmaHit, VerifiedOccurrence } from './analysisTypes';
import { occurrenceMessages as m } from './messages';

export type OccurrenceSide = 'nt' | 'lxx';

export interface Occurrence extends LemmaHit {
  /** The book code of the occurrence's verse. */
  readonly sourceBook: string;
}

export const OCCURRENCE_PAGE_SIZE = 20;

export interface OccurrenceData {
  loadGreekLemma(lemmaId: string): Promise<LemmaFile>;
  verifyOccurrences(hits: readonly Occurrence[]): Promise<VerifiedOccurrence<Occurrence>[]>;
}

export const documentOccurrenceData: OccurrenceData = { loadGreekLemma, verifyOccurrences };

/**
 * Reads a New Testament lemma's occurrences and checks its first page's words, so that the list,
 * drawn later, finds both in hand. Nothing is reported: the list loads and checks them as always.
 */
export function preloadOccurrences(lemmaId: string, data: OccurrenceData = documentOccurrenceData): void {
  data
    .loadGreekLemma(lemmaId)
    .then((file) => data.verifyOccurrences(file.hits.slice(0, OCCURRENCE_PAGE_SIZE).map(occurrenceOf)))
    .catch(() => undefined);
}

/**
 * The New Testament occurrences of a lemma in file order. The file must be the lemma's own: a
 * different lemma under the id is a broken inventory, never a list to show.
 */
export async function newTestamentOccurrences(lemma: string, lemmaId: string, data: OccurrenceData = documentOccurrenceData): Promise<Occurrence[]> {
  const file = await data.loadGreekLemma(lemmaId);
  if (file.lemma.normalize('NFC') !== lemma.normalize('NFC')) throw unavailableData(m.inventoryMismatch);
  return file.hits.map(occurrenceOf);
}

function occurrenceOf(hit: LemmaHit): Occurrence {
  return { ...hit, sourceBook: (hit.anchor || hit.sourceRef).split('.')[0] ?? '' };
}

export interface BookCount {
  readonly book: string;
  readonly name: string;
  readonly count: number;
}

const canonOrder = new Map(books.map((book, index) => [book.code, index]));
const bookNames = new Map(books.map((book) => [book.code, book.name]));

/** The books the occurrences fall in, in canon order, each with its count. */
export function occurrenceBooks(occurrences: readonly Occurrence[]): BookCount[] {
  const counts = new Map<string, number>();
  for (const occurrence of occurrences) counts.set(occurrence.sourceBook, (counts.get(occurrence.sourceBook) ?? 0) + 1);
  return [...counts]
    .sort(([a], [b]) => (canonOrder.get(a) ?? Infinity) - (canonOrder.get(b) ?? Infinity))
    .map(([book, count]) => ({ book, name: bookNames.get(book) ?? book, count }));
}

export interface OccurrencePage {
  readonly items: readonly Occurrence[];
  /** Occurrences after the book filter. */
  readonly total: number;
  /** Distinct source verses among them. */
  readonly verses: number;
  readonly page: number;
  readonly pages: number;
  /** The number of the page's first occurrence, counted from 1. */
  readonly first: number;
}

/** One page of the occurrences of a book ("" for all), the page held to the ones there are. */
export function occurrencePage(occurrences: readonly Occurrence[], book: string, page: number): OccurrencePage {
  const filtered = book === '' ? occurrences : occurrences.filter((occurrence) => occurrence.sourceBook === book);
  const pages = Math.max(1, Math.ceil(filtered.length / OCCURRENCE_PAGE_SIZE));
  const effective = Math.min(Math.max(1, Math.floor(page) || 1), pages);
  const start = (effective - 1) * OCCURRENCE_PAGE_SIZE;
  return {
    items: filtered.slice(start, start + OCCURRENCE_PAGE_SIZE),
    total: filtered.length,
    verses: new Set(filtered.map((occurrence) => occurrence.sourceRef)).size,
    page: effective,
    pages,
    first: start + 1,
  };
}

/** New Testament occurrences open the reader in Nestle 1904 at the verse, with the word chosen. */
export function occurrenceAddress(occurrence: Occurrence): string {
  return greekWordAddress(occurrence.anchor || occurrence.sourceRef, occurrence.tokenId);
}
