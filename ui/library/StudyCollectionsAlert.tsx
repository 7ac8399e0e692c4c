/**
 * Around every page: the study list is read once when the interface starts, and when an installed
 * study release cannot be read, one alert above the page says so (study links then fall back to
 * the website). A build without study releases reads nothing and shows nothing.
 */
import type { ComponentChildren, ComponentType, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { isDesktopHost, restartProgram } from '../foundations/hostBridge';
import { whenIdle } from '../foundations/idle';
import type { StudyList } from './studies';
import { studyMessages as m } from './studyMessages';
import './linkButton.css';
import './studyAlert.css';

function restart(): void {
  // Inside the desktop host the program restarts; a plain browser reloads the document.
  if (isDesktopHost()) restartProgram().catch(() => location.reload());
  else location.reload();
}

/** `schedule` decides when the list is read; it returns a cancel. */
export function makeStudyArticleProvider(
  loadList: () => Promise<StudyList>,
  schedule: (task: () => void) => () => void = (task) => (task(), () => {}),
): ComponentType<{ children: ComponentChildren }> {
  return function StudyArticleProvider({ children }: { children: ComponentChildren }): JSX.Element {
    const [unavailable, setUnavailable] = useState(false);
    useEffect(() => {
      let live = true;
      const cancel = schedule(() =>
        loadList().then(
          (list) => live && setUnavailable(list.unavailable),
          () => live && setUnavailable(true),
        ),
      );
      return () => {
        live = false;
        cancel();
      };
    }, []);
    return (
      <>
        {unavailable && (
          <p class="notice study-collections-alert" role="alert">
            {m.collectionsUnavailable}
            <button type="button" class="study-restart" onClick={restart}>
              {m.restart}
            </button>
            {m.restartTail}
          </p>
        )}
        {children}
      </>
    );
  };
}

/**
 * This build's provider. The study list's code loads once the page is idle, so a reader stepping
 * through chapters never waits for it.
 */
export const StudyArticleProvider = makeStudyArticleProvider(
  () => import('./studies').then((module) => module.sharedStudyList()),
  whenIdle,
);
