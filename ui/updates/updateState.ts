/**
 * The update panel's state and the rules that move it: a pure reducer, so every state and every
 * transition is checked without a host or a page.
 */
import { updateMessages } from './messages';

export type UpdatePhase = 'idle' | 'checking' | 'current' | 'available' | 'downloading' | 'restarting' | 'error';

/** What a check that found an update hands over: the host's handle and the offer. */
export interface UpdateOffer {
  handle: number;
  version: string;
  /** Release notes as plain text; '' when the manifest has none. */
  body: string;
}

/** A progress message of download-and-install. */
export type DownloadEvent =
  | { event: 'Started'; contentLength?: number }
  | { event: 'Progress'; chunkLength: number }
  | { event: 'Finished' };

export interface UpdateState {
  phase: UpdatePhase;
  /** The running program's version, once the host has told it. */
  version?: string;
  message: string;
  offer?: UpdateOffer;
  /** 0 to 100 while known; undefined hides the bar. */
  percent?: number;
  downloaded: number;
  total?: number;
}

export type UpdateAction =
  | { type: 'version'; version: string }
  | { type: 'check-started' }
  | { type: 'check-found'; offer: UpdateOffer }
  | { type: 'check-none'; manual: boolean }
  | { type: 'check-failed'; manual: boolean }
  | { type: 'download-started' }
  | { type: 'progress'; event: DownloadEvent }
  | { type: 'installed' }
  | { type: 'install-failed' }
  | { type: 'dismissed' };

export const initialUpdateState: UpdateState = { phase: 'idle', message: '', downloaded: 0 };

/** Once a day: the automatic check interval, in milliseconds. */
export const CHECK_INTERVAL_MS = 86_400_000;
export const CHECK_TIMEOUT_MS = 30_000;

/**
 * Whether the page starts a check on its own, from the stored time of the last check: when there
 * is none, when it is not a finite number, when it is a day or more old, or when it lies in the
 * future (a clock that was wrong once must not silence the check until that date comes round).
 */
export function isAutomaticCheckDue(stored: string | undefined, now: number): boolean {
  if (stored === undefined) return true;
  const last = Number(stored);
  if (!Number.isFinite(last)) return true;
  return now - last >= CHECK_INTERVAL_MS || last > now;
}

function progressed(state: UpdateState, event: DownloadEvent): UpdateState {
  switch (event.event) {
    case 'Started': {
      const total = event.contentLength !== undefined && event.contentLength >= 0 ? event.contentLength : undefined;
      // Without a total there is nothing to show until the end.
      return { ...state, downloaded: 0, total, percent: total === undefined ? undefined : 0 };
    }
    case 'Progress': {
      const downloaded = state.downloaded + event.chunkLength;
      const percent =
        state.total !== undefined && state.total > 0
          ? Math.min(100, Math.round((100 * downloaded) / state.total))
          : undefined;
      return { ...state, downloaded, percent };
    }
    case 'Finished':
      return { ...state, percent: 100 };
  }
}

export function updateReducer(state: UpdateState, action: UpdateAction): UpdateState {
  switch (action.type) {
    case 'version':
      return { ...state, version: action.version };
    case 'check-started':
      return { ...state, phase: 'checking', message: '' };
    case 'check-found':
      return { ...state, phase: 'available', message: '', offer: action.offer };
    case 'check-none':
      return { ...state, phase: action.manual ? 'current' : 'idle', message: '' };
    case 'check-failed':
      return action.manual
        ? { ...state, phase: 'error', message: updateMessages.checkFailed }
        : { ...state, phase: 'idle', message: '' };
    case 'download-started':
      return {
        ...state,
        phase: 'downloading',
        message: updateMessages.downloading,
        percent: undefined,
        downloaded: 0,
        total: undefined,
      };
    case 'progress':
      return state.phase === 'downloading' ? progressed(state, action.event) : state;
    case 'installed':
      return { ...state, phase: 'restarting', message: updateMessages.restarting };
    case 'install-failed':
      return { ...state, phase: 'error', message: updateMessages.installFailed };
    case 'dismissed':
      return { ...initialUpdateState, version: state.version };
  }
}
