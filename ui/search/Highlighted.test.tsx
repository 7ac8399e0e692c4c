// @vitest-environment happy-dom
import { render } from 'preact';
import { describe, expect, it } from 'vitest';
import { Highlighted, markMatches } from './Highlighted';
import { parseQuery } from './tokenize';

const marks = (root: Element) => [...root.querySelectorAll('mark')].map((mark) => mark.textContent);

describe('Highlighted', () => {
  it('gives each Hebrew and other run the parts of the ranges inside it', () => {
    const root = document.createElement('div');
    render(<Highlighted text="the word אמונה faith" groups={parseQuery('"word אמונה faith"')} />, root);
    expect(marks(root)).toEqual(['word ', 'אמונה', ' faith']);
    expect(root.querySelector('bdi[dir="rtl"]')!.textContent).toBe('אמונה');
    expect(root.textContent).toBe('the word אמונה faith');
  });
});

describe('markMatches', () => {
  const article = (html: string) => {
    const root = document.createElement('article');
    root.innerHTML = html;
    return root;
  };

  it('marks a phrase across inline elements piece by piece, never across two blocks', () => {
    const root = article('<p>the forgiveness <em>of</em> sins</p><p>forgiveness of</p><p>sins again</p>');
    markMatches(root, parseQuery('"forgiveness of sins"'));
    expect(marks(root)).toEqual(['forgiveness ', 'of', ' sins']);
    expect(root.textContent).toBe('the forgiveness of sinsforgiveness ofsins again');
  });

  it('replaces the marks of an earlier query and keeps the text whole', () => {
    const root = article('<p>Grace upon grace, and peace.</p>');
    markMatches(root, parseQuery('grace'));
    expect(marks(root)).toEqual(['Grace', 'grace']);
    markMatches(root, parseQuery('peace'));
    expect(marks(root)).toEqual(['peace']);
    markMatches(root, []);
    expect(root.innerHTML).toBe('<p>Grace upon grace, and peace.</p>');
  });
});
