/** The element a component test renders into, made and cleared around every test. */
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach } from 'vitest';

/**
 * Gives each test of the enclosing file or block a fresh element in the document, handed to `use`,
 * and unmounts what was rendered into it and removes it after the test. Called after the file's own
 * hooks, the element is made last before a test and cleared first after it.
 */
export function renderRoot(use: (root: HTMLElement) => void): void {
  let root: HTMLElement;
  beforeEach(() => {
    root = document.createElement('div');
    document.body.append(root);
    use(root);
  });
  afterEach(() => {
    act(() => render(null, root));
    root.remove();
  });
}
