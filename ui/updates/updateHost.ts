/**
 * The host operations the update panel uses, over the foundations' bridge client. Progress of
 * download-and-install arrives on a channel: the page names a channel number in the call, and the
 * host delivers each message by calling `window.__tesseraChannel(number, message)`.
 */
import { callHost, HostBridgeError, readHostVersion, restartProgram, type HostWindow } from '../foundations/hostBridge';
import { CHECK_TIMEOUT_MS, type DownloadEvent, type UpdateOffer } from './updateState';

export interface UpdateHost {
  readVersion(): Promise<string>;
  /** The offer, or null when no update is offered; rejects when the check fails. */
  check(): Promise<UpdateOffer | null>;
  downloadAndInstall(handle: number, onEvent: (event: DownloadEvent) => void): Promise<void>;
  restart(): Promise<void>;
  release(handle: number): Promise<void>;
}

type ChannelWindow = HostWindow & { __tesseraChannel?: (channel: number, message: unknown) => void };

const channels = new Map<number, (message: unknown) => void>();
let nextChannel = 1;

/** Opens a channel for host messages; `close` stops its delivery. */
export function openChannel(listener: (message: unknown) => void, win: HostWindow): { id: number; close(): void } {
  const target = win as ChannelWindow;
  target.__tesseraChannel ??= (channel, message) => channels.get(channel)?.(message);
  const id = nextChannel++;
  channels.set(id, listener);
  return { id, close: () => channels.delete(id) };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isCount(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0;
}

/** A progress message as the host sends it, or undefined for anything else. */
export function parseDownloadEvent(message: unknown): DownloadEvent | undefined {
  if (!isRecord(message)) return undefined;
  const data = isRecord(message.data) ? message.data : {};
  switch (message.event) {
    case 'Started':
      return isCount(data.contentLength) ? { event: 'Started', contentLength: data.contentLength } : { event: 'Started' };
    case 'Progress':
      return isCount(data.chunkLength) ? { event: 'Progress', chunkLength: data.chunkLength } : undefined;
    case 'Finished':
      return { event: 'Finished' };
    default:
      return undefined;
  }
}

/** The check's answer: null, or an update descriptor of which the panel keeps handle, version and notes. */
export function parseCheckResult(value: unknown): UpdateOffer | null {
  if (value === null || value === undefined) return null;
  if (!isRecord(value) || !Number.isInteger(value.handle) || typeof value.version !== 'string') {
    throw new HostBridgeError('The host answered the update check with something else than an update.');
  }
  return { handle: value.handle as number, version: value.version, body: typeof value.body === 'string' ? value.body : '' };
}

export function bridgeUpdateHost(win: HostWindow = globalThis as unknown as HostWindow): UpdateHost {
  return {
    readVersion: () => readHostVersion(win),
    async check() {
      const answer = await callHost('updateCheck', { timeout: CHECK_TIMEOUT_MS }, win);
      try {
        return parseCheckResult(answer);
      } catch (error) {
        // A handle the panel cannot use must not stay open in the host.
        if (isRecord(answer) && Number.isInteger(answer.handle)) {
          void callHost('releaseHandle', { handle: answer.handle }, win).catch(() => undefined);
        }
        throw error;
      }
    },
    async downloadAndInstall(handle, onEvent) {
      const channel = openChannel((message) => {
        const event = parseDownloadEvent(message);
        if (event) onEvent(event);
      }, win);
      try {
        await callHost('updateDownloadAndInstall', { handle, channel: channel.id }, win);
      } finally {
        channel.close();
      }
    },
    restart: () => restartProgram(win),
    async release(handle) {
      await callHost('releaseHandle', { handle }, win);
    },
  };
}
