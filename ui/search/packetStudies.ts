// The complete word studies of a packet, read against this build's search release.
import { loadCompleteStudy, type CompleteStudy } from './completeStudy';
import { releaseSource } from './contextLoader';
import type { SearchSource } from './searchRelease';
import { searchRelease } from './searchPins';

let source: SearchSource | undefined;

/** The whole study `id` (`greek:<slug>` or `hebrew:<slug>`), or its fixed sentence as the rejection. */
export function completePacketStudy(id: string, signal?: AbortSignal): Promise<CompleteStudy> {
  source ??= releaseSource({ base: searchRelease.basePath, releaseId: searchRelease.releaseId });
  return loadCompleteStudy(source, id, signal);
}

export type { CompleteStudy };
export { SearchError } from './messages';
