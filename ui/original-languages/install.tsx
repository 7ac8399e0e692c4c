/**
 * Hands the study pane its Greek mode. The mode's views load on first use, so that a reading
 * document carries none of them; a document opened on a Greek study asks for them at once.
 */
import type { ComponentType, JSX } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import { lazyView } from '../foundations/shell';
import { registerLibraryView } from '../library';
import { registerStudyMode, type StudyModeProps } from '../study';
import { registerGreekViewExtensions, registerHebrewViewExtensions, type LemmaOccurrencesProps } from './extensions';
import { studyNotLoaded } from './loadMessages';

let loaded: ComponentType<StudyModeProps> | undefined;
let pending: Promise<ComponentType<StudyModeProps>> | undefined;

function loadGreekStudy(): Promise<ComponentType<StudyModeProps>> {
  pending ??= import('./GreekStudy').then(
    (module) => (loaded = module.GreekStudy),
    (error: unknown) => {
      pending = undefined;
      throw error;
    },
  );
  return pending;
}

function LazyGreekStudy(props: StudyModeProps): JSX.Element | null {
  const [, setVersion] = useState(0);
  useLayoutEffect(() => {
    if (loaded) return undefined;
    let live = true;
    loadGreekStudy().then(
      () => live && setVersion((version) => version + 1),
      () => live && props.report({ loading: false, error: studyNotLoaded.greek }),
    );
    return () => {
      live = false;
    };
  }, []);
  const View = loaded;
  return View ? <View {...props} /> : null;
}

export function installGreekStudy(): void {
  const query = new URLSearchParams(location.search);
  if (query.get('panel') === 'greek') loadGreekStudy().catch(() => undefined);
  registerStudyMode('greek', { Content: LazyGreekStudy, loadsFirst: true });
  registerGreekViewExtensions({
    LemmaOccurrences: lazyView<LemmaOccurrencesProps>(() => import('./LemmaOccurrences').then((module) => module.LemmaOccurrences)),
    // The list waits for the word's Strong's entry and its own code; its lemma file (a large one for
    // the commonest words) and first page's chapters need not. Septuagint lemmas are read as the list asks.
    preloadOccurrences: (lemmaId) => {
      if (!lemmaId.startsWith('lxx-')) import('./occurrences').then((module) => module.preloadOccurrences(lemmaId)).catch(() => undefined);
    },
  });
}

/** Places the Greek research explorer into the Study Library; its code loads on first use. */
export function installGreekResearch(): void {
  registerLibraryView('research', {
    load: () => import('./GreekResearch').then((module) => module.LibraryResearch),
    caption: 'Nestle 1904 · text, lemma and morphology',
  });
}

/** Places the Hebrew Word Explorer into the Study Library; its code loads on first use. */
export function installHebrewExplorer(): void {
  registerLibraryView('hebrew', {
    load: () => import('./HebrewExplorer').then((module) => module.HebrewExplorer),
    caption: 'WLC source lemmas, dictionary entries and occurrences',
  });
  // The Hebrew word details link each lemma key to its occurrences here.
  registerHebrewViewExtensions({ explorer: true });
}
