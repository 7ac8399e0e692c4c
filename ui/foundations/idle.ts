/**
 * Work a view wants done soon but not before what the user is waiting for: it runs once the
 * document is idle, which is after the frame that shows the current view has been painted.
 * A document left before then never does it, so a reader stepping on through chapters pays only
 * for what it sees.
 */

/** Where the environment cannot tell idleness or frames (test documents): this long after now. */
const FALLBACK_MS = 50;

/** Runs `task` when the document is next idle, or after `timeout` ms at the latest; returns a cancel. */
export function whenIdle(task: () => void, timeout = 2000): () => void {
  if (typeof requestIdleCallback === 'function') {
    const id = requestIdleCallback(() => task(), { timeout });
    return () => cancelIdleCallback(id);
  }
  if (typeof requestAnimationFrame === 'function') return afterNextPaint(task, timeout);
  const id = setTimeout(task, Math.min(FALLBACK_MS, timeout));
  return () => clearTimeout(id);
}

/** Resolves when the document is next idle (see `whenIdle`). */
export function idle(timeout?: number): Promise<void> {
  return new Promise((resolve) => whenIdle(resolve, timeout));
}

/**
 * WebKit, the desktop program's engine, has no idle callback. A fixed delay there could fall
 * before the first paint of a slow first layout and hold it up; the task after the next frame
 * cannot. The timeout still applies where frames stop (a hidden window).
 */
function afterNextPaint(task: () => void, timeout: number): () => void {
  let settled = false;
  let afterFrame: ReturnType<typeof setTimeout> | undefined;
  const stop = () => {
    settled = true;
    cancelAnimationFrame(frame);
    clearTimeout(afterFrame);
    clearTimeout(latest);
  };
  const run = () => {
    if (settled) return;
    stop();
    task();
  };
  const frame = requestAnimationFrame(() => {
    afterFrame = setTimeout(run, 0);
  });
  const latest = setTimeout(run, timeout);
  return stop;
}
