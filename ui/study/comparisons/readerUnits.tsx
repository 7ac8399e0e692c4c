/**
 * The reader's places for textual units: a marker beside each verse a unit covers, and a list of
 * the chapter's units under it. The units load once per document, once the reader's first
 * drawing is on screen; until then (and after a failure) there are no markers.
 */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { Anchor } from '../../foundations/references';
import { formatRanges } from '../../foundations/references';
import { isStudyMode } from '../../foundations/addresses';
import { whenIdle } from '../../foundations/idle';
import { parseReturnPoint, readReturnPoint, readSession, sessionKeys } from '../../foundations/storage';
import { openStudyMode, type ReadingHookContext } from '../../reader';
import { comparisonMessages as m } from './messages';
import './readerUnits.css';
import { isNoteUnit, unitsAtAnchors, unitsOfChapter, type TextualUnit } from './units';

type UnitsState = { readonly units: readonly TextualUnit[] } | { readonly error: string } | undefined;

let state: UnitsState;
let started = false;
/** A marker or list button that a closing study returns focus to, once the units are drawn. */
let pendingFocus: string | undefined;
const FOCUS_PREFIXES = ['unit-marker-', 'chapter-unit-'];
const listeners = new Set<() => void>();

function startLoading(): void {
  if (started) return;
  started = true;
  // The units file's loader arrives with the file itself, after the chapter is drawn.
  import('./unitsFile')
    .then((module) => module.unitsLoader().forReader())
    .then(
      (units) => (state = { units }),
      (error: unknown) => (state = { error: error instanceof Error ? error.message : String(error) }),
    )
    .finally(() => listeners.forEach((listener) => listener()));
}

/**
 * Called before the reader starts: a study opened from a unit's marker and now closed comes back
 * to that marker, which exists only once the units are loaded; so they load at once.
 */
export function prepareReaderUnits(): void {
  if (new URLSearchParams(location.search).has('panel')) return;
  // Closing a study hands its origin on as the reading return point.
  const point = parseReturnPoint(readSession(sessionKeys.readingReturn)) ?? readReturnPoint(sessionKeys.studyOrigin);
  const id = point?.focusId;
  if (!id || !FOCUS_PREFIXES.some((prefix) => id.startsWith(prefix))) return;
  pendingFocus = id;
  startLoading();
}

/** After the units are drawn: the pending return target takes focus. */
function useReturnFocus(loaded: UnitsState): void {
  useEffect(() => {
    if (!loaded || pendingFocus === undefined) return;
    const target = document.getElementById(pendingFocus);
    if (!target) return;
    pendingFocus = undefined;
    const details = target.closest('details');
    if (details) details.open = true;
    target.focus();
  }, [loaded]);
}

/** The idle-time request of the units, shared by every marker and list drawn meanwhile. */
let scheduled: (() => void) | undefined;

function useReaderUnits(): UnitsState {
  const [current, setCurrent] = useState<UnitsState>(state);
  useEffect(() => {
    const update = () => setCurrent(state);
    listeners.add(update);
    // Once the drawn chapter is on screen: the units never hold up the text.
    if (!started) {
      scheduled ??= whenIdle(() => {
        scheduled = undefined;
        startLoading();
      }, 1000);
    }
    update();
    return () => {
      listeners.delete(update);
      if (listeners.size === 0) {
        scheduled?.();
        scheduled = undefined;
      }
    };
  }, []);
  return current;
}

/** Opens the unit's study the way the reader opens any study, with focus coming back to `focusId`. */
function openUnit(unit: TextualUnit, context: ReadingHookContext, focusId: string): void {
  const panel = new URLSearchParams(location.search).get('panel');
  openStudyMode({
    mode: isNoteUnit(unit) ? 'notes' : 'compare',
    openMode: isStudyMode(panel) ? panel : null,
    passage: context.passage,
    edition: context.edition,
    ranges: unit.ranges,
    focusId,
    unit: unit.id,
  });
}

function fromFootnote(unit: TextualUnit): boolean {
  return unit.status === 'publisher-note';
}

function UnitMarkers({ anchors, context }: { anchors: readonly Anchor[]; context: ReadingHookContext }): JSX.Element | null {
  const loaded = useReaderUnits();
  useReturnFocus(loaded);
  if (!loaded || !('units' in loaded)) return null;
  // A marker stands at the verse where a unit's range starts; that plain test comes first, since
  // every verse number of the chapter asks and the covering test parses anchors.
  const starting = loaded.units.filter((unit) => unit.ranges.some((range) => anchors.includes(range.start)));
  const here = starting.length === 0 ? starting : unitsAtAnchors(starting, anchors);
  if (here.length === 0) return null;
  return (
    <>
      {here.map((unit) => {
        const id = `unit-marker-${unit.id}`;
        const label = fromFootnote(unit) ? m.footnoteMarkerLabel(unit.title) : m.reviewedMarkerLabel(unit.title);
        return (
          <button
            key={unit.id}
            id={id}
            type="button"
            class="note-marker unit-marker"
            aria-label={label}
            title={label}
            onClick={() => openUnit(unit, context, id)}
          >
            {fromFootnote(unit) ? m.footnoteMarker : m.reviewedMarker}
          </button>
        );
      })}
    </>
  );
}

function ChapterUnits({ book, chapter, context }: { book: string; chapter: number; context: ReadingHookContext }): JSX.Element | null {
  const loaded = useReaderUnits();
  useReturnFocus(loaded);
  if (!loaded) return null;
  if ('error' in loaded) {
    return (
      <p class="notice chapter-units-error" role="status">
        {loaded.error}
      </p>
    );
  }
  const units = unitsOfChapter(loaded.units, book, chapter);
  if (units.length === 0) return null;
  const footnotes = units.every(fromFootnote);
  return (
    <details class="chapter-units">
      <summary>{footnotes ? m.chapterFootnoteUnits(units.length.toLocaleString()) : m.chapterReviewedUnits(units.length.toLocaleString())}</summary>
      <p class="muted">{footnotes ? m.chapterFootnoteHint : m.chapterReviewedHint}</p>
      <ul>
        {units.map((unit) => {
          const id = `chapter-unit-${unit.id}`;
          return (
            <li key={unit.id}>
              <button id={id} type="button" class="quiet" onClick={() => openUnit(unit, context, id)}>
                {m.chapterUnitButton(formatRanges(unit.ranges), unit.title.replace(/^[^·]*· /, ''))}
              </button>
            </li>
          );
        })}
      </ul>
    </details>
  );
}

export const readerUnitHooks = {
  commentaryMarkers: (anchors: readonly Anchor[], context: ReadingHookContext) => <UnitMarkers anchors={anchors} context={context} />,
  chapterCommentary: (chapter: { book: string; chapter: number }, context: ReadingHookContext) => (
    <ChapterUnits book={chapter.book} chapter={chapter.chapter} context={context} />
  ),
};

/** Forgets the loaded units (tests). */
export function resetReaderUnits(): void {
  scheduled?.();
  scheduled = undefined;
  state = undefined;
  started = false;
  pendingFocus = undefined;
}
