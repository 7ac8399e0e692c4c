import { describe, expect, it } from 'vitest';
import {
  EMPTY_TRAIL,
  parseTrail,
  trailOnNavigation,
  trailOnOpening,
  trailStep,
  type StudyTrail,
} from './trail';

/** One step of a study session: a study opening, an in-pane move, or "←" / "→". */
type Op = { open: string } | { go: string } | { step: -1 | 1 };

/** Plays the steps the way the pane does: every move reloads and the pane opens on its target. */
function play(start: StudyTrail, ops: readonly Op[]): StudyTrail {
  let trail = start;
  let at = '';
  for (const op of ops) {
    if ('open' in op) {
      at = op.open;
      trail = trailOnOpening(trail, at);
    } else if ('go' in op) {
      trail = trailOnNavigation(trail, at, op.go);
      at = op.go;
      trail = trailOnOpening(trail, at);
    } else {
      const moved = trailStep(trail, op.step);
      if (moved) {
        trail = moved;
        at = trail.items[trail.index]!;
        trail = trailOnOpening(trail, at);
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
    ['a 21st navigation drops the oldest entry', EMPTY_TRAIL,
      [{ open: 's0' }, ...seq(20, 'n').map((go) => ({ go }))],
      { items: seq(20, 'n'), index: 19 }],
  ])('%s', (_name, start, ops, expected) => {
    expect(play(start, ops)).toEqual(expected);
  });

  it('starts afresh at the current address when the stored trail does not stand on it', () => {
    expect(trailOnNavigation({ items: ['a', 'b'], index: 1 }, 'c', 'y')).toEqual({ items: ['c', 'y'], index: 1 });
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
