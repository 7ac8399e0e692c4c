/**
 * Places in the reading content that later subsystems fill: the connections of the passage and
 * the reviewed commentary markers and lists. Until one registers, each renders nothing.
 */
import type { ComponentChildren } from 'preact';
import type { StudyMode } from '../foundations/addresses';
import type { Anchor, Range } from '../foundations/references';
import type { ChapterFile } from './chapterRecord';

/** A reviewed commentary on a verse, as the reader offers it beside a publisher note. */
export interface ReviewedCommentaryLink {
  readonly id: string;
  /** Opens the commentary's study. */
  readonly open: () => void;
}

export interface ReadingHookContext {
  readonly edition: string;
  readonly passage: readonly Range[];
}

export interface StudyPaneContext extends ReadingHookContext {
  readonly mode: StudyMode;
  /**
   * Changes with each dispatch of an address (a history step, an address written for the views),
   * not when a mode rewrites its own keys in place: the pane is built anew only then.
   */
  readonly dispatchId: number;
  /** Closes the pane the way the reader does (back to where it was opened from). */
  readonly close: () => void;
}

export interface ReaderHooks {
  /** The "KP" markers placed after a verse number for the given verses. */
  commentaryMarkers(anchors: readonly Anchor[], context: ReadingHookContext): ComponentChildren;
  /** Whether a verse has reviewed commentary (absent verses then get a coverage notice). */
  hasReviewedCommentary(anchor: Anchor): boolean;
  /** Reviewed commentaries on a verse, offered from its publisher notes. */
  reviewedCommentary(anchor: Anchor, context: ReadingHookContext): readonly ReviewedCommentaryLink[];
  /** The connections of the passage, shown above the first chapter. */
  connections(context: ReadingHookContext): ComponentChildren;
  /** The list of reviewed commentary for one chapter. */
  chapterCommentary(chapter: ChapterFile, context: ReadingHookContext): ComponentChildren;
  /** The study pane, drawn while the address names a study mode. */
  studyPane(context: StudyPaneContext): ComponentChildren;
  /** The popover offered for a selection of Scripture text. */
  selectionPopover(context: ReadingHookContext): ComponentChildren;
  /** Suggestions under the search box for the typed text. */
  searchSuggestions(text: string): ComponentChildren;
}

const none: ReaderHooks = {
  commentaryMarkers: () => null,
  hasReviewedCommentary: () => false,
  reviewedCommentary: () => [],
  connections: () => null,
  chapterCommentary: () => null,
  studyPane: () => null,
  selectionPopover: () => null,
  searchSuggestions: () => null,
};

let current: ReaderHooks = none;

export function readerHooks(): ReaderHooks {
  return current;
}

/** Lets a later subsystem fill one or more places; call before the reader renders. */
export function registerReaderHooks(hooks: Partial<ReaderHooks>): void {
  current = { ...current, ...hooks };
}

/** Restores the empty hooks (tests). */
export function resetReaderHooks(): void {
  current = none;
}
