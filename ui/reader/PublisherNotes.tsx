/** The section of a chapter's publisher notes, one collapsible entry per note. */
import { formatAnchor, parseAnchor } from '../foundations/references';
import type { ChapterFile } from './chapterRecord';
import { readerHooks, type ReadingHookContext } from './hooks';
import { readerMessages as m } from './messages';
import { noteCategory, type PinnedNoteBodies } from './noteCategories';
import { NoteText } from './NoteText';

export interface PublisherNotesProps {
  chapter: ChapterFile;
  edition: string;
  noteBodies: PinnedNoteBodies;
  context: ReadingHookContext;
  onReturnToVerse: (noteId: string) => void;
}

export function PublisherNotes({ chapter, edition, noteBodies, context, onReturnToVerse }: PublisherNotesProps) {
  if (chapter.notes.length === 0) return null;
  const headingId = `notes-${chapter.book}-${chapter.chapter}`;
  return (
    <section class="publisher-notes" aria-labelledby={headingId}>
      <h3 id={headingId}>{m.notesHeading(edition)}</h3>
      <p class="muted">{m.notesIntro}</p>
      {chapter.notes.map((note) => {
        const category = noteCategory(chapter.releaseId, note, noteBodies);
        let place: { chapter: number; verse: number } | undefined;
        try {
          place = parseAnchor(note.anchor);
        } catch {
          place = undefined;
        }
        return (
          <details key={note.id} id={note.id} class="note-entry">
            <summary>
              {place ? m.noteSummary(place.chapter, place.verse) : note.anchor}
              {category && <span class="note-category">{` · ${category.label}`}</span>}
            </summary>
            <p>
              <NoteText note={note} />
            </p>
            {category?.detail && <p class="note-detail">{m.categoryDetail(category.detail)}</p>}
            <div class="note-actions">
              <button type="button" class="quiet" onClick={() => onReturnToVerse(note.id)}>
                {m.returnToVerse}
              </button>
              {readerHooks()
                .reviewedCommentary(note.anchor, context)
                .map((link) => (
                  <button key={link.id} type="button" class="quiet" onClick={link.open}>
                    {m.readCommentaryOn(formatAnchor(note.anchor))}
                  </button>
                ))}
            </div>
          </details>
        );
      })}
    </section>
  );
}
