/**
 * Hands the study pane its comparison modes (`compare`, `notes`). Their views load on first use;
 * a document opened on a comparison asks for them at once.
 */
import type { ComponentType, JSX } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import { registerReaderHooks } from '../../reader';
import { registerStudyMode, type StudyModeProps } from '../modes';
import { prepareReaderUnits, readerUnitHooks } from './readerUnits';
import { comparisonMessages } from './messages';

let loaded: ComponentType<StudyModeProps> | undefined;
let pending: Promise<ComponentType<StudyModeProps>> | undefined;

function loadCompareStudy(): Promise<ComponentType<StudyModeProps>> {
  pending ??= import('./CompareStudy').then(
    (module) => (loaded = module.CompareStudy),
    (error: unknown) => {
      pending = undefined;
      throw error;
    },
  );
  return pending;
}

function LazyCompareStudy(props: StudyModeProps): JSX.Element | null {
  const [, setVersion] = useState(0);
  useLayoutEffect(() => {
    if (loaded) return undefined;
    let live = true;
    loadCompareStudy().then(
      () => live && setVersion((version) => version + 1),
      () => live && props.report({ loading: false, error: comparisonMessages.viewNotLoaded }),
    );
    return () => {
      live = false;
    };
  }, []);
  const View = loaded;
  return View ? <View {...props} /> : null;
}

export function installComparisons(): void {
  const panel = new URLSearchParams(location.search).get('panel');
  if (panel === 'compare' || panel === 'notes') loadCompareStudy().catch(() => undefined);
  registerStudyMode('compare', { Content: LazyCompareStudy, loadsFirst: true });
  registerStudyMode('notes', { Content: LazyCompareStudy, loadsFirst: true });
  registerReaderHooks(readerUnitHooks);
  prepareReaderUnits();
}
