/**
 * One edition's reading of a passage for the comparison: its segments and per-verse coverage, the
 * publisher notes the coverage lists, and the edition's separate alternatives at those verses.
 */
import type { Alternative, Block, Note, Segment } from '../../foundations/chapterFile';
import { getEditionLoader, type PassageCoverageEntry } from '../../foundations/editionLoader';
import { expandRange, findBook, type Range } from '../../foundations/references';
import type { Edition } from '../../foundations/releases';
import { comparisonMessages as m } from './messages';

export interface SeparateAlternative {
  readonly label: string;
  readonly text: string;
}

export interface EditionReading {
  readonly edition: Edition;
  readonly releaseId: string;
  readonly segments: readonly Segment[];
  readonly coverage: readonly PassageCoverageEntry[];
  readonly notes: readonly { readonly note: Note; readonly releaseId: string }[];
  readonly alternatives: readonly SeparateAlternative[];
}

function blockText(block: Block): string {
  return block.runs
    .map((run) => ('text' in run ? run.text : ''))
    .join('')
    .replace(/\s+/g, ' ')
    .trim();
}

export async function loadEditionReading(edition: Edition, passage: readonly Range[], signal?: AbortSignal): Promise<EditionReading> {
  const loader = getEditionLoader(edition.editionId);
  const options = signal ? { signal } : {};
  const [record, chapters] = await Promise.all([loader.getPassage(passage, options), loader.getReadingChapters(passage, options)]);
  const listed = new Set(record.coverage.flatMap((entry) => entry.publisherNoteIds));
  const verses = new Set(passage.flatMap((range) => expandRange(range)));
  const notes: { note: Note; releaseId: string }[] = [];
  const seen = new Set<string>();
  for (const chapter of chapters) {
    for (const note of chapter.notes) {
      if (!listed.has(note.id) || seen.has(note.id)) continue;
      seen.add(note.id);
      notes.push({ note, releaseId: chapter.releaseId });
    }
  }
  const alternatives: SeparateAlternative[] = [];
  for (const chapter of chapters) {
    for (const alternative of chapter.alternatives ?? ([] as readonly Alternative[])) {
      if (verses.has(alternative.sourceRef)) alternatives.push({ label: alternative.label, text: alternative.text });
    }
  }
  for (const chapter of chapters) {
    for (const block of chapter.blocks) {
      if (block.role !== 'publisher-alternative') continue;
      const book = findBook(chapter.book)?.name ?? chapter.book;
      alternatives.push({ label: m.appendedMaterial(book, chapter.chapter), text: blockText(block) });
    }
  }
  return { edition, releaseId: record.releaseId, segments: record.segments, coverage: record.coverage, notes, alternatives };
}
