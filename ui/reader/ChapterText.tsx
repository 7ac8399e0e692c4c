/**
 * The Scripture text of one chapter file: its blocks by role and marker, verse links, note
 * markers and plain text runs that carry their canonical verses for selection and highlighting.
 */
import type { ComponentChildren } from 'preact';
import { formatPassageParam, readerAddress } from '../foundations/addresses';
import { isOldTestament } from '../foundations/references';
import type { Block, ChapterFile, Note, Run } from './chapterRecord';
import { isNoteRun, isVerseRun } from './chapterRecord';
import { isSelectedRun, rangeLabel, runVerses, segmentIndex, verseLinkRange, type SegmentIndex } from './chapterModel';
import { readerHooks, type ReadingHookContext, type ReviewedCommentaryLink } from './hooks';
import { readerMessages as m } from './messages';
import { noteCategory, type PinnedNoteBodies } from './noteCategories';
import { NoteMarker } from './NoteMarker';

export interface EditionInfo {
  readonly id: string;
  readonly name: string;
  readonly language: string;
}

export interface ChapterTextProps {
  chapter: ChapterFile;
  edition: EditionInfo;
  selected: ReadonlySet<string>;
  /** CSS pixels, 18 to 32. */
  textSize: number;
  context: ReadingHookContext;
  noteBodies: PinnedNoteBodies;
  /** The note whose popover opens at load (returning from its commentary). */
  openNoteId?: string | undefined;
  onReadCommentary: (noteId: string, link: ReviewedCommentaryLink) => void;
}

interface RunContext extends ChapterTextProps {
  segments: SegmentIndex;
  notes: ReadonlyMap<string, Note>;
  scripture: boolean;
  newTestament: boolean;
  /** The id of the last verse link drawn in this chapter, for the selection's return focus. */
  focus: { lastLinkId: string };
}

export function verseElementId(anchor: string): string {
  return `verse-${anchor}`;
}

export function verseLinkId(anchor: string): string {
  return `verse-link-${anchor}`;
}

function drawRun(run: Run, index: number, ctx: RunContext): ComponentChildren {
  const verses = runVerses(run, ctx.segments);
  const selected = ctx.scripture && isSelectedRun(verses, ctx.selected);
  if (isVerseRun(run)) {
    const range = verseLinkRange(run, ctx.segments);
    const linkId = verseLinkId(run.anchor);
    if (ctx.scripture) ctx.focus.lastLinkId = linkId;
    return (
      <span key={index} class="verse-number">
        <sup
          id={verseElementId(run.anchor)}
          class={selected ? 'is-selected' : undefined}
          data-verses={verses.join(' ')}
          data-sync-anchors={ctx.scripture ? verses.join(' ') : undefined}
        >
          <a
            id={linkId}
            href={readerAddress([range], ctx.edition.id)}
            aria-label={m.studyVerse(rangeLabel(range))}
            data-study-reference={formatPassageParam([range])}
          >
            {run.verse}
          </a>
        </sup>
        {readerHooks().commentaryMarkers(verses, ctx.context)}
      </span>
    );
  }
  if (isNoteRun(run)) {
    const note = ctx.notes.get(run.noteId);
    return (
      <NoteMarker
        key={index}
        noteId={run.noteId}
        note={note}
        edition={ctx.edition.id}
        category={note && noteCategory(ctx.chapter.releaseId, note, ctx.noteBodies)}
        commentary={note ? readerHooks().reviewedCommentary(note.anchor, ctx.context) : []}
        onReadCommentary={ctx.onReadCommentary}
        initiallyOpen={ctx.openNoteId === run.noteId}
      />
    );
  }
  if (verses.length === 0) return run.text;
  return (
    <span
      key={index}
      class={selected ? 'is-selected' : undefined}
      data-verses={verses.join(' ')}
      data-study-anchors={ctx.scripture ? verses.join(' ') : undefined}
      data-study-focus={ctx.scripture ? ctx.focus.lastLinkId : undefined}
    >
      {run.text}
    </span>
  );
}

function drawBlock(block: Block, index: number, ctx: ChapterTextProps & Omit<RunContext, 'scripture'>): ComponentChildren {
  if (block.role === 'publisher-heading') {
    const runCtx = { ...ctx, scripture: false };
    const label = ctx.newTestament ? m.publisherHeadingNt(ctx.edition.id) : m.publisherHeadingOt(ctx.edition.id);
    return (
      <div key={index} role="note" class={`publisher-heading ${block.marker}`} aria-label={label}>
        {block.runs.map((run, i) => drawRun(run, i, runCtx))}
      </div>
    );
  }
  if (block.role === 'publisher-alternative') {
    const runCtx = { ...ctx, scripture: false };
    return (
      <div key={index} class="publisher-alternative">
        <p class="caption">{m.appendedAlternative}</p>
        <p>{block.runs.map((run, i) => drawRun(run, i, runCtx))}</p>
      </div>
    );
  }
  const runCtx = { ...ctx, scripture: true };
  const title = block.role === 'scripture-title' ? ' scripture-title' : '';
  return (
    <p key={index} class={`block b-${block.marker}${title}`}>
      {block.runs.map((run, i) => drawRun(run, i, runCtx))}
    </p>
  );
}

export function ChapterText(props: ChapterTextProps) {
  const { chapter } = props;
  const ctx = {
    ...props,
    segments: segmentIndex(chapter),
    notes: new Map(chapter.notes.map((note) => [note.id, note])),
    newTestament: !isOldTestament(chapter.book),
    focus: { lastLinkId: 'reading' },
  };
  return (
    <article
      class="scripture"
      lang={props.edition.language}
      aria-label={m.scriptureLabel(chapter.book, chapter.chapter)}
      style={{ fontSize: `${props.textSize / 16}rem` }}
    >
      {chapter.blocks.map((block, i) => drawBlock(block, i, ctx))}
    </article>
  );
}
