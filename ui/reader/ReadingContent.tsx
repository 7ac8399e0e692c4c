/**
 * The reading content of view `read`: passage heading, reader tools, selection row and guide, the
 * study pane, one section per loaded chapter, and the chapter navigation.
 */
import { formatPassageParam, libraryAddress, sourcesAddress, type StudyMode } from '../foundations/addresses';
import { chapterRange, formatRanges, isOldTestament, parseAnchor, type Range } from '../foundations/references';
import { findEdition, type Edition } from '../foundations/releases';
import type { ChapterFile } from './chapterRecord';
import { bookName, ChapterSection } from './ChapterSection';
import { readerHooks, type ReadingHookContext, type ReviewedCommentaryLink } from './hooks';
import { readerMessages as m } from './messages';
import type { PinnedNoteBodies } from './noteCategories';
import { ReadingSettings, StudyActions } from './ReaderTools';
import { ReaderGuide, SelectionRow, type VerseSpan } from './SelectionRow';

const GOSPELS = new Set(['MAT', 'MRK', 'LUK', 'JHN']);

export interface ReadingContentProps {
  edition: Edition;
  passage: readonly Range[];
  hasSelection: boolean;
  selected: ReadonlySet<string>;
  chapters: readonly ChapterFile[];
  studyMode: StudyMode | null;
  /** The dispatch this reading shows (see StudyPaneContext). */
  dispatchId: number;
  textSize: number;
  guideShown: boolean;
  focusMode: boolean;
  copyStatus: string | undefined;
  noteBodies: PinnedNoteBodies;
  openNoteId: string | undefined;
  previousHref: string | undefined;
  nextHref: string | undefined;
  onOpenMode: (mode: StudyMode) => void;
  onCloseStudy: () => void;
  onToggleFocus: () => void;
  onTextSize: (size: number) => void;
  onShowGuide: () => void;
  onDismissGuide: () => void;
  onApplyVerses: (span: VerseSpan) => void;
  onClearSelection: () => void;
  onCopy: () => void;
  onReadNote: (noteId: string) => void;
  onReturnToVerse: (noteId: string) => void;
  onReadCommentary: (noteId: string, link: ReviewedCommentaryLink) => void;
  onChapterLink: () => void;
}

/** The starting choice of the verse picker for the passage's first chapter. */
export function versePickerStart(passage: readonly Range[], hasSelection: boolean): { book: string; chapter: number; verses: number; initial: VerseSpan } {
  const start = parseAnchor(passage[0]!.start);
  const verses = parseAnchor(chapterRange(start.book, start.chapter).end).verse;
  if (!hasSelection) return { book: start.book, chapter: start.chapter, verses, initial: { from: 1, through: 1 } };
  const end = parseAnchor(passage[passage.length - 1]!.end);
  const sameChapter = end.book === start.book && end.chapter === start.chapter;
  return { book: start.book, chapter: start.chapter, verses, initial: { from: start.verse, through: sameChapter ? end.verse : verses } };
}

export function ReadingContent(props: ReadingContentProps) {
  const { edition, passage, chapters, focusMode } = props;
  const hooks = readerHooks();
  const context: ReadingHookContext = { edition: edition.editionId, passage };
  const list = formatPassageParam(passage);
  const packetEdition = findEdition(edition.editionId) ? edition.editionId : 'BSB';
  const showHebrew = passage.some((range) => isOldTestament(parseAnchor(range.start).book) || isOldTestament(parseAnchor(range.end).book));
  const inGospel = passage.some((range) => GOSPELS.has(parseAnchor(range.start).book));
  const picker = versePickerStart(passage, props.hasSelection);
  const first = chapters[0];
  const info = { id: edition.editionId, name: edition.name, language: edition.language };

  return (
    <div class="reading-content">
      <header class="passage-heading">
        {first && (
          <div>
            <p class="eyebrow">{edition.name}</p>
            <h1>
              {bookName(first.book)} {first.chapter}
            </h1>
          </div>
        )}
        {!focusMode && first && (
          <ReadingSettings
            textSize={props.textSize}
            editionName={edition.name}
            editionDescription={edition.description}
            sourcesHref={sourcesAddress(edition.editionId)}
            onTextSize={props.onTextSize}
            onShowGuide={props.onShowGuide}
          />
        )}
      </header>
      <div class={`reader-tools${focusMode ? ' focus-exit-bar' : ''}`}>
        <StudyActions
          openMode={props.studyMode}
          showHebrew={showHebrew}
          parallelsHref={inGospel ? libraryAddress('parallels', [['passage', list], ['parallelEdition', edition.editionId]]) : undefined}
          focusMode={focusMode}
          onOpenMode={props.onOpenMode}
          onToggleFocus={props.onToggleFocus}
        />
      </div>
      {!focusMode && (
        <SelectionRow
          packetHref={libraryAddress('packets', [['passage', list], ['packetEdition', packetEdition]])}
          selection={props.hasSelection ? formatRanges(passage) : undefined}
          picker={{ bookName: bookName(picker.book), chapter: picker.chapter, verses: picker.verses, initial: picker.initial }}
          copyStatus={props.copyStatus}
          onApplyVerses={props.onApplyVerses}
          onClear={props.onClearSelection}
          onCopy={props.onCopy}
        />
      )}
      {!focusMode && props.guideShown && <ReaderGuide onDismiss={props.onDismissGuide} />}
      {hooks.selectionPopover(context)}
      {props.studyMode && hooks.studyPane({ ...context, mode: props.studyMode, dispatchId: props.dispatchId, close: props.onCloseStudy })}
      {chapters.map((chapter, i) => (
        <ChapterSection
          key={`${chapter.book}.${chapter.chapter}`}
          chapter={chapter}
          first={i === 0}
          edition={info}
          selected={props.selected}
          textSize={props.textSize}
          context={context}
          noteBodies={props.noteBodies}
          focusMode={focusMode}
          openNoteId={props.openNoteId}
          onReadCommentary={props.onReadCommentary}
          onReadNote={props.onReadNote}
          onReturnToVerse={props.onReturnToVerse}
        />
      ))}
      {first && (
        <footer class="reading-footer">
          <nav class="chapter-nav" aria-label={m.chapterNavigation}>
            {props.previousHref ? (
              <a href={props.previousHref} onClick={props.onChapterLink}>
                {m.previousChapterLink}
              </a>
            ) : (
              <span />
            )}
            {props.nextHref ? (
              <a href={props.nextHref} onClick={props.onChapterLink}>
                {m.nextChapterLink}
              </a>
            ) : (
              <span />
            )}
          </nav>
          <p class="muted saved-here">{m.savedHere}</p>
        </footer>
      )}
    </div>
  );
}
