/** The "†" caller of a publisher note and its popover. */
import { useState } from 'preact/hooks';
import { formatAnchor } from '../foundations/references';
import type { Note } from './chapterRecord';
import type { ReviewedCommentaryLink } from './hooks';
import { readerMessages as m } from './messages';
import type { NoteCategory } from './noteCategories';
import { NoteText } from './NoteText';
import { Popover } from './Popover';

export interface NoteMarkerProps {
  noteId: string;
  /** Undefined when the chapter file lacks the note. */
  note: Note | undefined;
  edition: string;
  category: NoteCategory | undefined;
  commentary: readonly ReviewedCommentaryLink[];
  /** Called before a reviewed commentary opens, so the popover can reopen on return. */
  onReadCommentary: (noteId: string, link: ReviewedCommentaryLink) => void;
  initiallyOpen?: boolean;
}

export function NoteMarker(props: NoteMarkerProps) {
  const { note, edition } = props;
  const [open, setOpen] = useState(props.initiallyOpen === true);
  if (!note) {
    return (
      <span class="note-marker unavailable" role="img" aria-label={m.noteUnavailableLabel(edition)}>
        †
      </span>
    );
  }
  const reference = formatAnchor(note.anchor);
  return (
    <Popover
      open={open}
      onOpenChange={setOpen}
      trigger="†"
      triggerId={`marker-${note.id}`}
      triggerClass="note-marker"
      triggerLabel={m.noteMarkerLabel(edition, reference)}
      label={m.notePopoverTitle(edition, reference)}
      class="note-popover"
    >
      <h3 class="popover-title">{m.notePopoverTitle(edition, reference)}</h3>
      {props.category && <p class="note-category">{props.category.label}</p>}
      <p>
        <NoteText note={note} />
      </p>
      {props.category?.detail && <p class="note-detail">{m.categoryDetail(props.category.detail)}</p>}
      <div class="popover-actions">
        <button type="button" class="quiet" onClick={() => setOpen(false)}>
          {m.returnToVerse}
        </button>
        {props.commentary.map((link) => (
          <button key={link.id} type="button" class="quiet" onClick={() => props.onReadCommentary(note.id, link)}>
            {m.readCommentary}
          </button>
        ))}
      </div>
      <p class="fine-print">{m.noteWordingPreserved}</p>
    </Popover>
  );
}
