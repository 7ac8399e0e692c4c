/**
 * One loaded chapter in the reading content: the Old Testament disclosure, a heading for every
 * chapter after the first, the resource area, coverage notices, the text, the edition's
 * alternatives and the publisher's notes.
 */
import { books, isOldTestament } from '../foundations/references';
import type { ChapterFile } from './chapterRecord';
import { coverageNotices } from './chapterModel';
import { ChapterText, type EditionInfo } from './ChapterText';
import { CoverageNotices } from './CoverageNotices';
import { readerHooks, type ReadingHookContext, type ReviewedCommentaryLink } from './hooks';
import { readerMessages as m } from './messages';
import type { PinnedNoteBodies } from './noteCategories';
import { PublisherNotes } from './PublisherNotes';

export interface ChapterSectionProps {
  chapter: ChapterFile;
  first: boolean;
  edition: EditionInfo;
  selected: ReadonlySet<string>;
  textSize: number;
  context: ReadingHookContext;
  noteBodies: PinnedNoteBodies;
  focusMode: boolean;
  openNoteId?: string | undefined;
  onReadCommentary: (noteId: string, link: ReviewedCommentaryLink) => void;
  onReadNote: (noteId: string) => void;
  onReturnToVerse: (noteId: string) => void;
}

export function oldTestamentDisclosure(edition: string): string {
  if (edition === 'MSB') return m.otDisclosureMsb;
  if (edition === 'BLB') return m.otDisclosureBlb;
  return m.otDisclosureOther;
}

export function bookName(code: string): string {
  return books.find((book) => book.code === code)?.name ?? code;
}

function Alternatives({ chapter, editionName }: { chapter: ChapterFile; editionName: string }) {
  const alternatives = chapter.alternatives ?? [];
  if (alternatives.length === 0) return null;
  return (
    <details class="alternatives">
      <summary>{m.alternativeReadings}</summary>
      <p class="muted">{m.alternativesIntro(editionName)}</p>
      {alternatives.map((alternative, i) => (
        <div key={i} class="alternative">
          <h4>{m.alternativeTitle(alternative.label, alternative.sourceRef)}</h4>
          <p lang="grc" class="alternative-text">
            {alternative.text}
          </p>
        </div>
      ))}
    </details>
  );
}

export function ChapterSection(props: ChapterSectionProps) {
  const { chapter, edition, context } = props;
  const hooks = readerHooks();
  const notices = coverageNotices(chapter, props.selected, (anchor) => hooks.hasReviewedCommentary(anchor));
  return (
    <section class="chapter-section" data-chapter={`${chapter.book}.${chapter.chapter}`}>
      {isOldTestament(chapter.book) && <p class="ot-disclosure">{oldTestamentDisclosure(edition.id)}</p>}
      {!props.first && (
        <h2 class="chapter-heading">
          <span class="eyebrow">{edition.name}</span> {bookName(chapter.book)} {chapter.chapter}
        </h2>
      )}
      {!props.focusMode && (
        <div class="chapter-resources">
          {props.first && hooks.connections(context)}
          {hooks.chapterCommentary(chapter, context)}
        </div>
      )}
      <CoverageNotices notices={notices} edition={edition.id} context={context} onReadNote={props.onReadNote} />
      <ChapterText
        chapter={chapter}
        edition={edition}
        selected={props.selected}
        textSize={props.textSize}
        context={context}
        noteBodies={props.noteBodies}
        openNoteId={props.openNoteId}
        onReadCommentary={props.onReadCommentary}
      />
      <Alternatives chapter={chapter} editionName={edition.name} />
      {!props.focusMode && (
        <PublisherNotes
          chapter={chapter}
          edition={edition.id}
          noteBodies={props.noteBodies}
          context={context}
          onReturnToVerse={props.onReturnToVerse}
        />
      )}
    </section>
  );
}
