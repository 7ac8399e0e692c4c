/**
 * In-place navigation between library addresses: a `/library` address pushes a history entry and
 * the workspace re-reads it, any other address loads as a new document. The scroll offset of the
 * entry being left is kept in its history state, so that back and forward can restore it.
 */
import { openAddress, pushAddress, replaceAddress } from '../foundations/navigation';

const SCROLL_STATE = 'libraryScrollY';

/** The path and query of `href` when it is a library address of this origin, else nothing. */
export function libraryTarget(href: string, origin: string = location.origin): string | undefined {
  let url: URL;
  try {
    url = new URL(href, origin);
  } catch {
    return undefined;
  }
  if (url.origin !== origin || url.pathname !== '/library') return undefined;
  return url.pathname + url.search;
}

/**
 * The library address a click on a link should open in place, or nothing when the click is left
 * to the platform: another page, a modified or secondary click, a link opening elsewhere.
 */
export function inPlaceClickTarget(event: MouseEvent): { address: string; link: HTMLAnchorElement } | undefined {
  if (event.defaultPrevented || event.button !== 0) return undefined;
  if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return undefined;
  const link = (event.target as Element | null)?.closest?.('a[href]');
  if (!(link instanceof HTMLAnchorElement)) return undefined;
  if ((link.target && link.target !== '_self') || link.hasAttribute('download')) return undefined;
  const address = libraryTarget(link.getAttribute('href') ?? '');
  return address === undefined ? undefined : { address, link };
}

function rememberScroll(): void {
  const state: unknown = history.state;
  const base = typeof state === 'object' && state !== null ? state : {};
  history.replaceState({ ...base, [SCROLL_STATE]: window.scrollY }, '');
}

/** The scroll offset kept in the current entry's state, when there is one. */
export function rememberedScroll(): number | undefined {
  const state: unknown = history.state;
  if (typeof state !== 'object' || state === null) return undefined;
  const y = (state as Record<string, unknown>)[SCROLL_STATE];
  return typeof y === 'number' && Number.isFinite(y) ? y : undefined;
}

/** Opens the address: in place for a library address (pushed, or replacing the entry), else as a new document. */
export function navigateLibrary(address: string, options: { replace?: boolean } = {}): void {
  const target = libraryTarget(address);
  if (target === undefined) {
    openAddress(address);
    return;
  }
  if (options.replace) {
    replaceAddress(target);
    return;
  }
  rememberScroll();
  pushAddress(target);
}
