/**
 * The units file, loaded by the study and by the reader, each with its own failure sentences. The
 * content build pins the file's path, counts and digest; a tree without it has no units, which is
 * not a failure (the build generates units only where the BSB's footnotes report a difference).
 */
import { unavailableData } from '../../foundations/dataErrors';
import { pins } from '../../foundations/releases';
import type { PinnedRelease } from '../../foundations/pinsFile';
import { VerifiedLoader, type JsonFetch } from '../../foundations/verifiedLoad';
import { comparisonMessages as m } from './messages';
import { checkUnitsFile, type TextualUnit } from './units';

export const UNITS_KIND = 'textual-units';

export interface UnitsRelease {
  readonly releaseId: string;
  readonly path: string;
  readonly digest?: string;
  readonly count?: number;
}

export function pinnedUnitsRelease(releases: Readonly<Record<string, PinnedRelease>> = pins.releases): UnitsRelease | undefined {
  for (const [releaseId, release] of Object.entries(releases)) {
    if (release.kind !== UNITS_KIND) continue;
    const digest = release.descriptor?.sha256;
    const file = release.descriptor?.file;
    const count = release.inventory?.units;
    return {
      releaseId,
      path: typeof file === 'string' ? file : `${release.path}variants.json`,
      ...(typeof digest === 'string' ? { digest } : {}),
      ...(typeof count === 'number' ? { count } : {}),
    };
  }
  return undefined;
}

export interface UnitsLoaderOptions {
  readonly release?: UnitsRelease | undefined;
  readonly fetch?: JsonFetch;
}

export interface UnitsLoader {
  /** The study's loader: "could not be loaded" for a failed fetch, "invalid" for failed checks. */
  forStudy(signal?: AbortSignal): Promise<readonly TextualUnit[]>;
  /** The reader's loader: one sentence for any failure. */
  forReader(): Promise<readonly TextualUnit[]>;
}

export function createUnitsLoader(options: UnitsLoaderOptions = {}): UnitsLoader {
  const release = 'release' in options ? options.release : pinnedUnitsRelease();
  const files = new VerifiedLoader(options.fetch ? { fetchJson: options.fetch } : {});
  const load = (signal?: AbortSignal): Promise<readonly TextualUnit[]> => {
    if (!release) return Promise.resolve([]);
    return files.load({
      path: release.path,
      ...(release.digest ? { digest: release.digest } : {}),
      check: (value) => {
        const units = checkUnitsFile(value);
        if (release.count !== undefined && units.length !== release.count) throw new Error('unit count');
        return units;
      },
      unreadable: () => unavailableData(m.unitsNotLoaded),
      invalid: () => unavailableData(m.unitsInvalid),
      ...(signal ? { signal } : {}),
    });
  };
  return {
    forStudy: load,
    forReader: () => load().catch(() => Promise.reject(unavailableData(m.readerUnitsFailed))),
  };
}

let shared: UnitsLoader | undefined;

/** The document's units loader. */
export function unitsLoader(): UnitsLoader {
  return (shared ??= createUnitsLoader());
}
