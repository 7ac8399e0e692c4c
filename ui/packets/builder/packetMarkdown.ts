/**
 * A complete study's markdown as it is printed in a packet: raw HTML (the editorial comments many
 * studies begin with included) is dropped, images become their alternative text, every element id
 * gets the study's own prefix so that two studies in one packet never share one (fragment links
 * follow the prefix and keep jumping within their study), and any other link resolves against the
 * study's address on the author's website and stays a link only when that address is https.
 */
import { keepHttpsLink, linkTarget, markdownTemplate } from '../../foundations/markdownHtml';

/** The id prefix of a study's elements: `packet-greek-agape-` for `greek:agape`. */
export function packetIdPrefix(studyId: string): string {
  return `packet-${studyId.replace(/:/g, '-')}-`;
}

export function packetMarkdownHtml(markdown: string, studyId: string, base: string): string {
  const prefix = packetIdPrefix(studyId);
  const template = markdownTemplate(markdown);
  const content = template.content;
  for (const element of [...content.querySelectorAll('[id]')]) element.id = prefix + element.id;
  for (const link of [...content.querySelectorAll('a')]) {
    const href = link.getAttribute('href') ?? '';
    if (href.startsWith('#')) {
      if (href.length > 1) link.setAttribute('href', `#${prefix}${href.slice(1)}`);
      continue;
    }
    keepHttpsLink(link, linkTarget(href, base));
  }
  return template.innerHTML;
}
