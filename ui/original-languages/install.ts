/** Hands the study pane its Greek mode. */
import { registerStudyMode } from '../study';
import { GreekStudy } from './GreekStudy';

export function installGreekStudy(): void {
  registerStudyMode('greek', { Content: GreekStudy, loadsFirst: true });
}
