// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { unavailableData } from '../foundations/dataErrors';
import { parseRangeList } from '../foundations/references';
import { localKeys } from '../foundations/storage';
import { renderRoot } from '../foundations/testing/renderRoot';
import type { StudyModeStatus } from '../study';
import type { AnalysisSegment } from './analysisTypes';
import { registerGreekViewExtensions, resetGreekViewExtensions } from './extensions';
import { GreekSourcesContext, type GreekSources } from './greekSources';
import { GreekStudy } from './GreekStudy';
import { deferred, fakeSources, segment, unavailableSegment } from './testing/greekFixtures';

const BASE = '/read/JHN/1?translation=BSB&passage=JHN.1.1-JHN.1.3&panel=greek';

const VERSES: AnalysisSegment[] = [
  segment(
    'JHN.1.1',
    [
      { surface: 'Ἐν', lemma: 'ἐν', strongs: '1722', gloss: 'In', functional: 'PREP' },
      { surface: 'ἀρχῇ', lemma: 'ἀρχή', strongs: '746', gloss: 'beginning', functional: 'N-DSF' },
      { surface: 'ἦν', lemma: 'εἰμί', strongs: '1510&5707', gloss: 'was', functional: 'V-IAI-3S' },
      { surface: 'λόγος', lemma: 'λόγος', strongs: '3056', gloss: null, functional: 'N-NSM', form: 'N-NSF' },
    ],
    { separators: [' ', ' ', ' ὁ '], after: '.' },
  ),
  unavailableSegment('JHN.1.2', 'οὗτος ἦν ἐν ἀρχῇ'),
  segment('JHN.1.3', [
    { surface: 'πάντα', lemma: 'πᾶς', strongs: '3956', gloss: 'all things', functional: 'A-NPN' },
    { surface: 'ἐγένετο', lemma: 'γίνομαι', strongs: '1096', gloss: 'came into being', functional: 'V-2ADI-3S' },
  ]),
];

let root: HTMLElement;
let statuses: StudyModeStatus[];

beforeEach(() => {
  localStorage.clear();
  statuses = [];
});

afterEach(() => {
  document.querySelectorAll('.word-popup').forEach((popup) => popup.remove());
  vi.restoreAllMocks();
  resetGreekViewExtensions();
});

renderRoot((element) => (root = element));

async function flush(): Promise<void> {
  for (let i = 0; i < 6; i++) await act(async () => await Promise.resolve());
}

interface ShowOptions {
  query?: string;
  docked?: boolean;
  sources?: GreekSources;
  segments?: AnalysisSegment[];
}

async function show(options: ShowOptions = {}): Promise<GreekSources> {
  const address = BASE + (options.query ?? '');
  history.replaceState(null, '', address);
  const sources = options.sources ?? fakeSources({ analyzeGreekPassage: async () => options.segments ?? VERSES });
  act(() =>
    render(
      <GreekSourcesContext.Provider value={sources}>
        <GreekStudy
          mode="greek"
          passage={parseRangeList('John 1:1-3')}
          edition="BSB"
          address={address}
          params={new URLSearchParams(address.slice(address.indexOf('?')))}
          source={undefined}
          docked={options.docked ?? false}
          navigate={() => undefined}
          report={(status) => statuses.push(status)}
        />
      </GreekSourcesContext.Provider>,
      root,
    ),
  );
  await flush();
  return sources;
}

const address = () => location.pathname + location.search;
const words = () => [...root.querySelectorAll<HTMLButtonElement>('.word-button')];
const wordButton = (tokenId: string) => document.getElementById(`greek-word-${tokenId}`) as HTMLButtonElement;
const detail = () => root.querySelector<HTMLElement>('.word-detail');
const button = (text: string) => [...root.querySelectorAll('button')].find((b) => b.textContent === text)!;
const checkbox = (label: string) =>
  [...root.querySelectorAll('label')].find((l) => l.textContent!.trim() === label)!.querySelector('input')!;

function toggle(input: HTMLInputElement): void {
  act(() => {
    input.checked = !input.checked;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

describe('loading', () => {
  it('reports loading, then the verses; an analysis error is reported as the study’s error', async () => {
    const pending = deferred<AnalysisSegment[]>();
    await show({ sources: fakeSources({ analyzeGreekPassage: () => pending.promise }) });
    expect(statuses).toEqual([{ loading: true, error: undefined }]);
    pending.reject(unavailableData('Analysis chapter data is incomplete.'));
    await flush();
    expect(statuses.at(-1)).toEqual({ loading: false, error: 'Analysis chapter data is incomplete.' });
    await show();
    expect(statuses.at(-1)).toEqual({ loading: false });
    expect(root.querySelectorAll('.greek-verse')).toHaveLength(3);
  });

  it('says so when the passage has no analysis', async () => {
    await show({ segments: [] });
    expect(root.querySelector('.notice')!.textContent).toBe(
      'No Greek analysis is available for this selection. This does not mean the text is absent.',
    );
    expect(root.querySelector('.greek-study-footer a')!.getAttribute('href')).toBe('/analysis/nestle-analysis-1.3-m3-v1/manifest.json');
  });
});

describe('the Greek text view', () => {
  it('prints each verse as stored with word buttons in the spans, punctuation after the last word', async () => {
    await show();
    expect(root.querySelector('.greek-intro')!.textContent).toBe(
      'Nestle 1904 · Greek textSelect a word for its definition and analysis. No English word alignment.',
    );
    const [first, second, third] = [...root.querySelectorAll('.greek-verse')];
    expect(first!.querySelector('h3')!.textContent).toBe('John 1:1');
    expect(first!.querySelector('.greek-verse-text')!.textContent).toBe('Ἐν ἀρχῇ ἦν ὁ λόγος.');
    expect(first!.querySelector('.greek-verse-text')!.lastChild!.textContent).toBe('.');
    expect(wordButton('JHN.1.1!4').getAttribute('aria-label')).toBe('λόγος, JHN.1.1, word 4');
    expect(second!.querySelector('.greek-verse-text')!.textContent).toBe('οὗτος ἦν ἐν ἀρχῇ');
    expect(second!.querySelector('.notice')!.textContent).toContain('No word analysis is attached.');
    expect(second!.querySelectorAll('button')).toHaveLength(0);
    expect(third!.getAttribute('data-sync-anchors')).toBe('JHN.1.3');
    expect(third!.getAttribute('data-sync-edition')).toBe('nestle-analysis');
    expect(root.querySelector('.greek-verses')!.getAttribute('data-study-edition')).toBe('Nestle 1904');
    expect(words().map((w) => w.tabIndex)).toEqual([0, -1, -1, -1, -1, -1]);
    expect(detail()!.textContent).toBe('Select a word above.');
  });
});

describe('moving along the words', () => {
  function press(target: Element, key: string): void {
    act(() => void target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
  }

  it('keeps exactly the active word of the passage in the tab order, across verses and choices', async () => {
    await show({ query: '&greekView=interlinear' });
    const tabbable = () => words().filter((w) => w.tabIndex === 0).map((w) => w.id);
    act(() => wordButton('JHN.1.1!1').focus());
    press(wordButton('JHN.1.1!1'), 'End');
    expect(document.activeElement).toBe(wordButton('JHN.1.3!2'));
    expect(tabbable()).toEqual(['greek-word-JHN.1.3!2']);
    press(wordButton('JHN.1.3!2'), 'ArrowLeft');
    press(wordButton('JHN.1.3!1'), 'ArrowLeft');
    expect(document.activeElement).toBe(wordButton('JHN.1.1!4'));
    expect(tabbable()).toEqual(['greek-word-JHN.1.1!4']);
    act(() => wordButton('JHN.1.1!2').click());
    await flush();
    expect(tabbable()).toEqual(['greek-word-JHN.1.1!2']);
    expect(words().filter((w) => w.classList.contains('chosen')).map((w) => w.id)).toEqual(['greek-word-JHN.1.1!2']);
  });
});

describe('the interlinear', () => {
  it('shows only the known rows of greekRows, in the fixed order', async () => {
    await show({ query: '&greekView=interlinear&greekRows=grammar%2Cbogus%2Clemma' });
    expect(root.querySelector('.greek-intro-line')!.textContent).toBe('Nestle 1904 · Berean contextual glosses');
    const cell = wordButton('JHN.1.1!3');
    expect([...cell.children].map((child) => child.className)).toEqual(['il-greek', 'il-gloss', 'il-row il-lemma', 'il-row il-grammar']);
    expect(cell.textContent).toBe('ἦν ὁ wasεἰμίV-IAI-3S');
    expect(cell.getAttribute('aria-label')).toBe('ἦν, was, JHN.1.1, word 3');
    expect(cell.querySelector('.il-grammar')!.getAttribute('title')).toBe(
      'Function: verb · imperfect · active · indicative · 3rd person · singular; form: verb · imperfect · active · indicative · 3rd person · singular',
    );
    expect(root.querySelector('.interlinear')!.getAttribute('aria-label')).toBe('JHN.1.1 interlinear');
  });

  it('keeps punctuation with its word, shows missing glosses and differing form tags', async () => {
    await show({ query: '&greekView=interlinear&greekRows=grammar' });
    const last = wordButton('JHN.1.1!4');
    expect(last.querySelector('.il-greek')!.textContent).toBe('λόγος.');
    expect(wordButton('JHN.1.1!3').querySelector('.il-greek')!.textContent).toBe('ἦν ὁ ');
    expect(last.querySelector('.il-gloss')!.textContent).toBe('Gloss unavailable');
    expect(last.querySelector('.il-grammar')!.textContent).toBe('N-NSM / N-NSF');
    expect(last.getAttribute('aria-label')).toBe('λόγος, Gloss unavailable, JHN.1.1, word 4');
  });

  it('takes the saved rows when the address names none, and writes both on every change', async () => {
    localStorage.setItem(localKeys.interlinearRows, 'strongs,transliteration');
    await show();
    act(() => button('Interlinear').click());
    expect(address()).toBe(`${BASE}&greekView=interlinear&greekRows=transliteration%2Cstrongs`);
    expect(wordButton('JHN.1.1!3').textContent).toBe('ἦν ὁ wasēn1510&5707');
    toggle(checkbox('Strong’s number'));
    toggle(checkbox('Lemma (standard form)'));
    expect(localStorage.getItem(localKeys.interlinearRows)).toBe('transliteration,lemma');
    act(() => button('Greek text').click());
    expect(address()).toBe(`${BASE}&greekRows=transliteration%2Clemma`);
    expect(localStorage.getItem(localKeys.interlinearRows)).toBe('transliteration,lemma');
    expect(button('Greek text').getAttribute('aria-pressed')).toBe('true');
    expect(root.querySelector('.greek-rows')).toBeNull();
  });

  it('writes greekRows even when no row is chosen', async () => {
    await show({ query: '&greekView=interlinear&greekRows=lemma' });
    toggle(checkbox('Lemma (standard form)'));
    expect(address()).toBe(`${BASE}&greekView=interlinear&greekRows=`);
    expect(localStorage.getItem(localKeys.interlinearRows)).toBe('');
  });
});

describe('choosing a word', () => {
  it('selects the word of the address and opens its detail under its own verse', async () => {
    await show({ query: '&token=JHN.1.3!2' });
    const verse = root.querySelectorAll('.greek-verse')[2]!;
    expect(verse.querySelector('.word-detail')).not.toBeNull();
    expect(document.activeElement!.id).toBe('greek-word-detail-heading');
    expect(document.activeElement!.textContent).toBe('ἐγένετο');
    expect(wordButton('JHN.1.3!2').classList.contains('chosen')).toBe(true);
    expect(wordButton('JHN.1.3!2').getAttribute('aria-pressed')).toBe('true');
    expect(wordButton('JHN.1.3!2').tabIndex).toBe(0);
  });

  it('says a stale token is unavailable and selects nothing while the verses still show', async () => {
    await show({ query: '&token=JHN.1.9!1' });
    expect(root.querySelector('[role="alert"]')!.textContent).toBe('That word analysis is unavailable for this passage.');
    expect(root.querySelector('.chosen')).toBeNull();
    expect(words()).toHaveLength(6);
  });

  it('writes token, shows the word detail in the side panel of a docked pane and replaces it on the next choice', async () => {
    await show({ docked: true });
    act(() => wordButton('JHN.1.1!3').click());
    await flush();
    expect(address()).toBe(`${BASE}&token=JHN.1.1!3`);
    const side = root.querySelector('.greek-detail-side')!;
    expect(side.querySelector('h3')!.textContent).toBe('ἦν');
    expect(side.querySelector('.word-detail')!.hasAttribute('data-study-pause')).toBe(true);
    const terms = [...side.querySelectorAll('dt')].map((dt) => [dt.textContent, dt.nextElementSibling!.textContent]);
    expect(terms).toEqual([
      ['Transliteration · selected form', 'ēn'],
      ['Lemma (standard form)', 'εἰμί'],
      [
        'Standard form · transliteration & pronunciation',
        'λόγος · lógoslog\'-osStrong’s historical pronunciation guide for this standard form, which may differ from the selected inflected form. The apostrophe marks stress. This is a written guide, not reconstructed Koine audio.',
      ],
      ['Functional analysis', 'verb · imperfect · active · indicative · 3rd person · singular V-IAI-3S'],
      ['Form analysis', 'verb · imperfect · active · indicative · 3rd person · singular V-IAI-3S'],
      ['Berean contextual gloss', 'was'],
    ]);
    expect(side.querySelector('.word-strongs summary')!.textContent).toBe('Historical dictionary · Strong’s 1510');
    expect(side.querySelector('.word-strongs')!.textContent).toContain('1510 logos: something said');
    expect(side.querySelector('.word-source-details')!.textContent).toContain(
      'Raw Strong’s/TVM field: 1510&5707. Lemma identity comes from the source lemma, not from this number.',
    );
    expect(side.querySelector('.word-source-details')!.textContent).toContain(
      'Dictionary reading guide: strongsgreek.xml#entry-01510; original XML translit and pronunciation attributes.',
    );
    act(() => wordButton('JHN.1.3!1').click());
    await flush();
    expect(address()).toBe(`${BASE}&token=JHN.1.3!1`);
    expect(root.querySelectorAll('.word-detail')).toHaveLength(1);
    expect(side.querySelector('h3')!.textContent).toBe('πάντα');
  });

  it('shows the pronunciation and entry states: loading, none, and a failure inside the detail', async () => {
    const pending = deferred<null>();
    const load = vi.fn().mockReturnValueOnce(pending.promise).mockRejectedValueOnce(new Error('The local analysis data could not be loaded.'));
    await show({ sources: fakeSources({ analyzeGreekPassage: async () => VERSES, loadStrongsGreekEntry: load }) });
    act(() => wordButton('JHN.1.1!1').click());
    const pronunciation = () => [...detail()!.querySelectorAll('dt')].find((dt) => dt.textContent!.startsWith('Standard form'))!.nextElementSibling!.textContent;
    expect(pronunciation()).toBe('Loading pronunciation guide…');
    expect([...detail()!.querySelectorAll('[role="status"]')].map((s) => s.textContent)).toContain('Loading lexical entry…');
    pending.resolve(null);
    await flush();
    expect(pronunciation()).toBe('No source pronunciation guide is available.');
    expect(detail()!.querySelector('.word-strongs')!.textContent).toContain('No entry is available for this source identifier.');
    act(() => wordButton('JHN.1.1!2').click());
    await flush();
    expect(detail()!.querySelector('[role="alert"]')!.textContent).toBe('The local analysis data could not be loaded.');
    expect(detail()!.querySelector('.word-strongs')).toBeNull();
    expect(detail()!.querySelector('.definition-block')).not.toBeNull();
  });

  it('starts reading the chosen word\'s occurrences while its entry, which the list waits for, still loads', async () => {
    const preloadOccurrences = vi.fn();
    registerGreekViewExtensions({ LemmaOccurrences: ({ lemma }) => <p class="occurrences-stub">{lemma}</p>, preloadOccurrences });
    const pending = deferred<null>();
    await show({ sources: fakeSources({ analyzeGreekPassage: async () => VERSES, loadStrongsGreekEntry: () => pending.promise }) });
    act(() => wordButton('JHN.1.1!2').click());
    await flush();
    expect(preloadOccurrences).toHaveBeenCalledWith('0123456789abcdef0123');
    expect(root.querySelector('.occurrences-stub')).toBeNull();
    pending.resolve(null);
    await flush();
    expect(root.querySelector('.occurrences-stub')!.textContent).toBe('ἀρχή');
  });

  it('returns to the verse: no token, focus on the word, popups held back until the pointer moves', async () => {
    await show({ query: '&token=JHN.1.1!2' });
    act(() => button('Return to selected verse').click());
    expect(address()).toBe(BASE);
    expect(document.activeElement).toBe(wordButton('JHN.1.1!2'));
    expect(root.querySelector('.chosen')).toBeNull();
    expect(document.querySelector('.word-popup')).toBeNull();
    act(() => wordButton('JHN.1.1!3').focus());
    expect(document.querySelector('.word-popup')).toBeNull();
    act(() => void document.dispatchEvent(new PointerEvent('pointermove', { bubbles: true })));
    act(() => wordButton('JHN.1.1!1').focus());
    expect(document.querySelector('.word-popup')).not.toBeNull();
  });

  it('gives the detail the focus again when it moves into the side panel', async () => {
    const sources = await show({ query: '&token=JHN.1.1!2' });
    act(() => root.querySelector<HTMLElement>('.word-detail-return')!.focus());
    act(() =>
      render(
        <GreekSourcesContext.Provider value={sources}>
          <GreekStudy
            mode="greek"
            passage={parseRangeList('John 1:1-3')}
            edition="BSB"
            address={BASE}
            params={new URLSearchParams(`?token=JHN.1.1!2`)}
            source={undefined}
            docked={true}
            navigate={() => undefined}
            report={() => undefined}
          />
        </GreekSourcesContext.Provider>,
        root,
      ),
    );
    expect(root.querySelector('.greek-detail-side .word-detail')).toBe(document.activeElement);
  });
});
