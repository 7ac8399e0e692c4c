/** Hands the reader its study pane and selection popover. */
import { registerReaderHooks } from '../reader';
import { installComparisons } from './comparisons/install';
import { preloadStudyViews, SelectionPopover, StudyPane } from './lazyStudy';
import { installParallels } from './parallels/install';

export function installStudy(): void {
  installComparisons();
  installParallels();
  // A document opened on a study fetches the pane alongside the reader's own loads.
  if (new URLSearchParams(location.search).has('panel')) preloadStudyViews().catch(() => undefined);
  registerReaderHooks({
    // Every dispatched address builds the pane anew (back and forward steps included); keys a mode
    // writes in place do not, so a reader redraw keeps the pane's scroll, focus and trail.
    studyPane: (context) => (
      <StudyPane
        key={context.dispatchId}
        passage={context.passage}
        mode={context.mode}
        edition={context.edition}
        onClose={context.close}
      />
    ),
    selectionPopover: (context) => <SelectionPopover edition={context.edition} />,
  });
}
