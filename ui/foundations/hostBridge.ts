/**
 * The client side of the host bridge. Inside the desktop window the host installs a script message
 * handler named `tessera`; its postMessage returns a promise of the host's reply, and a refused or
 * failed operation rejects with the host's message. Served to a plain browser by the loopback
 * server there is no handler: https links then open in a new tab and host-only features are absent.
 */

export type HostOperation =
  | 'openUrl'
  | 'version'
  | 'restart'
  | 'updateCheck'
  | 'updateDownload'
  | 'updateInstall'
  | 'updateDownloadAndInstall'
  | 'releaseHandle'
  | 'print'
  | 'saveFile';

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

/** The globals the client reads; a parameter so that tests can stand in for the host. */
export interface HostWindow {
  webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  open?(url: string, target: string, features: string): unknown;
}

export const BRIDGE_HANDLER = 'tessera';

export class HostBridgeError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'HostBridgeError';
  }
}

function currentWindow(): HostWindow {
  return globalThis as unknown as HostWindow;
}

function handlerOf(win: HostWindow): MessageHandler | undefined {
  const handler = win.webkit?.messageHandlers?.[BRIDGE_HANDLER];
  return handler && typeof handler.postMessage === 'function' ? handler : undefined;
}

/** True inside the desktop window, where the host answers bridge operations. */
export function isDesktopHost(win: HostWindow = currentWindow()): boolean {
  return handlerOf(win) !== undefined;
}

/** Calls one host operation; rejects with HostBridgeError when there is no host or it refuses. */
export async function callHost(
  op: HostOperation,
  args: Record<string, unknown> = {},
  win: HostWindow = currentWindow(),
): Promise<unknown> {
  const handler = handlerOf(win);
  if (!handler) throw new HostBridgeError(`The host operation ${op} is not available here.`);
  try {
    return await handler.postMessage({ ...args, op });
  } catch (error) {
    throw new HostBridgeError(error instanceof Error ? error.message : String(error));
  }
}

/**
 * Opens an https address in the user's browser. Only https is ever handed on; in a plain browser
 * the address opens in a new tab (which cannot report failure, since noopener hides the tab).
 */
export async function openInBrowser(url: string, win: HostWindow = currentWindow()): Promise<void> {
  if (!/^https:/i.test(url)) throw new HostBridgeError('Only https addresses open in the browser.');
  if (handlerOf(win)) {
    await callHost('openUrl', { url }, win);
    return;
  }
  if (typeof win.open !== 'function') throw new HostBridgeError('No browser is available.');
  win.open(url, '_blank', 'noopener,noreferrer');
}

export async function readHostVersion(win: HostWindow = currentWindow()): Promise<string> {
  const version = await callHost('version', {}, win);
  if (typeof version !== 'string') throw new HostBridgeError('The host did not report its version.');
  return version;
}

export async function restartProgram(win: HostWindow = currentWindow()): Promise<void> {
  await callHost('restart', {}, win);
}
