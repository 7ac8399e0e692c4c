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
 * The trail after navigating inside the pane from `current` to `target`. A stored trail that
 * does not stand on the current address (the reader removed or replaced it) starts afresh there.
 */
export function trailOnNavigation(trail: StudyTrail, current: string, target: string): StudyTrail {
  const base = currentItem(trail) === current ? trail : { items: [current], index: 0 };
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
