/**
 * Verse-by-verse scrolling between the reader and the study pane. Whichever side the reader
 * touches leads; the other side is moved once per display frame to the same verse. The aligning
 * scroll of the following side fires a scroll event of its own, which the leading-side rule
 * ignores, so the two sides never chase each other.
 */
import { studyMessages as m } from './messages';

export type Side = 'pane' | 'reader';

/** Where a marked element stands, in window coordinates. */
export interface Box {
  readonly top: number;
  readonly bottom: number;
}

/** Slack below the reference line within which an element still counts as at the line. */
const LINE_SLACK = 2;
/** Distance of the reference line below the toolbar or the pane's header. */
const LINE_OFFSET = 24;
/** After a touch scroll of the reader, wait this long before aligning. */
const TOUCH_DELAY_MS = 140;

const NAVIGATION_KEYS = new Set(['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End', ' ']);
/** Targets during which synchronisation pauses: text fields, list boxes, word inspectors. */
const PAUSE_TARGETS =
  'input, textarea, select, [contenteditable=""], [contenteditable="true"], [role="listbox"], [data-study-pause]';

/**
 * The element at the reference line: the last one whose top is at most 2 px below it, else the
 * first whose top lies within the window. On the pane side an element that has scrolled wholly
 * above the line is not current.
 */
export function currentIndex(boxes: readonly Box[], line: number, windowHeight: number, side: Side): number {
  let found = -1;
  for (let i = 0; i < boxes.length; i++) if (boxes[i]!.top <= line + LINE_SLACK) found = i;
  if (found === -1) found = boxes.findIndex((box) => box.top >= 0 && box.top < windowHeight);
  if (found !== -1 && side === 'pane' && boxes[found]!.bottom < line) return -1;
  return found;
}

/** The distinct names of the editions whose blocks stand at the top of the band, joined by " · ". */
export function editionNamesAtTop(
  blocks: readonly { name: string; box: Box }[],
  bandTop: number,
  bandBottom: number,
): string {
  const inBand = blocks.filter(({ box }) => box.bottom > bandTop && box.top < bandBottom);
  if (inBand.length === 0) return '';
  const top = Math.max(bandTop, Math.min(...inBand.map(({ box }) => box.top)));
  const names: string[] = [];
  for (const { name, box } of inBand) if (box.top <= top + LINE_SLACK && !names.includes(name)) names.push(name);
  return names.join(' · ');
}

function keysOf(element: Element, attribute: string): string[] {
  return (element.getAttribute(attribute) ?? '').split(' ').filter((key) => key !== '');
}

function sharesKey(element: Element, attribute: string, keys: readonly string[]): boolean {
  return keysOf(element, attribute).some((key) => keys.includes(key));
}

function isVisible(element: Element): boolean {
  if ((element as HTMLElement).hidden || element.closest('[hidden]')) return false;
  return element.getClientRects().length > 0;
}

function boxOf(element: Element): Box {
  const rect = element.getBoundingClientRect();
  return { top: rect.top, bottom: rect.bottom };
}

export interface PaneSyncOptions {
  /** The pane's scrolling element. */
  readonly pane: HTMLElement;
  /** The pane's header: the pane's reference line is 24 px below its bottom. */
  readonly header: () => Element | null;
  /** Match printed verse numbers (`data-sync-numbers`) instead of anchors. */
  readonly byNumbers: boolean;
  /** The reader's Scripture text roots (elements outside the pane). */
  readonly readerTexts: () => readonly Element[];
  /** The reader's toolbar: the reader's reference line is 24 px below its bottom. */
  readonly toolbar: () => Element | null;
  /** The no-matching-verse-number message, or "" once a partner is found again. */
  readonly onMessage: (message: string) => void;
  readonly window?: Window;
}

/** Runs the synchronisation until the returned function is called. */
export function startPaneSync(options: PaneSyncOptions): () => void {
  const win = options.window ?? window;
  const doc = win.document;
  const { pane } = options;
  const attribute = options.byNumbers ? 'data-sync-numbers' : 'data-sync-anchors';
  let leading: Side | undefined;
  let rememberedEdition: string | undefined;
  let paused = false;
  let readerTouched = false;
  let frame: number | undefined;
  let touchTimer: ReturnType<typeof setTimeout> | undefined;
  let message = '';

  const setMessage = (next: string) => {
    if (next !== message) {
      message = next;
      options.onMessage(next);
    }
  };

  const cancelPending = () => {
    if (frame !== undefined) win.cancelAnimationFrame(frame);
    if (touchTimer !== undefined) clearTimeout(touchTimer);
    frame = undefined;
    touchTimer = undefined;
  };

  const paneElements = () =>
    [...pane.querySelectorAll(`[data-sync-edition][${attribute}]`)].filter(isVisible);
  const readerElements = () =>
    options
      .readerTexts()
      .flatMap((root) => [...root.querySelectorAll(`[${attribute}]`)])
      .filter((element) => !pane.contains(element) && isVisible(element));
  const paneLine = () => (options.header()?.getBoundingClientRect().bottom ?? pane.getBoundingClientRect().top) + LINE_OFFSET;
  const readerLine = () => (options.toolbar()?.getBoundingClientRect().bottom ?? 0) + LINE_OFFSET;

  const current = (elements: readonly Element[], line: number, side: Side): Element | undefined => {
    const index = currentIndex(elements.map(boxOf), line, win.innerHeight, side);
    return index === -1 ? undefined : elements[index];
  };

  const report = (leader: Element, partner: Element | undefined) => {
    if (!options.byNumbers) return;
    const keys = keysOf(leader, attribute);
    setMessage(!partner && keys.length > 0 ? m.noMatchingNumber(keys) : '');
  };

  const paneLeads = () => {
    const leader = current(paneElements(), paneLine(), 'pane');
    if (!leader) return;
    rememberedEdition = leader.getAttribute('data-sync-edition') ?? undefined;
    const keys = keysOf(leader, attribute);
    const partner = readerElements().find((element) => sharesKey(element, attribute, keys));
    report(leader, partner);
    if (!partner) return;
    const distance = partner.getBoundingClientRect().top - readerLine();
    if (Math.abs(distance) >= 1) win.scrollBy({ top: distance, behavior: 'instant' as ScrollBehavior });
  };

  const readerLeads = () => {
    const line = readerLine();
    const leader = current(readerElements(), line, 'reader');
    if (!leader) return;
    const texts = options.readerTexts();
    const textBottom = Math.max(...texts.map((text) => text.getBoundingClientRect().bottom));
    if (texts.length > 0 && textBottom < line) return;
    const elements = paneElements();
    const edition =
      rememberedEdition ??
      current(elements, paneLine(), 'pane')?.getAttribute('data-sync-edition') ??
      elements[0]?.getAttribute('data-sync-edition') ??
      undefined;
    const keys = keysOf(leader, attribute);
    const partner = elements.find(
      (element) => element.getAttribute('data-sync-edition') === edition && sharesKey(element, attribute, keys),
    );
    report(leader, partner);
    if (!partner) return;
    const distance = partner.getBoundingClientRect().top - paneLine();
    if (Math.abs(distance) >= 1) pane.scrollTop += distance;
  };

  const align = () => {
    frame = undefined;
    if (leading === 'pane') paneLeads();
    else if (leading === 'reader') readerLeads();
  };

  const onGesture = (event: Event) => {
    if (event.type === 'keydown' && !NAVIGATION_KEYS.has((event as KeyboardEvent).key)) return;
    const target = event.target instanceof Element ? event.target : null;
    leading = target && pane.contains(target) ? 'pane' : 'reader';
    cancelPending();
    paused = target?.closest(PAUSE_TARGETS) != null;
    readerTouched = event.type === 'touchstart' && leading === 'reader';
  };

  const onScroll = (side: Side) => {
    if (paused) return;
    if (leading !== undefined && leading !== side) return;
    leading ??= side;
    if (side === 'reader' && readerTouched) {
      if (touchTimer !== undefined) clearTimeout(touchTimer);
      touchTimer = setTimeout(() => {
        touchTimer = undefined;
        if (leading === 'reader' && frame === undefined) frame = win.requestAnimationFrame(align);
      }, TOUCH_DELAY_MS);
      return;
    }
    if (frame === undefined) frame = win.requestAnimationFrame(align);
  };
  const onPaneScroll = () => onScroll('pane');
  const onReaderScroll = () => onScroll('reader');

  const gestures = ['wheel', 'touchstart', 'pointerdown', 'keydown'] as const;
  for (const type of gestures) win.addEventListener(type, onGesture, { capture: true, passive: true });
  pane.addEventListener('scroll', onPaneScroll, { passive: true });
  doc.addEventListener('scroll', onReaderScroll, { passive: true });

  return () => {
    cancelPending();
    for (const type of gestures) win.removeEventListener(type, onGesture, { capture: true });
    pane.removeEventListener('scroll', onPaneScroll);
    doc.removeEventListener('scroll', onReaderScroll);
    setMessage('');
  };
}

/** Reports the edition names at the top of the pane on every scroll, resize or change of its content, once per frame. */
export function watchVisibleEditions(
  pane: HTMLElement,
  header: () => Element | null,
  onChange: (names: string) => void,
  win: Window = window,
): () => void {
  let frame: number | undefined;
  let last: string | undefined;
  const measure = () => {
    frame = undefined;
    const paneBox = pane.getBoundingClientRect();
    const bandTop = (header()?.getBoundingClientRect().bottom ?? paneBox.top) + LINE_OFFSET;
    const blocks = [...pane.querySelectorAll('[data-study-edition]')]
      .filter(isVisible)
      .map((element) => ({ name: element.getAttribute('data-study-edition') ?? '', box: boxOf(element) }));
    const names = editionNamesAtTop(blocks, bandTop, paneBox.bottom);
    if (names !== last) {
      last = names;
      onChange(names);
    }
  };
  const schedule = () => {
    if (frame === undefined) frame = win.requestAnimationFrame(measure);
  };
  pane.addEventListener('scroll', schedule, { passive: true });
  win.addEventListener('resize', schedule);
  // A mode's content arrives after the pane opens: measure again when it is drawn or redrawn.
  const content = typeof MutationObserver === 'undefined' ? undefined : new MutationObserver(schedule);
  content?.observe(pane, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-study-edition'] });
  schedule();
  return () => {
    if (frame !== undefined) win.cancelAnimationFrame(frame);
    content?.disconnect();
    pane.removeEventListener('scroll', schedule);
    win.removeEventListener('resize', schedule);
  };
}
