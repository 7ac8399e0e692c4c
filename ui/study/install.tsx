/** Hands the reader its study pane and selection popover. */
import { addressOf } from '../foundations/addresses';
import { registerReaderHooks } from '../reader';
import { SelectionPopover } from './SelectionPopover';
import { StudyPane } from './StudyPane';

export function installStudy(): void {
  registerReaderHooks({
    // Every address builds the pane anew (back and forward steps included).
    studyPane: (context) => (
      <StudyPane
        key={addressOf(location)}
        passage={context.passage}
        mode={context.mode}
        edition={context.edition}
        onClose={context.close}
      />
    ),
    selectionPopover: (context) => <SelectionPopover edition={context.edition} />,
  });
}
