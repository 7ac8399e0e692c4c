/** The lectionary in the Study Library: the workspace's props over the compiled calendar. */
import type { JSX } from 'preact';
import calendar from 'virtual:tessera-lectionary';
import type { LibraryViewProps } from '../../library';
import { LectionaryView } from './LectionaryView';

export function LibraryLectionary({ locationKey, navigate }: LibraryViewProps): JSX.Element {
  return <LectionaryView calendar={calendar} address={`/library${locationKey}`} navigate={(address) => navigate(address)} />;
}
