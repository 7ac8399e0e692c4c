/**
 * A study or comparison block's markdown as HTML for the context view: raw HTML is dropped, images
 * become their alternative text, and a link stays live only when it resolves to an https address
 * (it then opens outside, in the browser); any other link becomes its text.
 */
import { keepHttpsLink, linkTarget, markdownTemplate } from '../foundations/markdownHtml';

/**
 * The HTML of `markdown`. Relative links resolve against `base`; the program's own origin is not
 * https, so with no author's website they stay text.
 */
export function blockMarkdownHtml(markdown: string, base: string): string {
  const template = markdownTemplate(markdown);
  for (const link of [...template.content.querySelectorAll('a')]) keepHttpsLink(link, linkTarget(link.getAttribute('href') ?? '', base));
  return template.innerHTML;
}
