/**
 * The connections of a passage: the publisher's cross-Testament references that overlap it,
 * joined into passage pairs, and the two connected passages side by side in English and Greek.
 * It stands in the reader as a collapsible section under the first chapter, and in the study pane
 * as the Connections mode, where the address carries the selection and the display choices.
 */
import type { JSX } from 'preact';
import './connections.css';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { readerAddress, withKey, withoutKeys } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { getEditionLoader, type PassageRecord } from '../../foundations/editionLoader';
import { currentAddress, openAddress, replaceAddress } from '../../foundations/navigation';
import { formatAnchor, formatRanges, isOldTestament, parseAnchor, type Range } from '../../foundations/references';
import { findEdition } from '../../foundations/releases';
import {
  classificationOf,
  displaySides,
  loadAllConnections,
  loadClassifications,
  newTestamentSide,
  oldTestamentSide,
  overlaps,
  panelPairs,
  passagePairs,
  checkManualSide,
  type Classification,
  type ConnectionRecord,
  type ConnectionSources,
  type DisplaySides,
} from './connectionData';
import { panelMessages as m, type ConnectionFilter } from './messages';
import { PairedGreek } from './PairedGreek';
import { PublisherCitation } from './PublisherCitation';

// Stable empty lists, so that memoised pairs are not worked out again on every render.
const NONE: readonly Classification[] = [];
const NO_RECORDS: readonly ConnectionRecord[] = [];

export type ConnectionView = 'english' | 'greek' | 'both';

export interface ConnectionsPanelProps {
  readonly ranges: readonly Range[];
  readonly edition: string;
  /** Embedded in the study pane: the address carries the selection and display keys. */
  readonly embedded: boolean;
  /** In-app navigation for the panel's links (a plain primary click). */
  readonly navigate: (address: string) => void;
  /** Where the files come from; by default the program origin, checked against the pins. */
  readonly sources?: ConnectionSources;
}

type Load<T> = { state: 'loading' } | { state: 'failed'; message: string } | { state: 'ready'; value: T };

const ENGLISH = new Set(['en']);

export function readingEditionOf(edition: string): string {
  const found = findEdition(edition);
  return found && ENGLISH.has(found.language) ? found.editionId : 'BSB';
}

// One formatter for every count: each toLocaleString call builds a new one.
const numbers = new Intl.NumberFormat();
const grouped = (n: number) => numbers.format(n);
const isOld = (ranges: readonly Range[]) => ranges.length > 0 && isOldTestament(parseAnchor(ranges[0]!.start).book);
const plainClick = (event: MouseEvent) => event.button === 0 && !event.metaKey && !event.ctrlKey && !event.shiftKey && !event.altKey;

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The loads every panel starts when it appears: all connections and, at the same time, the classifications. */
export function useConnectionData(
  sources: ConnectionSources = {},
): { connections: Load<readonly ConnectionRecord[]>; labels: Load<readonly Classification[]> } {
  const [connections, setConnections] = useState<Load<readonly ConnectionRecord[]>>({ state: 'loading' });
  const [labels, setLabels] = useState<Load<readonly Classification[]>>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    loadAllConnections(sources).then(
      (file) => live && setConnections({ state: 'ready', value: file.connections }),
      (error: unknown) => live && setConnections({ state: 'failed', message: messageOf(error) }),
    );
    loadClassifications(sources).then(
      (list) => live && setLabels({ state: 'ready', value: list }),
      (error: unknown) => live && setLabels({ state: 'failed', message: messageOf(error) }),
    );
    return () => {
      live = false;
    };
  }, []);
  return { connections, labels };
}

function kindLabel(record: ConnectionRecord, labels: readonly Classification[]): string {
  const label = classificationOf(record.id, labels);
  return label ? m.kindName(label.kind) : m.publisherReference;
}

/** The reader's section: left out when nothing overlaps the passage. */
export function ReaderConnections(props: { ranges: readonly Range[]; edition: string; sources?: ConnectionSources }): JSX.Element | null {
  const data = useConnectionData(props.sources);
  // The list and passages are drawn once the section is first opened; a closed section is only its summary.
  const [opened, setOpened] = useState(false);
  const key = formatRanges(props.ranges);
  const count = useMemo(
    () => (data.connections.state === 'ready' ? passagePairs(data.connections.value.filter((r) => overlaps(r, props.ranges))).length : 0),
    [data.connections, key],
  );
  if (data.connections.state === 'loading') return <p class="connections-status" role="status">{m.loading}</p>;
  if (data.connections.state === 'failed') return <p class="connections-alert" role="alert">{m.failed}</p>;
  if (count === 0) return null;
  return (
    <details class="connections-section" onToggle={(e) => (e.currentTarget as HTMLDetailsElement).open && setOpened(true)}>
      <summary>
        {m.section}
        {grouped(count)}
      </summary>
      {opened && <PanelBody {...props} embedded={false} navigate={(address) => openAddress(address)} data={data} />}
    </details>
  );
}

/** The pane's Connections mode. */
export function PaneConnections(props: ConnectionsPanelProps): JSX.Element {
  const data = useConnectionData(props.sources);
  return (
    <section class="connections-panel" role="region" aria-label={m.region}>
      <PanelBody {...props} data={data} />
    </section>
  );
}

interface Selection {
  readonly id: string | undefined;
  /** The address named a connection this passage does not have. */
  readonly unknown: boolean;
}

interface BodyProps extends ConnectionsPanelProps {
  readonly data: ReturnType<typeof useConnectionData>;
}

function PanelBody({ ranges, edition, embedded, navigate, data }: BodyProps): JSX.Element {
  const params = new URLSearchParams(location.search);
  const reading = readingEditionOf(edition);
  const [filter, setFilter] = useState<ConnectionFilter>('all');
  const headingRef = useRef<HTMLHeadingElement>(null);
  const passageKey = formatRanges(ranges);
  const records = data.connections.state === 'ready' ? data.connections.value : NO_RECORDS;
  const labels = data.labels.state === 'ready' ? data.labels.value : NONE;

  // Once loaded, and again when the passage changes: the pane selects the address's connection,
  // else the first overlapping record; the reader selects nothing until the user chooses. Worked
  // out while drawing, so that the chosen connection's passages are asked for in the same pass.
  const initial = useMemo<Selection>(() => {
    if (!embedded || data.connections.state !== 'ready') return { id: undefined, unknown: false };
    const named = params.get('connection');
    const found = named ? records.find((r) => r.id === named) : undefined;
    if (found) return { id: found.id, unknown: false };
    return { id: records.find((r) => overlaps(r, ranges))?.id, unknown: named !== null && named !== '' };
  }, [data.connections.state, passageKey]);
  // A choice holds until the selection above is worked out anew.
  const [chosen, setChosen] = useState<{ readonly over: Selection; readonly id: string } | undefined>(undefined);
  const choice = chosen?.over === initial ? chosen : undefined;
  const selectedId = choice ? choice.id : initial.id;
  const unknownNotice = choice ? false : initial.unknown;

  const pairs = useMemo(() => panelPairs(records, ranges, filter, labels), [records, passageKey, filter, labels]);
  const selected = selectedId ? records.find((r) => r.id === selectedId) : undefined;

  const choose = (record: ConnectionRecord) => {
    setChosen({ over: initial, id: record.id });
    if (embedded) {
      replaceAddress(withoutKeys(withKey(currentAddress(), 'connection', record.id), ['ntDisplay', 'otDisplay', 'display']), {
        redispatch: false,
      });
      requestAnimationFrame(() => headingRef.current?.focus());
    }
  };

  const notices: JSX.Element[] = [];
  if (data.labels.state === 'failed') notices.push(<p class="connections-notice" key="lf">{m.labelsFailed}</p>);
  else if (data.labels.state === 'ready' && labels.length === 0) notices.push(<p class="connections-notice" key="le">{m.labelsEmpty}</p>);
  if (data.connections.state === 'loading') notices.push(<p class="connections-status" role="status" key="l">{m.loading}</p>);
  if (data.connections.state === 'failed') notices.push(<p class="connections-alert" role="alert" key="f">{m.failed}</p>);
  if (data.connections.state === 'ready' && pairs.length === 0) {
    notices.push(
      <p class="connections-notice" key="n">
        {filter === 'all' ? m.noneAll : m.noneFiltered}
        {m.coverage}
      </p>,
    );
  }
  if (embedded && unknownNotice) notices.push(<p class="connections-notice" role="status" key="u">{m.unknownInAddress}</p>);

  const list = (
    <ol class="connections-list">
      {pairs.map((pair) => {
        const first = pair[0]!;
        const heading = first.kind === 'publisher-heading-reference';
        return (
          <li key={first.id}>
            <button type="button" class="connection-choice" aria-pressed={pair.some((r) => r.id === selectedId)} onClick={() => choose(first)}>
              {m.entry(formatRanges(first.sourceRanges), formatRanges(first.targetRanges), kindLabel(first, labels))}
            </button>
            <small class="connection-where">{m.standsAt(heading, formatRanges(first.sourceRanges), first.sourceEdition)}</small>
            <Citations pair={pair} />
          </li>
        );
      })}
    </ol>
  );

  let chooser = list;
  if (embedded && data.connections.state === 'ready') {
    const position = selected ? pairs.findIndex((pair) => pair.some((r) => r.id === selected.id)) : -1;
    const nt = selected ? formatRanges(newTestamentSide(selected)) : '';
    const ot = selected ? formatRanges(oldTestamentSide(selected)) : '';
    const summary = !selected
      ? m.chooseConnection(grouped(pairs.length))
      : position >= 0
        ? m.position(grouped(position + 1), grouped(pairs.length), nt, ot)
        : m.outsideFilter(nt, ot);
    chooser = (
      <details class="connections-chooser" open={!selected}>
        <summary>{summary}</summary>
        {list}
      </details>
    );
  }

  return (
    <div class="connections-body">
      {notices}
      {chooser}
      {selected && (
        <ConnectedPassages
          key={`${selected.id} ${passageKey}`}
          record={selected}
          label={classificationOf(selected.id, labels)}
          labels={labels}
          labelsReady={data.labels.state !== 'loading'}
          filter={filter}
          onFilter={setFilter}
          filterDisabled={data.labels.state !== 'ready'}
          ranges={ranges}
          edition={edition}
          reading={reading}
          embedded={embedded}
          navigate={navigate}
          headingRef={headingRef}
          params={params}
        />
      )}
    </div>
  );
}

/** A pair's publisher citations; their chapters are read once the disclosure is first opened. */
function Citations({ pair }: { pair: readonly ConnectionRecord[] }): JSX.Element {
  const [opened, setOpened] = useState(false);
  return (
    <details class="connection-citations" onToggle={(e) => (e.currentTarget as HTMLDetailsElement).open && setOpened(true)}>
      <summary>{m.citations(pair.length)}</summary>
      <ul>
        {pair.map((record) => (
          <li key={record.id}>
            <PublisherCitation record={record} shown={opened} />
            <small>{m.citationLine(record.sourceEdition, record.sourceRelease, record.noteId)}</small>
          </li>
        ))}
      </ul>
    </details>
  );
}

function FilterSelect(props: { filter: ConnectionFilter; onFilter: (f: ConnectionFilter) => void; disabled: boolean }): JSX.Element {
  return (
    <label class="connections-filter">
      {m.filterLabel}
      <select value={props.filter} disabled={props.disabled} onChange={(e) => props.onFilter((e.currentTarget as HTMLSelectElement).value as ConnectionFilter)}>
        {(Object.keys(m.filters) as ConnectionFilter[]).map((key) => (
          <option key={key} value={key}>
            {m.filters[key]}
          </option>
        ))}
      </select>
    </label>
  );
}

interface PassagesProps {
  readonly record: ConnectionRecord;
  readonly label: Classification | undefined;
  readonly labels: readonly Classification[];
  readonly labelsReady: boolean;
  readonly filter: ConnectionFilter;
  readonly onFilter: (filter: ConnectionFilter) => void;
  readonly filterDisabled: boolean;
  readonly ranges: readonly Range[];
  readonly edition: string;
  readonly reading: string;
  readonly embedded: boolean;
  readonly navigate: (address: string) => void;
  readonly headingRef: { current: HTMLHeadingElement | null };
  readonly params: URLSearchParams;
}

const COPIED_KEYS = ['ntDisplay', 'otDisplay', 'display', 'connectionGreekView'] as const;

function ConnectedPassages(props: PassagesProps): JSX.Element {
  const { record, label, embedded, reading } = props;
  const [sides, setSides] = useState<DisplaySides>(() => displaySides(record, label, props.params));
  const [ntText, setNtText] = useState(() => sides.ntText ?? formatRanges(sides.ntInput));
  const [otText, setOtText] = useState(() => sides.otText ?? formatRanges(sides.otInput));
  const initialView = props.params.get('connectionView');
  const [view, setView] = useState<'english' | 'greek' | 'both'>(
    initialView === 'english' || initialView === 'greek' || initialView === 'both' ? initialView : 'both',
  );
  const [passages, setPassages] = useState<Load<readonly PassageRecord[]>>({ state: 'loading' });

  // The classification may arrive after the connections: the sides are worked out again.
  useEffect(() => {
    const next = displaySides(record, label, new URLSearchParams(location.search));
    setSides(next);
    setNtText(next.ntText ?? formatRanges(next.ntInput));
    setOtText(next.otText ?? formatRanges(next.otInput));
  }, [label?.id]);

  const studyOld = isOld(props.ranges);
  // In the pane the side in the other Testament from the passage comes first.
  const ordered: readonly (readonly Range[])[] = useMemo(() => {
    const [a, b] = sides.sides;
    if (!embedded) return [a, b];
    return isOld(a) === studyOld ? [b, a] : [a, b];
  }, [sides, embedded, studyOld]);
  const sidesKey = ordered.map(formatRanges).join('|');

  useEffect(() => {
    if (view === 'greek') return undefined;
    const controller = new AbortController();
    setPassages({ state: 'loading' });
    const loader = getEditionLoader(reading);
    Promise.all(ordered.map((side) => loader.getPassage(side, { signal: controller.signal }))).then(
      (records) => setPassages({ state: 'ready', value: records }),
      (error: unknown) => !isCancellation(error) && setPassages({ state: 'failed', message: m.passagesFailed }),
    );
    return () => controller.abort();
  }, [sidesKey, reading, view === 'greek']);

  const connectedAddress = (side: readonly Range[], editionId: string, extra: Record<string, string> = {}) => {
    let address = `${readerAddress(side, editionId)}&panel=connections&connection=${encodeURIComponent(record.id)}&connectionView=${view}`;
    const now = new URLSearchParams(location.search);
    for (const key of COPIED_KEYS) {
      const value = now.get(key);
      if (value !== null) address = withKey(address, key, value);
    }
    for (const [key, value] of Object.entries(extra)) address = withKey(address, key, value);
    return address;
  };

  const writeAddress = (change: (address: string) => string) => {
    if (embedded) replaceAddress(change(currentAddress()), { redispatch: false });
  };

  const chooseView = (next: 'english' | 'greek' | 'both') => {
    setView(next);
    writeAddress((address) => withKey(address, 'connectionView', next));
  };

  const compare = (event: Event) => {
    event.preventDefault();
    try {
      const nt = checkManualSide(ntText, 'new');
      const ot = checkManualSide(otText, 'old');
      setSides({ mode: 'manual', sides: [nt, ot], ntInput: nt, otInput: ot, ntText, otText });
      writeAddress((address) => withKey(withKey(withKey(address, 'display', 'manual'), 'ntDisplay', ntText), 'otDisplay', otText));
    } catch (error) {
      setSides({ ...sides, error: messageOf(error) });
    }
  };
  const restore = () => {
    const next: DisplaySides = {
      mode: 'publisher',
      sides: [record.sourceRanges, record.targetRanges],
      ntInput: newTestamentSide(record),
      otInput: oldTestamentSide(record),
    };
    setSides(next);
    setNtText(formatRanges(next.ntInput));
    setOtText(formatRanges(next.otInput));
    writeAddress((address) => withKey(withoutKeys(address, ['ntDisplay', 'otDisplay']), 'display', 'publisher'));
  };
  const useReviewed = () => {
    if (!label?.displayNtRanges) return;
    setSides({ mode: 'reviewed', sides: [label.displayNtRanges, label.otRanges], ntInput: label.displayNtRanges, otInput: label.otRanges });
    setNtText(formatRanges(label.displayNtRanges));
    setOtText(formatRanges(label.otRanges));
    writeAddress((address) => withoutKeys(address, ['ntDisplay', 'otDisplay', 'display']));
  };

  const otherSide = ordered.find((side) => isOld(side) !== studyOld);
  const swap = () => {
    if (!otherSide) return;
    const returnEdition = props.params.get('connectionReturnEdition');
    const canShow = (editionId: string | null) => {
      const found = editionId ? findEdition(editionId) : undefined;
      return !!found && (!isOld(otherSide) || (ENGLISH.has(found.language) && !!found.oldTestament));
    };
    const target = canShow(returnEdition) ? returnEdition! : reading;
    props.navigate(connectedAddress(otherSide, target, { connectionReturnEdition: props.edition }));
  };

  const heading = record.kind === 'publisher-heading-reference';
  const containing = props.labels.filter((c) => c.connectionIds.includes(record.id));

  return (
    <section class="connected-passages" aria-labelledby="connected-passages-heading">
      <h3 id="connected-passages-heading" tabIndex={-1} ref={props.headingRef}>
        {m.readHeading}
      </h3>
      <p class="connections-display">{m.display(sides.mode, reading)}</p>
      <div class="connection-views" role="group">
        {(['english', 'greek', 'both'] as const).map((value) => (
          <button key={value} type="button" aria-pressed={view === value} onClick={() => chooseView(value)}>
            {m.views[value]}
          </button>
        ))}
        {embedded && otherSide && (
          <button
            type="button"
            class="connection-swap"
            title={m.swapTitle(formatRanges(otherSide))}
            disabled={(view !== 'greek' && passages.state === 'loading') || !props.labelsReady || sides.error !== undefined}
            onClick={swap}
          >
            {m.swap}
          </button>
        )}
      </div>
      <details class="connection-details">
        <summary>{m.details}</summary>
        <details>
          <summary>{m.about}</summary>
          <p>{m.aboutText}</p>
        </details>
        <FilterSelect filter={props.filter} onFilter={props.onFilter} disabled={props.filterDisabled} />
        <p>{m.anchorLine(heading, formatRanges(record.sourceRanges), record.sourceEdition, reading)}</p>
        {containing.map((c) => (
          <details key={c.id} class="connection-review">
            <summary>{m.reviewed(c.kind)}</summary>
            <p>{c.sourceObservation}</p>
            <p>{m.judgment(c.interpretation)}</p>
            <h4>{m.evidenceHeading}</h4>
            {c.evidence.map((e, i) => (
              <blockquote key={i}>
                <p>{e.text}</p>
                <footer>{m.evidenceFooter(e.sourceRef, e.releaseId)}</footer>
              </blockquote>
            ))}
            <p>{m.author(c.author, c.approval.reviewedAt)}</p>
            <small>{m.approvalHash(c.approval.contentHash)}</small>
          </details>
        ))}
        <details class="connection-adjust">
          <summary>{m.adjust}</summary>
          <form onSubmit={compare}>
            <label>
              {m.ntInput}
              <input type="text" value={ntText} onInput={(e) => setNtText((e.currentTarget as HTMLInputElement).value)} />
            </label>
            <label>
              {m.otInput}
              <input type="text" value={otText} onInput={(e) => setOtText((e.currentTarget as HTMLInputElement).value)} />
            </label>
            <div class="connection-adjust-actions">
              <button type="submit">{m.compare}</button>
              <button type="button" aria-pressed={sides.mode === 'publisher'} disabled={sides.mode === 'publisher'} onClick={restore}>
                {m.restore}
              </button>
              {label?.displayNtRanges && (
                <button type="button" aria-pressed={sides.mode === 'reviewed'} disabled={sides.mode === 'reviewed'} onClick={useReviewed}>
                  {m.useReviewed}
                </button>
              )}
            </div>
          </form>
        </details>
        {sides.error && (
          <p class="connections-alert" role="alert">
            {sides.error}
          </p>
        )}
      </details>
      {view !== 'greek' && passages.state === 'loading' && <p class="connections-status" role="status">{m.loadingPassages}</p>}
      {view !== 'greek' && passages.state === 'failed' && (
        <p class="connections-alert" role="alert">
          {passages.message}
        </p>
      )}
      {view !== 'greek' && passages.state === 'ready' && (
        <div class="connection-sides">
          {ordered.map((side, i) => (
            <section key={formatRanges(side)} class="connection-side" data-study-edition={findEdition(reading)?.name ?? reading}>
              <h4>{m.sideHeading(isOld(side), formatRanges(side))}</h4>
              {passages.value[i]!.segments.map((segment) => (
                <p key={segment.id} class="connection-verse" data-sync-anchors={segment.anchors.join(' ')} data-sync-edition={reading}>
                  <small class="connection-verse-label">{segment.anchors.map(formatAnchor).join('–')}</small> {segment.text}
                </p>
              ))}
              <a
                href={connectedAddress(side, reading)}
                onClick={(event) => {
                  if (!plainClick(event)) return;
                  event.preventDefault();
                  props.navigate(connectedAddress(side, reading));
                }}
              >
                {m.readInContext}
              </a>
            </section>
          ))}
        </div>
      )}
      {view !== 'english' && (
        <PairedGreek
          sides={ordered}
          reading={reading}
          navigate={props.navigate}
          studyTestament={embedded ? (studyOld ? 'old' : 'new') : undefined}
          embedded={embedded}
        />
      )}
      <p class="connections-closing">{m.closing}</p>
    </section>
  );
}
