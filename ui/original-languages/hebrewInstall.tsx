/**
 * Hands the study pane its Hebrew mode. The mode's views load on first use, so that a reading
 * document carries none of them; a document opened on a Hebrew study asks for them at once, and
 * for the passage's files and the Hebrew font too, while the reader draws its own chapter.
 */
import type { ComponentType, JSX } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import { dispatchAddress } from '../foundations/dispatch';
import { registerStudyMode, type StudyModeProps } from '../study';
import { studyNotLoaded } from './loadMessages';

let loaded: ComponentType<StudyModeProps> | undefined;
let pending: Promise<ComponentType<StudyModeProps>> | undefined;

function loadHebrewStudy(): Promise<ComponentType<StudyModeProps>> {
  pending ??= import('./HebrewStudy').then(
    (module) => (loaded = module.HebrewStudy),
    (error: unknown) => {
      pending = undefined;
      throw error;
    },
  );
  return pending;
}

function LazyHebrewStudy(props: StudyModeProps): JSX.Element | null {
  const [, setVersion] = useState(0);
  useLayoutEffect(() => {
    if (loaded) return undefined;
    let live = true;
    loadHebrewStudy().then(
      () => live && setVersion((version) => version + 1),
      () => live && props.report({ loading: false, error: studyNotLoaded.hebrew }),
    );
    return () => {
      live = false;
    };
  }, []);
  const View = loaded;
  return View ? <View {...props} /> : null;
}

/** The files of the address's passage and the Hebrew font, asked for before the pane draws. */
function prefetchForAddress(): void {
  // Without the font at hand the words are shaped twice: in a fallback face, then in this one.
  document.fonts?.load('1em "Noto Serif Hebrew"', '\u05d0').catch(() => undefined);
  const { route } = dispatchAddress(location, { notInstalled: () => undefined });
  if (route.kind !== 'reading') return;
  // The corpus alone, which arrives before the views: the view's own call shares these loads.
  import('./hebrew').then(
    (module) => module.hebrewCorpus().hebrewPassage(route.ranges).catch(() => undefined),
    () => undefined,
  );
}

export function installHebrewStudy(): void {
  if (new URLSearchParams(location.search).get('panel') === 'hebrew') {
    loadHebrewStudy().catch(() => undefined);
    prefetchForAddress();
  }
  registerStudyMode('hebrew', { Content: LazyHebrewStudy, loadsFirst: true });
}
