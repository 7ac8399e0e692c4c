/**
 * Work a view wants done soon but not before what the user is waiting for: it runs once the
 * document is idle, which is after the frame that shows the current view has been painted.
 * A document left before then never does it, so a reader stepping on through chapters pays only
 * for what it sees.
 */

/** Where the environment cannot tell idleness (test documents, older engines): this long after now. */
const FALLBACK_MS = 50;

/** Runs `task` when the document is next idle, or after `timeout` ms at the latest; returns a cancel. */
export function whenIdle(task: () => void, timeout = 2000): () => void {
  if (typeof requestIdleCallback === 'function') {
    const id = requestIdleCallback(() => task(), { timeout });
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(task, Math.min(FALLBACK_MS, timeout));
  return () => clearTimeout(id);
}
