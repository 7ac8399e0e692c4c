// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderRoot } from '../foundations/testing/renderRoot';
import { GreekSourcesContext, type GreekSources } from './greekSources';
import { fakeSources, lookup } from './testing/greekFixtures';
import { WordButton, groupTarget, type WordGroup } from './WordButton';

const WORDS = [
  { id: 'w1', lemma: 'λόγος', strongs: '3056' },
  { id: 'w2', lemma: 'εἰμί', strongs: '1510&5707' },
  { id: 'w3', lemma: 'ἄπειμι', strongs: '548' },
];

let root: HTMLElement;
let chosen: string[];

beforeEach(() => {
  chosen = [];
});

afterEach(() => {
  document.querySelectorAll('dialog').forEach((dialog) => dialog.remove());
  vi.restoreAllMocks();
});

renderRoot((element) => (root = element));

interface PassageProps {
  sources: GreekSources;
  grouped?: boolean;
  suppressed?: boolean;
}

/** The three words as a passage, with the active word kept as the study keeps it. */
function Passage({ sources, grouped = true, suppressed = false }: PassageProps) {
  const [active, setActive] = useState('w1');
  const group: WordGroup | undefined = grouped ? { ids: WORDS.map((w) => w.id), activeId: active, onActivate: setActive } : undefined;
  return (
    <GreekSourcesContext.Provider value={sources}>
      <p>
        {WORDS.map((word) => (
          <WordButton
            key={word.id}
            id={word.id}
            word={word}
            label={`${word.lemma} label`}
            selected={false}
            group={group}
            suppressPopup={suppressed}
            onChoose={() => chosen.push(word.id)}
          >
            {word.lemma}
          </WordButton>
        ))}
      </p>
    </GreekSourcesContext.Provider>
  );
}

async function flush(): Promise<void> {
  for (let i = 0; i < 4; i++) await act(async () => await Promise.resolve());
}

function show(props: Partial<PassageProps> = {}, host: HTMLElement = root): void {
  act(() => render(<Passage sources={props.sources ?? fakeSources()} {...props} />, host));
}

const word = (id: string) => document.getElementById(id) as HTMLButtonElement;
const popup = () => document.querySelector<HTMLElement>('.word-popup');

function press(target: Element, key: string): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  act(() => void target.dispatchEvent(event));
  return event;
}

function focus(target: HTMLElement): void {
  act(() => target.focus());
}

describe('moving between words', () => {
  it.each([
    ['ArrowRight', 'w1', 'w2'],
    ['ArrowRight', 'w3', 'w3'],
    ['ArrowLeft', 'w1', 'w1'],
    ['ArrowLeft', 'w3', 'w2'],
    ['Home', 'w3', 'w1'],
    ['End', 'w1', 'w3'],
    ['ArrowDown', 'w1', undefined],
  ])('%s from %s goes to %s', (key, from, to) => {
    expect(groupTarget({ ids: ['w1', 'w2', 'w3'], activeId: from, onActivate: () => undefined }, from, key)).toBe(to);
  });

  it('keeps only the active word in the tab order and moves focus and activity with the keys', () => {
    show();
    expect(WORDS.map((w) => word(w.id).tabIndex)).toEqual([0, -1, -1]);
    focus(word('w1'));
    press(word('w1'), 'End');
    expect(document.activeElement).toBe(word('w3'));
    expect(WORDS.map((w) => word(w.id).tabIndex)).toEqual([-1, -1, 0]);
    press(word('w3'), 'ArrowLeft');
    expect(document.activeElement).toBe(word('w2'));
    press(word('w2'), 'Home');
    press(word('w1'), 'ArrowLeft');
    expect(document.activeElement).toBe(word('w1'));
    expect(WORDS.map((w) => word(w.id).tabIndex)).toEqual([0, -1, -1]);
  });

  it('describes the keys, with the group keys only in a group', () => {
    show();
    const description = () => document.getElementById(word('w1').getAttribute('aria-describedby')!)!.textContent;
    expect(description()).toBe(
      'Left and Right move between words; Home and End move to the passage ends. Enter opens word details. Arrow Down enters the definition popup.',
    );
    show({ grouped: false });
    expect(description()).toBe('Enter opens word details. Arrow Down enters the definition popup.');
    expect(word('w2').getAttribute('tabindex')).toBeNull();
  });
});

describe('the popup', () => {
  it('opens on focus with the lemma, its transliteration and the compact definition', async () => {
    show();
    focus(word('w1'));
    await flush();
    expect(popup()!.querySelector('.word-popup-lemma')!.textContent).toBe('λόγος · logos');
    expect(popup()!.querySelector('.definition-text')!.textContent).toBe('a word');
  });

  it('opens when the pointer rests on the word and closes when it leaves', async () => {
    vi.useFakeTimers();
    try {
      show();
      act(() => void word('w2').dispatchEvent(new PointerEvent('pointerenter', { pointerType: 'mouse' })));
      expect(popup()).not.toBeNull();
      act(() => void word('w2').dispatchEvent(new PointerEvent('pointerleave', { pointerType: 'mouse' })));
      act(() => void vi.advanceTimersByTime(500));
      expect(popup()).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it('closes when focus leaves the word for anything outside the popup, and stays for the popup', () => {
    show();
    focus(word('w1'));
    press(word('w1'), 'ArrowDown');
    expect(document.activeElement).toBe(popup());
    const outside = document.createElement('button');
    document.body.append(outside);
    focus(outside);
    expect(popup()).toBeNull();
    outside.remove();
  });

  it('takes Down into its first link, or into itself when it has none', async () => {
    show();
    focus(word('w2'));
    await flush();
    press(word('w2'), 'ArrowDown');
    expect(document.activeElement).toBe(popup()!.querySelector('a'));
    expect(document.activeElement!.textContent).toBe('Read Elias’s word study: Being and becoming ↗');
  });

  it('keeps Escape from the pane: the first closes only the popup, the next reaches the page', () => {
    show();
    const reached: boolean[] = [];
    const listener = (event: KeyboardEvent) => reached.push(event.defaultPrevented);
    document.addEventListener('keydown', listener);
    focus(word('w1'));
    const first = press(word('w1'), 'Escape');
    expect(first.defaultPrevented).toBe(true);
    expect(popup()).toBeNull();
    expect(document.activeElement).toBe(word('w1'));
    const second = press(word('w1'), 'Escape');
    expect(second.defaultPrevented).toBe(false);
    expect(reached).toEqual([false]);
    document.removeEventListener('keydown', listener);
  });

  it('in the popup: Escape closes it and gives focus back; the arrows move between words', () => {
    show();
    focus(word('w1'));
    press(word('w1'), 'ArrowDown');
    const escape = press(popup()!, 'Escape');
    expect(escape.defaultPrevented).toBe(true);
    expect(popup()).toBeNull();
    expect(document.activeElement).toBe(word('w1'));
    press(word('w1'), 'ArrowDown');
    expect(popup()).toBeNull();
    act(() => void word('w1').dispatchEvent(new PointerEvent('pointerenter', { pointerType: 'mouse' })));
    press(word('w1'), 'ArrowDown');
    press(popup()!, 'ArrowRight');
    expect(document.activeElement).toBe(word('w2'));
    expect(word('w2').tabIndex).toBe(0);
  });

  it('closes and hands over on choosing the word', () => {
    show();
    focus(word('w3'));
    expect(popup()).not.toBeNull();
    act(() => word('w3').click());
    expect(popup()).toBeNull();
    expect(chosen).toEqual(['w3']);
  });

  it('stands right after its word, so inside the enclosing dialog and next in the tab order', () => {
    const dialog = document.createElement('dialog');
    const host = document.createElement('div');
    dialog.append(host);
    document.body.append(dialog);
    dialog.showModal();
    show({}, host);
    focus(word('w2'));
    expect(popup()!.closest('dialog')).toBe(dialog);
    expect(popup()!.previousElementSibling).toBe(word('w2'));
    act(() => render(null, host));
  });

  it('neither opens nor stays open while suppressed', () => {
    const sources = fakeSources();
    show({ sources });
    focus(word('w1'));
    expect(popup()).not.toBeNull();
    show({ sources, suppressed: true });
    expect(popup()).toBeNull();
    focus(word('w2'));
    expect(popup()).toBeNull();
    act(() => void word('w3').dispatchEvent(new PointerEvent('pointerenter', { pointerType: 'mouse' })));
    expect(popup()).toBeNull();
    // A page scrolled under a resting pointer enters words; only the pointer's own move ends the pause.
    act(() => void word('w3').dispatchEvent(new PointerEvent('pointermove', { pointerType: 'mouse', bubbles: true })));
    expect(popup()!.getAttribute('aria-label')).toBe('Definition of ἄπειμι');
  });

  it('shows its definition in its first frame once the lexicon is loaded', async () => {
    const sources = fakeSources({ loadDodson: vi.fn(async () => lookup) });
    show({ sources });
    focus(word('w1'));
    await flush();
    focus(word('w3'));
    press(word('w3'), 'Home');
    expect(popup()!.querySelector('.definition-text')!.textContent).toBe('a word');
    expect(sources.loadDodson).toHaveBeenCalledTimes(1);
  });
});
