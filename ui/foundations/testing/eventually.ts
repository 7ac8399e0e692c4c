/** Waiting in component tests for what a first render does in real time. */
import { vi } from 'vitest';

/**
 * Waits until `check` passes, retrying it as the page settles. A first render may load code on first
 * use and hash files, which a busy machine slows far beyond any fixed number of turns.
 */
export const eventually = (check: () => void): Promise<void> => vi.waitFor(check, { timeout: 20_000 });
