/**
 * A complete study's markdown as it is printed in a packet: raw HTML (the editorial comments many
 * studies begin with included) is dropped, images become their alternative text, every element id
 * gets the study's own prefix so that two studies in one packet never share one (fragment links
 * follow the prefix and keep jumping within their study), and any other link resolves against the
 * study's address on the author's website and stays a link only when that address is https.
 */
import { micromark } from 'micromark';
import type { HtmlExtension } from 'micromark-util-types';
import { linkAttributes } from '../../foundations/outsideLinks';

const dropRawHtml: HtmlExtension = {
  exit: {
    htmlFlowData() {},
    htmlTextData() {},
  },
};

/** The id prefix of a study's elements: `packet-greek-agape-` for `greek:agape`. */
export function packetIdPrefix(studyId: string): string {
  return `packet-${studyId.replace(/:/g, '-')}-`;
}

export function packetMarkdownHtml(markdown: string, studyId: string, base: string): string {
  const prefix = packetIdPrefix(studyId);
  const template = document.createElement('template');
  template.innerHTML = micromark(markdown, { htmlExtensions: [dropRawHtml] });
  const content = template.content;
  for (const image of [...content.querySelectorAll('img')]) image.replaceWith(image.getAttribute('alt') ?? '');
  for (const element of [...content.querySelectorAll('[id]')]) element.id = prefix + element.id;
  for (const link of [...content.querySelectorAll('a')]) {
    const href = link.getAttribute('href') ?? '';
    if (href.startsWith('#')) {
      if (href.length > 1) link.setAttribute('href', `#${prefix}${href.slice(1)}`);
      continue;
    }
    // An address the renderer refused (a script address, say) arrives empty: it becomes text.
    let target: URL | undefined;
    try {
      target = href === '' ? undefined : new URL(href, base);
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
