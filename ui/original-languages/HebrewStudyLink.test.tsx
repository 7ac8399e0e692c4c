// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { renderRoot } from '../foundations/testing/renderRoot';
import { registerHebrewViewExtensions, resetHebrewViewExtensions, type HebrewStudyLinkProps } from './extensions';
import { HebrewStudyLink } from './HebrewWordAnalysis';

let root: HTMLElement;
renderRoot((element) => (root = element));
afterEach(() => resetHebrewViewExtensions());

const study = { slug: 'ab', transliteration: 'ʾāb', description: 'Father', url: 'https://studies.example/hebrew/ab/', keys: ['H1'] };

describe('a Hebrew word study in the word details', () => {
  it('goes to the website until the library places its study link, which then gets the address and text', () => {
    act(() => render(<HebrewStudyLink study={study} />, root));
    expect(root.innerHTML).toBe('<a href="https://studies.example/hebrew/ab/" rel="external noopener">ʾāb — Father</a>');
    registerHebrewViewExtensions({
      StudyLink: ({ address, children }: HebrewStudyLinkProps) => <button data-address={address}>{children}</button>,
    });
    act(() => render(<HebrewStudyLink study={{ ...study, description: 'Father, ancestor' }} />, root));
    expect(root.innerHTML).toBe('<button data-address="https://studies.example/hebrew/ab/">ʾāb — Father, ancestor</button>');
  });
});
