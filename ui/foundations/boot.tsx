/**
 * Start of the document: normalise the address, install the outside-link rule, render the page.
 * The order matters: the link rule must be in place before any view can draw a link.
 */
import { render } from 'preact';
import type { EditionLookup } from './dispatch';
import { installOutsideLinkHandler, keepOutsideLinkAttributes } from './outsideLinks';
import { App, type ShellViews } from './shell';

/**
 * The window's first address is `index.html`; every in-app address starts from `/`. The entry is
 * replaced, not pushed, so back does not return to the unnormalised address.
 */
export function normaliseAddress(win: Window = window): void {
  const { pathname, search, hash } = win.location;
  if (pathname === '' || pathname === '/index.html') {
    win.history.replaceState(win.history.state, '', `/${search}${hash}`);
  }
}

export interface BootOptions {
  views?: Partial<ShellViews>;
  editions: EditionLookup;
  root?: Element;
}

export function boot({ views, editions, root }: BootOptions): void {
  normaliseAddress();
  installOutsideLinkHandler(document);
  keepOutsideLinkAttributes(document);
  render(<App views={views} editions={editions} />, root ?? document.getElementById('app') ?? document.body);
}
