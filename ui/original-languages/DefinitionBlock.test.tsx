// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { renderRoot } from '../foundations/testing/renderRoot';
import { DefinitionBlock, type DefinitionWord } from './DefinitionBlock';
import { registerGreekViewExtensions, resetGreekViewExtensions } from './extensions';
import { GreekSourcesContext, type GreekSources } from './greekSources';
import type { AbbottSmithEntry } from './lexicons';
import { abbottSmithEntry, deferred, fakeSources, lookup } from './testing/greekFixtures';

let root: HTMLElement;

afterEach(() => {
  resetGreekViewExtensions();
});

renderRoot((element) => (root = element));

async function flush(): Promise<void> {
  for (let i = 0; i < 4; i++) await act(async () => await Promise.resolve());
}

function show(sources: GreekSources, word: DefinitionWord, size: 'compact' | 'full' = 'compact'): void {
  act(() =>
    render(
      <GreekSourcesContext.Provider value={sources}>
        <DefinitionBlock word={word} size={size} />
      </GreekSourcesContext.Provider>,
      root,
    ),
  );
}

const texts = () => [...root.querySelectorAll('.definition-block > p')].map((p) => p.textContent);

describe('the Dodson part', () => {
  it('shows "Loading definition…" until the lookup arrives, then the brief or the full definition', async () => {
    const pending = deferred<typeof lookup>();
    const sources = fakeSources({ loadDodson: () => pending.promise });
    show(sources, { lemma: 'λόγος', strongs: '3056' });
    expect(texts()).toEqual(['Dodson Greek Lexicon (2010)', 'Loading definition…']);
    pending.resolve(lookup);
    await flush();
    expect(texts()).toEqual(['Dodson Greek Lexicon (2010)', 'a word', 'Dictionary meaning range; the passage determines the sense.']);
    show(sources, { lemma: 'λόγος', strongs: '3056' }, 'full');
    expect(root.querySelector('.definition-text')!.textContent).toBe('a word, speech, account');
  });

  it('says the lexicon could not be loaded, and the next block that needs it tries again', async () => {
    const loadDodson = vi.fn().mockRejectedValueOnce(new Error('Lexicon release mismatch.')).mockResolvedValue(lookup);
    const sources = fakeSources({ loadDodson });
    show(sources, { lemma: 'λόγος', strongs: '3056' });
    await flush();
    expect(texts()).toEqual(['Dodson Greek Lexicon (2010)', 'Lexicon could not be loaded.']);
    act(() => render(null, root));
    show(sources, { lemma: 'λόγος', strongs: '3056' });
    await flush();
    expect(loadDodson).toHaveBeenCalledTimes(2);
    expect(root.querySelector('.definition-text')!.textContent).toBe('a word');
  });

  it.each([
    ['picks the entry of the word’s number', { lemma: 'ἄπειμι', strongs: '548' }, 'I am absent'],
    ['has none when the numbers name both entries', { lemma: 'ἄπειμι', strongs: '548&549' }, 'No verified Dodson entry is linked to this standard form.'],
    ['has none when no number matches', { lemma: 'λόγος', strongs: '3004' }, 'No verified Dodson entry is linked to this standard form.'],
    ['has none for an unknown lemma', { lemma: 'ῥῆμα', strongs: '4487' }, 'No verified Dodson entry is linked to this standard form.'],
  ])('%s', async (_name, word, expected) => {
    show(fakeSources(), word);
    await flush();
    expect(root.querySelector('.definition-text')!.textContent).toBe(expected);
  });

  it('adds the Septuagint sentence before the word-study links only for a Septuagint word', async () => {
    show(fakeSources(), { lemma: 'εἰμί', strongs: '1510&5707' });
    await flush();
    expect(texts().slice(1)).toEqual([
      'I am',
      'Dictionary meaning range; the passage determines the sense.',
      'Read Elias’s word study: Being and becoming ↗Kestrel Press commentary · Website · internet required',
    ]);
    expect(root.querySelector('a')!.getAttribute('href')).toBe('https://example.org/studies/estin');
    show(fakeSources(), { lemma: 'εἰμί', strongs: '1510', analysisReleaseId: 'lxx-rahlfs-1935-2026-10-07-v3' });
    await flush();
    expect(texts()[3]).toBe('Existing KP Greek word studies discuss this lemma; they are not OT passage commentary.');
    expect(texts()[4]).toContain('Read Elias’s word study: Being and becoming');
  });

  it('draws a registered word-study link and heading matches in their places', async () => {
    const terms: string[][] = [];
    registerGreekViewExtensions({
      WordStudyLink: ({ link }) => <button type="button">Study {link.title}</button>,
      HeadingMatches: (props) => {
        terms.push([...props.terms]);
        return null;
      },
    });
    show(fakeSources(), { lemma: 'εἰμί', strongs: '1510', gloss: 'is' }, 'full');
    await flush();
    expect(root.querySelector('.definition-block button')!.textContent).toBe('Study Being and becoming');
    expect(terms.at(-1)).toEqual(['εἰμί', 'is', 'I am']);
  });
});

describe('the Abbott-Smith block', () => {
  const summary = () => root.querySelector<HTMLElement>('.abbott-smith summary')!;
  const details = () => root.querySelector<HTMLDetailsElement>('.abbott-smith')!;
  const blockText = () => [...details().querySelectorAll(':scope > p, :scope > div > p, section p, section h4')].map((p) => p.textContent);

  function open(): void {
    act(() => {
      details().open = true;
      details().dispatchEvent(new Event('toggle'));
    });
  }

  it('is only in the full block, closed, and loads nothing until opened', async () => {
    const find = vi.fn(async () => [] as AbbottSmithEntry[]);
    show(fakeSources({ findAbbottSmithEntries: find }), { lemma: 'λόγος', strongs: '3056' });
    expect(root.querySelector('.abbott-smith')).toBeNull();
    show(fakeSources({ findAbbottSmithEntries: find }), { lemma: 'λόγος', strongs: '3056' }, 'full');
    await flush();
    expect(summary().textContent).toBe('Abbott-Smith · Greek Lexicon (1922)');
    expect(details().open).toBe(false);
    expect(find).not.toHaveBeenCalled();
    open();
    await flush();
    expect(find).toHaveBeenCalledWith('λόγος', '3056');
  });

  it('shows loading, then a failure with a retry that loads again', async () => {
    const first = deferred<AbbottSmithEntry[]>();
    const find = vi
      .fn()
      .mockReturnValueOnce(first.promise)
      .mockResolvedValueOnce([abbottSmithEntry('a00007', 'λόγος', ['G3056'], ['1. a word.', '(a) spoken.', 'cf. דָּבָר word.'])]);
    show(fakeSources({ findAbbottSmithEntries: find }), { lemma: 'λόγος', strongs: '3056' }, 'full');
    open();
    expect(details().querySelector('[role="status"]')!.textContent).toBe('Loading Abbott-Smith…');
    first.reject(new Error('Abbott-Smith could not be loaded.'));
    await flush();
    expect(details().querySelector('[role="alert"]')!.textContent).toBe('Abbott-Smith could not be loaded.');
    const retry = details().querySelector('button')!;
    expect(retry.textContent).toBe('Retry Abbott-Smith');
    act(() => retry.click());
    await flush();
    expect(find).toHaveBeenCalledTimes(2);
    const entry = details().querySelector('section')!;
    expect(entry.getAttribute('aria-label')).toBe('Abbott-Smith entry λόγος');
    expect([...entry.querySelectorAll('p')].map((p) => [p.className, p.textContent])).toEqual([
      ['abbott-smith-identifiers', 'Source Strong’s identifiers: G3056.'],
      ['dictionary-sense', '1. a word.'],
      ['dictionary-subpoint', '(a) spoken.'],
      ['', 'cf. דָּבָר word.'],
    ]);
    expect(entry.querySelector('bdi.hebrew-text')!.textContent).toBe('דָּבָר');
    expect(entry.querySelector('bdi')!.getAttribute('dir')).toBe('rtl');
  });

  it('counts several entries, marks headword-only links and cites the work', async () => {
    const entries = [abbottSmithEntry('a00002', 'ἄπ-ειμι', ['G548']), { ...abbottSmithEntry('a00004', 'ἄπειμι', []), historicalNtCounts: ['7 times'] }];
    show(fakeSources({ findAbbottSmithEntries: async () => entries }), { lemma: 'ἄπειμι', strongs: '  ' }, 'full');
    open();
    await flush();
    expect(blockText()).toEqual([
      '2 source entries match this headword. Each is retained separately.',
      'ἄπ-ειμι',
      'Source Strong’s identifiers: G548. Linked by exact headword.',
      'a word.',
      'ἄπειμι',
      'No Strong’s identifier is supplied for this entry. Linked by exact headword.',
      'a word.',
      'Abbott-Smith’s historical NT frequency note: 7 times. This is separate from the app’s indexed occurrence counts.',
      'G. Abbott-Smith, A Manual Greek Lexicon of the New Testament, first edition (1922). Historical definitions describe a meaning range; they do not select the sense of a word in this passage. Source abbreviations, citations and numbering are retained.',
      'Abbott-Smith transcription project Public-domain text and markup. Source and coverage',
    ]);
    const links = [...details().querySelectorAll('.abbott-smith-source a')].map((a) => a.getAttribute('href'));
    expect(links).toEqual([
      'https://github.com/translatable-exegetical-tools/Abbott-Smith',
      '/lexical/abbott-smith-1922-2026-10-14-v1/NOTICE.txt',
    ]);
  });

  it.each([
    ['3056', 'No Abbott-Smith entry matches this exact headword and source number. Spelling and accent differences are not guessed.'],
    ['', 'No Abbott-Smith entry matches this exact headword. Spelling and accent differences are not guessed.'],
  ])('says when nothing matches (Strong’s text "%s")', async (strongs, expected) => {
    show(fakeSources(), { lemma: 'λόγος', strongs }, 'full');
    open();
    await flush();
    expect(blockText()[0]).toBe(expected);
  });

  it('loads again for a new word while it is open', async () => {
    const find = vi.fn(async (lemma: string) => [abbottSmithEntry('a00001', lemma, [])]);
    const sources = fakeSources({ findAbbottSmithEntries: find });
    show(sources, { lemma: 'λόγος', strongs: '3056' }, 'full');
    open();
    await flush();
    show(sources, { lemma: 'ῥῆμα', strongs: '4487' }, 'full');
    await flush();
    expect(find.mock.calls).toEqual([
      ['λόγος', '3056'],
      ['ῥῆμα', '4487'],
    ]);
    expect(details().open).toBe(true);
    expect(details().querySelector('h4')!.textContent).toBe('ῥῆμα');
  });
});
