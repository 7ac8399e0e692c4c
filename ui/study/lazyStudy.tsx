/**
 * The study pane and the selection popover load on first use, keeping the initial script small:
 * the pane when an address opens a study, the popover when a reader starts to select or presses
 * a verse number. Until the popover's code arrives a small stand-in listens in its place: it holds
 * back a verse number's navigation and remembers what the popover would have acted on, then hands
 * that over, so the first selection opens the popover exactly as later ones do.
 */
import type { ComponentType, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { lazyView } from '../foundations/shell';
import type { EarlyInput, SelectionPopoverProps } from './SelectionPopover';
import type { StudyPaneProps } from './StudyPane';
import { verseLinkPress } from './verseLinks';

export interface StudyViews {
  readonly StudyPane: ComponentType<StudyPaneProps>;
  readonly SelectionPopover: ComponentType<SelectionPopoverProps>;
}

export interface LazyStudyViews {
  readonly StudyPane: ComponentType<StudyPaneProps>;
  readonly SelectionPopover: ComponentType<{ edition: string }>;
  /** Starts loading (once); resolves when the views are there. */
  readonly preload: () => Promise<StudyViews>;
}

interface StandIn {
  input: { pointerDown: boolean; selectionChanged?: { keyboard: boolean }; press?: EarlyInput['press'] };
  stop?: () => void;
  readonly takeOver: () => EarlyInput | undefined;
}

function standIn(): StandIn {
  const state: StandIn = {
    input: { pointerDown: false },
    takeOver: () => {
      if (!state.stop) return undefined;
      state.stop();
      state.stop = undefined;
      return state.input;
    },
  };
  return state;
}

export function lazyStudyViews(load: () => Promise<StudyViews>): LazyStudyViews {
  let views: StudyViews | undefined;
  let pending: Promise<StudyViews> | undefined;
  const preload = () =>
    (pending ??= load().then(
      (loaded) => (views = loaded),
      (error: unknown) => {
        pending = undefined;
        throw error;
      },
    ));

  const StudyPane = lazyView<StudyPaneProps>(() => preload().then((loaded) => loaded.StudyPane));

  function SelectionPopover({ edition }: { edition: string }): JSX.Element | null {
    const [, setVersion] = useState(0);
    const [early] = useState(standIn);

    useEffect(() => {
      if (views) return undefined;
      let live = true;
      const input = early.input;
      const start = () =>
        void preload().then(
          () => live && setVersion((version) => version + 1),
          () => {
            // Without the popover a verse number is a plain link again.
            early.takeOver();
            const held = input.press?.link;
            input.press = undefined;
            if (live && held?.isConnected) held.click();
          },
        );
      const onPointerDown = (event: PointerEvent) => {
        input.pointerDown = true;
        if (event.target instanceof Element && event.target.closest('article.scripture')) start();
      };
      const onPointerUp = () => {
        if (!input.pointerDown) return;
        input.pointerDown = false;
        input.selectionChanged = { keyboard: false };
      };
      const onSelectionChange = () => {
        if (!input.pointerDown) input.selectionChanged = { keyboard: false };
        if (document.getSelection()?.isCollapsed === false) start();
      };
      const onKeyUp = (event: KeyboardEvent) => {
        if (event.key !== 'Escape') input.selectionChanged = { keyboard: true };
      };
      const onFocusIn = (event: FocusEvent) => {
        if (event.target instanceof Element && event.target.closest('article.scripture a[data-study-reference]')) start();
      };
      const onClick = (event: MouseEvent) => {
        const press = verseLinkPress(event);
        if (!press) return;
        event.preventDefault();
        input.press = { ...press, keyboard: event.detail === 0 };
        start();
      };
      document.addEventListener('selectionchange', onSelectionChange);
      document.addEventListener('pointerdown', onPointerDown, true);
      document.addEventListener('pointerup', onPointerUp, true);
      document.addEventListener('pointercancel', onPointerUp, true);
      document.addEventListener('keyup', onKeyUp, true);
      document.addEventListener('focusin', onFocusIn, true);
      document.addEventListener('click', onClick, true);
      early.stop = () => {
        document.removeEventListener('selectionchange', onSelectionChange);
        document.removeEventListener('pointerdown', onPointerDown, true);
        document.removeEventListener('pointerup', onPointerUp, true);
        document.removeEventListener('pointercancel', onPointerUp, true);
        document.removeEventListener('keyup', onKeyUp, true);
        document.removeEventListener('focusin', onFocusIn, true);
        document.removeEventListener('click', onClick, true);
      };
      return () => {
        live = false;
        early.takeOver();
      };
    }, []);

    if (!views) return null;
    const Popover = views.SelectionPopover;
    return <Popover edition={edition} takeOver={early.takeOver} />;
  }

  return { StudyPane, SelectionPopover, preload };
}

const study = lazyStudyViews(() => import('./studyViews'));

/** The study pane, for readers that open it beside their own text. */
export const StudyPane = study.StudyPane;
export const SelectionPopover = study.SelectionPopover;
export const preloadStudyViews = study.preload;
