/**
 * A word study's markdown (with GitHub's tables, footnotes, strikethrough, autolinks and task
 * lists) as HTML: raw HTML (the editorial comments at the top of many studies
 * included) is dropped, images become their alternative text, fragment links stay as written, a
 * link to a listed study becomes the program's own address for it, and any other link stays live
 * only when it resolves to an https address (it then opens outside, in the browser).
 */
import { gfm, gfmHtml } from 'micromark-extension-gfm';
import { keepHttpsLink, linkTarget, markdownTemplate } from '../foundations/markdownHtml';
import './studyMarkdown.css';

// The footnotes' heading is for screen readers (the rule above the notes sets them apart), hidden the
// way the rest of the program hides such text.
const footnotes = { labelAttributes: 'class="visually-hidden"' };

/**
 * The HTML of `markdown`. Relative links resolve against the study's own address `base`;
 * `studyAddress` gives the in-program address of the study at a resolved address, if one is listed.
 * With `asButtons`, such a link becomes a button carrying that address in `data-study` instead (the
 * reader shows the study in place rather than navigating).
 */
export function studyMarkdownHtml(
  markdown: string,
  base: string,
  studyAddress: (url: string) => string | undefined,
  asButtons = false,
): string {
  const template = markdownTemplate(markdown, { extensions: [gfm()], htmlExtensions: [gfmHtml(footnotes)] });
  for (const link of [...template.content.querySelectorAll('a')]) {
    const href = link.getAttribute('href') ?? '';
    if (href.startsWith('#')) continue;
    const target = linkTarget(href, base);
    const own = target && studyAddress(target.href);
    if (own !== undefined && asButtons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'study-link';
      button.dataset.study = own;
      button.append(...link.childNodes);
      link.replaceWith(button);
      continue;
    }
    if (own !== undefined) {
      link.setAttribute('href', own);
      continue;
    }
    keepHttpsLink(link, target);
  }
  return template.innerHTML;
}
