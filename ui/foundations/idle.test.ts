import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { whenIdle } from './idle';

// The engine of the desktop program has frames but no idle callback: idle work waits for the paint.
describe('whenIdle without an idle callback', () => {
  let frames: (() => void)[];

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    frames = [];
    vi.stubGlobal('requestIdleCallback', undefined);
    vi.stubGlobal('requestAnimationFrame', (callback: () => void) => frames.push(callback));
    vi.stubGlobal('cancelAnimationFrame', (id: number) => {
      frames[id - 1] = () => undefined;
    });
  });

  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  const paint = () => frames.splice(0).forEach((frame) => frame());

  it('runs once, after the next frame has been painted, however long that frame takes', () => {
    const task = vi.fn();
    whenIdle(task);
    vi.advanceTimersByTime(500);
    expect(task).not.toHaveBeenCalled();
    paint();
    expect(task).not.toHaveBeenCalled();
    vi.advanceTimersByTime(0);
    expect(task).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(5000);
    expect(task).toHaveBeenCalledTimes(1);
  });

  it('runs at the timeout when no frame comes (a hidden window), and not again at the frame', () => {
    const task = vi.fn();
    whenIdle(task, 300);
    vi.advanceTimersByTime(300);
    expect(task).toHaveBeenCalledTimes(1);
    paint();
    vi.advanceTimersByTime(0);
    expect(task).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['before the frame', () => undefined],
    ['between the frame and the task', () => frames.splice(0).forEach((frame) => frame())],
  ])('never runs when cancelled %s', (_when, step) => {
    const task = vi.fn();
    const cancel = whenIdle(task, 300);
    step();
    cancel();
    paint();
    vi.advanceTimersByTime(1000);
    expect(task).not.toHaveBeenCalled();
  });
});
