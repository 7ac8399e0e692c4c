import { describe, expect, it } from 'vitest';
import {
  EMPTY_TRAIL,
  parseTrail,
  trailOnNavigation,
  trailOnOpening,
  trailReplacedInPlace,
  trailStep,
  type StudyTrail,
} from './trail';

/**
 * One step of a study session: a study opening, an in-pane move, "←" / "→", or the mode rewriting
 * the address in place (no rebuild).
 */
type Op = { open: string } | { go: string } | { step: -1 | 1 } | { replace: string };

/** Plays the steps the way the pane does: every move reloads and the pane opens on its target. */
function play(start: StudyTrail, ops: readonly Op[]): StudyTrail {
  let trail = start;
  let opened = '';
  let at = '';
  const openAt = (address: string) => {
    opened = at = address;
    trail = trailOnOpening(trail, address);
  };
  for (const op of ops) {
    if ('open' in op) {
      openAt(op.open);
    } else if ('replace' in op) {
      at = op.replace;
    } else if ('go' in op) {
      trail = trailOnNavigation(trail, at, op.go, opened);
      openAt(op.go);
    } else {
      const moved = trailStep(trailReplacedInPlace(trail, opened, at), op.step);
      if (moved) {
        trail = moved;
        openAt(trail.items[trail.index]!);
      }
    }
  }
  return trail;
}

const seq = (n: number, prefix = 's') => Array.from({ length: n }, (_, i) => `${prefix}${i}`);

describe('study trail', () => {
  it.each<[string, StudyTrail, Op[], StudyTrail]>([
    ['opening on an empty trail holds that study', EMPTY_TRAIL, [{ open: 'a' }], { items: ['a'], index: 0 }],
    ['reopening the current study leaves the trail as it is', { items: ['a', 'b'], index: 1 }, [{ open: 'b' }],
      { items: ['a', 'b'], index: 1 }],
    ['opening another study cuts after the index and appends', { items: ['a', 'b', 'c'], index: 0 }, [{ open: 'x' }],
      { items: ['a', 'x'], index: 1 }],
    ['three tab switches then three steps back return to the first study', EMPTY_TRAIL,
      [{ open: 'a' }, { go: 'b' }, { go: 'c' }, { go: 'd' }, { step: -1 }, { step: -1 }, { step: -1 }],
      { items: ['a', 'b', 'c', 'd'], index: 0 }],
    ['"→" after stepping back moves forward again', EMPTY_TRAIL,
      [{ open: 'a' }, { go: 'b' }, { step: -1 }, { step: 1 }], { items: ['a', 'b'], index: 1 }],
    ['stepping past either end does nothing', EMPTY_TRAIL,
      [{ open: 'a' }, { go: 'b' }, { step: 1 }, { step: -1 }, { step: -1 }], { items: ['a', 'b'], index: 0 }],
    ['navigating after "←" discards the entries after the current one', EMPTY_TRAIL,
      [{ open: 'a' }, { go: 'b' }, { go: 'c' }, { step: -1 }, { go: 'x' }], { items: ['a', 'b', 'x'], index: 2 }],
    ['a word chosen in place survives a tab switch, "←" and "→"', EMPTY_TRAIL,
      [{ open: 'a' }, { replace: 'a+word' }, { go: 'b' }, { step: -1 }, { step: 1 }], { items: ['a+word', 'b'], index: 1 }],
    ['"←" keeps what was chosen in the study it leaves', EMPTY_TRAIL,
      [{ open: 'a' }, { go: 'b' }, { replace: 'b+word' }, { step: -1 }], { items: ['a', 'b+word'], index: 0 }],
    ['a study rewritten twice keeps only its latest address', EMPTY_TRAIL,
      [{ open: 'a' }, { replace: 'a+1' }, { replace: 'a+2' }, { go: 'b' }], { items: ['a+2', 'b'], index: 1 }],
    ['a 21st navigation drops the oldest entry', EMPTY_TRAIL,
      [{ open: 's0' }, ...seq(20, 'n').map((go) => ({ go }))],
      { items: seq(20, 'n'), index: 19 }],
  ])('%s', (_name, start, ops, expected) => {
    expect(play(start, ops)).toEqual(expected);
  });

  it('starts afresh at the current address when the stored trail does not stand on it', () => {
    expect(trailOnNavigation({ items: ['a', 'b'], index: 1 }, 'c', 'y')).toEqual({ items: ['c', 'y'], index: 1 });
    // Standing on neither the opened nor the current address.
    expect(trailOnNavigation({ items: ['a', 'b'], index: 1 }, 'c+word', 'y', 'c')).toEqual({ items: ['c+word', 'y'], index: 1 });
  });

  it('moves only the current item, and only when it is the opened address', () => {
    const trail: StudyTrail = { items: ['a', 'b', 'a'], index: 0 };
    expect(trailReplacedInPlace(trail, 'a', 'a+word')).toEqual({ items: ['a+word', 'b', 'a'], index: 0 });
    expect(trailReplacedInPlace(trail, 'b', 'b+word')).toBe(trail);
    expect(trailReplacedInPlace(trail, 'a', 'a')).toBe(trail);
    expect(trailReplacedInPlace(EMPTY_TRAIL, 'a', 'a+word')).toBe(EMPTY_TRAIL);
  });

  it('keeps the last 20 entries with the index on the newest when a long trail grows', () => {
    const full: StudyTrail = { items: seq(20), index: 19 };
    expect(trailOnNavigation(full, 's19', 'new')).toEqual({ items: [...seq(20).slice(1), 'new'], index: 19 });
  });

  it.each([
    ['absent', undefined],
    ['not JSON', '{items'],
    ['a list', '["a"]'],
    ['items missing', '{"index":0}'],
    ['index not an integer', '{"items":["a"],"index":0.5}'],
    ['index as text', '{"items":["a"],"index":"0"}'],
    ['index past the end', '{"items":["a"],"index":1}'],
    ['an item not an address', '{"items":["a",3],"index":0}'],
  ])('reads a stored trail that is %s as empty', (_name, text) => {
    expect(parseTrail(text)).toEqual(EMPTY_TRAIL);
  });

  it('reads a well-formed stored trail', () => {
    expect(parseTrail('{"items":["a","b"],"index":1,"extra":true}')).toEqual({ items: ['a', 'b'], index: 1 });
  });
});
