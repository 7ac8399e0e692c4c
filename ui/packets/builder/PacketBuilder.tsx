/**
 * The study packet builder at `/library?view=packets`: options with their validation and saved
 * configuration, starts from the reader and the lectionary, the preview, printing and the
 * printable HTML copy.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { CodedError } from '../../foundations/errors';
import { formatRanges, parseRangeList, type Range } from '../../foundations/references';
import { editionRegistry, editionsForPassage } from '../../foundations/releases';
import type { CalendarRelease } from '../lectionary/calendarTypes';
import { displayDate } from '../lectionary/churchYear';
import { resolveSelection, selectionFromAddress } from '../lectionary/lectionary';
import { buildPacket, isBuildCancellation, type Packet, type PacketSources } from './assemble';
import { printPacket, savePacketHtml } from './exportPacket';
import { packetMessages as m } from './messages';
import { PacketPreview } from './PacketPreview';
import {
  commentaryGroups,
  DEFAULT_OPTIONS,
  FLAG_KEYS,
  packetPassages,
  readSavedConfig,
  sameOptions,
  saveConfig,
  TITLE_LIMIT,
  VERSE_LIMIT,
  type FlagKey,
  type PacketOptions,
  type ValidationContext,
} from './options';
import './builder.css';
import './packet.css';

/** Keys the builder reads from its address and then removes. */
const PACKET_KEYS = ['passage', 'packetEdition', 'lectionary', 'readingChoices', 'extended', 'addResource', 'addBlock', 'addStudy', 'addComparison', 'addConnection'];

/** Flags the builder offers: the ones whose material this build has. */
export type OfferedFlags = Readonly<Partial<Record<FlagKey, boolean>>>;

export interface PacketBuilderProps {
  /** Path and query of the current address. */
  readonly address: string;
  /** Replaces the current address in place (the packet keys removed). */
  readonly replaceAddress: (address: string) => void;
  readonly calendar: CalendarRelease;
  readonly sources: PacketSources;
}

function messageOf(error: unknown): string {
  return error instanceof CodedError ? error.message : m.notReady;
}

/** The flags this build can fill; the others are not shown. */
export function offeredFlags(sources: PacketSources): FlagKey[] {
  const has: Record<FlagKey, boolean> = {
    explanations: !!sources.units,
    relatedConnections: !!sources.connections,
    relatedParallels: !!sources.parallels,
    relatedGreek: !!sources.studies?.greek,
    relatedHebrew: !!sources.studies?.hebrew,
    relatedCommentary: !!sources.commentary,
    publisherNotes: true,
    resourceLinks: false,
    writingSpace: true,
  };
  return FLAG_KEYS.filter((key) => has[key]);
}

interface StartResult {
  options: PacketOptions;
  restoreWarning: boolean;
  alert?: string;
}

/** The builder's starting state for an address: saved options, then the address's passage or selection. */
export function startOptions(address: string, calendar: CalendarRelease, context: ValidationContext): StartResult {
  const params = new URL(address, 'http://tessera.invalid').searchParams;
  const saved = readSavedConfig(context);
  let options: PacketOptions = saved.kind === 'restored' ? saved.options : DEFAULT_OPTIONS;
  let restoreWarning = saved.kind === 'failed';
  let alert: string | undefined;
  const edition = params.get('packetEdition') ?? '';
  const passage = params.get('passage');
  if (passage !== null) {
    const { lectionary: _dropped, ...rest } = options;
    options = rest;
    try {
      const ranges = packetPassages(passage.replace(/;/g, '; '), VERSE_LIMIT);
      options = { ...options, reference: formatRanges(ranges) };
      if (editionsForPassage(ranges).some((e) => e.editionId === edition)) options = { ...options, editionIds: [edition] };
    } catch (error) {
      alert = messageOf(error);
    }
  }
  if (params.get('lectionary')) {
    try {
      const selection = selectionFromAddress(calendar, params)!;
      const resolved = resolveSelection(calendar, selection);
      const ranges = resolved.packetRanges;
      const title = `${resolved.observance.title} · ${displayDate(resolved.observance.date)}`;
      options = {
        ...options,
        lectionary: { id: selection.observanceId, choices: selection.choices, extended: selection.extended },
        title: title.slice(0, TITLE_LIMIT),
        reference: formatRanges(ranges),
        editionIds: [editionsForPassage(ranges).some((e) => e.editionId === edition) ? edition : 'BSB'],
      };
      restoreWarning = false;
    } catch (error) {
      alert = messageOf(error);
    }
  }
  return { options, restoreWarning, ...(alert ? { alert } : {}) };
}

function withoutPacketKeys(address: string): string {
  const url = new URL(address, 'http://tessera.invalid');
  for (const key of PACKET_KEYS) url.searchParams.delete(key);
  return `${url.pathname}?${url.searchParams.toString()}`;
}

function parsedOrUndefined(reference: string): Range[] | undefined {
  try {
    return parseRangeList(reference);
  } catch {
    return undefined;
  }
}

export function PacketBuilder({ address, replaceAddress, calendar, sources }: PacketBuilderProps): JSX.Element {
  const context: ValidationContext = useMemo(
    () => ({ calendar, ...(sources.commentary ? { commentary: sources.commentary.choice } : {}) }),
    [calendar, sources],
  );
  const [started, setStarted] = useState(false);
  const [options, setOptions] = useState<PacketOptions>(DEFAULT_OPTIONS);
  const [restoreWarning, setRestoreWarning] = useState(false);
  const [saveFailed, setSaveFailed] = useState(false);
  const [alert, setAlert] = useState<string | undefined>();
  const [error, setError] = useState<string | undefined>();
  const [preview, setPreview] = useState<Packet | undefined>();
  const [building, setBuilding] = useState(false);
  const build = useRef<AbortController | undefined>(undefined);
  const previewRef = useRef<HTMLDivElement>(null);
  const dirty = useRef(false);

  const cancelBuild = () => {
    build.current?.abort();
    build.current = undefined;
    setBuilding(false);
  };

  // Starting: whenever the address changes, read the saved configuration and the address's keys.
  const replacedTo = useRef<string | undefined>(undefined);
  useEffect(() => {
    // The address this view wrote itself after reading its keys is not a new start.
    if (address === replacedTo.current) {
      replacedTo.current = undefined;
      return;
    }
    cancelBuild();
    setError(undefined);
    const start = startOptions(address, calendar, context);
    setOptions(start.options);
    setRestoreWarning(start.restoreWarning);
    setAlert(start.alert);
    setStarted(true);
    dirty.current = start.options !== DEFAULT_OPTIONS && !start.restoreWarning;
    const cleaned = withoutPacketKeys(address);
    if (cleaned !== address) {
      replacedTo.current = cleaned;
      replaceAddress(cleaned);
    }
  }, [address]);

  // Leaving the view cancels the build under way.
  useEffect(() => () => build.current?.abort(), []);

  // Saving after every change, once started and not while the restore warning holds.
  useEffect(() => {
    if (!started || restoreWarning || !dirty.current) return;
    setSaveFailed(saveConfig(options, context) === 'failed');
  }, [options, started, restoreWarning]);

  const change = (next: Partial<PacketOptions>, passageChanged = false) => {
    dirty.current = true;
    setRestoreWarning(false);
    cancelBuild();
    setPreview(undefined);
    setError(undefined);
    setAlert(undefined);
    setOptions((current) => {
      let updated: PacketOptions = { ...current, ...next };
      if (passageChanged) {
        const { lectionary: _dropped, ...rest } = updated;
        updated = rest;
        const ranges = parsedOrUndefined(updated.reference);
        if (ranges) {
          const available = new Set(editionsForPassage(ranges).map((e) => e.editionId as string));
          const kept = updated.editionIds.filter((id) => available.has(id));
          updated = { ...updated, editionIds: kept.length > 0 ? kept : ['BSB'] };
        }
      }
      return updated;
    });
  };

  const startBuild = async () => {
    cancelBuild();
    setPreview(undefined);
    setError(undefined);
    const controller = new AbortController();
    build.current = controller;
    setBuilding(true);
    try {
      const packet = await buildPacket(options, sources, controller.signal);
      if (build.current !== controller) return;
      setPreview(packet);
      requestAnimationFrame(() => previewRef.current?.scrollIntoView({ block: 'start' }));
    } catch (caught) {
      if (build.current !== controller || isBuildCancellation(caught)) return;
      setError(messageOf(caught));
    } finally {
      if (build.current === controller) {
        build.current = undefined;
        setBuilding(false);
      }
    }
  };

  const current = preview !== undefined && sameOptions(preview.options, options);
  const ranges = parsedOrUndefined(options.reference);
  const available = ranges ? new Set(editionsForPassage(ranges).map((e) => e.editionId as string)) : undefined;
  const offered = offeredFlags(sources);
  const related = offered.filter((key) => !['publisherNotes', 'resourceLinks', 'writingSpace'].includes(key));
  const plain = offered.filter((key) => ['publisherNotes', 'resourceLinks', 'writingSpace'].includes(key));
  const observance = options.lectionary && calendar.observances.find((o) => o.id === options.lectionary!.id);

  let commentary: { titles?: string[]; message?: string } | undefined;
  if (options.relatedCommentary && sources.commentary) {
    try {
      const passage = packetPassages(options.reference, options.lectionary ? 400 : VERSE_LIMIT);
      const groups = commentaryGroups(passage, sources.commentary.choice);
      commentary = groups.length > 20 ? { message: m.commentaryLimit } : { titles: groups.map((g) => g.title) };
    } catch (caught) {
      commentary = { message: messageOf(caught) };
    }
  }

  const counts = preview && {
    comparisons: preview.units.length,
    connections: preview.connections.length,
    parallels: preview.parallels.length,
    greek: preview.studies.filter((study) => study.language === 'greek').length,
    hebrew: preview.studies.filter((study) => study.language === 'hebrew').length,
    commentary: preview.commentary.length,
  };

  const [exportError, setExportError] = useState<string | undefined>();

  return (
    <article class="packet-builder" aria-labelledby="packet-builder-title">
      <h1 id="packet-builder-title">{m.heading}</h1>
      <p class="muted">{m.intro}</p>
      {observance && <p class="packet-status">{m.appointed(observance.title)}</p>}
      {alert && (
        <p class="packet-alert" role="alert">
          {alert}
        </p>
      )}
      <form class="packet-form" onSubmit={(event) => event.preventDefault()}>
        <label class="packet-field">
          <span>{m.titleLabel}</span>
          <input type="text" maxLength={TITLE_LIMIT} value={options.title} onInput={(e) => change({ title: (e.currentTarget as HTMLInputElement).value })} />
        </label>
        <label class="packet-field">
          <span>{m.passagesLabel}</span>
          <input
            type="text"
            value={options.reference}
            placeholder={m.passagesPlaceholder}
            onInput={(e) => change({ reference: (e.currentTarget as HTMLInputElement).value }, true)}
          />
          <span class="packet-help">{m.passagesHelp(!!options.lectionary)}</span>
        </label>
        <fieldset>
          <legend>{m.editionsGroup}</legend>
          <div class="packet-checks">
            {editionRegistry.editions.map((edition) => {
              const checked = options.editionIds.includes(edition.editionId);
              return (
                <label key={edition.editionId}>
                  <input
                    type="checkbox"
                    checked={checked}
                    disabled={available !== undefined && !available.has(edition.editionId)}
                    onChange={() =>
                      change({
                        editionIds: checked
                          ? options.editionIds.filter((id) => id !== edition.editionId)
                          : editionRegistry.editions.map((e) => e.editionId as string).filter((id) => id === edition.editionId || options.editionIds.includes(id)),
                      })
                    }
                  />
                  {edition.name}
                </label>
              );
            })}
          </div>
        </fieldset>
        {related.length > 0 && (
          <fieldset>
            <legend>{m.relatedGroup}</legend>
            <div class="packet-checks">
              {related.map((key) => (
                <label key={key}>
                  <input type="checkbox" checked={options[key]} onChange={() => change({ [key]: !options[key] } as Partial<PacketOptions>)} />
                  {m.flagLabels[key]}
                </label>
              ))}
            </div>
            <p class="packet-help">
              {m.relatedHelp(sources.commentary ? sources.commentary.choice.description : '', !!(sources.studies?.greek || sources.studies?.hebrew))}
            </p>
          </fieldset>
        )}
        <div class="packet-checks">
          {plain.map((key) => (
            <label key={key}>
              <input type="checkbox" checked={options[key]} onChange={() => change({ [key]: !options[key] } as Partial<PacketOptions>)} />
              {m.flagLabels[key]}
            </label>
          ))}
        </div>
        {commentary && (
          <section class="packet-commentary-choice" aria-label={m.commentaryRegion}>
            {commentary.titles ? (
              <>
                <p>{m.commentaryToInclude(commentary.titles.length)}</p>
                <ul>
                  {commentary.titles.map((title) => (
                    <li key={title}>{title}</li>
                  ))}
                </ul>
              </>
            ) : (
              <p class="packet-alert" role="alert">
                {commentary.message}
              </p>
            )}
          </section>
        )}
        <div class="packet-actions">
          <button type="button" class="primary" disabled={building || !started} onClick={() => void startBuild()}>
            {building ? m.building : m.build}
          </button>
          <button
            type="button"
            disabled={!current || building}
            onClick={() => {
              setExportError(undefined);
              printPacket().catch(() => setExportError(m.printFailed));
            }}
          >
            {m.print}
          </button>
          <button
            type="button"
            disabled={!current || building}
            onClick={() => {
              const node = previewRef.current?.querySelector('.packet-preview');
              if (node) savePacketHtml(options.title.trim(), node.outerHTML).catch((caught: unknown) => setExportError(caught instanceof Error ? caught.message : String(caught)));
            }}
          >
            {m.saveHtml}
          </button>
          <button
            type="button"
            onClick={() => {
              dirty.current = true;
              cancelBuild();
              setPreview(undefined);
              setError(undefined);
              setAlert(undefined);
              setRestoreWarning(false);
              setOptions({ ...DEFAULT_OPTIONS, editionIds: ['BSB'] });
            }}
          >
            {m.startNew}
          </button>
        </div>
        <p class="packet-help">{m.printingHelp}</p>
      </form>
      {current && counts && <p role="status">{m.included(counts)}</p>}
      {restoreWarning && <p class="packet-status">{m.restoreFailed}</p>}
      {saveFailed && <p class="packet-status">{m.notSaved}</p>}
      {exportError && (
        <p class="packet-alert" role="alert">
          {exportError}
        </p>
      )}
      {error && (
        <p class="packet-alert" role="alert">
          {error}
          {m.buildErrorTail}
        </p>
      )}
      <div class="packet-preview-area packet-print-target" ref={previewRef}>
        {current && preview ? <PacketPreview packet={preview} /> : <p class="muted">{m.notReady}</p>}
      </div>
    </article>
  );
}

