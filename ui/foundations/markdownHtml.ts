/**
 * What every view that draws outside authors' markdown does to it: raw HTML is dropped, images
 * become their alternative text, and a link stays live only to an https address, opening outside.
 */
import { micromark } from 'micromark';
import type { HtmlExtension, Options } from 'micromark-util-types';
import { linkAttributes } from './outsideLinks';

const dropRawHtml: HtmlExtension = {
  exit: {
    htmlFlowData() {},
    htmlTextData() {},
  },
};

/** The rendered markdown, raw HTML dropped and images as their text, for the caller to finish. */
export function markdownTemplate(markdown: string, options: Options = {}): HTMLTemplateElement {
  const template = document.createElement('template');
  template.innerHTML = micromark(markdown, { ...options, htmlExtensions: [...(options.htmlExtensions ?? []), dropRawHtml] });
  for (const image of [...template.content.querySelectorAll('img')]) image.replaceWith(image.getAttribute('alt') ?? '');
  return template;
}

/**
 * Where a written link points, read against `base`; nothing for an unreadable address or an empty
 * one (the renderer empties an address it refuses, a script one say, which would else point here).
 */
export function linkTarget(href: string, base: string): URL | undefined {
  if (href === '') return undefined;
  try {
    return new URL(href, base);
  } catch {
    return undefined;
  }
}

/** Points `link` at `target` as an outside link when it is https; any other link becomes its text. */
export function keepHttpsLink(link: HTMLAnchorElement, target: URL | undefined): void {
  if (target?.protocol !== 'https:') {
    link.replaceWith(...link.childNodes);
    return;
  }
  link.setAttribute('href', target.href);
  for (const [name, value] of Object.entries(linkAttributes(target.href))) {
    if (typeof value === 'string') link.setAttribute(name, value);
  }
}
