// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { blockMarkdownHtml } from './blockMarkdown';

const BASE = 'https://example.org/studies/agape';

describe('a block of outside markdown in the context view', () => {
  it.each([
    ['an https link stays, opening outside', '[site](https://example.org/a)', '<p><a href="https://example.org/a" target="_blank" rel="noopener noreferrer">site</a></p>'],
    ['a relative link resolves against the base', '[next](eros)', '<p><a href="https://example.org/studies/eros" target="_blank" rel="noopener noreferrer">next</a></p>'],
    ['an http link becomes its text', '[old](http://example.org/)', '<p>old</p>'],
    // The renderer empties a script address; read against the base it would point at the study's own page.
    ['a script link becomes its text', '[run](javascript:alert(1))', '<p>run</p>'],
    ['raw HTML is dropped', 'a <b>bold</b> word\n\n<!-- editor: check -->', '<p>a bold word</p>\n'],
    ['an image becomes its alternative text', '![a map](map.png)', '<p>a map</p>'],
  ])('%s', (_name, markdown, html) => {
    expect(blockMarkdownHtml(markdown, BASE).trim()).toBe(html.trim());
  });

  it('keeps every link as text when there is no https base', () => {
    expect(blockMarkdownHtml('[see](other)', 'tessera://app/')).toBe('<p>see</p>');
  });
});
