/** The recent-studies list the library shows: one entry per study address, newest first. */
import type { StudyMode } from '../foundations/addresses';
import { addToList, localKeys, readList, writeList, type LibraryItem } from '../foundations/storage';
import { studyMessages as m } from './messages';

/** The label of a study, or nothing for the comparison modes until they name their own. */
export function recentStudyLabel(mode: StudyMode, passage: string, ownLabel: string | undefined): string | undefined {
  if (ownLabel) return ownLabel;
  if (mode === 'compare' || mode === 'notes') return undefined;
  return m.recentLabels[mode](passage);
}

/** Records the study first in the list (older entries of the same address go); a failed write is ignored. */
export function recordRecentStudy(url: string, label: string, detail: string, now?: number): LibraryItem[] {
  return addToList(localKeys.recentStudies, { url, label, detail }, undefined, now);
}

/**
 * Records the study again at `url` after its mode rewrote its address in place: the entry the
 * study made at `previous` gives way, so that one study keeps one entry.
 */
export function moveRecentStudy(previous: string, url: string, label: string, detail: string, now?: number): LibraryItem[] {
  if (previous !== url) {
    const list = readList(localKeys.recentStudies);
    if (list.some((item) => item.url === previous)) writeList(localKeys.recentStudies, list.filter((item) => item.url !== previous));
  }
  return recordRecentStudy(url, label, detail, now);
}
