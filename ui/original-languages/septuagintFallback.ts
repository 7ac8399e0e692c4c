/**
 * What the Greek analysis does with Septuagint requests while this build carries no Septuagint
 * data: the same argument checks the Septuagint loaders make, then a sentence that says the Greek
 * Septuagint is not in this build (missing data here is not broken data). The Septuagint loaders
 * replace these hooks when their data exists.
 */
import { unsupportedCapability } from '../foundations/dataErrors';
import { expandRange, isOldTestament, parseAnchor, type Range } from '../foundations/references';
import { septuagintMessages as messages } from './messages';
import type { AnalysisSegment, LemmaFile, OccurrenceHit, VerifiedOccurrence } from './analysisTypes';

export interface SeptuagintHooks {
  passage(ranges: readonly Range[], options?: { readonly signal?: AbortSignal }): Promise<AnalysisSegment[]>;
  lemma(id: string): Promise<LemmaFile>;
  verify(hit: OccurrenceHit): Promise<VerifiedOccurrence>;
}

const SEPTUAGINT_LEMMA = /^lxx-[a-f0-9]{20}$/;
const CHAPTER_PATH = /^[A-Z0-9]{3}\/\d+\.json$/;

export const septuagintUnavailable: SeptuagintHooks = {
  async passage(ranges) {
    for (const range of ranges) {
      for (const anchor of expandRange(range)) {
        if (!isOldTestament(parseAnchor(anchor).book)) throw unsupportedCapability(messages.oneTestament);
      }
    }
    throw unsupportedCapability(messages.notInBuild);
  },
  async lemma(id) {
    if (!SEPTUAGINT_LEMMA.test(id)) throw new Error(messages.invalidLemma);
    throw unsupportedCapability(messages.notInBuild);
  },
  async verify(hit) {
    if (typeof hit.chapterPath !== 'string' || !CHAPTER_PATH.test(hit.chapterPath)) {
      throw new Error(messages.invalidOccurrencePath);
    }
    throw unsupportedCapability(messages.notInBuild);
  },
};
