/**
 * The lectionary view of the library: browse the calendars by date, Sunday or festival, choose
 * among alternative readings, open them in the reader, search which appointments read a passage,
 * and start a study packet. Everything but the saved series lives in the address.
 */
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { JSX } from 'preact';
import { readerAddress } from '../../foundations/addresses';
import { CodedError } from '../../foundations/errors';
import { formatRanges, type Range } from '../../foundations/references';
import { editionRegistry } from '../../foundations/releases';
import { localKeys, readLocalChecked, writeLocal } from '../../foundations/storage';
import type { CalendarRelease, LectionarySeries, Observance } from './calendarTypes';
import { adjacentSunday, localToday, matchAddress, packetAddress, seriesLabel, upcomingSunday, type SearchResult } from './lectionary';
import { displayDate } from './churchYear';
import { lectionaryMessages as m } from './messages';
import {
  browseAddress,
  browseState,
  churchYears,
  cycleOfYear,
  firstOfYear,
  observancesOfYear,
  runSearch,
  searchAddress,
  searchState,
  type BrowseState,
} from './viewState';
import './lectionary.css';

type FocusTarget = 'browse' | 'results';

export interface LectionaryViewProps {
  readonly calendar: CalendarRelease;
  /** Path and query of the current address. */
  readonly address: string;
  /** Moves to an in-app address in place (a new history entry). */
  readonly navigate: (address: string) => void;
  /** Today's local date; tests fix it. */
  readonly today?: string;
}

// Survives the view being rebuilt from the new address, so focus lands after the move.
let pendingFocus: FocusTarget | undefined;

function sameRanges(a: readonly Range[], b: readonly Range[]): boolean {
  return a.length === b.length && a.every((range, i) => range.start === b[i]!.start && range.end === b[i]!.end);
}

function plainClick(event: MouseEvent): boolean {
  return event.button === 0 && !event.metaKey && !event.ctrlKey && !event.shiftKey && !event.altKey;
}

export function LectionaryView({ calendar, address, navigate, today }: LectionaryViewProps): JSX.Element {
  const params = useMemo(() => new URLSearchParams(address.split('?')[1] ?? ''), [address]);
  const englishEditions = useMemo(() => editionRegistry.editions.filter((e) => e.language === 'en'), []);
  const [saved, setSaved] = useState<{ readable: boolean; value?: string } | undefined>(undefined);
  const [saveFailed, setSaveFailed] = useState(false);
  const browseHeading = useRef<HTMLHeadingElement>(null);
  const resultsHeading = useRef<HTMLHeadingElement>(null);

  // The saved series is read after the first paint; until then the state is "preparing".
  useEffect(() => setSaved(readLocalChecked(localKeys.lectionarySeries)), []);

  useEffect(() => {
    const target = pendingFocus;
    pendingFocus = undefined;
    if (target === 'browse') browseHeading.current?.focus();
    else if (target === 'results') resultsHeading.current?.focus();
  }, [address]);

  const go = (next: string, focus?: FocusTarget) => {
    pendingFocus = focus;
    navigate(next);
  };

  const day = today ?? localToday();
  const state = saved
    ? browseState(
        calendar,
        params,
        saved.value,
        day,
        englishEditions.map((e) => e.editionId),
      )
    : undefined;

  const change = (changes: Parameters<typeof browseAddress>[2]) => {
    if (!state) return;
    const series = changes.series ?? state.series;
    const ok = writeLocal(localKeys.lectionarySeries, series);
    setSaveFailed(!ok);
    go(browseAddress(address, state, changes));
  };

  return (
    <article class="lectionary" aria-labelledby="lectionary-title">
      <h1 id="lectionary-title">{m.title}</h1>
      <p class="lectionary-intro">{m.intro}</p>
      <PassageSearch calendar={calendar} params={params} address={address} edition={state?.edition} go={go} headingRef={resultsHeading} />
      <section class="lectionary-browse" aria-labelledby="lectionary-browse-heading">
        <h2 id="lectionary-browse-heading" tabIndex={-1} ref={browseHeading}>
          {m.browseHeading}
        </h2>
        {(saved?.readable === false || saveFailed) && (
          <p class="lectionary-status" role="status">
            {m.seriesNotSaved}
          </p>
        )}
        <BrowseControls calendar={calendar} state={state} editions={englishEditions} today={day} change={change} />
        {!state ? (
          <p class="lectionary-preparing">{m.preparing}</p>
        ) : !state.observance ? (
          <p class="lectionary-notice">{m.noObservance}</p>
        ) : (
          <ObservanceView calendar={calendar} state={state} observance={state.observance} change={change} go={go} />
        )}
      </section>
      <p class="lectionary-footnote">{m.bundled}</p>
    </article>
  );
}

interface PassageSearchProps {
  calendar: CalendarRelease;
  params: URLSearchParams;
  address: string;
  edition: string | undefined;
  go: (address: string, focus?: FocusTarget) => void;
  headingRef: { current: HTMLHeadingElement | null };
}

function PassageSearch({ calendar, params, address, edition, go, headingRef }: PassageSearchProps) {
  const search = searchState(calendar, params);
  const outcome = runSearch(calendar, search);
  const [draft, setDraft] = useState(search.query);
  useEffect(() => setDraft(search.query), [search.query]);
  const years = churchYears(calendar);
  const set = (changes: Record<string, string | undefined>, focus?: FocusTarget) => go(searchAddress(address, changes), focus);

  return (
    <section class="lectionary-search" aria-labelledby="lectionary-search-heading">
      <h2 id="lectionary-search-heading">{m.findHeading}</h2>
      <form
        class="lectionary-search-form"
        onSubmit={(event) => {
          event.preventDefault();
          set({ lectionaryQuery: draft.trim() }, 'results');
        }}
      >
        <label class="lectionary-field lectionary-query">
          <span>{m.queryLabel}</span>
          <input
            type="search"
            value={draft}
            placeholder={m.queryPlaceholder}
            aria-invalid={outcome.kind === 'error' ? 'true' : undefined}
            aria-describedby={outcome.kind === 'error' ? 'lectionary-search-error' : undefined}
            onInput={(event) => setDraft((event.currentTarget as HTMLInputElement).value)}
          />
        </label>
        <button type="submit">{m.search}</button>
      </form>
      <p class="lectionary-help">{m.searchHelp}</p>
      <div class="lectionary-filters">
        <label class="lectionary-field">
          <span>{m.searchSeriesLabel}</span>
          <select
            value={search.series ?? ''}
            onChange={(event) => set({ searchSeries: (event.currentTarget as HTMLSelectElement).value, searchCycle: undefined })}
          >
            <option value="">{m.bothLectionaries}</option>
            <option value="one-year">{m.oneYear}</option>
            <option value="three-year">{m.threeYear}</option>
          </select>
        </label>
        <label class="lectionary-field">
          <span>{m.cycleLabel}</span>
          <select
            value={search.cycle ?? ''}
            disabled={search.series === 'one-year'}
            onChange={(event) => {
              const cycle = (event.currentTarget as HTMLSelectElement).value;
              set(cycle ? { searchCycle: cycle, searchSeries: 'three-year' } : { searchCycle: undefined });
            }}
          >
            <option value="">{m.allCycles}</option>
            {(['A', 'B', 'C'] as const).map((cycle) => (
              <option key={cycle} value={cycle}>
                {m.seriesCycle(cycle)}
              </option>
            ))}
          </select>
        </label>
        <label class="lectionary-field">
          <span>{m.searchYearLabel}</span>
          <select value={search.churchYear ?? ''} onChange={(event) => set({ searchYear: (event.currentTarget as HTMLSelectElement).value })}>
            <option value="">{m.allYears}</option>
            {years.map((year) => (
              <option key={year} value={year}>
                {year}
              </option>
            ))}
          </select>
        </label>
        {search.query !== '' && (
          <button
            type="button"
            onClick={() => set({ lectionaryQuery: undefined, searchSeries: undefined, searchCycle: undefined, searchYear: undefined })}
          >
            {m.clearSearch}
          </button>
        )}
      </div>
      {outcome.kind === 'error' && (
        <p id="lectionary-search-error" class="lectionary-alert" role="alert">
          {outcome.message}
        </p>
      )}
      {outcome.kind === 'results' && (
        <div class="lectionary-results">
          <h3 tabIndex={-1} ref={headingRef}>
            {m.resultsHeading(search.query)}
          </h3>
          <p role="status">
            {outcome.total === 0
              ? m.noMatches
              : `${outcome.total.toLocaleString()} matching observance${outcome.total === 1 ? '' : 's'} · Page ${outcome.page} of ${outcome.pages}`}
          </p>
          <ol class="lectionary-result-list">
            {outcome.shown.map((result) => (
              <SearchResultItem key={result.observance.id} result={result} address={address} edition={edition ?? 'BSB'} go={go} />
            ))}
          </ol>
          {outcome.pages > 1 && (
            <nav class="lectionary-pager" aria-label={m.searchPages}>
              <button type="button" disabled={outcome.page <= 1} onClick={() => set({ searchPage: String(outcome.page - 1) }, 'results')}>
                {m.previousResults}
              </button>
              <button
                type="button"
                disabled={outcome.page >= outcome.pages}
                onClick={() => set({ searchPage: String(outcome.page + 1) }, 'results')}
              >
                {m.nextResults}
              </button>
            </nav>
          )}
        </div>
      )}
      <p class="lectionary-help">{m.searchCoverage}</p>
    </section>
  );
}

function SearchResultItem({
  result,
  address,
  edition,
  go,
}: {
  result: SearchResult;
  address: string;
  edition: string;
  go: (address: string, focus?: FocusTarget) => void;
}) {
  const { observance } = result;
  return (
    <li class="lectionary-result">
      <p class="eyebrow">
        {seriesLabel(observance.series, observance.cycle)} · {observance.churchYear}
      </p>
      <p class="lectionary-result-title">
        {observance.title}
        {observance.alternative ? m.alternativeObservance : ''}
      </p>
      <p class="lectionary-date">{displayDate(observance.date, 'weekday')}</p>
      <ul>
        {result.matches.map((match) => {
          const href = matchAddress(address, result, match, edition);
          return (
            <li key={`${match.readingIndex}-${match.choiceIndex}`}>
              <a
                href={href}
                onClick={(event) => {
                  if (!plainClick(event)) return;
                  event.preventDefault();
                  go(href, 'browse');
                }}
              >
                {match.role}: {match.choice.label} →
              </a>
              {match.severalChoices ? m.alternativeChoice(match.choiceIndex + 1) : ''}
              {match.optionalOnly ? m.optionalOnly : m.requiredOverlap}
              {match.choice.partialVerses && <span class="lectionary-partial"> {m.partialMatch}</span>}
            </li>
          );
        })}
      </ul>
    </li>
  );
}

interface BrowseControlsProps {
  calendar: CalendarRelease;
  state: BrowseState | undefined;
  editions: readonly { editionId: string; name: string }[];
  today: string;
  change: (changes: Parameters<typeof browseAddress>[2]) => void;
}

function BrowseControls({ calendar, state, editions, today, change }: BrowseControlsProps) {
  const years = churchYears(calendar);
  const coverage = calendar.coverage;
  const previous = state && adjacentSunday(calendar, state.series, state.date, -1);
  const next = state && adjacentSunday(calendar, state.series, state.date, 1);
  const upcoming = upcomingSunday(today);
  return (
    <div class="lectionary-controls">
      <label class="lectionary-field">
        <span>{m.seriesLabel}</span>
        <select
          value={state?.series ?? 'three-year'}
          disabled={!state}
          onChange={(event) => change({ series: (event.currentTarget as HTMLSelectElement).value as LectionarySeries })}
        >
          <option value="three-year">{m.threeYear}</option>
          <option value="one-year">{m.oneYear}</option>
        </select>
      </label>
      <label class="lectionary-field">
        <span>{m.dateLabel}</span>
        <input
          type="date"
          min={coverage.start}
          max={coverage.end}
          value={state?.date ?? ''}
          disabled={!state}
          onChange={(event) => {
            const value = (event.currentTarget as HTMLInputElement).value;
            if (value) change({ date: value });
          }}
        />
      </label>
      <label class="lectionary-field">
        <span>{m.churchYearLabel}</span>
        <select
          value=""
          disabled={!state}
          onChange={(event) => {
            if (!state) return;
            const first = firstOfYear(calendar, state.series, (event.currentTarget as HTMLSelectElement).value);
            if (first) change({ date: first.date, observanceId: first.id });
          }}
        >
          <option value="" disabled>
            {m.chooseYear}
          </option>
          {years.map((year) => {
            const cycle = cycleOfYear(calendar, year);
            return (
              <option key={year} value={year}>
                {year}
                {state?.series !== 'one-year' && cycle ? ` · ${m.seriesCycle(cycle)}` : ''}
              </option>
            );
          })}
        </select>
      </label>
      <label class="lectionary-field">
        <span>{m.editionLabel}</span>
        <select value={state?.edition ?? 'BSB'} disabled={!state} onChange={(event) => change({ edition: (event.currentTarget as HTMLSelectElement).value })}>
          {editions.map((edition) => (
            <option key={edition.editionId} value={edition.editionId}>
              {edition.name}
            </option>
          ))}
        </select>
      </label>
      <div class="lectionary-sundays">
        <button type="button" disabled={!state || !previous} onClick={() => previous && change({ date: previous })}>
          {m.previousSunday}
        </button>
        <button type="button" disabled={!state} onClick={() => change({ date: upcoming })}>
          {m.upcomingSunday}
        </button>
        <button type="button" disabled={!state || !next} onClick={() => next && change({ date: next })}>
          {m.nextSunday}
        </button>
      </div>
    </div>
  );
}

interface ObservanceViewProps {
  calendar: CalendarRelease;
  state: BrowseState;
  observance: Observance;
  change: (changes: Parameters<typeof browseAddress>[2]) => void;
  go: (address: string, focus?: FocusTarget) => void;
}

function ObservanceView({ calendar, state, observance, change, go }: ObservanceViewProps) {
  const all = observancesOfYear(calendar, state.series, observance.churchYear);
  const choices = observance.readings.map((_, index) => state.choices[index] ?? 0);
  let packet: { href: string } | { message: string };
  try {
    packet = { href: packetAddress(calendar, { observanceId: observance.id, choices: state.choices, extended: state.extended }, state.edition) };
  } catch (error) {
    if (!(error instanceof CodedError)) throw error;
    packet = { message: error.message };
  }
  return (
    <div class="lectionary-observance">
      <label class="lectionary-field lectionary-observance-select">
        <span>{m.observanceSelect}</span>
        <select
          value={observance.id}
          onChange={(event) => {
            const chosen = all.find((o) => o.id === (event.currentTarget as HTMLSelectElement).value);
            if (chosen) change({ observanceId: chosen.id, date: chosen.date });
          }}
        >
          {all.map((o) => (
            <option key={o.id} value={o.id}>
              {displayDate(o.date, 'short')} · {o.title}
              {o.alternative ? m.alternativeObservance : ''}
            </option>
          ))}
        </select>
      </label>
      <header class="lectionary-observance-head">
        <p class="eyebrow">
          {seriesLabel(observance.series, observance.cycle)} · {observance.season}
        </p>
        <h3>{observance.title}</h3>
        <p class="lectionary-date">
          {displayDate(observance.date, 'weekday')}
          {/observed/i.test(observance.dateLabel) ? m.observedDate : ''}
        </p>
        <label class="lectionary-check">
          <input type="checkbox" checked={state.extended} onChange={(event) => change({ extended: (event.currentTarget as HTMLInputElement).checked })} />
          {m.includeOptional}
        </label>
      </header>
      {observance.readings.map((reading, index) => {
        const at = choices[index]!;
        const choice = reading.choices[at];
        const ranges = choice && (state.extended ? choice.extendedRanges : choice.ranges);
        return (
          <section class="lectionary-reading" key={reading.role} aria-label={reading.role}>
            <h4>
              {reading.role} <span class="lectionary-printed">{reading.text}</span>
            </h4>
            {reading.choices.length > 1 && (
              <label class="lectionary-field">
                <span>{m.chooseRole(reading.role)}</span>
                <select
                  value={String(at)}
                  onChange={(event) => {
                    const next = [...choices];
                    next[index] = Number((event.currentTarget as HTMLSelectElement).value);
                    change({ choices: next });
                  }}
                >
                  {reading.choices.map((c, i) => (
                    <option key={i} value={String(i)}>
                      {c.label}
                    </option>
                  ))}
                </select>
              </label>
            )}
            {!choice ? (
              <p class="lectionary-alert" role="alert">
                {m.chooseAvailable}
              </p>
            ) : choice.unresolved || !ranges || ranges.length === 0 ? (
              <p class="lectionary-notice">{m.unresolvedReading}</p>
            ) : (
              <>
                <p>
                  {state.extended && !sameRanges(choice.ranges, choice.extendedRanges) ? m.readingWithOptional : m.selectedReading}:{' '}
                  {formatRanges(ranges)}
                </p>
                {choice.partialVerses && <p class="lectionary-help">{m.partialReading}</p>}
                <a href={readerAddress(ranges, state.edition)}>{m.readRole(reading.role)}</a>
              </>
            )}
          </section>
        );
      })}
      <div class="lectionary-packet">
        {'href' in packet ? (
          <a
            href={packet.href}
            onClick={(event) => {
              if (!plainClick(event)) return;
              event.preventDefault();
              go(packet.href);
            }}
          >
            {m.createPacket}
          </a>
        ) : (
          <p class="lectionary-alert" role="alert">
            {packet.message}
          </p>
        )}
        <p class="lectionary-help">{m.packetLine}</p>
      </div>
      <p class="lectionary-source">
        {m.sourceLine(observance.churchYear)}
        <a href={observance.sourceUrl} target="_blank" rel="noopener noreferrer">
          {m.sourceLink}
        </a>
        {m.sourceTail}
      </p>
    </div>
  );
}
