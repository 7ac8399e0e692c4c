/**
 * What a study packet takes from the word studies: which collections this build holds, and the
 * Greek release's index as written, for the association rules to check against the lookup.
 */
import { pinnedRelease } from '../foundations/releases';
import type { PinnedRelease } from '../foundations/pinsFile';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { STUDY_RELEASES, type StudyLanguage, type StudyRelease } from './studies';

export interface InstalledStudies {
  readonly greek?: StudyRelease;
  readonly hebrew?: StudyRelease;
}

/** The study releases the tree holds, by language; none in a build without them. */
export function installedStudies(pinned: (releaseId: string) => PinnedRelease | undefined = pinnedRelease): InstalledStudies {
  const found: Partial<Record<StudyLanguage, StudyRelease>> = {};
  for (const release of STUDY_RELEASES) if (pinned(release.releaseId)) found[release.language] = release;
  return found;
}

const loader = new VerifiedLoader();

/** A release's `index.json`, held to its pinned digest; its release and articles are checked by the caller. */
export function readStudyIndex(release: StudyRelease, signal: AbortSignal, pinned: typeof pinnedRelease = pinnedRelease): Promise<unknown> {
  const digest = pinned(release.releaseId)?.digests?.['index.json'];
  return loader.load({
    path: `${release.base}/index.json`,
    ...(digest ? { digest } : {}),
    unreadable: () => new Error('unreadable'),
    signal,
  });
}
