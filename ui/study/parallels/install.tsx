/** Places the Gospel parallels collection into the Study Library; its view loads on first use. */
import { registerLibraryView } from '../../library';
import { pinnedParallels } from './parallelsRelease';

export function installParallels(): void {
  registerLibraryView('parallels', {
    load: () => import('./ParallelsView').then((module) => module.ParallelsView),
    count: () => pinnedParallels()?.groups,
  });
}
