/** A publisher note drawn from its tree of the source's character styles. */
import type { ComponentChildren } from 'preact';
import type { Note, NoteNode } from './chapterRecord';

function drawNode(node: NoteNode, key: number): ComponentChildren {
  if (typeof node === 'string') return node;
  const content = (node.content ?? []).map(drawNode);
  if (node.marker === 'fv') {
    return (
      <span key={key}>
        <sup>{content}</sup>{' '}
      </span>
    );
  }
  if (node.marker === 'fqa') return <i key={key}>{content}</i>;
  return <span key={key}>{content}</span>;
}

export function NoteText({ note }: { note: Note }) {
  return <span class="note-text">{note.original === undefined ? note.body : drawNode(note.original, 0)}</span>;
}
