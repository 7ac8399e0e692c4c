// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { localKeys } from '../../foundations/storage';
import { renderRoot } from '../../foundations/testing/renderRoot';
import { LectionaryView } from './LectionaryView';
import { lectionaryMessages as m } from './messages';
import { browseAddress, browseState, searchState } from './viewState';
import { fixtureCalendar } from './testCalendars';

let root: HTMLElement;
let navigated: string[];

const tick = () => act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));

async function show(address: string, today = '2026-12-16'): Promise<void> {
  act(() => render(<LectionaryView calendar={fixtureCalendar} address={address} navigate={(a) => navigated.push(a)} today={today} />, root));
  await tick();
}

const text = () => root.textContent ?? '';
const params = (address: string) => Object.fromEntries(new URL(address, 'http://x').searchParams);

beforeEach(() => {
  localStorage.clear();
  navigated = [];
});

afterEach(() => {
  vi.restoreAllMocks();
});

renderRoot((element) => (root = element));

describe('lectionary view', () => {
  it('opens on the upcoming Sunday of the saved series with its four readings', async () => {
    localStorage.setItem(localKeys.lectionarySeries, 'one-year');
    await show('/library?view=lectionary');
    expect(root.querySelector('h3')?.textContent).toBe('Fixture Advent 4');
    expect(text()).toContain('One-Year · ADVENT');
    expect([...root.querySelectorAll('.lectionary-reading h4')].map((h) => h.firstChild?.textContent?.trim())).toEqual([
      'First Reading',
      'Psalm',
      'Epistle',
      'Gospel',
    ]);
    const read = root.querySelector<HTMLAnchorElement>('.lectionary-reading a')!;
    expect(read.textContent).toBe('Read first reading →');
    expect(read.getAttribute('href')).toMatch(/^\/read\/[A-Z0-9]{3}\/\d+\?translation=BSB/);
  });

  it('says when nothing is appointed on the date, and keeps the Sunday buttons working', async () => {
    await show('/library?view=lectionary&series=three-year&date=2030-01-01');
    expect(text()).toContain(m.noObservance);
    const previous = [...root.querySelectorAll('button')].find((b) => b.textContent === m.previousSunday)!;
    expect(previous.disabled).toBe(false);
    act(() => previous.click());
    expect(params(navigated[0]!)).toMatchObject({ series: 'three-year', date: '2027-11-21', readingChoices: '0,0,0,0' });
  });

  it('disables Next Sunday on the last Sunday of the calendar', async () => {
    await show('/library?view=lectionary&series=one-year&date=2027-11-21');
    const next = [...root.querySelectorAll('button')].find((b) => b.textContent === m.nextSunday)!;
    expect(next.disabled).toBe(true);
  });

  it('gives way to the selection message when the choices do not fit the observance', async () => {
    await show('/library?view=lectionary&series=three-year&date=2026-12-20&readingChoices=0,1,0');
    expect(root.querySelector('.lectionary-packet [role="alert"]')?.textContent).toBe(m.selectionUnavailable);
  });

  it('offers the packet for a resolvable selection and refuses an unresolved choice', async () => {
    // The fixture's first Advent Sunday has an unresolved second Psalm choice.
    await show('/library?view=lectionary&series=one-year&date=2024-12-01');
    const link = root.querySelector<HTMLAnchorElement>('.lectionary-packet a')!;
    expect(link.textContent).toBe(m.createPacket);
    expect(params(link.getAttribute('href')!)).toMatchObject({ view: 'packets', readingChoices: '0,0,0,0', extended: '0', packetEdition: 'BSB' });
    await show('/library?view=lectionary&series=one-year&date=2024-12-01&readingChoices=0,1,0,0');
    expect(text()).toContain(m.unresolvedReading);
    expect(root.querySelector('.lectionary-packet [role="alert"]')?.textContent).toBe(m.chooseLinkedReading('Psalm'));
  });

  it('shows a search error as an alert tied to the input', async () => {
    await show('/library?view=lectionary&lectionaryQuery=Hezekiah+3');
    const input = root.querySelector<HTMLInputElement>('input[type="search"]')!;
    expect(input.getAttribute('aria-invalid')).toBe('true');
    expect(document.getElementById(input.getAttribute('aria-describedby')!)?.textContent).toBe('Choose one of the 66 Bible books.');
  });

  it('lists search results with their counts and match links, and pages them', async () => {
    await show('/library?view=lectionary&lectionaryQuery=Romans+13%3A9&searchSeries=one-year');
    expect(text()).toContain('Results for “Romans 13:9”');
    const status = root.querySelector('.lectionary-results [role="status"]')!.textContent!;
    expect(status).toMatch(/^\d+ matching observances · Page 1 of \d+$/);
    const link = root.querySelector<HTMLAnchorElement>('.lectionary-result a')!;
    expect(link.textContent).toMatch(/^Epistle: Romans 13:\(8–10\) 11–14 →$/);
    expect(link.parentElement!.textContent).toContain(m.optionalOnly);
    expect(params(link.getAttribute('href')!)).toMatchObject({ series: 'one-year', extended: '1', readingChoices: '0,0,0,0' });
    const next = [...root.querySelectorAll('button')].find((b) => b.textContent === m.nextResults)!;
    act(() => next.click());
    expect(params(navigated.pop()!)).toMatchObject({ searchPage: '2', lectionaryQuery: 'Romans 13:9' });
  });

  it('tells when the series choice cannot be saved, and still navigates', async () => {
    vi.spyOn(localStorage, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    await show('/library?view=lectionary');
    const series = root.querySelector<HTMLSelectElement>('.lectionary-controls select')!;
    series.value = 'one-year';
    act(() => void series.dispatchEvent(new Event('change', { bubbles: true })));
    await tick();
    expect(text()).toContain(m.seriesNotSaved);
    expect(params(navigated[0]!)).toMatchObject({ series: 'one-year' });
  });
});

describe('lectionary address state', () => {
  it.each([
    ['', undefined, { series: 'three-year', date: '2026-12-20', choices: [0, 0, 0, 0], extended: false, edition: 'BSB' }],
    ['series=one-year&date=2026-12-25', undefined, { series: 'one-year', date: '2026-12-25' }],
    ['', 'one-year', { series: 'one-year' }],
    ['series=three-year', 'one-year', { series: 'three-year' }],
    ['date=2026-02-30&readingChoices=1,x,2,0&extended=1', undefined, { date: '2026-12-20', choices: [1, 0, 2, 0], extended: true }],
    ['lectionaryEdition=N1904', undefined, { edition: 'BSB' }],
  ])('reads "%s" with saved series %s', (query, saved, expected) => {
    expect(browseState(fixtureCalendar, new URLSearchParams(query), saved, '2026-12-16', ['BSB', 'YLT'])).toMatchObject(expected);
  });

  it('resets the choices when the date moves and keeps them for an edition change', () => {
    const current = '/library?view=lectionary&series=three-year&date=2026-12-25&observance=x&readingChoices=1,0,0,0';
    const state = browseState(fixtureCalendar, new URL(current, 'http://x').searchParams, undefined, '2026-12-16', ['BSB', 'YLT']);
    expect(params(browseAddress(current, state, { date: '2027-01-03' }))).toMatchObject({ date: '2027-01-03', readingChoices: '0,0,0,0' });
    const edition = params(browseAddress(current, state, { edition: 'YLT' }));
    expect(edition).toMatchObject({ lectionaryEdition: 'YLT', readingChoices: '1,0,0,0', observance: state.observance!.id });
  });

  it('reads the search keys, dropping a cycle with the One-Year series and a year not in the calendar', () => {
    expect(searchState(fixtureCalendar, new URLSearchParams('lectionaryQuery=+Isaiah+&searchSeries=one-year&searchCycle=A&searchYear=1999&searchPage=0'))).toEqual({
      query: 'Isaiah',
      series: 'one-year',
      cycle: undefined,
      churchYear: undefined,
      page: 1,
    });
  });
});
