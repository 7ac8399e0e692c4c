/**
 * Hands the study pane its Hebrew mode. The mode's views load on first use, so that a reading
 * document carries none of them; a document opened on a Hebrew study asks for them at once.
 */
import type { ComponentType, JSX } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import { registerStudyMode, type StudyModeProps } from '../study';
import { hebrewStudyNotLoaded } from './messages';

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
      () => live && props.report({ loading: false, error: hebrewStudyNotLoaded }),
    );
    return () => {
      live = false;
    };
  }, []);
  const View = loaded;
  return View ? <View {...props} /> : null;
}

export function installHebrewStudy(): void {
  if (new URLSearchParams(location.search).get('panel') === 'hebrew') loadHebrewStudy().catch(() => undefined);
  registerStudyMode('hebrew', { Content: LazyHebrewStudy, loadsFirst: true });
}
