/**
 * Turning a selection in the reader's Scripture text into verses: which marked text runs it
 * touches with visible characters, the words it holds without verse numbers or buttons, and
 * where the popover goes.
 */
import { compareAnchors, type Anchor, type Range as VerseRange } from '../foundations/references';

/** The reader's Scripture text blocks (headings and appended material are not among them). */
export const SCRIPTURE_BLOCK = 'article.scripture p.block';
const TEXT_RUN = '[data-study-anchors]';

export interface Box {
  readonly left: number;
  readonly top: number;
  readonly bottom: number;
}

export interface PopoverPosition {
  readonly left: number;
  readonly top: number;
  readonly width: number;
}

/** Below the box, kept 12 px inside the window and clear of its bottom. */
export function popoverPosition(box: Box, windowWidth: number, windowHeight: number): PopoverPosition {
  const width = Math.min(340, windowWidth - 24);
  const left = Math.max(12, Math.min(box.left, windowWidth - width - 12));
  const top = Math.max(12, Math.min(box.bottom + 8, windowHeight - 235));
  return { left, top, width };
}

/** Whether a modal dialog is open in the document (the reader is then inert). */
export function modalDialogOpen(doc: Document): boolean {
  for (const dialog of doc.querySelectorAll('dialog[open]')) {
    try {
      if (dialog.matches(':modal')) return true;
    } catch {
      // A web view without `:modal` support: fall through to the class the pane sets.
    }
    if (dialog.classList.contains('is-modal')) return true;
  }
  return false;
}

function elementOf(node: Node): Element | null {
  return node instanceof Element ? node : node.parentElement;
}

/** Whether the node lies in the reader's own Scripture text (a study pane may draw text like it). */
export function inReaderScripture(node: Node, selector: string = SCRIPTURE_BLOCK): boolean {
  const element = elementOf(node);
  return element?.closest(selector) != null && element.closest('[data-study-dialog]') == null;
}

/** One single-verse range per verse, in canonical order. */
export function singleVerseRanges(verses: readonly Anchor[]): VerseRange[] {
  return [...verses].sort(compareAnchors).map((verse) => ({ start: verse, end: verse }));
}

export interface TextSelection {
  readonly verses: readonly Anchor[];
  readonly ranges: readonly VerseRange[];
  /** The selected words without verse numbers, note markers and other buttons. */
  readonly text: string;
  /** Where focus goes back to: the verse link before the first run, or the reading area. */
  readonly focusId: string;
  readonly box: Box;
}

/** The part of `run` inside `range`, as text. */
function selectedPart(range: Range, run: Element): string {
  const part = run.ownerDocument.createRange();
  part.selectNodeContents(run);
  if (range.compareBoundaryPoints(Range.START_TO_START, part) > 0) part.setStart(range.startContainer, range.startOffset);
  if (range.compareBoundaryPoints(Range.END_TO_END, part) < 0) part.setEnd(range.endContainer, range.endOffset);
  return part.toString();
}

function textWithoutMarkers(range: Range): string {
  const fragment = range.cloneContents();
  for (const element of fragment.querySelectorAll('sup, button')) element.remove();
  return (fragment.textContent ?? '').replace(/\s+/g, ' ');
}

/**
 * The verses of a text selection in the reader, or nothing when it does not start and end in
 * Scripture text, touches no marked run with a visible character, or holds only markers.
 */
export function readTextSelection(selection: Selection | null, doc: Document): TextSelection | undefined {
  if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return undefined;
  if (!/\S/.test(selection.toString())) return undefined;
  if (modalDialogOpen(doc)) return undefined;
  const range = selection.getRangeAt(0);
  if (!inReaderScripture(range.startContainer) || !inReaderScripture(range.endContainer)) return undefined;
  const verses: Anchor[] = [];
  let focusId: string | undefined;
  for (const run of doc.querySelectorAll(`${SCRIPTURE_BLOCK} ${TEXT_RUN}`)) {
    if (!inReaderScripture(run) || !range.intersectsNode(run) || selectedPart(range, run).trim() === '') continue;
    focusId ??= run.getAttribute('data-study-focus') ?? 'reading';
    for (const verse of (run.getAttribute('data-study-anchors') ?? '').split(' ')) {
      if (verse !== '' && !verses.includes(verse)) verses.push(verse);
    }
  }
  if (verses.length === 0) return undefined;
  const text = textWithoutMarkers(range).trim();
  if (text === '') return undefined;
  const rect = range.getBoundingClientRect();
  return {
    verses,
    ranges: singleVerseRanges(verses),
    text,
    focusId: focusId ?? 'reading',
    box: { left: rect.left, top: rect.top, bottom: rect.bottom },
  };
}
