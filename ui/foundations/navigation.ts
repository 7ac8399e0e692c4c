/**
 * Moving between addresses. Most navigation loads a new document (`openAddress`); views that only
 * change their own sub-state write it into the current entry, or push an entry for a passage
 * selected in place, and the shell dispatches the new address to them without a reload.
 */
import { requestReadingFocus } from './storage';

export interface DispatchTicket {
  readonly id: number;
  /** False once a newer dispatch has started: a late result of this one must be dropped. */
  isCurrent(): boolean;
}

/** Counts dispatches so that results of superseded ones can be recognised. */
export class DispatchCounter {
  private latest = 0;

  next(): DispatchTicket {
    const id = ++this.latest;
    return { id, isCurrent: () => id === this.latest };
  }
}

type Listener = () => void;
const listeners = new Set<Listener>();

/** The shell listens here for addresses written in place that must be dispatched again. */
export function onAddressWritten(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function written(redispatch: boolean): void {
  if (!redispatch) return;
  for (const listener of [...listeners]) listener();
}

export interface WriteOptions {
  /** Dispatch the new address to the shell's views (default true). */
  redispatch?: boolean;
}

/** Writes the address into the current history entry (no back step). */
export function replaceAddress(address: string, options: WriteOptions = {}): void {
  history.replaceState(history.state, '', address);
  written(options.redispatch ?? true);
}

/** Pushes a new history entry for the address (a passage selected in place). */
export function pushAddress(address: string, options: WriteOptions = {}): void {
  history.pushState(null, '', address);
  written(options.redispatch ?? true);
}

/** Loads the address as a new document. */
export function openAddress(address: string, options: { focusReading?: boolean } = {}): void {
  if (options.focusReading) requestReadingFocus();
  location.assign(address);
}

/** Path and query of the document's current address. */
export function currentAddress(): string {
  return location.pathname + location.search;
}
