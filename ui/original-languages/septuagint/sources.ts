/**
 * The Greek Septuagint sources: the Rahlfs chapter files and the source-research collection. This
 * build carries neither (no openly licensed source exists), so each loader answers with its own
 * sentence at once; once a build pins the releases, the same loaders read and check them.
 */
import { unavailableData, unsupportedCapability } from '../../foundations/dataErrors';
import { pinnedRelease } from '../../foundations/releases';
import { VerifiedLoader, type JsonFetch } from '../../foundations/verifiedLoad';
import type { AnalysisSegment } from '../analysisTypes';
import { septuagintSourceMessages as m } from './messages';

export const RAHLFS_RELEASE_ID = 'lxx-rahlfs-1935-2026-10-07-v3';
export const RESEARCH_RELEASE_ID = 'lxx-research-2026-10-07-v1';

/** A verse of a source book in its compact form. */
export interface SourceBookVerse {
  readonly sourceRef: string;
  readonly sourceLabel: string;
  readonly sourceBook: string;
  readonly anchors: readonly string[];
  readonly text: string;
  readonly chapterPath: string | null;
  /** Surface, lemma, part of speech, parsing, start, end, token id. */
  readonly tokens: readonly (readonly [string, string, string, string, number, number, string])[];
  readonly ordinal: number;
}

export interface ResearchBook {
  readonly id: string;
  readonly name: string;
  readonly verses: number;
  readonly chapters: readonly string[];
}

export interface ResearchInventory {
  readonly releaseId: string;
  readonly parentRelease: string;
  readonly books: readonly ResearchBook[];
  readonly counts: { readonly verses: number; readonly tokens: number };
}

/** A full Septuagint segment, as the Rahlfs chapter files and the additional texts hold it. */
export type SeptuagintSourceSegment = AnalysisSegment & { readonly sourceBook: string };

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

function spanHolds(text: string, surface: unknown, start: unknown, end: unknown): boolean {
  return typeof surface === 'string' && typeof start === 'number' && typeof end === 'number' && text.slice(start, end) === surface;
}

export class SeptuagintSources {
  private readonly files: VerifiedLoader;

  constructor(options: { fetch?: JsonFetch } = {}) {
    this.files = new VerifiedLoader(options.fetch ? { fetchJson: options.fetch } : {});
  }

  loadResearchFile<T = unknown>(path: string, check?: (value: unknown) => T): Promise<T> {
    if (!pinnedRelease(RESEARCH_RELEASE_ID)) return Promise.reject(unavailableData(m.researchUnavailable));
    return this.files.load<T>({
      path: `/analysis/${RESEARCH_RELEASE_ID}/${path}`,
      releaseId: RESEARCH_RELEASE_ID,
      unreadable: () => unavailableData(m.researchUnavailable),
      invalid: () => unavailableData(m.researchMismatch),
      ...(check ? { check } : {}),
    });
  }

  loadRahlfsFile(path: string): Promise<unknown> {
    // A build without the release is not broken data: the Greek Old Testament is simply not offered.
    if (!pinnedRelease(RAHLFS_RELEASE_ID)) return Promise.reject(unsupportedCapability(m.rahlfsNotInBuild));
    return this.files.load({
      path: `/analysis/${RAHLFS_RELEASE_ID}/${path}`,
      releaseId: RAHLFS_RELEASE_ID,
      unreadable: () => unavailableData(m.rahlfsUnavailable),
      invalid: () => unavailableData(m.rahlfsMismatch),
    });
  }

  loadResearchInventory(): Promise<ResearchInventory> {
    return this.loadResearchFile('manifest.json', (value) => {
      const pinned = pinnedRelease(RESEARCH_RELEASE_ID)?.inventory;
      const inventory = value as Partial<ResearchInventory>;
      if (
        inventory.parentRelease !== RAHLFS_RELEASE_ID ||
        !Array.isArray(inventory.books) ||
        inventory.books.length !== pinned?.books ||
        inventory.counts?.verses !== pinned?.verses ||
        inventory.counts?.tokens !== pinned?.tokens
      ) {
        throw unavailableData(m.incompleteInventory);
      }
      return value as ResearchInventory;
    });
  }

  async loadSourceBookVerses(id: string): Promise<readonly SourceBookVerse[]> {
    const inventory = await this.loadResearchInventory();
    const book = inventory.books.find((entry) => entry.id === id);
    if (!book) throw unavailableData(m.unknownBook);
    return this.loadResearchFile(`books/${id}.json`, (value) => {
      const verses = isObject(value) && value.book === id ? value.verses : undefined;
      const complete =
        Array.isArray(verses) &&
        verses.length === book.verses &&
        verses.every(
          (verse: Record<string, unknown>) =>
            verse.sourceBook === id &&
            typeof verse.text === 'string' &&
            Array.isArray(verse.anchors) &&
            Array.isArray(verse.tokens) &&
            (verse.tokens as unknown[][]).every((token) => token.length === 7 && spanHolds(verse.text as string, token[0], token[4], token[5])),
        );
      if (!complete) throw unavailableData(m.incompleteBook);
      return verses as SourceBookVerse[];
    });
  }

  async loadSourceVerse(sourceRef: string): Promise<SeptuagintSourceSegment> {
    const bookId = sourceRef.slice(0, sourceRef.indexOf('/'));
    const verse = (await this.loadSourceBookVerses(bookId)).find((entry) => entry.sourceRef === sourceRef);
    if (!verse) throw unavailableData(m.unknownVerse);
    const file = verse.chapterPath ? await this.loadRahlfsFile(verse.chapterPath) : await this.loadResearchFile(`extra/${bookId}.json`);
    const segments = isObject(file) && Array.isArray(file.segments) ? (file.segments as AnalysisSegment[]) : [];
    const segment = segments.find((entry) => entry.sourceRef === sourceRef);
    if (
      !segment ||
      segment.text !== verse.text ||
      !Array.isArray(segment.tokens) ||
      segment.tokens.length !== verse.tokens.length ||
      !segment.tokens.every((token) => spanHolds(segment.text, token.surface, token.start, token.end))
    ) {
      throw unavailableData(m.verseMismatch);
    }
    return { ...segment, sourceBook: bookId };
  }
}

let shared: SeptuagintSources | undefined;
export function septuagintSources(): SeptuagintSources {
  return (shared ??= new SeptuagintSources());
}
