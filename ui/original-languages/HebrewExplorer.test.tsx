// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { fixtureFetch, type Json } from '../foundations/testing/editionFixtures';
import { renderRoot } from '../foundations/testing/renderRoot';
import { libraryViewProps } from '../library/testing/viewProps';
import { createHebrewCorpus } from './hebrew';
import { HebrewExplorer } from './HebrewExplorer';
import { createHebrewGlosses } from './hebrewGlosses';
import { hebrewExplorerMessages as m, sourceEditionMessages } from './hebrewMessages';
import { HebrewSourcesContext } from './hebrewSources';
import { INVENTORY, STUDIES_PATH, corpusFiles, lexiconFiles, studiesIndex } from './testing/hebrewFixtures';

let root: HTMLElement;
renderRoot((element) => (root = element));

/** The collection on the fixture corpus, with its two studies installed unless told otherwise. */
async function show(query: string, change: { installed?: boolean; files?: (files: Record<string, Json>) => void } = {}): Promise<void> {
  const files: Record<string, Json> = { ...corpusFiles(), ...lexiconFiles(), [STUDIES_PATH]: studiesIndex() };
  change.files?.(files);
  const fetch = fixtureFetch([], files);
  const sources = {
    corpus: createHebrewCorpus({ fetch, inventory: INVENTORY, studyCount: change.installed === false ? undefined : 2 }),
    glosses: createHebrewGlosses({ fetch }),
  };
  const props = libraryViewProps(`?${query}`);
  act(() =>
    render(
      <HebrewSourcesContext.Provider value={sources}>
        <HebrewExplorer {...props} />
      </HebrewSourcesContext.Provider>,
      root,
    ),
  );
  for (let i = 0; i < 20; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

/** Waits for a check to hold: the first render also loads code and hashes files, which a busy machine slows. */
const settle = (check: () => void) => vi.waitFor(check, { timeout: 20_000 });

const cardTitles = () => [...root.querySelectorAll('.hebrew-study-cards h3')].map((title) => title.textContent);

describe('the Hebrew Word Studies face', () => {
  it('lists the installed studies by transliteration, filtered by the address query', async () => {
    await show('view=hebrew');
    await settle(() => expect(cardTitles()).toEqual(['bara', 'yehi or']));
    expect(root.querySelector('form')?.textContent).toContain(m.studiesHelp);
    expect([...root.querySelectorAll('form a')].map((link) => link.getAttribute('href'))).toEqual(['/library?view=fulltext']);
    await show('view=hebrew&q=LIGHT');
    await settle(() => expect(cardTitles()).toEqual(['yehi or']));
  });

  it('leads back to a qualifying reader address, and carries it into the explorer', async () => {
    const reader = '/read/MAL/3?translation=WLC&verses=24';
    await show(`view=hebrew&returnTo=${encodeURIComponent(reader)}`);
    await settle(() => expect(cardTitles()).not.toEqual([]));
    const links = [...root.querySelectorAll('a')].map((link) => [link.textContent, link.getAttribute('href')]);
    expect(links).toContainEqual([m.returnToScripture, reader]);
    expect(links).toContainEqual([m.exploreWords, `/library?view=hebrew&returnTo=${encodeURIComponent(reader)}&words=1`]);
    await show('view=hebrew&returnTo=%2Flibrary%3Fview%3Doverview');
    await settle(() => expect(cardTitles()).not.toEqual([]));
    expect(root.textContent).not.toContain(m.returnToScripture);
  });

  it('says the studies are not installed, and offers no filter, when the tree holds no release', async () => {
    await show('view=hebrew', { installed: false });
    await settle(() => expect(root.querySelector('.notice')?.textContent).toBe(m.studiesNotInstalled));
    expect(root.querySelector('form')).toBeNull();
    expect(root.querySelector('.hebrew-study-cards')).toBeNull();
  });

  it('shows an unreadable studies index as an alert', async () => {
    await show('view=hebrew', { files: (files) => delete files[STUDIES_PATH] });
    await settle(() => expect(root.querySelector('[role="alert"]')?.textContent).toBe(sourceEditionMessages.studiesUnreadable));
    expect(root.querySelector('.hebrew-study-cards')).toBeNull();
  });
});

describe('the explorer for one key', () => {
  it('shows the studies of that key when installed, and nothing about studies otherwise', async () => {
    await show('view=hebrew&hebrew=H1961');
    await settle(() => expect(cardTitles()).toEqual(['yehi or']));
    expect(root.querySelector('.hebrew-study-cards [role="status"]')?.textContent).toBe('1 word study');
    await show('view=hebrew&hebrew=H1961', { installed: false });
    // The key's header shows once its data is read; only then is the absence of studies telling.
    await settle(() => expect(root.querySelector('.hebrew-explorer-key')).not.toBeNull());
    expect(root.querySelector('.hebrew-study-cards')).toBeNull();
    expect(root.textContent).not.toContain('word stud');
  });
});

describe('the header of an explored key', () => {
  it('names the dictionary transliteration once, and marks an Aramaic form as Aramaic', async () => {
    const cases: [string, string, string][] = [
      ['H1254a', 'he', 'Dictionary transliteration · bārāʾ'],
      ['A4430', 'arc', 'Dictionary transliteration · meleḵ'],
    ];
    for (const [key, lang, line] of cases) {
      await show(`view=hebrew&hebrew=${key}`);
      await settle(() => expect(root.querySelector('.hebrew-dictionary-heading'), key).not.toBeNull());
      const header = root.querySelector('.hebrew-explorer-key')!;
      expect(header.querySelector('h3')?.getAttribute('lang'), key).toBe(lang);
      expect([...header.querySelectorAll('p')].map((p) => p.textContent), key).toContain(line);
      expect(root.querySelector('.hebrew-dictionary-transliteration'), key).toBeNull();
    }
  });
});

