/** Records of the Greek New Testament analysis release, as its files hold them. */

export interface GreekToken {
  /** `MAT.1.1!1`: the segment's `sourceRef`, `!`, the word's position from 1. */
  readonly id: string;
  readonly surface: string;
  /** Half-open span of `surface` in the segment text, in UTF-16 code units. */
  readonly start: number;
  readonly end: number;
  readonly sourceText: string;
  readonly sourceId: string;
  readonly lemma: string;
  readonly lemmaId: string;
  readonly functional: string;
  readonly form: string;
  readonly strongs: string;
  readonly gloss: string | null;
  readonly glossSourceId: string | null;
  /** Present on Septuagint tokens only. */
  readonly analysisReleaseId?: string;
  /** Septuagint tokens: the upstream analysis and its confidence, when the source gives them. */
  readonly analysisSource?: string | null;
  readonly confidence?: string | number | null;
}

export interface AnalysisSegment {
  readonly sourceRef: string;
  /** Septuagint segments: the source's own label of the verse. */
  readonly sourceLabel?: string;
  readonly anchors: readonly string[];
  readonly text: string;
  readonly status: 'available' | 'unavailable';
  readonly reason?: string;
  readonly tokens: readonly GreekToken[];
}

export interface AnalysisChapterFile {
  readonly editionId: string;
  readonly releaseId: string;
  readonly textReleaseId: string;
  readonly book: string;
  readonly chapter: number;
  readonly segments: readonly AnalysisSegment[];
}

export interface LemmaHit {
  readonly tokenId: string;
  readonly sourceRef: string;
  readonly anchor: string;
  readonly surface: string;
  readonly text: string;
}

export interface LemmaFile {
  readonly lemma: string;
  readonly lemmaId: string;
  readonly releaseId: string;
  readonly hits: readonly LemmaHit[];
}

/** A lemma-file hit; Septuagint hits also name their chapter file. */
export interface OccurrenceHit extends LemmaHit {
  readonly chapterPath?: string;
}

export type VerifiedOccurrence<Hit extends OccurrenceHit = OccurrenceHit> = Hit & {
  readonly start: number;
  readonly end: number;
};

export interface StrongsGreekEntry {
  readonly id: string;
  readonly headword: string;
  readonly text: string;
  readonly originalXml: string;
  readonly sourceId: string;
  readonly transliteration: string | null;
  readonly pronunciation: string | null;
}

export interface AnalysisCoverage {
  readonly sourceRows: number;
  readonly matchedVerses: number;
  readonly glossMatchedVerses: number;
  readonly glossUnavailableVerses: number;
  readonly excludedSourceRefs: readonly string[];
  readonly tokens: number;
  readonly lemmas: number;
  readonly lexiconEntries: number;
}

export interface AnalysisDescriptor {
  readonly releaseId: string;
  readonly textReleaseId: string;
  readonly editionId: string;
  /** As built; null when this build has no analysis release. */
  readonly coverage: AnalysisCoverage | null;
}
