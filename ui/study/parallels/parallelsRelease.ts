/** The Gospel parallels release this build pins: small, so the install can read it at start. */
import type { PinnedRelease } from '../../foundations/pinsFile';
import { pins } from '../../foundations/releases';

export interface ParallelsRelease {
  readonly releaseId: string;
  readonly path: string;
  readonly digest?: string;
  readonly records?: number;
  readonly sourceRelease?: string;
  readonly canonCheck?: Readonly<Record<string, number>>;
  readonly groups?: number;
}

export function pinnedParallels(releases: Readonly<Record<string, PinnedRelease>> = pins.releases): ParallelsRelease | undefined {
  for (const [releaseId, release] of Object.entries(releases)) {
    if (release.kind !== 'gospel-parallels') continue;
    const d = release.descriptor ?? {};
    const num = (value: unknown) => (typeof value === 'number' ? value : undefined);
    const records = num(d.records);
    const groups = num(d.groups);
    return {
      releaseId,
      path: typeof d.file === 'string' ? d.file : `${release.path}index.json`,
      ...(typeof d.sha256 === 'string' ? { digest: d.sha256 } : {}),
      ...(records !== undefined ? { records } : {}),
      ...(groups !== undefined ? { groups } : {}),
      ...(typeof d.sourceRelease === 'string' ? { sourceRelease: d.sourceRelease } : {}),
      ...(typeof d.canonCheck === 'object' && d.canonCheck !== null ? { canonCheck: d.canonCheck as Record<string, number> } : {}),
    };
  }
  return undefined;
}
