/**
 * The selection popover: selecting words of Scripture, or pressing a verse number, selects those
 * verses in place and offers copying and every study tool for exactly them.
 */
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { isStudyMode, type StudyMode } from '../foundations/addresses';
import { getEditionLoader } from '../foundations/editionLoader';
import { formatRanges, isOldTestament, parseAnchor, type Range } from '../foundations/references';
import { findEdition } from '../foundations/releases';
import { copiedText, openStudyMode, selectInPlace, selectionText, writeClipboard } from '../reader';
import { studyMessages as m } from './messages';
import { modalDialogOpen, popoverPosition, readTextSelection, type Box, type PopoverPosition } from './selection';
import { verseLinkPress, type VerseLinkPress } from './verseLinks';
import { TwoLabels } from './TwoLabels';

/** Quiet time after the last selection event before the selection is read. */
const SETTLE_MS = 180;
/** Scrolling right after opening (the reader settling on the new passage) does not close it. */
const SCROLL_GRACE_MS = 500;

const STUDY_BUTTONS: readonly Exclude<StudyMode, 'notes'>[] = ['compare', 'greek', 'hebrew', 'commentary', 'background', 'connections'];

interface OpenPopover {
  readonly ranges: readonly Range[];
  readonly label: string;
  readonly position: PopoverPosition;
  readonly focusId: string;
  /** The selected words; none for a verse-number selection. */
  readonly text: string | undefined;
  readonly openedAt: number;
}

/** What happened in the document before the popover's code arrived (see lazyStudy.tsx). */
export interface EarlyInput {
  /** A press is still held. */
  readonly pointerDown: boolean;
  /** The selection may have changed since; `keyboard` when a key was last released. */
  readonly selectionChanged?: { readonly keyboard: boolean };
  /** A verse number pressed (its own navigation was held back). */
  readonly press?: VerseLinkPress & { readonly keyboard: boolean };
}

export interface SelectionPopoverProps {
  /** The reader's current edition id. */
  edition: string;
  /** Hands over what the stand-in saw, and stops it listening; called once on mount. */
  takeOver?: () => EarlyInput | undefined;
}

function openMode(): StudyMode | null {
  const panel = new URLSearchParams(location.search).get('panel');
  return isStudyMode(panel) ? panel : null;
}

function onlyOldTestament(ranges: readonly Range[]): boolean {
  return ranges.every((range) => isOldTestament(parseAnchor(range.start).book) && isOldTestament(parseAnchor(range.end).book));
}

export function SelectionPopover({ edition, takeOver }: SelectionPopoverProps): JSX.Element | null {
  const [popover, setPopover] = useState<OpenPopover | null>(null);
  const [status, setStatus] = useState('');
  const panel = useRef<HTMLElement>(null);
  const current = useRef<OpenPopover | null>(null);
  const focusFirst = useRef(false);
  current.current = popover;
  const editionRef = useRef(edition);
  editionRef.current = edition;

  const close = () => {
    current.current = null;
    setPopover(null);
    setStatus('');
  };

  // Focus the first button when a keyboard selection opened the popover.
  useEffect(() => {
    if (popover && focusFirst.current) {
      focusFirst.current = false;
      panel.current?.querySelector<HTMLElement>('.selection-popover-actions button')?.focus();
    }
  }, [popover]);

  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    let pointerDown = false;
    /** A press or key since the popover opened: only then may an emptied selection close it. */
    let userActed = false;

    const focusInside = () => panel.current?.contains(document.activeElement) === true;

    const show = (ranges: readonly Range[], box: Box, focusId: string, text: string | undefined, keyboard: boolean) => {
      const found = findEdition(editionRef.current);
      if (!found) return;
      selectInPlace(ranges, found, openMode() !== null);
      focusFirst.current = keyboard;
      userActed = false;
      const next: OpenPopover = {
        ranges,
        label: formatRanges(ranges),
        position: popoverPosition(box, window.innerWidth, window.innerHeight),
        focusId,
        text,
        openedAt: Date.now(),
      };
      current.current = next;
      setStatus('');
      setPopover(next);
    };

    const evaluate = (keyboard: boolean) => {
      timer = undefined;
      if (focusInside()) return;
      const selection = readTextSelection(document.getSelection(), document);
      if (!selection) {
        // Without a press or key since it opened, the selection changed under the popover (the
        // reader redrawing the passage, a verse link's own click): that is no reason to close.
        if (current.current && userActed) close();
        return;
      }
      const open = current.current;
      if (open && open.text === selection.text && open.label === formatRanges(selection.ranges)) return;
      show(selection.ranges, selection.box, selection.focusId, selection.text, keyboard);
    };

    const restart = (keyboard: boolean) => {
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(() => evaluate(keyboard), SETTLE_MS);
    };

    const onSelectionChange = () => {
      if (!pointerDown) restart(false);
    };
    const onPointerDown = (event: PointerEvent) => {
      pointerDown = true;
      userActed = true;
      const target = event.target instanceof Node ? event.target : null;
      if (current.current && !(target && panel.current?.contains(target))) close();
    };
    const onPointerUp = () => {
      if (!pointerDown) return;
      pointerDown = false;
      restart(false);
    };
    const onKeyUp = (event: KeyboardEvent) => {
      if (event.key === 'Escape') return;
      restart(true);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      userActed = true;
      const open = current.current;
      if (event.key !== 'Escape' || !open || modalDialogOpen(document)) return;
      event.preventDefault();
      dismiss(open);
    };
    const openAtLink = ({ link, ranges }: VerseLinkPress, keyboard: boolean) => {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
      const rect = link.getBoundingClientRect();
      show(ranges, { left: rect.left, top: rect.top, bottom: rect.bottom }, link.id || 'reading', undefined, keyboard);
    };
    const onClick = (event: MouseEvent) => {
      const press = verseLinkPress(event);
      if (!press) return;
      event.preventDefault();
      openAtLink(press, event.detail === 0);
    };
    const onResize = () => {
      if (current.current) close();
    };
    const onScroll = () => {
      const open = current.current;
      if (!open || Date.now() - open.openedAt < SCROLL_GRACE_MS || focusInside()) return;
      close();
    };

    document.addEventListener('selectionchange', onSelectionChange);
    document.addEventListener('pointerdown', onPointerDown, true);
    document.addEventListener('pointerup', onPointerUp, true);
    document.addEventListener('pointercancel', onPointerUp, true);
    document.addEventListener('keyup', onKeyUp, true);
    document.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('click', onClick, true);
    window.addEventListener('resize', onResize);
    window.addEventListener('scroll', onScroll, true);

    const early = takeOver?.();
    if (early) {
      pointerDown = early.pointerDown;
      if (early.press?.link.isConnected) openAtLink(early.press, early.press.keyboard);
      else if (early.selectionChanged) restart(early.selectionChanged.keyboard);
    }
    return () => {
      if (timer !== undefined) clearTimeout(timer);
      document.removeEventListener('selectionchange', onSelectionChange);
      document.removeEventListener('pointerdown', onPointerDown, true);
      document.removeEventListener('pointerup', onPointerUp, true);
      document.removeEventListener('pointercancel', onPointerUp, true);
      document.removeEventListener('keyup', onKeyUp, true);
      document.removeEventListener('keydown', onKeyDown, true);
      document.removeEventListener('click', onClick, true);
      window.removeEventListener('resize', onResize);
      window.removeEventListener('scroll', onScroll, true);
    };
  }, []);

  /** Closes, gives focus back where the selection began and clears the text selection. */
  const dismiss = (open: OpenPopover) => {
    close();
    document.getSelection()?.removeAllRanges();
    document.getElementById(open.focusId)?.focus({ preventScroll: true });
  };

  if (!popover) return null;
  const found = findEdition(edition);
  const editionName = found?.name ?? edition;

  const copy = async () => {
    const open = popover;
    let text = open.text ?? '';
    try {
      if (open.text === undefined) text = selectionText((await getEditionLoader(edition).getPassage(open.ranges)).segments);
      if (text.trim() === '') throw new Error('nothing to copy');
      await writeClipboard(copiedText(text, open.ranges, editionName));
      if (current.current === open) setStatus(m.copiedWithReference);
    } catch {
      if (current.current === open) setStatus(m.copyFailed);
    }
  };

  const study = (mode: StudyMode) =>
    openStudyMode({ mode, openMode: openMode(), passage: popover.ranges, edition, ranges: popover.ranges, focusId: popover.focusId });

  const { left, top, width } = popover.position;
  return (
    <section
      ref={panel}
      class="selection-popover"
      role="dialog"
      aria-label={m.studySelection}
      style={{ left: `${left}px`, top: `${top}px`, width: `${width}px` }}
    >
      <div class="selection-popover-heading">
        <h2>{popover.label}</h2>
        <button type="button" class="quiet" aria-label={m.dismissSelection} onClick={() => dismiss(popover)}>
          {m.dismiss}
        </button>
      </div>
      <div class="selection-popover-actions">
        <button type="button" class="quiet" onClick={() => void copy()}>
          <TwoLabels {...m.copyWithReference} />
        </button>
        {STUDY_BUTTONS.filter((mode) => mode !== 'hebrew' || onlyOldTestament(popover.ranges)).map((mode) => (
          <button key={mode} type="button" class="quiet" onClick={() => study(mode)}>
            <TwoLabels {...m.popoverButtons[mode]} />
          </button>
        ))}
      </div>
      <p class="selection-popover-status" role="status" aria-live="polite">
        {status}
      </p>
    </section>
  );
}
