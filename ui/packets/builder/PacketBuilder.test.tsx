// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import { createEditionLoader } from '../../foundations/editionLoader';
import { requireEdition } from '../../foundations/releases';
import { localKeys } from '../../foundations/storage';
import { fixtureFetch, makeChapter, NT } from '../../foundations/testing/editionFixtures';
import { renderRoot } from '../../foundations/testing/renderRoot';
import { fixtureCalendar } from '../lectionary/testCalendars';
import type { PacketSources } from './assemble';
import { packetMessages as m } from './messages';
import { PacketBuilder, startOptions } from './PacketBuilder';
import { DEFAULT_OPTIONS } from './options';

let root: HTMLElement;
let replaced: string[];

const sources: PacketSources = {
  loader: (id) =>
    createEditionLoader(requireEdition(id), {
      fetch: fixtureFetch([makeChapter(NT[id as 'BSB'], 'JHN', 3), makeChapter(NT[id as 'BSB'], 'GEN' as 'JHN', 1)]),
    }),
  calendar: fixtureCalendar,
};

const tick = () => act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));

async function show(address: string): Promise<void> {
  act(() =>
    render(
      <PacketBuilder address={address} replaceAddress={(a) => replaced.push(a)} calendar={fixtureCalendar} sources={sources} />,
      root,
    ),
  );
  await tick();
}

const button = (name: string) => [...root.querySelectorAll('button')].find((b) => b.textContent === name)!;
const input = (label: string) =>
  [...root.querySelectorAll('label')].find((l) => l.querySelector('span')?.textContent === label)!.querySelector('input')!;

beforeEach(() => {
  localStorage.clear();
  replaced = [];
});

renderRoot((element) => (root = element));

describe('packet builder start', () => {
  it.each([
    ['/library?view=packets&passage=GEN.1.1-GEN.1.31&packetEdition=YLT', { reference: 'Genesis 1:1–31', editionIds: ['YLT'] }],
    ['/library?view=packets&passage=GEN.1.1-GEN.1.31&packetEdition=N1904', { reference: 'Genesis 1:1–31', editionIds: ['BSB'] }],
    ['/library?view=packets&passage=JHN.3.16%3BJHN.3.18&packetEdition=BSB', { reference: 'John 3:16; John 3:18', editionIds: ['BSB'] }],
  ])('takes the passage of %s', (address, expected) => {
    expect(startOptions(address, fixtureCalendar, {}).options).toMatchObject(expected);
  });

  it('takes a lectionary selection with its title and merged readings', () => {
    const observance = fixtureCalendar.observances.find((o) => o.series === 'three-year' && o.date === '2026-12-20')!;
    const start = startOptions(`/library?view=packets&lectionary=${encodeURIComponent(observance.id)}&readingChoices=0,0,0,0&extended=0&packetEdition=YLT`, fixtureCalendar, {
      calendar: fixtureCalendar,
    });
    expect(start.alert).toBeUndefined();
    expect(start.options.lectionary).toEqual({ id: observance.id, choices: [0, 0, 0, 0], extended: false });
    expect(start.options.title).toBe('Fixture Advent 4 · December 20, 2026');
    expect(start.options.editionIds).toEqual(['YLT']);
  });

  it('shows a bad passage or selection as an alert and keeps the saved options', () => {
    const passage = startOptions('/library?view=packets&passage=NOPE.1.1', fixtureCalendar, {});
    expect(passage.alert).toBeDefined();
    expect(passage.options.reference).toBe(DEFAULT_OPTIONS.reference);
    expect(startOptions('/library?view=packets&lectionary=nothing', fixtureCalendar, {}).alert).toBe(m.selectionUnavailable);
  });
});

describe('packet builder view', () => {
  it('removes the packet keys from the address after reading them', async () => {
    await show('/library?view=packets&passage=JHN.3.16-JHN.3.18&packetEdition=BSB');
    expect(replaced).toEqual(['/library?view=packets']);
    expect(input(m.passagesLabel).value).toBe('John 3:16–18');
  });

  it('keeps an unreadable saved configuration until the user changes something', async () => {
    localStorage.setItem(localKeys.studyPacket, '{"schemaVersion":3,"options":{}}');
    await show('/library?view=packets');
    expect(root.textContent).toContain(m.restoreFailed);
    expect(localStorage.getItem(localKeys.studyPacket)).toBe('{"schemaVersion":3,"options":{}}');
    const title = input(m.titleLabel);
    title.value = 'Mine';
    act(() => void title.dispatchEvent(new Event('input', { bubbles: true })));
    await tick();
    expect(root.textContent).not.toContain(m.restoreFailed);
    expect(JSON.parse(localStorage.getItem(localKeys.studyPacket)!).options.title).toBe('Mine');
  });

  it('builds a preview, and a later change makes it stale until rebuilt', async () => {
    await show('/library?view=packets');
    expect(button(m.print).disabled).toBe(true);
    act(() => button(m.build).click());
    for (let i = 0; i < 5; i++) await tick();
    expect(root.querySelector('.packet-preview h1')?.textContent).toBe('Study packet');
    expect(button(m.print).disabled).toBe(false);
    const title = input(m.titleLabel);
    title.value = 'Other';
    act(() => void title.dispatchEvent(new Event('input', { bubbles: true })));
    await tick();
    expect(button(m.print).disabled).toBe(true);
    expect(root.textContent).toContain(m.notReady);
  });

  it('reports a failing build with the sentence to rebuild', async () => {
    await show('/library?view=packets');
    const passages = input(m.passagesLabel);
    passages.value = 'Psalm 119:1-121';
    act(() => void passages.dispatchEvent(new Event('input', { bubbles: true })));
    act(() => button(m.build).click());
    for (let i = 0; i < 3; i++) await tick();
    expect(root.querySelector('[role="alert"]')?.textContent).toBe(m.rangeLimit(120) + m.buildErrorTail);
  });
});

describe('word studies in the builder', () => {
  const checkbox = (label: string) => [...root.querySelectorAll('label')].find((l) => l.textContent === label)?.querySelector('input');
  const study = {
    id: 'greek:logos',
    language: 'greek' as const,
    title: 'Logos (λόγος)',
    author: 'Elias Brandt',
    notice: 'Invented study of the test suite.',
    release: 'kp-test-v1',
    link: '/library?view=articles&article=logos',
    url: 'https://studies.example/greek/logos/',
    markdown: '## The word\n\nSee [the note](#n1) and [graphē](/greek/graphe/).\n\n<!-- editorial -->\n\n<p id="n1">Note.</p>',
    matches: ['JHN.3.16 · λόγος', 'JHN.3.17 · λόγος'],
  };

  async function build(withStudies: boolean): Promise<void> {
    const provided: PacketSources = withStudies ? { ...sources, studies: { greek: true, hebrew: false, find: async () => ({ studies: [study], notes: ['Matched by lemma.'] }) } } : sources;
    act(() => render(<PacketBuilder address="/library?view=packets" replaceAddress={() => undefined} calendar={fixtureCalendar} sources={provided} />, root));
    await tick();
    const greek = checkbox(m.flagLabels.relatedGreek);
    if (greek && !greek.checked) act(() => greek.click());
    act(() => button(m.build).click());
    for (let i = 0; i < 6; i++) await tick();
  }

  it('offers nothing and says nothing of studies in a tree without them, even for a saved wish', async () => {
    localStorage.setItem(localKeys.studyPacket, JSON.stringify({ schemaVersion: 2, options: { ...DEFAULT_OPTIONS, relatedGreek: true, relatedHebrew: true } }));
    await build(false);
    expect(checkbox(m.flagLabels.relatedGreek)).toBeUndefined();
    expect(checkbox(m.flagLabels.relatedHebrew)).toBeUndefined();
    expect(root.textContent).not.toContain('word studies are included');
    expect(root.querySelector('.packet-preview')).not.toBeNull();
    expect(root.querySelector('.packet-preview')!.textContent).not.toMatch(/word stud|Kestrel Press Greek/i);
  });

  it('prints each matched study whole under its matching notes, and counts it', async () => {
    await build(true);
    expect(checkbox(m.flagLabels.relatedHebrew)).toBeUndefined();
    expect(root.textContent).toContain('Matching passages and word studies are included automatically, once each.');
    const headings = [...root.querySelectorAll('.packet-preview h2')].map((h) => h.textContent);
    expect(headings.indexOf(m.matchingHeading)).toBe(headings.indexOf(m.studiesHeading) - 1);
    const printed = root.querySelector('.packet-study')!;
    expect([...printed.querySelectorAll(':scope > p')].map((p) => p.textContent)).toEqual([
      'Kestrel Press Greek studies · Elias Brandt',
      'Invented study of the test suite.',
      'Matched source words: JHN.3.16 · λόγος; JHN.3.17 · λόγος',
      m.greekStudyNote,
      'Complete included study · kp-test-v1 · /library?view=articles&article=logos',
    ]);
    expect(printed.querySelector('.packet-article h2')?.textContent).toBe('The word');
    expect(root.querySelector('[role="status"]')?.textContent).toContain('· 1 Greek studies · 0 Hebrew studies ·');
  });
});
