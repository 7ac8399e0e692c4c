/**
 * "Find in this collection": the folding of texts for the filter, the searchable text of each
 * entry and the orders of the three collections built from the library index. The searchable
 * texts and the orders are computed once per list and kept, so that filtering a list of thousands
 * of lemmas per keystroke is one substring test per entry.
 */
import { compareAnchors, formatRanges } from '../foundations/references';
import { transliterateGreek } from '../original-languages';
import type { ComparisonEntry, LemmaEntry, StudyEntry } from './libraryIndex';

/** NFD, every combining mark removed, lower-cased: accents, breathings and case do not matter. */
export function foldText(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLocaleLowerCase();
}

function joined(fields: readonly (string | undefined)[]): string {
  return foldText(fields.filter((field): field is string => field !== undefined && field !== '').join(' '));
}

export function comparisonText(entry: ComparisonEntry): string {
  return joined([entry.title, formatRanges(entry.ranges), entry.summary, entry.searchText]);
}

export function studyText(entry: StudyEntry): string {
  return joined([
    entry.title,
    entry.headword,
    entry.transliteration,
    entry.gloss,
    entry.description,
    entry.category,
    entry.tags.join(' '),
  ]);
}

export function lemmaText(entry: LemmaEntry): string {
  return joined([
    entry.lemma,
    transliterateGreek(entry.lemma),
    String(entry.occurrenceCount),
    // The lexicon stores bare numbers; with the "G" in front a search for "G3056" finds them too,
    // and the digits alone still match inside it.
    ...entry.definitions.flatMap((definition) => [definition.brief, /^\d/.test(definition.strongs) ? `G${definition.strongs}` : definition.strongs]),
  ]);
}

/** A list in its collection's order, each entry beside its folded searchable text. */
export interface SearchableList<T> {
  readonly entries: readonly T[];
  readonly texts: readonly string[];
}

/** The entries whose searchable text holds the folded, trimmed query; an empty query keeps all. */
export function filterList<T>(list: SearchableList<T>, query: string): T[] {
  const needle = foldText(query.trim());
  if (needle === '') return [...list.entries];
  const kept: T[] = [];
  for (let i = 0; i < list.entries.length; i++) {
    if (list.texts[i]!.includes(needle)) kept.push(list.entries[i]!);
  }
  return kept;
}

/** Comparisons by the canonical place of their first range's start. */
export function compareComparisons(a: ComparisonEntry, b: ComparisonEntry): number {
  const left = a.ranges[0]?.start;
  const right = b.ranges[0]?.start;
  if (!left || !right) return left ? -1 : right ? 1 : 0;
  return compareAnchors(left, right);
}

const defaultCollator = new Intl.Collator();
const greekCollator = new Intl.Collator('el');

export function compareStudies(a: StudyEntry, b: StudyEntry): number {
  return defaultCollator.compare(a.transliteration, b.transliteration);
}

export function compareLemmas(a: LemmaEntry, b: LemmaEntry): number {
  return greekCollator.compare(a.lemma, b.lemma);
}

function searchable<T>(entries: readonly T[], order: (a: T, b: T) => number, text: (entry: T) => string): SearchableList<T> {
  const sorted = [...entries].sort(order);
  return { entries: sorted, texts: sorted.map(text) };
}

const prepared = new WeakMap<readonly unknown[], SearchableList<unknown>>();

function cached<T>(entries: readonly T[], make: () => SearchableList<T>): SearchableList<T> {
  let list = prepared.get(entries) as SearchableList<T> | undefined;
  if (!list) {
    list = make();
    prepared.set(entries, list);
  }
  return list;
}

export function searchableComparisons(entries: readonly ComparisonEntry[]): SearchableList<ComparisonEntry> {
  return cached(entries, () => searchable(entries, compareComparisons, comparisonText));
}

export function searchableStudies(entries: readonly StudyEntry[]): SearchableList<StudyEntry> {
  return cached(entries, () => searchable(entries, compareStudies, studyText));
}

export function searchableLemmas(entries: readonly LemmaEntry[]): SearchableList<LemmaEntry> {
  return cached(entries, () => searchable(entries, compareLemmas, lemmaText));
}
