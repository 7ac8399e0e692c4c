/**
 * The edition loader: every Scripture text of an edition is read through it. One loader per
 * edition id for the life of the document; each chapter file is loaded once, checked against its
 * release and the reference registry, and shared by every view that asks.
 */
import {
  checkChapter,
  checkSearchList,
  withOldTestamentPlacements,
  type ChapterExpectation,
  type ChapterFile,
  type CoverageEntry,
  type CoveragePlaceholder,
  type Note,
  type Placement,
  type SearchEntry,
  type Segment,
} from './chapterFile';
import { isCancellation, unavailableData, unsupportedCapability } from './dataErrors';
import { dataMessages } from './messages';
import { books, chapterRange, expandRange, isOldTestament, parseAnchor, type Anchor, type Range } from './references';
import { editionRegistry, type Edition } from './releases';
import { VerifiedLoader, untilAborted, warmFile, type JsonFetch } from './verifiedLoad';

export type PassageCoverageEntry = CoverageEntry | CoveragePlaceholder;

export interface PassageRecord {
  readonly editionId: string;
  /** Of the first chapter read, else the edition's New Testament release. */
  readonly releaseId: string;
  readonly ranges: readonly Range[];
  /** Segments carrying any verse of the passage: chapters in canonical order, file order within. */
  readonly segments: readonly Segment[];
  /** One entry per verse of the passage, in canonical order. */
  readonly coverage: readonly PassageCoverageEntry[];
}

/** Empty for all books, `OT`, `NT`, or a book code. */
export type BookFilter = string;

export interface SearchResult {
  readonly hits: readonly SearchEntry[];
  readonly total: number;
  /** The page actually returned, 1-based. */
  readonly page: number;
}

export const SEARCH_PAGE_SIZE = 20;

export interface LoadOptions {
  /** A superseded request rejects with a cancellation error (see `isCancellation`). */
  readonly signal?: AbortSignal;
}

export interface EditionLoader {
  readonly editionId: string;
  /** The New Testament release id. */
  readonly releaseId: string;
  readonly edition: Edition;
  getChapter(book: string, chapter: number, options?: LoadOptions): Promise<ChapterFile>;
  /** Asks for a chapter's file ahead of a later document's need; reads and reports nothing. */
  prefetchChapter(book: string, chapter: number): void;
  /** The chapters of the passage, then the chapters that print some of its verses elsewhere. */
  getReadingChapters(ranges: readonly Range[], options?: LoadOptions): Promise<ChapterFile[]>;
  getPassage(ranges: readonly Range[], options?: LoadOptions): Promise<PassageRecord>;
  getEditionCoverage(ranges: readonly Range[], options?: LoadOptions): Promise<readonly PassageCoverageEntry[]>;
  getPublisherNotes(book: string, chapter: number, options?: LoadOptions): Promise<readonly Note[]>;
  searchText(query: string, book: BookFilter, page: number, options?: LoadOptions): Promise<SearchResult>;
}

export interface EditionLoaderOptions {
  /** Reads a path and resolves to its parsed JSON; the default requests it from the program origin. */
  readonly fetch?: JsonFetch;
  /** Reads a path ahead of need; the default is `warmFile`. */
  readonly warm?: (path: string) => void;
}

const ANCHOR_FORM = /^([A-Z0-9]{3})\.(\d+)\.(\d+)$/;
const bookOrder = new Map(books.map((book) => [book.code, book.order]));

function chapterKey(book: string, chapter: number): string {
  return `${book}/${chapter}`;
}

function canonicalChapterOrder(a: ChapterFile, b: ChapterFile): number {
  return (bookOrder.get(a.book) ?? Infinity) - (bookOrder.get(b.book) ?? Infinity) || a.chapter - b.chapter;
}

// Search lists hold tens of thousands of entries: sort on a numeric key, not by re-parsing anchors.
function sortKey(anchor: Anchor): number {
  const match = ANCHOR_FORM.exec(anchor);
  const order = match ? bookOrder.get(match[1]!) : undefined;
  if (!match || order === undefined) return Number.MAX_SAFE_INTEGER;
  return order * 1e6 + Number(match[2]) * 1e3 + Number(match[3]);
}

interface SearchIndex {
  readonly entries: readonly SearchEntry[];
  readonly lower: readonly string[];
  readonly words: (Set<string> | undefined)[];
}

const WORD_RUN = /[\p{L}\p{N}]+/gu;
const HAS_WORD = /[\p{L}\p{N}]/u;

function wordRuns(text: string): string[] {
  return text.match(WORD_RUN) ?? [];
}

function bookPasses(book: string, filter: BookFilter): boolean {
  if (filter === '') return true;
  if (filter === 'OT') return isOldTestament(book);
  if (filter === 'NT') return bookOrder.has(book) && !isOldTestament(book);
  return book === filter;
}

class EditionLoaderImpl implements EditionLoader {
  readonly editionId: string;
  readonly releaseId: string;
  private readonly files: VerifiedLoader;
  private readonly warm: (path: string) => void;
  private searchIndex: Promise<SearchIndex> | undefined;

  constructor(
    readonly edition: Edition,
    options: EditionLoaderOptions,
  ) {
    this.editionId = edition.editionId;
    this.releaseId = edition.releaseId;
    this.files = new VerifiedLoader(options.fetch ? { fetchJson: options.fetch } : {});
    this.warm = options.warm ?? warmFile;
  }

  private localDataError() {
    return unavailableData(dataMessages.localDataUnavailable(this.editionId));
  }

  /** The release that holds the book's chapters; throws where the edition has none. */
  private chapterRelease(book: string): string {
    if (!isOldTestament(book)) return this.releaseId;
    if (this.edition.language !== 'en') throw unsupportedCapability(dataMessages.greekEditionOldTestament);
    // An English edition whose Old Testament release is not in this tree: its data is missing.
    if (!this.edition.oldTestament) throw this.localDataError();
    return this.edition.oldTestament.releaseId;
  }

  prefetchChapter(book: string, chapter: number): void {
    let releaseId: string;
    try {
      parseAnchor(`${book}.${chapter}.1`);
      releaseId = this.chapterRelease(book);
    } catch {
      return;
    }
    const path = `/corpus/${releaseId}/${book}/${chapter}.json`;
    // A chapter this document has loaded is in the cache already.
    if (!this.files.has(path)) this.warm(path);
  }

  async getChapter(book: string, chapter: number, options: LoadOptions = {}): Promise<ChapterFile> {
    parseAnchor(`${book}.${chapter}.1`);
    const oldTestament = isOldTestament(book);
    const releaseId = this.chapterRelease(book);
    const expected: ChapterExpectation = {
      releaseId,
      book,
      chapter,
      verses: parseAnchor(chapterRange(book, chapter).end).verse,
      oldTestament,
    };
    return this.files.load({
      path: `/corpus/${releaseId}/${book}/${chapter}.json`,
      releaseId,
      check: (value) => checkChapter(oldTestament ? withOldTestamentPlacements(value, expected) : value, expected),
      unreadable: () => this.localDataError(),
      invalid: () => unavailableData(dataMessages.bundleIncomplete),
      ...(options.signal ? { signal: options.signal } : {}),
    });
  }

  async getReadingChapters(ranges: readonly Range[], options: LoadOptions = {}): Promise<ChapterFile[]> {
    const verses = new Set(ranges.flatMap((range) => expandRange(range)));
    const wanted = new Map<string, { book: string; chapter: number }>();
    for (const anchor of verses) {
      const { book, chapter } = parseAnchor(anchor);
      const key = chapterKey(book, chapter);
      if (!wanted.has(key)) wanted.set(key, { book, chapter });
    }
    const direct = await Promise.all([...wanted.values()].map((c) => this.getChapter(c.book, c.chapter, options)));

    const placements: Placement[] = [];
    for (const file of direct) {
      for (const entry of file.coverage) if (verses.has(entry.anchor)) placements.push(...entry.placements);
    }
    const extraWanted = new Map<string, Placement>();
    for (const placement of placements) {
      const key = chapterKey(placement.book, placement.chapter);
      if (!wanted.has(key) && !extraWanted.has(key)) extraWanted.set(key, placement);
    }
    const extra = await Promise.all(
      [...extraWanted.values()].map((p) =>
        this.getChapter(p.book, p.chapter, options).catch((error: unknown) => {
          if (isCancellation(error)) throw error;
          throw unavailableData(dataMessages.mappedSegmentMissing);
        }),
      ),
    );

    const loaded = new Map([...direct, ...extra].map((file) => [chapterKey(file.book, file.chapter), file]));
    for (const placement of placements) {
      const file = loaded.get(chapterKey(placement.book, placement.chapter));
      if (!file?.segments.some((segment) => segment.id === placement.segmentId)) {
        throw unavailableData(dataMessages.mappedSegmentMissing);
      }
    }
    return [...direct, ...extra];
  }

  async getPassage(ranges: readonly Range[], options: LoadOptions = {}): Promise<PassageRecord> {
    const chapters = await this.getReadingChapters(ranges, options);
    if (new Set(chapters.map((file) => file.releaseId)).size > 1) {
      throw unsupportedCapability(dataMessages.oneTestament);
    }
    const verses = [...new Set(ranges.flatMap((range) => expandRange(range)))].sort((a, b) => sortKey(a) - sortKey(b));
    const inPassage = new Set(verses);
    const segments = [...chapters]
      .sort(canonicalChapterOrder)
      .flatMap((file) => file.segments.filter((segment) => segment.anchors.some((anchor) => inPassage.has(anchor))));
    const entries = new Map<Anchor, CoverageEntry>();
    for (const file of chapters) {
      for (const entry of file.coverage) if (inPassage.has(entry.anchor)) entries.set(entry.anchor, entry);
    }
    const coverage = verses.map(
      (anchor): PassageCoverageEntry =>
        entries.get(anchor) ?? { anchor, dataState: 'unavailable', textState: 'unknown', publisherNoteIds: [] },
    );
    return {
      editionId: this.editionId,
      releaseId: chapters[0]?.releaseId ?? this.releaseId,
      ranges: [...ranges],
      segments,
      coverage,
    };
  }

  async getEditionCoverage(ranges: readonly Range[], options: LoadOptions = {}): Promise<readonly PassageCoverageEntry[]> {
    return (await this.getPassage(ranges, options)).coverage;
  }

  async getPublisherNotes(book: string, chapter: number, options: LoadOptions = {}): Promise<readonly Note[]> {
    return (await this.getChapter(book, chapter, options)).notes;
  }

  async searchText(query: string, book: BookFilter, page: number, options: LoadOptions = {}): Promise<SearchResult> {
    if (this.edition.language !== 'en') throw unsupportedCapability(dataMessages.englishSearchOnly);
    const trimmed = query.trim();
    if (trimmed === '' || !HAS_WORD.test(trimmed)) return { hits: [], total: 0, page: 1 };

    const index = await untilAborted(this.loadSearchIndex(), options.signal);
    const lowered = trimmed.toLocaleLowerCase();
    const phrase = lowered.length >= 2 && lowered.startsWith('"') && lowered.endsWith('"') ? lowered.slice(1, -1) : undefined;
    const queryWords = phrase === undefined ? wordRuns(lowered) : [];

    const hits: SearchEntry[] = [];
    index.entries.forEach((entry, i) => {
      if (!bookPasses(entry.book, book)) return;
      const text = index.lower[i]!;
      if (phrase !== undefined) {
        if (text.includes(phrase)) hits.push(entry);
        return;
      }
      // A word can only equal a run of the text if the text contains it; most entries stop here.
      if (!queryWords.every((word) => text.includes(word))) return;
      const words = (index.words[i] ??= new Set(wordRuns(text)));
      if (queryWords.every((word) => words.has(word))) hits.push(entry);
    });

    const total = hits.length;
    const last = Math.max(1, Math.ceil(total / SEARCH_PAGE_SIZE));
    const asked = Number.isFinite(page) ? Math.floor(page) : 1;
    const used = Math.min(Math.max(asked, 1), last);
    return { hits: hits.slice((used - 1) * SEARCH_PAGE_SIZE, used * SEARCH_PAGE_SIZE), total, page: used };
  }

  // Shared by every search of the document and loaded without a caller's signal, so that one
  // view moving on does not cancel another's search; a failure is forgotten.
  private loadSearchIndex(): Promise<SearchIndex> {
    if (!this.searchIndex) {
      const releases = [this.releaseId, ...(this.edition.oldTestament ? [this.edition.oldTestament.releaseId] : [])];
      const pending = Promise.all(
        releases.map((releaseId) =>
          this.files.load({
            path: `/corpus/${releaseId}/search.json`,
            check: checkSearchList,
            unreadable: () => this.localDataError(),
          }),
        ),
      ).then((lists) => {
        const entries = lists
          .flat()
          .map((entry) => ({ entry, key: sortKey(entry.anchor) }))
          .sort((a, b) => a.key - b.key)
          .map(({ entry }) => entry);
        return { entries, lower: entries.map((entry) => entry.text.toLocaleLowerCase()), words: [] };
      });
      this.searchIndex = pending;
      pending.catch(() => {
        if (this.searchIndex === pending) this.searchIndex = undefined;
      });
    }
    return this.searchIndex;
  }
}

export function createEditionLoader(edition: Edition, options: EditionLoaderOptions = {}): EditionLoader {
  return new EditionLoaderImpl(edition, options);
}

const loaders = new Map<string, EditionLoader>();

/**
 * The loader of an installed edition, created on first use and kept for the document's life;
 * fails with `unsupported-edition` for an id that is not installed.
 */
export function getEditionLoader(editionId: string): EditionLoader {
  let loader = loaders.get(editionId);
  if (!loader) {
    loader = createEditionLoader(editionRegistry.require(editionId));
    loaders.set(editionId, loader);
  }
  return loader;
}

// The reader's default edition is wanted at start on almost every address.
if (editionRegistry.find('BSB')) getEditionLoader('BSB');
