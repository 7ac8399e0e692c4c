/** The Hebrew Word Explorer's filtering and paging, apart from its view. */
import type { HebrewDictionaryRow, HebrewIndexLemma, HebrewStudy, SourceBook } from './hebrewTypes';

export const KEYS_PER_PAGE = 40;
export const STUDIES_PER_PAGE = 24;
export const OCCURRENCES_PER_PAGE = 30;

const POINTS = /[\u0591-\u05BD\u05BF-\u05C7]/g;

/** Points and cantillation off (the maqaf stays), no "/", lower case, no combining marks. */
export function normaliseHebrewFilter(text: string): string {
  return text.replace(POINTS, '').replace(/\//g, '').toLowerCase().normalize('NFD').replace(/\p{M}/gu, '');
}

/** What the filter reads of a key's dictionary row. */
export type DictionaryRowText = Pick<HebrewDictionaryRow, 'headword' | 'transliteration' | 'gloss'>;

/**
 * The lemma keys whose key, source form, (with the dictionary index) dictionary headword,
 * transliteration or gloss, or the studies of that key hold the query, in index order.
 */
export function filterLemmaKeys(
  lemmas: readonly HebrewIndexLemma[],
  query: string,
  rows?: ReadonlyMap<string, DictionaryRowText>,
  studies: readonly HebrewStudy[] = [],
): HebrewIndexLemma[] {
  const wanted = normaliseHebrewFilter(query.trim());
  if (wanted === '') return [...lemmas];
  const studyText = new Map<string, string>();
  for (const study of studies) {
    const text = [study.slug, study.transliteration, study.description, study.headword].join(' ');
    for (const key of study.keys) studyText.set(key, `${studyText.get(key) ?? ''} ${text}`);
  }
  return lemmas.filter((lemma) => {
    const row = rows?.get(lemma.key);
    const text = row ? `${lemma.key} ${lemma.form} ${row.headword} ${row.transliteration} ${row.gloss}` : `${lemma.key} ${lemma.form}`;
    return normaliseHebrewFilter(`${text}${studyText.get(lemma.key) ?? ''}`).includes(wanted);
  });
}

/**
 * The studies of the explored key (all of them without one) whose slug, headword,
 * transliteration, description or keys hold the query, by transliteration.
 */
export function filterStudies(studies: readonly HebrewStudy[], key: string, query: string): HebrewStudy[] {
  const wanted = normaliseHebrewFilter(query.trim());
  const text = (study: HebrewStudy) =>
    normaliseHebrewFilter([study.slug, study.headword, study.transliteration, study.description, ...study.keys].join(' '));
  return studies
    .filter((study) => key === '' || study.keys.includes(key))
    .filter((study) => wanted === '' || text(study).includes(wanted))
    .sort((a, b) => (a.transliteration ?? '').localeCompare(b.transliteration ?? ''));
}

export const GLOSS_PREVIEW = 160;

/** What follows a key's dictionary headword: " · ", the transliteration and the gloss cut at 160 characters. */
export function dictionaryLine(row: DictionaryRowText): string {
  const gloss = row.gloss.length > GLOSS_PREVIEW ? `${row.gloss.slice(0, GLOSS_PREVIEW)}…` : row.gloss;
  return ` · ${row.transliteration}${gloss ? ` · ${gloss}` : ''}`;
}

/** The effective page (1 … the page count, at least 1) and that page's items. */
export function pageOf<T>(items: readonly T[], page: number, size: number): { page: number; pages: number; items: T[] } {
  const pages = Math.max(1, Math.ceil(items.length / size));
  const effective = Math.min(Math.max(1, Number.isSafeInteger(page) ? page : 1), pages);
  return { page: effective, pages, items: items.slice((effective - 1) * size, effective * size) };
}

/** A safe positive integer page number from the address, else 1. */
export function pageParameter(value: string | null): number {
  const page = Number(value ?? '1');
  return Number.isSafeInteger(page) && page >= 1 ? page : 1;
}

export interface ContextPart {
  readonly text: string;
  /** The occurrence's own part. */
  readonly own: boolean;
}

/**
 * The parts of an occurrence's verse, each its prefix and text, the occurrence's own part marked;
 * null when the book has no such verse or the verse does not hold the token.
 */
export function verseContext(book: Pick<SourceBook, 'chapters'>, reference: string, token: string): ContextPart[] | null {
  const [, chapter, verse] = reference.split('.');
  const found = book.chapters.find((entry) => String(entry.chapter) === chapter)?.verses.find((entry) => String(entry.verse) === verse);
  if (!found || !found.parts.some((part) => part.token === token)) return null;
  return found.parts.map((part) => ({ text: part.prefix + part.text, own: part.token === token }));
}
