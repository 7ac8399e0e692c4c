/**
 * The Greek New Testament analysis: chapter files attached to the N1904 edition, lemma occurrence
 * lists and Strong's Greek dictionary entries, all read through the verified loader and checked
 * against the release this program is built for. Old Testament requests go to the Septuagint.
 */
import { unavailableData } from '../foundations/dataErrors';
import { getEditionLoader, type EditionLoader } from '../foundations/editionLoader';
import { expandRange, isOldTestament, parseAnchor, type Range } from '../foundations/references';
import { pinnedRelease } from '../foundations/releases';
import { VerifiedLoader, type JsonFetch } from '../foundations/verifiedLoad';
import type {
  AnalysisChapterFile,
  AnalysisCoverage,
  AnalysisDescriptor,
  AnalysisSegment,
  LemmaFile,
  OccurrenceHit,
  StrongsGreekEntry,
  VerifiedOccurrence,
} from './analysisTypes';
import { analysisMessages as messages } from './messages';
import { septuagintUnavailable, type SeptuagintHooks } from './septuagintFallback';

export const ANALYSIS_RELEASE_ID = 'nestle-analysis-1.3-m3-v1';
export const ANALYSIS_TEXT_RELEASE_ID = 'n1904-2026-09-05-m2-v1';
const ANALYSIS_ROOT = `/analysis/${ANALYSIS_RELEASE_ID}/`;
const LEMMA_ID = /^[a-f0-9]{20}$/;
const CHAPTER_KEY = /^[A-Z1-3]{3}\/\d+$/;
const DIGITS = /^\d+$/;
const HIGHEST_STRONGS = 5624;

function isCoverage(value: unknown): value is AnalysisCoverage {
  if (typeof value !== 'object' || value === null) return false;
  const coverage = value as Record<string, unknown>;
  return (
    ['sourceRows', 'matchedVerses', 'glossMatchedVerses', 'glossUnavailableVerses', 'tokens', 'lemmas', 'lexiconEntries'].every(
      (key) => typeof coverage[key] === 'number',
    ) && Array.isArray(coverage.excludedSourceRefs)
  );
}

/** The built-in descriptor, with the coverage the content build pinned for this tree. */
export function analysisDescriptor(): AnalysisDescriptor {
  const coverage = pinnedRelease(ANALYSIS_RELEASE_ID)?.descriptor?.coverage;
  return {
    releaseId: ANALYSIS_RELEASE_ID,
    textReleaseId: ANALYSIS_TEXT_RELEASE_ID,
    editionId: 'N1904',
    coverage: isCoverage(coverage) ? coverage : null,
  };
}

export interface GreekAnalysisOptions {
  /** Reads a path of the analysis release; the default requests it from the program origin. */
  readonly fetch?: JsonFetch;
  /** The N1904 edition loader; the default is the document's loader. */
  readonly edition?: () => EditionLoader;
  /** Where Septuagint requests go. */
  readonly septuagint?: SeptuagintHooks;
}

export interface AnalyzeOptions {
  readonly signal?: AbortSignal;
}

export interface GreekAnalysis {
  loadAnalysisFile(path: string, options?: AnalyzeOptions): Promise<unknown>;
  analyzeGreekPassage(ranges: readonly Range[], options?: AnalyzeOptions): Promise<AnalysisSegment[]>;
  loadGreekLemma(lemmaId: string): Promise<LemmaFile>;
  loadStrongsGreekEntry(strongs: string): Promise<StrongsGreekEntry | null>;
  verifyOccurrences<Hit extends OccurrenceHit>(hits: readonly Hit[]): Promise<VerifiedOccurrence<Hit>[]>;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function chapterKeyOf(sourceRef: string): string {
  return sourceRef.split('.').slice(0, 2).join('/');
}

function isAnalysisChapter(value: unknown): value is AnalysisChapterFile {
  return isRecord(value) && Array.isArray(value.segments);
}

function fromCurrentRelease(file: Record<string, unknown>): boolean {
  return file.releaseId === ANALYSIS_RELEASE_ID && file.textReleaseId === ANALYSIS_TEXT_RELEASE_ID;
}

const NAMED_REFERENCES: Readonly<Record<string, string>> = { amp: '&', quot: '"', apos: "'", lt: '<', gt: '>' };

/** Numeric and the five XML named character references; any other reference stays as written. */
export function decodeCharacterReferences(text: string): string {
  return text.replace(/&(#[xX][0-9a-fA-F]+|#\d+|[A-Za-z][A-Za-z0-9]*);/g, (whole, body: string) => {
    if (body.startsWith('#')) {
      const hex = body[1] === 'x' || body[1] === 'X';
      const codePoint = Number.parseInt(body.slice(hex ? 2 : 1), hex ? 16 : 10);
      return codePoint <= 0x10ffff ? String.fromCodePoint(codePoint) : whole;
    }
    return NAMED_REFERENCES[body.toLowerCase()] ?? whole;
  });
}

/** The double-quoted value of `attribute` in the first `element` tag of the XML, decoded; null when absent or empty. */
export function xmlAttribute(xml: string, element: string, attribute: string): string | null {
  const tag = new RegExp(`<${element}\\b([^>]*)>`).exec(xml);
  if (!tag) return null;
  const value = new RegExp(`\\b${attribute}="([^"]*)"`).exec(tag[1]!);
  if (!value || value[1] === '') return null;
  return decodeCharacterReferences(value[1]!);
}

class GreekAnalysisImpl implements GreekAnalysis {
  private readonly files: VerifiedLoader;
  private readonly edition: () => EditionLoader;
  private readonly septuagint: SeptuagintHooks;

  constructor(options: GreekAnalysisOptions) {
    this.files = new VerifiedLoader(options.fetch ? { fetchJson: options.fetch } : {});
    this.edition = options.edition ?? (() => getEditionLoader('N1904'));
    this.septuagint = options.septuagint ?? septuagintUnavailable;
  }

  loadAnalysisFile(path: string, options: AnalyzeOptions = {}): Promise<unknown> {
    return this.files.load({
      path: ANALYSIS_ROOT + path,
      unreadable: () => unavailableData(messages.unreadable),
      ...(options.signal ? { signal: options.signal } : {}),
    });
  }

  async analyzeGreekPassage(ranges: readonly Range[], options: AnalyzeOptions = {}): Promise<AnalysisSegment[]> {
    const oldTestament = ranges.some(
      (range) => isOldTestament(parseAnchor(range.start).book) || isOldTestament(parseAnchor(range.end).book),
    );
    if (oldTestament) return this.septuagint.passage(ranges, options);

    const edition = this.edition();
    if (edition.releaseId !== ANALYSIS_TEXT_RELEASE_ID) throw unavailableData(messages.releasesDoNotMatch);
    // The analysis chapters are nearly always those of the passage's own verses: ask for them
    // while the edition's chapters load, and let the files the segments name decide below.
    const early = new Map<string, Promise<unknown>>();
    for (const key of new Set(ranges.flatMap((range) => expandRange(range).map(chapterKeyOf)))) {
      const load = this.loadAnalysisFile(`${key}.json`, options);
      load.catch(() => undefined);
      early.set(key, load);
    }
    const passage = await edition.getPassage(ranges, options);
    const ids = new Set(passage.segments.map((segment) => segment.id));
    const keys = [...new Set(passage.segments.map((segment) => chapterKeyOf(segment.sourceRef ?? segment.id)))];
    const files = await Promise.all(keys.map((key) => early.get(key) ?? this.loadAnalysisFile(`${key}.json`, options)));

    for (const file of files) {
      if (!isRecord(file) || !fromCurrentRelease(file)) throw unavailableData(messages.releaseMismatch);
    }
    const kept: AnalysisSegment[] = [];
    for (const file of files) {
      if (!isAnalysisChapter(file)) throw unavailableData(messages.chapterIncomplete);
      for (const segment of file.segments) {
        if (isRecord(segment) && ids.has(segment.sourceRef)) kept.push(segment);
      }
    }
    if (kept.length !== ids.size) throw unavailableData(messages.chapterIncomplete);
    return kept;
  }

  async loadGreekLemma(lemmaId: string): Promise<LemmaFile> {
    if (lemmaId.startsWith('lxx-')) return this.septuagint.lemma(lemmaId);
    if (!LEMMA_ID.test(lemmaId)) throw new Error(messages.invalidLemma);
    const file = await this.loadAnalysisFile(`lemmas/${lemmaId}.json`);
    if (!isRecord(file) || file.releaseId !== ANALYSIS_RELEASE_ID) throw unavailableData(messages.releaseMismatch);
    if (file.lemmaId !== lemmaId || typeof file.lemma !== 'string' || !Array.isArray(file.hits)) {
      throw unavailableData(messages.unreadable);
    }
    return file as unknown as LemmaFile;
  }

  async loadStrongsGreekEntry(strongs: string): Promise<StrongsGreekEntry | null> {
    const digits = strongs.split('&')[0] ?? '';
    if (!DIGITS.test(digits)) return null;
    const number = Number(digits);
    if (number < 1 || number > HIGHEST_STRONGS) return null;
    const id = `G${number}`;
    const file = await this.loadAnalysisFile(`lexicon/${id}.json`);
    if (!isRecord(file) || file.id !== id || typeof file.originalXml !== 'string') {
      throw unavailableData(messages.unreadable);
    }
    const entry = file as unknown as Omit<StrongsGreekEntry, 'transliteration' | 'pronunciation'>;
    return {
      ...entry,
      transliteration: xmlAttribute(entry.originalXml, 'greek', 'translit'),
      pronunciation: xmlAttribute(entry.originalXml, 'pronunciation', 'strongs'),
    };
  }

  verifyOccurrences<Hit extends OccurrenceHit>(hits: readonly Hit[]): Promise<VerifiedOccurrence<Hit>[]> {
    return Promise.all(hits.map((hit) => this.verifyOccurrence(hit)));
  }

  private async verifyOccurrence<Hit extends OccurrenceHit>(hit: Hit): Promise<VerifiedOccurrence<Hit>> {
    if (hit.tokenId.startsWith('lxx-')) {
      const verified = await this.septuagint.verify(hit);
      return { ...hit, start: verified.start, end: verified.end };
    }
    const key = chapterKeyOf(hit.sourceRef);
    if (!CHAPTER_KEY.test(key)) throw new Error(messages.invalidOccurrenceReference);
    const file = await this.loadAnalysisFile(`${key}.json`);
    if (!isRecord(file) || !fromCurrentRelease(file)) throw new Error(messages.occurrenceReleaseMismatch);
    const segments: unknown[] = Array.isArray(file.segments) ? file.segments : [];
    const segment = segments.find((s): s is AnalysisSegment => isRecord(s) && s.sourceRef === hit.sourceRef);
    const token = Array.isArray(segment?.tokens) ? segment.tokens.find((t) => isRecord(t) && t.id === hit.tokenId) : undefined;
    if (
      !segment ||
      segment.text !== hit.text ||
      !token ||
      token.surface !== hit.surface ||
      typeof token.start !== 'number' ||
      typeof token.end !== 'number' ||
      segment.text.slice(token.start, token.end) !== hit.surface
    ) {
      throw new Error(messages.occurrenceMismatch);
    }
    return { ...hit, start: token.start, end: token.end };
  }
}

export function createGreekAnalysis(options: GreekAnalysisOptions = {}): GreekAnalysis {
  return new GreekAnalysisImpl(options);
}

let shared: GreekAnalysis | undefined;

/** The document's analysis, created on first use and kept for the page's life. */
export function greekAnalysis(): GreekAnalysis {
  shared ??= createGreekAnalysis();
  return shared;
}

export function loadAnalysisFile(path: string, options?: AnalyzeOptions): Promise<unknown> {
  return greekAnalysis().loadAnalysisFile(path, options);
}

export function analyzeGreekPassage(ranges: readonly Range[], options?: AnalyzeOptions): Promise<AnalysisSegment[]> {
  return greekAnalysis().analyzeGreekPassage(ranges, options);
}

export function loadGreekLemma(lemmaId: string): Promise<LemmaFile> {
  return greekAnalysis().loadGreekLemma(lemmaId);
}

export function loadStrongsGreekEntry(strongs: string): Promise<StrongsGreekEntry | null> {
  return greekAnalysis().loadStrongsGreekEntry(strongs);
}

export function verifyOccurrences<Hit extends OccurrenceHit>(hits: readonly Hit[]): Promise<VerifiedOccurrence<Hit>[]> {
  return greekAnalysis().verifyOccurrences(hits);
}
