/**
 * Categories that Tessera adds to a few publisher notes. A note is categorised only when its
 * release, id, verse and exact body all match: a note whose wording changed in a later release
 * loses its category instead of carrying a wrong one. The expected bodies come from the content
 * build (pins), never from this repository.
 */
import table from './noteCategories.json';
import { noteCategoryLabels } from './messages';
import { pinnedNoteBodies } from './noteBodies';
import type { Note } from './chapterRecord';

export interface NoteCategoryEntry {
  readonly releaseId: string;
  readonly noteId: string;
  readonly anchor: string;
  readonly label: string;
  readonly detail?: string;
}

export interface NoteCategory {
  /** The label as shown. */
  readonly label: string;
  readonly detail?: string;
}

/** Expected bodies by release id and note id. */
export type PinnedNoteBodies = Readonly<Record<string, Readonly<Record<string, string>>>>;

export const noteCategoryTable: readonly NoteCategoryEntry[] = table;

const byKey = new Map(noteCategoryTable.map((entry) => [`${entry.releaseId}\u0000${entry.noteId}`, entry]));

export function displayCategoryLabel(label: string): string {
  return noteCategoryLabels[label] ?? label;
}

export function noteCategory(releaseId: string, note: Note, bodies: PinnedNoteBodies): NoteCategory | undefined {
  const entry = byKey.get(`${releaseId}\u0000${note.id}`);
  if (!entry || entry.anchor !== note.anchor) return undefined;
  const expected = bodies[releaseId]?.[note.id];
  if (expected === undefined || expected !== note.body) return undefined;
  const category: NoteCategory = { label: displayCategoryLabel(entry.label) };
  return entry.detail === undefined ? category : { ...category, detail: entry.detail };
}

/** The category Tessera adds to a note of a release, checked against the pinned bodies of this build. */
export function publisherNoteCategory(releaseId: string, note: Note): NoteCategory | undefined {
  return noteCategory(releaseId, note, pinnedNoteBodies);
}
