/**
 * The publisher's word studies that bear on a packet's passages: the association rules run over
 * the Greek analysis and the Hebrew study verses, then every associated study is loaded in full.
 * Where the study index and the complete articles come from is handed in by the packet, which owns
 * the studies and the search release through their own subsystems.
 */
import { isOldTestament, parseAnchor, type Range } from '../foundations/references';
import { analyzeGreekPassage, type AnalyzeOptions } from './analysis';
import type { AnalysisSegment } from './analysisTypes';
import { hebrewCorpus } from './hebrew';
import type { HebrewPassage, HebrewStudy } from './hebrewTypes';
import { loadDodson, type DodsonLookup } from './lexicons';
import { associateStudies, AssociationError, associationMessages, checkGreekInventory, type GreekStudyIndex } from './studyAssociations';

export { AssociationError };

/** The number of alias keys in the reviewed Dodson word-study links. */
export const DODSON_STUDY_ALIASES = 8;

export interface RelatedStudyFlags {
  readonly relatedGreek: boolean;
  readonly relatedHebrew: boolean;
}

export interface GreekStudyRelease {
  readonly releaseId: string;
  readonly articleCount: number;
}

export interface RelatedStudySources<Study> {
  /** The installed Greek release; absent when the tree has none (Greek studies are then not sought). */
  readonly greek?: GreekStudyRelease & {
    /** Its `index.json` as read; rejects when it cannot be read. */
    readonly index: (signal: AbortSignal) => Promise<unknown>;
  };
  /** The complete article of an association key; rejects with its fixed sentence. */
  readonly complete: (key: string, signal: AbortSignal) => Promise<Study>;
  // Replaceable for tests; the program's own loaders by default.
  readonly dodson?: () => Promise<DodsonLookup>;
  readonly analyze?: (ranges: readonly Range[], options: AnalyzeOptions) => Promise<AnalysisSegment[]>;
  readonly hebrew?: {
    loadHebrewIndex(): Promise<{ readonly articles: readonly HebrewStudy[] }>;
    hebrewPassage(ranges: readonly Range[]): Promise<HebrewPassage>;
  };
  readonly aliasCount?: number;
}

export interface RelatedStudies<Study> {
  /**
   * One per association, in the order first found, with the source words that matched it and the
   * study's address on the author's website (what its relative links resolve against).
   */
  readonly studies: readonly { readonly study: Study; readonly matches: readonly string[]; readonly url: string }[];
  readonly notes: readonly string[];
}

function readIndex(value: unknown): GreekStudyIndex {
  const record = (typeof value === 'object' && value !== null ? value : {}) as { releaseId?: unknown; articles?: unknown };
  const articles = Array.isArray(record.articles) ? record.articles : undefined;
  if (
    typeof record.releaseId !== 'string' ||
    !articles?.every((article) => typeof article?.slug === 'string' && typeof article?.url === 'string')
  ) {
    throw new AssociationError(associationMessages.greekUnavailable);
  }
  return { releaseId: record.releaseId, articles: articles as GreekStudyIndex['articles'] };
}

const startsInOldTestament = (range: Range) => isOldTestament(parseAnchor(range.start).book);

/**
 * Finds the studies for the ranges (already cut at book ends) and loads each in full. Every
 * failure rejects with its fixed sentence; unmatched places become notes instead.
 */
export async function findRelatedStudies<Study>(
  ranges: readonly Range[],
  flags: RelatedStudyFlags,
  signal: AbortSignal,
  sources: RelatedStudySources<Study>,
): Promise<RelatedStudies<Study>> {
  const oldRanges = ranges.filter(startsInOldTestament);
  const addresses = new Map<string, string>();
  const newRanges = ranges.filter((range) => !startsInOldTestament(range));

  let greek: Parameters<typeof associateStudies>[0];
  if (flags.relatedGreek && sources.greek) {
    const release = sources.greek;
    const [lookup, raw] = await Promise.all([
      (sources.dodson ?? loadDodson)(),
      release.index(signal).catch((error: unknown) => {
        if (signal.aborted) throw error;
        throw new AssociationError(associationMessages.greekUnavailable);
      }),
    ]);
    const index = readIndex(raw);
    for (const article of index.articles) addresses.set(`greek:${article.slug}`, article.url);
    const input = {
      lookup,
      index,
      releaseId: release.releaseId,
      articleCount: release.articleCount,
      aliasCount: sources.aliasCount ?? DODSON_STUDY_ALIASES,
      segments: [] as AnalysisSegment[],
    };
    // The inventory is checked before any passage is analysed.
    checkGreekInventory(input);
    const analyze = sources.analyze ?? analyzeGreekPassage;
    for (const group of [oldRanges, newRanges]) {
      if (group.length > 0) input.segments.push(...(await analyze(group, { signal })));
    }
    greek = input;
  }

  let hebrew: Parameters<typeof associateStudies>[1];
  if (flags.relatedHebrew && oldRanges.length > 0) {
    const corpus = sources.hebrew ?? hebrewCorpus();
    const [index, passage] = await Promise.all([corpus.loadHebrewIndex(), corpus.hebrewPassage(oldRanges)]);
    for (const study of index.articles) addresses.set(`hebrew:${study.slug}`, study.url ?? '');
    hebrew = { studies: index.articles, verses: passage.verses, missing: passage.missing };
  }

  const { associations, notes } = associateStudies(greek, hebrew);
  const studies = await Promise.all(associations.map((association) => sources.complete(association.key, signal)));
  return {
    studies: studies.map((study, i) => ({ study, matches: associations[i]!.matches, url: addresses.get(associations[i]!.key) ?? '' })),
    notes,
  };
}
