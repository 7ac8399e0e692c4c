/**
 * Outside links leave the window only through the user's browser and only over https. The click
 * handler runs in the capturing phase on the document, so it decides before any view's own handler.
 */
import { PUBLISHER_SITE, PUBLISHER_SITE_PATHS } from './config';
import { openInBrowser } from './hostBridge';
import { shellMessages } from './messages';

export type LinkDecision =
  /** Same origin: the view or the web view handles the click. */
  | { action: 'inside' }
  /** Cancel the click and hand the https address to the browser. */
  | { action: 'browser'; url: string }
  /** Cancel the click and do nothing (http, mailto, tel, …). */
  | { action: 'swallow' };

/**
 * Scheme and host, compared instead of URL.origin: for the program's private scheme the URL
 * parser reports an opaque "null" origin although the document's own origin is a real one.
 */
function originOf(url: URL): string {
  return `${url.protocol}//${url.host}`;
}

export function decideLink(href: string, documentUrl: string, publisherSite: string = PUBLISHER_SITE): LinkDecision {
  const base = new URL(documentUrl);
  let url: URL;
  try {
    url = new URL(href, base);
  } catch {
    return { action: 'inside' };
  }
  if (url.protocol === base.protocol && url.host === base.host) {
    const path = url.pathname.replace(/\/+$/, '');
    if (PUBLISHER_SITE_PATHS.includes(path)) {
      url = new URL(url.pathname + url.search + url.hash, publisherSite);
    }
  }
  if (originOf(url) === originOf(base)) return { action: 'inside' };
  return url.protocol === 'https:' ? { action: 'browser', url: url.href } : { action: 'swallow' };
}

export interface OutsideLinkOptions {
  open?: (url: string) => Promise<void>;
  alert?: (message: string) => void;
  publisherSite?: string;
}

function linkOf(target: EventTarget | null): HTMLAnchorElement | HTMLAreaElement | null {
  const element = target instanceof Element ? target : target instanceof Node ? target.parentElement : null;
  return element?.closest<HTMLAnchorElement | HTMLAreaElement>('a[href], area[href]') ?? null;
}

/** Installs the outside-link rule on a document; returns the function that removes it. */
export function installOutsideLinkHandler(doc: Document, options: OutsideLinkOptions = {}): () => void {
  const open = options.open ?? ((url: string) => openInBrowser(url));
  const alert = options.alert ?? ((message: string) => doc.defaultView?.alert(message));
  const onClick = (event: MouseEvent): void => {
    const link = linkOf(event.target);
    if (!link) return;
    const decision = decideLink(link.getAttribute('href') ?? '', doc.URL, options.publisherSite);
    if (decision.action === 'inside') return;
    event.preventDefault();
    event.stopPropagation();
    if (decision.action === 'browser') {
      open(decision.url).catch(() => alert(shellMessages.websiteNotOpened));
    }
  };
  doc.addEventListener('click', onClick, true);
  return () => doc.removeEventListener('click', onClick, true);
}

const OUTSIDE_HREF = /^(https?:|mailto:|tel:|\/\/)/i;

export function isOutsideHref(href: string | null | undefined): boolean {
  return OUTSIDE_HREF.test((href ?? '').trim());
}

/**
 * The rel of an outside link: the given words except "opener", then "noopener" and "noreferrer",
 * without duplicates.
 */
export function outsideRel(rel?: string | null): string {
  const words = (rel ?? '').split(/\s+/).filter((word) => word && word.toLowerCase() !== 'opener');
  const result: string[] = [];
  for (const word of [...words, 'noopener', 'noreferrer']) {
    if (!result.some((seen) => seen.toLowerCase() === word.toLowerCase())) result.push(word);
  }
  return result.join(' ');
}

/** Attributes every drawn link carries: target and rel for outside links, nothing for in-app ones. */
export function linkAttributes(href: string | null | undefined, rel?: string | null): { target?: string; rel?: string } {
  if (!isOutsideHref(href)) return rel ? { rel } : {};
  return { target: '_blank', rel: outsideRel(rel) };
}

function applyLinkAttributes(link: Element): void {
  const href = link.getAttribute('href');
  if (!isOutsideHref(href)) return;
  const rel = outsideRel(link.getAttribute('rel'));
  if (link.getAttribute('target') !== '_blank') link.setAttribute('target', '_blank');
  if (link.getAttribute('rel') !== rel) link.setAttribute('rel', rel);
}

/**
 * Keeps the outside-link attributes on every link under `root`, including links that arrive as
 * rendered markup (Markdown, notes) rather than through `<Link>`. Returns the function that stops it.
 */
export function keepOutsideLinkAttributes(root: Element | Document): () => void {
  const view = (root instanceof Document ? root : root.ownerDocument).defaultView;
  if (!view) return () => {};
  const sweep = (node: Node): void => {
    if (!(node instanceof view.Element)) return;
    if (node.matches('a[href], area[href]')) applyLinkAttributes(node);
    for (const link of node.querySelectorAll('a[href], area[href]')) applyLinkAttributes(link);
  };
  const observer = new view.MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'attributes') sweep(record.target);
      else record.addedNodes.forEach(sweep);
    }
  });
  observer.observe(root, { subtree: true, childList: true, attributes: true, attributeFilter: ['href', 'rel', 'target'] });
  sweep(root instanceof Document ? root.documentElement : root);
  return () => observer.disconnect();
}
