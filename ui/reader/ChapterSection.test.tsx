// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { expandRange } from '../foundations/references';
import type { ChapterFile } from './chapterRecord';
import { ChapterSection, type ChapterSectionProps } from './ChapterSection';
import { registerReaderHooks, resetReaderHooks } from './hooks';
import {
  BSB_NT,
  matthew17,
  psalm3,
  romans16,
  secondCorinthians13Greek,
  thirdJohn,
} from './testFixtures';

const BSB = { id: 'BSB', name: 'Berean Standard Bible', language: 'en' };

let host: HTMLElement | undefined;

afterEach(() => {
  if (host) render(null, host);
  host?.remove();
  host = undefined;
  resetReaderHooks();
});

function show(chapter: ChapterFile, overrides: Partial<ChapterSectionProps> = {}): HTMLElement {
  host = document.createElement('div');
  document.body.append(host);
  const props: ChapterSectionProps = {
    chapter,
    first: true,
    edition: BSB,
    selected: new Set(),
    textSize: 21,
    context: { edition: 'BSB', passage: [] },
    noteBodies: {},
    focusMode: false,
    onReadCommentary: () => undefined,
    onReadNote: () => undefined,
    onReturnToVerse: () => undefined,
    ...overrides,
  };
  act(() => render(<ChapterSection {...props} />, host!));
  return host;
}

function selected(start: string, end = start): Set<string> {
  return new Set(expandRange({ start, end }));
}

function highlightedVerses(root: HTMLElement): string[] {
  return [...root.querySelectorAll('sup.is-selected a')].map((a) => a.textContent ?? '');
}

function notices(root: HTMLElement): string[] {
  return [...root.querySelectorAll('.coverage-notice > span')].map((span) => span.textContent ?? '');
}

describe('chapter section', () => {
  it.each([
    {
      name: 'Matthew 17:20–22 highlights 20 and 22 and reports the absent 21',
      chapter: matthew17(),
      selection: selected('MAT.17.20', 'MAT.17.22'),
      highlighted: ['20', '22'],
      notices: ['Matthew 17:21 is not in the BSB main text. Context follows. '],
    },
    {
      name: 'Romans 14:24–26 highlights the doxology printed in Romans 16',
      chapter: romans16(),
      selection: selected('ROM.14.24', 'ROM.14.26'),
      highlighted: ['25', '26', '27'],
      notices: [],
    },
    {
      name: '3 John 1:15 highlights the joined source verse 14 and explains the join',
      chapter: thirdJohn(),
      selection: selected('3JN.1.15'),
      highlighted: ['14'],
      notices: ['3 John 1:15 has an edition-specific numbering or placement relationship. Source: 3JN.1.14. Joined or split verses are shown in their full source context. '],
    },
    {
      name: 'a renumbered Greek verse is highlighted under its printed number',
      chapter: secondCorinthians13Greek(),
      selection: selected('2CO.13.14'),
      highlighted: ['13'],
      notices: ['2 Corinthians 13:14 has an edition-specific numbering or placement relationship. Source: 2CO.13.13. Joined or split verses are shown in their full source context. '],
    },
    {
      name: 'without a selection nothing is highlighted and absent verses stay quiet',
      chapter: matthew17(),
      selection: new Set<string>(),
      highlighted: [],
      notices: [],
    },
  ])('$name', ({ chapter, selection, highlighted, notices: expected }) => {
    const root = show(chapter, { selected: selection });
    expect(highlightedVerses(root)).toEqual(highlighted);
    expect(notices(root)).toEqual(expected);
  });

  it('highlights the text runs of selected verses and never the headings', () => {
    const root = show(matthew17(), { selected: selected('MAT.17.2') });
    const marked = [...root.querySelectorAll('span.is-selected')].map((span) => span.textContent);
    expect(marked).toEqual(['Fixture text of MAT.17.2. ']);
    const heading = root.querySelector('.publisher-heading')!;
    expect(heading.getAttribute('aria-label')).toBe('BSB publisher heading or subscription');
    expect(heading.querySelector('[data-verses]')).toBeNull();
  });

  it('links verse numbers to the verse, and joined verses to the whole join', () => {
    const root = show(thirdJohn());
    const link = (n: string) => [...root.querySelectorAll('sup a')].find((a) => a.textContent === n)!;
    expect(link('13').getAttribute('href')).toBe('/read/3JN/1?translation=BSB&passage=3JN.1.13');
    expect(link('13').getAttribute('aria-label')).toBe('Study 3 John 1:13');
    expect(link('14').getAttribute('href')).toBe('/read/3JN/1?translation=BSB&passage=3JN.1.14-3JN.1.15');
    expect(link('14').getAttribute('aria-label')).toBe('Study 3 John 1:14–15');
  });

  it('marks text runs, verse links and verse numbers for selecting and synchronising', () => {
    const root = show(thirdJohn());
    const link = [...root.querySelectorAll('sup a')].find((a) => a.textContent === '14')!;
    expect(link.id).toBe('verse-link-3JN.1.14');
    expect(link.getAttribute('data-study-reference')).toBe('3JN.1.14-3JN.1.15');
    expect(link.parentElement!.getAttribute('data-sync-anchors')).toBe('3JN.1.14 3JN.1.15');
    const runs = [...root.querySelectorAll('p.block [data-study-anchors]')];
    const first = runs[0]!;
    expect(first.getAttribute('data-study-focus')).toBe(`verse-link-${first.getAttribute('data-study-anchors')!.split(' ')[0]}`);
    const joined = runs.find((run) => run.getAttribute('data-study-anchors') === '3JN.1.14 3JN.1.15')!;
    expect(joined.getAttribute('data-study-focus')).toBe('verse-link-3JN.1.14');
    expect(root.querySelector('.publisher-heading [data-study-anchors], .publisher-heading [data-sync-anchors]')).toBeNull();
  });

  it('sets the article’s language, label and text size', () => {
    const article = show(matthew17(), { textSize: 24 }).querySelector('article')!;
    expect(article.getAttribute('lang')).toBe('en');
    expect(article.getAttribute('aria-label')).toBe('MAT 17 Scripture');
    expect(article.style.fontSize).toBe('1.5rem');
  });

  it('opens a publisher note from its coverage notice', () => {
    const opened: string[] = [];
    const root = show(matthew17(), { selected: selected('MAT.17.21'), onReadNote: (id) => opened.push(id) });
    const button = root.querySelector<HTMLButtonElement>('.coverage-notice button')!;
    expect(button.textContent).toBe('Read publisher note');
    expect(root.querySelector('.coverage-notice')!.id).toBe('MAT.17.21');
    act(() => button.click());
    expect(opened).toEqual(['MAT.17.note.9']);
  });

  it.each([
    ['BSB', 'Old Testament English reading.'],
    ['MSB', 'MSB uses the BSB Old Testament wording.'],
    ['BLB', 'Berean Literal Bible — publisher early draft. Supplied-word brackets are retained.'],
  ])('discloses the %s Old Testament source', (edition, line) => {
    const root = show(psalm3(), { edition: { ...BSB, id: edition } });
    expect(root.querySelector('.ot-disclosure')!.textContent).toBe(line);
    expect(root.querySelector('p.scripture-title')!.textContent).toBe('A Psalm of fixture.');
  });

  it('shows no disclosure for the New Testament and a heading for later chapters', () => {
    const root = show(romans16(), { first: false });
    expect(root.querySelector('.ot-disclosure')).toBeNull();
    expect(root.querySelector('h2.chapter-heading')!.textContent).toBe('Berean Standard Bible Romans 16');
    expect(show(romans16()).querySelector('h2.chapter-heading')).toBeNull();
  });

  it('lists the edition’s alternative readings', () => {
    const chapter = {
      ...thirdJohn(),
      alternatives: [{ label: 'Byzantine alternative: John 7:53–8:11', sourceId: 'x', sourceRef: 'JHN.8.1', text: 'Ἰησοῦς δὲ' }],
    };
    const root = show(chapter, { edition: { id: 'RP2018', name: 'Robinson–Pierpont 2018', language: 'grc' } });
    const box = root.querySelector('details.alternatives')!;
    expect(box.querySelector('summary')!.textContent).toBe('Edition’s alternative readings');
    expect(box.textContent).toContain('These are separate alternatives supplied with Robinson–Pierpont 2018.');
    expect(box.querySelector('h4')!.textContent).toBe('Byzantine alternative: John 7:53–8:11 · JHN.8.1');
  });

  it('fills the resource area and the commentary markers only through the hooks', () => {
    const empty = show(matthew17());
    expect(empty.querySelector('.chapter-resources')!.childNodes).toHaveLength(0);
    registerReaderHooks({
      commentaryMarkers: (anchors) => (anchors.includes('MAT.17.20') ? <button class="kp">KP</button> : null),
      connections: () => <p class="connections">connections</p>,
    });
    const root = show(matthew17());
    expect(root.querySelectorAll('.kp')).toHaveLength(1);
    expect(root.querySelector('.connections')).not.toBeNull();
    expect(show(matthew17(), { first: false }).querySelector('.connections')).toBeNull();
  });

  it('hides the resource area and publisher notes in focus mode', () => {
    const root = show(matthew17(), { focusMode: true });
    expect(root.querySelector('.chapter-resources')).toBeNull();
    expect(root.querySelector('.publisher-notes')).toBeNull();
    expect(root.querySelector('article')).not.toBeNull();
  });
});

describe('publisher notes', () => {
  const bodies = { [BSB_NT]: { 'MRK.15.note.117': '15:27 Or fixture rendering' } };

  it('draws the notes section with one entry per note', () => {
    const root = show(matthew17());
    const section = root.querySelector('.publisher-notes')!;
    expect(section.querySelector('h3')!.textContent).toBe('BSB publisher’s notes');
    const entries = [...section.querySelectorAll('details.note-entry')];
    expect(entries.map((e) => e.id)).toEqual(['MAT.17.note.1', 'MAT.17.note.9']);
    expect(entries[0]!.querySelector('summary')!.textContent).toBe('17:4 · Publisher note');
    // The fqa part of the note is drawn in italics.
    expect(entries[0]!.querySelector('i')!.textContent).toBe('fixture shelters');
  });

  it('marks note callers, and callers of missing notes as unavailable', () => {
    const chapter = matthew17();
    const root = show({ ...chapter, notes: chapter.notes.filter((n) => n.id !== 'MAT.17.note.9') });
    const marker = root.querySelector('#marker-MAT\\.17\\.note\\.1')!;
    expect(marker.getAttribute('aria-label')).toBe('BSB publisher note for Matthew 17:4');
    expect(marker.textContent).toBe('†');
    expect(root.querySelector('.note-marker.unavailable')!.getAttribute('aria-label')).toBe('BSB publisher note unavailable');
  });

  it('opens a marker’s popover with the category when the pinned body matches', () => {
    const chapter = romans16();
    const markNote = {
      ...chapter,
      book: 'MRK',
      chapter: 15,
      notes: [
        {
          id: 'MRK.15.note.117',
          anchor: 'MRK.15.27',
          sourceId: 'fixture',
          type: 'publisher-note',
          body: '15:27 Or fixture rendering',
          original: '15:27 Or fixture rendering',
        },
      ],
      blocks: [{ marker: 'p', role: 'scripture', sourceId: '', runs: [{ noteId: 'MRK.15.note.117', anchor: 'MRK.15.27' }] }],
    } satisfies ChapterFile;
    const root = show(markNote, { noteBodies: bodies });
    expect(root.querySelector('.note-entry summary')!.textContent).toBe('15:27 · Publisher note · Translation wording');
    act(() => root.querySelector<HTMLButtonElement>('.note-marker')!.click());
    const popover = root.querySelector('[role=dialog]')!;
    expect(popover.getAttribute('aria-label')).toBe('BSB publisher’s note · Mark 15:27');
    expect(popover.querySelector('.note-category')!.textContent).toBe('Translation wording');
    expect(popover.textContent).toContain('Publisher wording is preserved. Note categories are supplied by Tessera.');
    expect(document.activeElement).toBe(popover);
    act(() => [...popover.querySelectorAll('button')].find((b) => b.textContent === 'Return to verse')!.click());
    expect(root.querySelector('[role=dialog]')).toBeNull();
    expect(document.activeElement).toBe(root.querySelector('.note-marker'));
  });

  it('reopens the popover of the note whose commentary was read', () => {
    const root = show(matthew17(), { openNoteId: 'MAT.17.note.1' });
    expect(root.querySelectorAll('[role=dialog]')).toHaveLength(1);
    expect(root.querySelector('[role=dialog]')!.getAttribute('aria-label')).toBe('BSB publisher’s note · Matthew 17:4');
  });
});
