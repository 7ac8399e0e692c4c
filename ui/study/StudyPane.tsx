/**
 * The study pane: the one dialog in which every passage study opens. Docked beside the reader on
 * wide windows and modal on narrow ones; it owns the chrome, the tabs, the study trail, verse sync,
 * the loading and error states and the recent-studies record, and draws the mode's content inside.
 */
import type { JSX } from 'preact';
import { useCallback, useEffect, useId, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { addressOf, withKey, withoutKeys, type StudyMode } from '../foundations/addresses';
import { currentAddress, openAddress } from '../foundations/navigation';
import { formatRanges, type Range } from '../foundations/references';
import { localKeys, readPreference, writeLocal } from '../foundations/storage';
import { studyMessages as m } from './messages';
import { studyModeDefinition, type SourceContext, type StudyModeStatus } from './modes';
import { PaneChrome } from './PaneChrome';
import {
  DOCKED_MIN_WIDTH,
  exceedsPassageLimit,
  libraryReturn,
  modeSwitchDrops,
  offeredTabs,
  offersSync,
  showsLoadingBars,
  type TabMode,
} from './paneRules';
import { startPaneSync, watchVisibleEditions } from './paneSync';
import { moveRecentStudy, recentStudyLabel } from './recentStudies';
import {
  readTrail,
  storeTrail,
  trailOnNavigation,
  trailOnOpening,
  trailReplacedInPlace,
  trailStep,
  type StudyTrail,
} from './trail';
import './study.css';

export interface StudyPaneProps {
  passage: readonly Range[];
  mode: StudyMode;
  /** The reader's current edition id. */
  edition: string;
  source?: SourceContext | undefined;
  onClose: () => void;
  /** The reader's Scripture text that verse sync follows; by default the reader's chapter articles. */
  readerTexts?: () => readonly Element[];
}

/** Documents in which the docked pane takes its width from the reader. */
const DOCKED_CLASS = 'study-docked';
const WIDTH_PROPERTY = '--study-pane-width';
const CHROME_PROPERTY = '--study-chrome-height';

function paneWidth(widened: boolean): string {
  return widened ? 'min(62vw, 1100px)' : 'min(52vw, 850px)';
}

function isDockedWindow(): boolean {
  return window.innerWidth >= DOCKED_MIN_WIDTH;
}

function useDockedWindow(): boolean {
  const [docked, setDocked] = useState(isDockedWindow);
  useEffect(() => {
    const onResize = () => setDocked(isDockedWindow());
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return docked;
}

function readSyncChoice(): boolean {
  return readPreference(localKeys.syncVerses) !== 'false';
}

function defaultReaderTexts(pane: Element | null): Element[] {
  return [...document.querySelectorAll('article.scripture')].filter((text) => !pane?.contains(text));
}

/** The element inside the pane to focus again after the pane changes form. */
function focusInside(dialog: HTMLElement): HTMLElement | undefined {
  const active = document.activeElement;
  if (!(active instanceof HTMLElement) || !dialog.contains(active) || active === dialog) return undefined;
  return active.closest<HTMLElement>('[data-focus-return]') ?? active;
}

function outsideBox(dialog: HTMLElement, event: PointerEvent): boolean {
  const box = dialog.getBoundingClientRect();
  return event.clientX < box.left || event.clientX > box.right || event.clientY < box.top || event.clientY > box.bottom;
}

export function StudyPane(props: StudyPaneProps): JSX.Element {
  const { passage, mode, source, onClose } = props;
  const titleId = useId();
  const dialogRef = useRef<HTMLDialogElement>(null);
  const headerRef = useRef<HTMLElement>(null);
  const docked = useDockedWindow();
  const [widened, setWidened] = useState(false);
  const [syncOn, setSyncOn] = useState(readSyncChoice);
  const [syncMessage, setSyncMessage] = useState('');
  const [editionNames, setEditionNames] = useState('');
  // The address the pane was built from. A mode may rewrite its own keys in place afterwards
  // without a rebuild, so whatever records or leaves the study reads the current address instead.
  const [address] = useState(() => addressOf(location));
  const [trail] = useState<StudyTrail>(() => {
    const opening = trailOnOpening(readTrail(), address);
    storeTrail(opening);
    return opening;
  });
  const recorded = useRef<{ url: string; label: string; detail: string } | undefined>(undefined);
  const navigated = useRef(false);
  const definition = studyModeDefinition(mode);
  const limited = exceedsPassageLimit(mode, passage, source);
  const [status, setStatus] = useState<StudyModeStatus>(() => ({ loading: !limited && definition?.loadsFirst === true }));
  const report = useCallback((patch: StudyModeStatus) => setStatus((previous) => ({ ...previous, ...patch })), []);
  const form = useRef<{ shown: boolean; docked: boolean }>({ shown: false, docked });
  const pressedOutside = useRef(false);

  const eyebrow = source?.label ?? formatRanges(passage);
  const loading = status.loading === true;
  const error = limited ? m.passageLimit : status.error;
  const title = status.title ?? m.titles[mode];

  // Open as a docked or a modal dialog; when the window crosses the line, show it again in the
  // other form with its scroll position and focus.
  useLayoutEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    if (form.current.shown && form.current.docked === docked) return;
    const switching = form.current.shown;
    const scrollTop = dialog.scrollTop;
    const focused = switching ? focusInside(dialog) : undefined;
    if (dialog.open) dialog.close();
    if (docked) dialog.show();
    else dialog.showModal();
    form.current = { shown: true, docked };
    dialog.scrollTop = scrollTop;
    const target = focused?.isConnected ? focused : dialog.querySelector<HTMLElement>('[data-study-title]');
    if (switching || !dialog.contains(document.activeElement)) target?.focus({ preventScroll: true });
  }, [docked]);

  // The docked pane takes its width from the reader.
  useEffect(() => {
    const root = document.documentElement;
    root.classList.toggle(DOCKED_CLASS, docked);
    root.style.setProperty(WIDTH_PROPERTY, paneWidth(widened));
    return () => {
      root.classList.remove(DOCKED_CLASS);
      root.style.removeProperty(WIDTH_PROPERTY);
    };
  }, [docked, widened]);

  // The chrome's height, for content that sticks below it.
  useEffect(() => {
    const header = headerRef.current;
    const dialog = dialogRef.current;
    if (!header || !dialog) return undefined;
    const publish = () => dialog.style.setProperty(CHROME_PROPERTY, `${header.getBoundingClientRect().height}px`);
    publish();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(publish);
    observer.observe(header);
    return () => observer.disconnect();
  }, []);

  /** The recent-study entry follows the address when the mode has rewritten it in place. */
  const refreshRecent = useCallback((here: string) => {
    const entry = recorded.current;
    if (!entry || entry.url === here) return;
    moveRecentStudy(entry.url, here, entry.label, entry.detail);
    recorded.current = { ...entry, url: here };
  }, []);

  /**
   * Before the study is left other than by the pane's own navigation (closing, reloading): its
   * trail item and recent-study entry catch up with the address.
   */
  const settle = useCallback(() => {
    const here = currentAddress();
    refreshRecent(here);
    const stored = readTrail();
    const moved = trailReplacedInPlace(stored, address, here);
    if (moved !== stored) storeTrail(moved);
  }, [address, refreshRecent]);

  const close = useCallback(() => {
    settle();
    onClose();
  }, [settle, onClose]);

  // Reloading or following a link out of the study leaves it too.
  useEffect(() => {
    const onPageHide = () => {
      if (!navigated.current) settle();
    };
    window.addEventListener('pagehide', onPageHide);
    return () => window.removeEventListener('pagehide', onPageHide);
  }, [settle]);

  // Escape closes a docked pane unless another handler has used the key.
  useEffect(() => {
    if (!docked) return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) close();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [docked, close]);

  // Verse sync and the current-edition label.
  const syncOffered = offersSync(mode, docked, source);
  const compactReadings = (mode === 'compare' || mode === 'notes') && status.compact === true;
  const syncRunning = !limited && (source ? docked && source.sync : syncOffered && syncOn && !compactReadings);
  useEffect(() => {
    const pane = dialogRef.current;
    if (!syncRunning || !pane) {
      setEditionNames('');
      return undefined;
    }
    const header = () => headerRef.current;
    const stopSync = startPaneSync({
      pane,
      header,
      byNumbers: source !== undefined,
      readerTexts: props.readerTexts ?? (() => defaultReaderTexts(pane)),
      toolbar: () => document.querySelector('.toolbar'),
      onMessage: setSyncMessage,
    });
    const stopWatch = watchVisibleEditions(pane, header, setEditionNames);
    return () => {
      stopSync();
      stopWatch();
    };
  }, [syncRunning, source?.revision]);

  // Record the study among the recent studies once it has loaded without error.
  useEffect(() => {
    if (!definition || loading || error !== undefined) return;
    const label = recentStudyLabel(mode, eyebrow, status.recentLabel);
    if (!label) return;
    const url = currentAddress();
    moveRecentStudy(recorded.current?.url ?? url, url, label, eyebrow);
    recorded.current = { url, label, detail: eyebrow };
  }, [mode, loading, error, status.noteOnly, status.recentLabel, eyebrow]);

  const navigate = useCallback(
    (target: string) => {
      const here = currentAddress();
      refreshRecent(here);
      storeTrail(trailOnNavigation(readTrail(), here, target, address));
      navigated.current = true;
      openAddress(target);
    },
    [address, refreshRecent],
  );
  const step = (direction: -1 | 1) => {
    const here = currentAddress();
    const moved = trailStep(trailReplacedInPlace(trail, address, here), direction);
    if (!moved) return;
    refreshRecent(here);
    storeTrail(moved);
    navigated.current = true;
    openAddress(moved.items[moved.index]!);
  };
  const chooseMode = (next: TabMode) => navigate(withKey(withoutKeys(currentAddress(), modeSwitchDrops(source)), 'panel', next));
  const chooseSync = (on: boolean) => {
    setSyncOn(on);
    writeLocal(localKeys.syncVerses, on ? 'true' : 'false');
  };

  const onCancel = (event: Event) => {
    event.preventDefault();
    if (!docked) close();
  };
  const onPointerDown = (event: PointerEvent) => {
    const dialog = dialogRef.current!;
    pressedOutside.current = !docked && event.button === 0 && event.target === dialog && outsideBox(dialog, event);
  };
  const onPointerUp = (event: PointerEvent) => {
    const dialog = dialogRef.current!;
    const outside = pressedOutside.current && event.button === 0 && event.target === dialog && outsideBox(dialog, event);
    pressedOutside.current = false;
    if (outside) close();
  };

  const params = useMemo(() => new URLSearchParams(address.includes('?') ? address.slice(address.indexOf('?')) : ''), [address]);
  const Content = definition?.Content;
  const tabs = loading || status.noteOnly ? [] : offeredTabs(passage, source);

  return (
    <dialog
      ref={dialogRef}
      class={`study-pane ${docked ? 'is-docked' : 'is-modal'}${widened ? ' is-widened' : ''}`}
      aria-labelledby={titleId}
      data-study-dialog
      onCancel={onCancel}
      onPointerDown={onPointerDown}
      onPointerUp={onPointerUp}
    >
      <PaneChrome
        headerRef={headerRef}
        titleId={titleId}
        eyebrow={eyebrow}
        title={title}
        mode={mode}
        canGoBack={trail.index > 0}
        canGoForward={trail.index < trail.items.length - 1}
        docked={docked}
        widened={widened}
        tabs={tabs}
        sync={
          syncOffered
            ? { checked: syncOn && !compactReadings, disabled: compactReadings, editionNames }
            : undefined
        }
        syncMessage={syncMessage}
        onBack={() => step(-1)}
        onForward={() => step(1)}
        onToggleWidth={() => setWidened((on) => !on)}
        onClose={close}
        onChooseMode={chooseMode}
        onSync={chooseSync}
      />
      <div class="study-content">
        <nav class="study-library-return" aria-label={m.libraryReturn}>
          <a href={libraryReturn(mode, passage)}>{m.backToLibrary}</a>
        </nav>
        {source?.comparison}
        {loading && error === undefined && showsLoadingBars(mode) && (
          <div class="study-loading" role="status">
            <span class="study-hidden-label">{m.loadingStudy}</span>
            <div class="study-loading-bar" aria-hidden="true" />
            <div class="study-loading-bar" aria-hidden="true" />
            <div class="study-loading-bar" aria-hidden="true" />
            <div class="study-loading-bar" aria-hidden="true" />
          </div>
        )}
        {error !== undefined && (
          <p class="study-error" role="alert">
            {error}
          </p>
        )}
        {!limited && !Content && <p class="notice study-unavailable">{m.notAvailable}</p>}
        {!limited && Content && (
          <div class="study-mode-content" hidden={error !== undefined || (loading && showsLoadingBars(mode))}>
            <Content
              mode={mode}
              passage={passage}
              edition={props.edition}
              address={address}
              params={params}
              source={source}
              docked={docked}
              navigate={navigate}
              report={report}
            />
          </div>
        )}
      </div>
    </dialog>
  );
}
