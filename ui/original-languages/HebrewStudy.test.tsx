// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import { fixtureFetch, type Json } from '../foundations/testing/editionFixtures';
import { parseRangeList } from '../foundations/references';
import { eventually } from '../foundations/testing/eventually';
import { renderRoot } from '../foundations/testing/renderRoot';
import type { SourceContext, StudyModeStatus } from '../study';
import { createHebrewCorpus } from './hebrew';
import { createHebrewGlosses } from './hebrewGlosses';
import { HebrewSourcesContext, type HebrewSources } from './hebrewSources';
import { HebrewStudy } from './HebrewStudy';
import { glossDisplayMessages as g, glossMessages, hebrewDictionaryDisplayMessages as d, hebrewStudyMessages as m } from './hebrewMessages';
import { corpusFiles, GLOSS_ROOT, glossTexts, INVENTORY, LEXICON_ROOT, lexiconFiles, sealGlosses } from './testing/hebrewFixtures';

let root: HTMLElement;
let statuses: StudyModeStatus[];

beforeEach(() => {
  statuses = [];
});

renderRoot((element) => (root = element));

async function flush(): Promise<void> {
  for (let i = 0; i < 12; i++) await act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));
}

/** Digests are computed by the platform's crypto, which can take longer than a few turns under load. */
async function until(condition: () => boolean): Promise<void> {
  const end = Date.now() + 20_000;
  while (!condition() && Date.now() < end) await act(async () => await new Promise((resolve) => setTimeout(resolve, 10)));
  if (!condition()) throw new Error(`still waiting for ${condition.toString()}`);
}

interface Fixture {
  sources: HebrewSources;
  corpusFetch: ReturnType<typeof fixtureFetch>;
  glossFiles: Record<string, string>;
  sealedGlosses: Record<string, string>;
}

async function fixture(change: { corpus?: (f: Record<string, Json>) => void; glosses?: (t: Record<string, string>) => void } = {}): Promise<Fixture> {
  const files = { ...corpusFiles(), ...lexiconFiles() };
  change.corpus?.(files);
  const corpusFetch = fixtureFetch([], files);
  const sealed = await sealGlosses(glossTexts());
  const glossFiles = { ...sealed.texts };
  change.glosses?.(glossFiles);
  const fetchBytes = async (path: string) => {
    const name = path.slice(GLOSS_ROOT.length);
    if (!Object.hasOwn(glossFiles, name)) throw new Error('404');
    return new TextEncoder().encode(glossFiles[name]);
  };
  return {
    sources: {
      corpus: createHebrewCorpus({ fetch: corpusFetch, inventory: INVENTORY, studyCount: undefined }),
      glosses: createHebrewGlosses({ fetch: corpusFetch, fetchBytes, manifestDigest: sealed.digest }),
    },
    corpusFetch,
    glossFiles,
    sealedGlosses: sealed.texts,
  };
}

interface ShowOptions {
  passage?: string;
  query?: string;
  docked?: boolean;
  source?: SourceContext;
  fixture?: Fixture;
}

async function show(options: ShowOptions = {}): Promise<Fixture> {
  const given = options.fixture ?? (await fixture());
  const address = `/read/GEN/1?translation=BSB&panel=hebrew${options.query ?? ''}`;
  history.replaceState(null, '', address);
  act(() =>
    render(
      <HebrewSourcesContext.Provider value={given.sources}>
        <HebrewStudy
          mode="hebrew"
          passage={parseRangeList(options.passage ?? 'Genesis 1:1-3')}
          edition="BSB"
          address={address}
          params={new URLSearchParams(address.slice(address.indexOf('?')))}
          source={options.source}
          docked={options.docked ?? false}
          navigate={() => undefined}
          report={(status) => statuses.push(status)}
        />
      </HebrewSourcesContext.Provider>,
      root,
    ),
  );
  await flush();
  return given;
}

const text = () => root.textContent ?? '';
const button = (name: string) => [...root.querySelectorAll('button')].find((b) => b.textContent === name)!;
const word = (id: string) => root.querySelector<HTMLButtonElement>(`#hebrew-study-${id}`)!;
const details = () => root.querySelector('[aria-label="Hebrew word details"]');

describe('the Hebrew study of an English passage', () => {
  it('shows loading, then the verses right to left with their English reading context and a link to the reader', async () => {
    const given = await fixture();
    const pending = show({ fixture: given });
    expect(text()).toContain(m.loading);
    await pending;
    expect(statuses[0]).toEqual({ loading: true, error: undefined });
    expect(statuses.at(-1)).toEqual({ loading: false });
    const verses = [...root.querySelectorAll('.hebrew-verse')];
    expect(verses.map((v) => v.querySelector('h3')!.textContent)).toEqual(['Genesis 1:1 (WLC)', 'Genesis 1:2 (WLC)', 'Genesis 1:3 (WLC)']);
    expect(verses[0]!.getAttribute('data-sync-numbers')).toBe('1:1');
    expect(verses[0]!.getAttribute('data-sync-anchors')).toBe('GEN.1.1');
    expect(verses[0]!.querySelector('.hebrew-context')!.textContent).toBe('English reading context: Genesis 1:1.');
    const line = verses[0]!.querySelector('.hebrew-verse-text')!;
    expect(line.getAttribute('dir')).toBe('rtl');
    expect(line.textContent).toBe('בְּרֵאשִׁ֖ית בָּרָ֣א אֱלֹהִ֑ים אֵ֥ת הַשָּׁמַ֖יִם׃');
    expect(text()).toContain(m.introPassage);
    expect(root.querySelector<HTMLAnchorElement>('.hebrew-open-reader a')!.getAttribute('href')).toBe('/read/GEN/1?translation=WLC&verses=1');
    // No studies release is installed: nothing asks for one, and no gloss loads until asked.
    expect(given.corpusFetch.requests.some((path) => path.startsWith('/kp/'))).toBe(false);
    expect(text()).not.toContain(g.loading);
  });

  it('names the references without Hebrew context, and marks a partial relationship', async () => {
    await show({ passage: 'Psalm 3:1-3' });
    expect(root.querySelector('.hebrew-missing')!.textContent).toBe(
      'No mapped Hebrew reading context for: Psalms 3:3. This does not mean the text is absent.',
    );
    const contexts = [...root.querySelectorAll('.hebrew-context')].map((p) => p.textContent);
    expect(contexts).toEqual([
      'English reading context: Psalms 3:1 · Partial source relationship.',
      'English reading context: Psalms 3:1, Psalms 3:2 · Partial source relationship.',
    ]);
  });

  it('shows a loader error as an alert in place of the verses', async () => {
    await show({ passage: 'Psalm 3:1', fixture: await fixture({ corpus: (f) => delete f['/corpus/original-languages-2026-10-09-v1/analysis/PSA/3.json'] }) });
    expect(statuses.at(-1)).toEqual({ loading: false, error: 'This edition’s local data could not be loaded.' });
    expect(root.querySelector('[role="alert"]')!.textContent).toBe('This edition’s local data could not be loaded.');
  });
});

describe('choosing a word', () => {
  it('opens the word details from the address, with parts, lemma field, morphology, gloss and dictionary', async () => {
    await show({ query: '&hebrewToken=01Nvk', docked: true });
    await until(() => root.querySelector('.hebrew-gloss-inline')?.textContent !== g.loading);
    expect(word('01Nvk').getAttribute('aria-pressed')).toBe('true');
    const panel = details()!;
    expect(panel.closest('.hebrew-detail-side')).not.toBeNull();
    expect(document.activeElement?.id).toBe('hebrew-word-heading');
    expect(panel.querySelector('h3')!.textContent).toBe('בָּרָ֣א');
    const terms = [...panel.querySelectorAll('.hebrew-details-list dd')].map((dd) => dd.textContent);
    expect(terms).toEqual(['בָּרָ֣א', '1254 a', 'HVqp3ms' + 'Hebrew: Verb qal perfect third person masculine singular']);
    expect(panel.querySelector('.hebrew-gloss-inline')!.textContent).toBe('he created');
    expect(panel.textContent).toContain(g.matchedNote);
    const block = panel.querySelector('[aria-label="Dictionary for H1254a"]')!;
    expect(block.querySelector('h5')!.textContent).toBe('Dictionary headword · H1254a · בָּרָא');
    expect(block.textContent).toContain('OSHB lexical gloss: to create');
    expect(block.textContent).toContain(d.homograph('H1254a'));
    expect(block.textContent).toContain('Exact OSHB mapping: BAA → b.ab.ac.');
    // The library's explorer is not part of this build: no link, and no placeholder for one.
    expect(panel.textContent).not.toContain('occurrences →');
  });

  it('ignores a stale hebrewToken', async () => {
    await show({ query: '&hebrewToken=99zzz' });
    expect(details()).toBeNull();
    expect(root.querySelectorAll('[aria-pressed="true"].hebrew-word')).toHaveLength(0);
    expect(text()).toContain('Genesis 1:1 (WLC)');
  });

  it('moves between words with the arrow keys, chooses with a press and closes back to the word', async () => {
    await show();
    const first = word('01xeN');
    expect(first.tabIndex).toBe(0);
    expect(word('01Nvk').tabIndex).toBe(-1);
    first.focus();
    act(() => {
      first.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true }));
    });
    expect(document.activeElement).toBe(word('01Nvk'));
    act(() => {
      word('01Nvk').dispatchEvent(new KeyboardEvent('keydown', { key: 'End', bubbles: true }));
    });
    expect(document.activeElement).toBe(word('03aaf'));
    act(() => word('03aaf').click());
    await flush();
    expect(location.search).toContain('hebrewToken=03aaf');
    expect(document.activeElement?.id).toBe('hebrew-word-heading');
    // Not docked: the details follow the word's own verse.
    expect(details()!.closest('.hebrew-verse')!.querySelector('h3')!.textContent).toBe('Genesis 1:3 (WLC)');
    expect(root.querySelector<HTMLAnchorElement>('.hebrew-open-reader a')!.getAttribute('href')).toBe('/read/GEN/1?translation=WLC&verses=3');
    act(() => button(m.closeWord).click());
    await flush();
    expect(details()).toBeNull();
    expect(location.search).not.toContain('hebrewToken');
    expect(document.activeElement).toBe(word('03aaf'));
  });

  it('shows a word whose key has no dictionary row with only the heading and the missing-entry texts', async () => {
    await show({ query: '&hebrewToken=03aac' });
    await eventually(() => {
      const block = details()!.querySelector('[aria-label="Dictionary for H1961"]')!;
      expect(block.querySelector('h5')!.textContent).toBe('Dictionary headword · H1961');
      expect(block.textContent).toContain(d.noStrongs);
      expect(block.textContent).toContain(d.noBdb + d.noMapping);
    });
  });
});

describe('the word-analysis display', () => {
  it('shows gloss, keys and tag under each word, and the note for a verse without a verified gloss match', async () => {
    await show({ query: '&hebrewView=analysis' });
    await until(() => word('01xeN').querySelector('.hebrew-inline-gloss')!.textContent !== g.loading);
    expect(button(m.wordAnalysis).getAttribute('aria-pressed')).toBe('true');
    expect(word('01xeN').textContent).toBe('בְּרֵאשִׁ֖יתin · beginningH7225HR/Ncfsa');
    expect(word('01XXa').querySelector('.hebrew-inline-gloss')!.textContent).toBe(g.blank);
    expect(word('02aaa').querySelector('.hebrew-inline-gloss')!.textContent).toBe(g.unavailable);
    const notes = [...root.querySelectorAll('.hebrew-verse')].map((v) => v.textContent!.includes(m.unmatchedVerse));
    expect(notes).toEqual([false, true, false]);
    act(() => button(m.hebrewText).click());
    expect(location.search).not.toContain('hebrewView');
    expect(word('01xeN').textContent).toBe('בְּרֵאשִׁ֖ית');
  });

  it('keeps the text and analysis when the glosses fail, and retries on request', async () => {
    const given = await fixture({ glosses: (t) => (t['GEN/1.json'] = t['GEN/1.json']!.replace('he.created', 'he.creates')) });
    await show({ query: '&hebrewView=analysis', fixture: given });
    await until(() => root.querySelector('.hebrew-gloss-error') !== null);
    const alert = root.querySelector('.hebrew-gloss-error')!;
    expect(alert.textContent).toContain(glossMessages.integrity + g.errorSuffix);
    expect(word('01xeN').textContent).toContain('H7225');
    given.glossFiles['GEN/1.json'] = given.sealedGlosses['GEN/1.json']!;
    act(() => button(g.retry).click());
    await until(() => root.querySelector('.hebrew-gloss-error') === null);
    await until(() => word('01xeN').querySelector('.hebrew-inline-gloss')!.textContent !== g.loading);
    expect(word('01xeN').querySelector('.hebrew-inline-gloss')!.textContent).toBe('in · beginning');
  });

  it('keeps the details usable when a dictionary fails, with its own retry', async () => {
    const given = await fixture({ corpus: (f) => delete f[`${LEXICON_ROOT}strongs/H430.json`] });
    await show({ query: '&hebrewToken=01TyA', fixture: given });
    const block = () => details()!.querySelector('[aria-label="Dictionary for H430"]')!;
    await eventually(() => expect(block().querySelector('[role="alert"]')!.textContent).toBe('Hebrew dictionary data could not be loaded.'));
    expect(details()!.textContent).toContain('Source lemma field');
    given.corpusFetch.files.set(`${LEXICON_ROOT}strongs/H430.json`, lexiconFiles()[`${LEXICON_ROOT}strongs/H430.json`]);
    act(() => button(d.retry).click());
    await flush();
    await eventually(() => expect(block().textContent).toContain('Strong’s Hebrew Dictionary · H430'));
  });
});

describe('beside a source reader', () => {
  const source = (book: string, chapter: number): SourceContext => ({
    book,
    chapter,
    label: `${book} ${chapter}`,
    greek: false,
    sync: true,
    revision: `${book}.${chapter}`,
  });

  it('offers the book’s Hebrew chapters and studies the source chapter', async () => {
    await show({ source: source('MAL', 3) });
    await eventually(() => expect(text()).toContain(m.introSourceChapter));
    const select = root.querySelector('select')!;
    expect(root.querySelector('label')!.textContent).toContain('Hebrew chapter · Malachi');
    expect([...select.options].map((o) => o.textContent)).toEqual([m.chooseChapter, '3']);
    expect(select.value).toBe('3');
    expect(root.querySelector('.hebrew-verse h3')!.textContent).toBe('Malachi 3:19 (WLC)');
    expect(root.querySelector('.hebrew-context')).toBeNull();
  });

  it('shows the unavailable chapter text for a chapter the Hebrew book lacks, and keeps a choice in the address', async () => {
    await show({ source: source('MAL', 4), query: '&hebrewToken=19aaa' });
    await eventually(() => expect(text()).toContain(m.chapterUnavailable));
    const select = root.querySelector('select')!;
    expect(select.value).toBe('0');
    select.value = '3';
    act(() => {
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await flush();
    expect(location.search).toContain('hebrewChapter=3');
    expect(location.search).not.toContain('hebrewToken');
    await eventually(() => expect(root.querySelector('.hebrew-verse h3')!.textContent).toBe('Malachi 3:19 (WLC)'));
  });
});
