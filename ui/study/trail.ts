/**
 * The study trail: the pane's own back and forward list of studies, kept in session storage so
 * that it survives the document reloads every study navigation causes.
 */
import { readSession, sessionKeys, writeSession } from '../foundations/storage';

export interface StudyTrail {
  readonly items: readonly string[];
  /** Position of the current study; −1 when the trail is empty. */
  readonly index: number;
}

export const TRAIL_LIMIT = 20;
export const EMPTY_TRAIL: StudyTrail = { items: [], index: -1 };

/** A stored trail; anything else (including an index outside the list) counts as empty. */
export function parseTrail(text: string | undefined): StudyTrail {
  if (text === undefined) return EMPTY_TRAIL;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return EMPTY_TRAIL;
  }
  if (typeof value !== 'object' || value === null) return EMPTY_TRAIL;
  const { items, index } = value as { items?: unknown; index?: unknown };
  if (!Array.isArray(items) || !items.every((item) => typeof item === 'string')) return EMPTY_TRAIL;
  if (typeof index !== 'number' || !Number.isInteger(index)) return EMPTY_TRAIL;
  if (index < -1 || index >= items.length || (index === -1 && items.length > 0)) return EMPTY_TRAIL;
  return { items: items as string[], index };
}

/** The trail's items up to and including the current one, then `address`, cut to the last 20. */
function extend(trail: StudyTrail, address: string): StudyTrail {
  const items = [...trail.items.slice(0, trail.index + 1), address].slice(-TRAIL_LIMIT);
  return { items, index: items.length - 1 };
}

export function currentItem(trail: StudyTrail): string | undefined {
  return trail.index >= 0 ? trail.items[trail.index] : undefined;
}

/** The trail as a study opens at `address`: unchanged when it already stands there. */
export function trailOnOpening(trail: StudyTrail, address: string): StudyTrail {
  return currentItem(trail) === address ? trail : extend(trail, address);
}

/**
 * The trail with its current item moved from `opened` (the address the pane was built from) to
 * `current`: a mode rewrote its own keys in place, and coming back must find the study as left.
 */
export function trailReplacedInPlace(trail: StudyTrail, opened: string, current: string): StudyTrail {
  if (opened === current || currentItem(trail) !== opened) return trail;
  const items = [...trail.items];
  items[trail.index] = current;
  return { items, index: trail.index };
}

/**
 * The trail after navigating inside the pane from `current` to `target`; `opened` is the address
 * the pane was built from, when a mode has since rewritten it in place. A stored trail that stands
 * on neither (the reader removed or replaced it) starts afresh at the current address.
 */
export function trailOnNavigation(trail: StudyTrail, current: string, target: string, opened: string = current): StudyTrail {
  const here = trailReplacedInPlace(trail, opened, current);
  const base = currentItem(here) === current ? here : { items: [current], index: 0 };
  return extend(base, target);
}

/** The trail moved one step back (−1) or forward (+1), or nothing when that leaves the trail. */
export function trailStep(trail: StudyTrail, step: -1 | 1): StudyTrail | undefined {
  const index = trail.index + step;
  if (index < 0 || index >= trail.items.length) return undefined;
  return { items: trail.items, index };
}

export function readTrail(): StudyTrail {
  return parseTrail(readSession(sessionKeys.studyTrail));
}

/** Stores the trail; a failed write is ignored. */
export function storeTrail(trail: StudyTrail): void {
  writeSession(sessionKeys.studyTrail, JSON.stringify({ items: trail.items, index: trail.index }));
}
