/**
 * A study or comparison block's markdown as HTML for the context view: raw HTML is dropped, images
 * become their alternative text, and a link stays live only when it resolves to an https address
 * (it then opens outside, in the browser); any other link becomes its text.
 */
import { micromark } from 'micromark';
import type { HtmlExtension } from 'micromark-util-types';
import { linkAttributes } from '../foundations/outsideLinks';

const dropRawHtml: HtmlExtension = {
  exit: {
    htmlFlowData() {},
    htmlTextData() {},
  },
};

/**
 * The HTML of `markdown`. Relative links resolve against `base`; the program's own origin is not
 * https, so with no author's website they stay text.
 */
export function blockMarkdownHtml(markdown: string, base: string): string {
  const template = document.createElement('template');
  template.innerHTML = micromark(markdown, { htmlExtensions: [dropRawHtml] });
  const content = template.content;
  for (const image of [...content.querySelectorAll('img')]) image.replaceWith(image.getAttribute('alt') ?? '');
  for (const link of [...content.querySelectorAll('a')]) {
    let target: URL | undefined;
    try {
      target = new URL(link.getAttribute('href') ?? '', base);
    } catch {
      target = undefined;
    }
    if (target?.protocol !== 'https:') {
      link.replaceWith(...link.childNodes);
      continue;
    }
    link.setAttribute('href', target.href);
    for (const [name, value] of Object.entries(linkAttributes(target.href))) {
      if (typeof value === 'string') link.setAttribute(name, value);
    }
  }
  return template.innerHTML;
}
