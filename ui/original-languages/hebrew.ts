/**
 * The Hebrew and Latin corpus: the `WLC` and `CVUL` editions read in their own numbering, the
 * Hebrew word analysis, lemma occurrence lists, the lemma index with the publisher's Hebrew studies
 * (when such a release is installed) and the morphology descriptions. Every file goes through the
 * verified loader; counts are checked against what the content build pinned for this tree.
 */
import { CodedError } from '../foundations/errors';
import { books as canonBooks, expandRange, isOldTestament, parseAnchor, type Range } from '../foundations/references';
import { pinnedRelease } from '../foundations/releases';
import { VerifiedLoader, type JsonFetch } from '../foundations/verifiedLoad';
import type {
  EnglishReference,
  HebrewAnalysisFile,
  HebrewIndex,
  HebrewIndexLemma,
  HebrewLemmaFile,
  HebrewPassage,
  HebrewStudy,
  HebrewToken,
  MorphologyFile,
  SearchVerse,
  SourceBook,
  SourceEditionCode,
  SourceManifest,
  SourceVerse,
  StudyVerse,
} from './hebrewTypes';
import { sourceEditionMessages as messages } from './hebrewMessages';

export const ORIGINAL_LANGUAGES_RELEASE_ID = 'original-languages-2026-10-09-v1';
export const HEBREW_STUDIES_RELEASE_ID = 'hebrew-studies-2026-11-07-v5';
const ROOT = `/corpus/${ORIGINAL_LANGUAGES_RELEASE_ID}/`;
const STUDIES_PATH = `/kp/${HEBREW_STUDIES_RELEASE_ID}/index.json`;
const STUDIES_SCHEMA = 2;
const PUBLISHED_STUDY_COUNT = 250;
export const HEBREW_PASSAGE_LIMIT = 180;
export const LEMMA_KEY = /^[HA]\d+[a-z]?$/;
const BOOK_CODE = /^[A-Z0-9]{3}$/;

/** Books and verses of each edition as this tree's build counted them. */
export interface SourceInventory {
  readonly WLC: { readonly books: number; readonly verses: number };
  readonly CVUL: { readonly books: number; readonly verses: number };
}

/** The counts the content build pinned for the release, if the tree holds it. */
export function pinnedSourceInventory(): SourceInventory | undefined {
  const inventory = pinnedRelease(ORIGINAL_LANGUAGES_RELEASE_ID)?.inventory;
  if (!inventory) return undefined;
  const { wlcBooks, wlcVerses, cvulBooks, cvulVerses } = inventory;
  if ([wlcBooks, wlcVerses, cvulBooks, cvulVerses].some((count) => typeof count !== 'number')) return undefined;
  return { WLC: { books: wlcBooks!, verses: wlcVerses! }, CVUL: { books: cvulBooks!, verses: cvulVerses! } };
}

/** The number of studies the installed studies release holds, or undefined when none is installed. */
function pinnedStudyCount(): number | undefined {
  const release = pinnedRelease(HEBREW_STUDIES_RELEASE_ID);
  if (!release) return undefined;
  return release.inventory?.articles ?? PUBLISHED_STUDY_COUNT;
}

const fail = (message: string) => new CodedError('unavailable-data', message);

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Hebrew accents and points go, the maqqef stays; word-part slashes go; case is folded. */
export function foldSourceText(text: string): string {
  return text.replace(/[\u0591-\u05BD\u05BF-\u05C7/]/g, '').toLowerCase();
}

/** `GEN.1.1` form of a Hebrew-numbered verse. */
export function sourceReference(book: string, chapter: number, verse: number): string {
  return `${book}.${chapter}.${verse}`;
}

/** The verse's English references that name a verse of the English canon. */
export function englishContext(verse: Pick<SourceVerse, 'englishReferences'>): EnglishReference[] {
  return (verse.englishReferences ?? []).filter((entry) => {
    try {
      parseAnchor(entry.reference);
      return true;
    } catch {
      return false;
    }
  });
}

/** Whether the study names this word: its phrase stands in the verse around the token, or a key is on the token. */
export function studyMatchesWord(study: HebrewStudy, tokens: readonly HebrewToken[], tokenId?: string): boolean {
  if (study.phraseKeys && study.phraseKeys.length > 0) {
    return study.phraseKeys.some((phrase) => {
      if (phrase.length === 0) return false;
      for (let start = 0; start + phrase.length <= tokens.length; start++) {
        const run = tokens.slice(start, start + phrase.length);
        if (!run.every((token, n) => token.keys.includes(phrase[n]!))) continue;
        if (tokenId === undefined || run.some((token) => token.id === tokenId)) return true;
      }
      return false;
    });
  }
  const candidates = tokenId === undefined ? tokens : tokens.filter((token) => token.id === tokenId);
  return candidates.some((token) => token.keys.some((key) => study.keys.includes(key)));
}

export interface HebrewCorpusOptions {
  readonly fetch?: JsonFetch;
  /** The counts to check manifests against; the default is the pins file's. */
  readonly inventory?: SourceInventory;
  /** Articles in the installed studies release; undefined when none is installed (default: the pins file). */
  readonly studyCount?: number;
}

export interface HebrewCorpus {
  loadOriginalLanguageFile(path: string): Promise<unknown>;
  loadSourceEdition(edition: SourceEditionCode): Promise<SourceManifest>;
  loadSourceBook(edition: SourceEditionCode, code: string): Promise<SourceBook>;
  loadHebrewAnalysis(code: string, chapter: number): Promise<HebrewAnalysisFile>;
  loadHebrewIndex(): Promise<HebrewIndex>;
  /** Whether this tree holds a Hebrew studies release (none is not an error). */
  studiesInstalled(): boolean;
  loadHebrewLemma(key: string): Promise<HebrewLemmaFile>;
  loadMorphology(): Promise<MorphologyFile>;
  loadNotice(): Promise<string>;
  searchSourceEdition(edition: SourceEditionCode, query: string): Promise<SearchVerse[]>;
  hebrewPassage(ranges: readonly Range[]): Promise<HebrewPassage>;
  hebrewSourceChapter(code: string, chapter: number): Promise<HebrewPassage>;
}

interface FoldedSearch {
  readonly verses: readonly SearchVerse[];
  readonly folded: readonly string[];
}

class HebrewCorpusImpl implements HebrewCorpus {
  private readonly files: VerifiedLoader;
  private readonly inventory: () => SourceInventory | undefined;
  private readonly studyCount: () => number | undefined;
  private index: Promise<HebrewIndex> | undefined;
  private readonly searches = new Map<SourceEditionCode, Promise<FoldedSearch>>();

  constructor(options: HebrewCorpusOptions) {
    this.files = new VerifiedLoader(options.fetch ? { fetchJson: options.fetch } : {});
    this.inventory = 'inventory' in options ? () => options.inventory : pinnedSourceInventory;
    this.studyCount = 'studyCount' in options ? () => options.studyCount : pinnedStudyCount;
  }

  loadOriginalLanguageFile(path: string): Promise<unknown> {
    return this.files.load({
      path: ROOT + path,
      releaseId: ORIGINAL_LANGUAGES_RELEASE_ID,
      unreadable: () => fail(messages.unreadable),
      invalid: () => fail(messages.releaseMismatch),
    });
  }

  async loadSourceEdition(edition: SourceEditionCode): Promise<SourceManifest> {
    const manifest = await this.loadOriginalLanguageFile(`${edition}/manifest.json`);
    const expected = this.inventory()?.[edition];
    if (
      !expected ||
      !isRecord(manifest) ||
      manifest.editionId !== edition ||
      !Array.isArray(manifest.books) ||
      manifest.books.length !== expected.books ||
      manifest.verseCount !== expected.verses
    ) {
      throw fail(messages.incompleteInventory);
    }
    return manifest as unknown as SourceManifest;
  }

  async loadSourceBook(edition: SourceEditionCode, code: string): Promise<SourceBook> {
    if (!BOOK_CODE.test(code)) throw fail(messages.bookNotIncluded);
    // The book is asked for beside the manifest; the manifest still decides whether it is read.
    const fileLoad = this.loadOriginalLanguageFile(`${edition}/books/${code}.json`);
    fileLoad.catch(() => undefined);
    const manifest = await this.loadSourceEdition(edition);
    const entry = manifest.books.find((book) => book.code === code);
    if (!entry) throw fail(messages.bookNotIncluded);
    const file = await fileLoad;
    if (!isRecord(file) || file.code !== code || !Array.isArray(file.chapters)) throw fail(messages.incompleteBook);
    const chapters = file.chapters as unknown[];
    const numbers = chapters.map((chapter) => (isRecord(chapter) ? chapter.chapter : undefined));
    const verses = chapters.reduce<number>(
      (sum, chapter) => sum + (isRecord(chapter) && Array.isArray(chapter.verses) ? chapter.verses.length : Number.NaN),
      0,
    );
    if (
      verses !== entry.verses ||
      numbers.length !== entry.chapters.length ||
      numbers.some((number, index) => number !== entry.chapters[index])
    ) {
      throw fail(messages.incompleteBook);
    }
    return file as unknown as SourceBook;
  }

  async loadHebrewAnalysis(code: string, chapter: number): Promise<HebrewAnalysisFile> {
    const file = await this.loadOriginalLanguageFile(`analysis/${code}/${chapter}.json`);
    if (!isRecord(file) || file.code !== code || file.chapter !== chapter || !Array.isArray(file.verses)) {
      throw fail(messages.unreadable);
    }
    return file as unknown as HebrewAnalysisFile;
  }

  studiesInstalled(): boolean {
    return this.studyCount() !== undefined;
  }

  loadHebrewIndex(): Promise<HebrewIndex> {
    this.index ??= this.readIndex().catch((error: unknown) => {
      this.index = undefined;
      throw error;
    });
    return this.index;
  }

  private async readIndex(): Promise<HebrewIndex> {
    const [index, articles] = await Promise.all([this.loadOriginalLanguageFile('hebrew-index.json'), this.loadStudies()]);
    if (!isRecord(index) || typeof index.tokenCount !== 'number' || !Array.isArray(index.lemmas)) {
      throw fail(messages.unreadable);
    }
    const lemmas = index.lemmas as HebrewIndexLemma[];
    return {
      tokenCount: index.tokenCount,
      lemmas,
      articles,
      counts: new Map(lemmas.map((lemma) => [lemma.key, lemma.count])),
    };
  }

  /** The installed studies, or none: this build may hold no studies release, which is not an error. */
  private async loadStudies(): Promise<HebrewStudy[]> {
    const count = this.studyCount();
    if (count === undefined) return [];
    // The check runs inside the load, so that a refused file is fetched again on the next use.
    return this.files.load({
      path: STUDIES_PATH,
      unreadable: () => fail(messages.studiesUnreadable),
      invalid: () => fail(messages.studiesIncomplete),
      check: (file) => {
        if (
          !isRecord(file) ||
          file.releaseId !== HEBREW_STUDIES_RELEASE_ID ||
          file.schemaVersion !== STUDIES_SCHEMA ||
          !Array.isArray(file.articles) ||
          file.articles.length !== count ||
          !file.articles.every(
            (article: unknown) =>
              isRecord(article) &&
              typeof article.slug === 'string' &&
              article.slug !== '' &&
              Array.isArray(article.keys) &&
              article.keys.length > 0,
          )
        ) {
          throw fail(messages.studiesIncomplete);
        }
        return file.articles as HebrewStudy[];
      },
    });
  }

  async loadHebrewLemma(key: string): Promise<HebrewLemmaFile> {
    if (!LEMMA_KEY.test(key)) throw fail(messages.unknownLemmaKey);
    const file = await this.loadOriginalLanguageFile(`lemmas/${key}.json`);
    if (!isRecord(file) || file.key !== key || !Array.isArray(file.occurrences)) throw fail(messages.unreadable);
    return file as unknown as HebrewLemmaFile;
  }

  async loadMorphology(): Promise<MorphologyFile> {
    const file = await this.loadOriginalLanguageFile('morphology.json');
    if (!isRecord(file) || !isRecord(file.codes)) throw fail(messages.unreadable);
    return file as unknown as MorphologyFile;
  }

  async loadNotice(): Promise<string> {
    const file = await this.loadOriginalLanguageFile('notice.json');
    if (!isRecord(file) || typeof file.text !== 'string') throw fail(messages.unreadable);
    return file.text;
  }

  async searchSourceEdition(edition: SourceEditionCode, query: string): Promise<SearchVerse[]> {
    const wanted = foldSourceText(query);
    if (wanted.trim() === '') return [];
    const search = await this.foldedSearch(edition);
    const found: SearchVerse[] = [];
    search.folded.forEach((text, index) => {
      if (text.includes(wanted)) found.push(search.verses[index]!);
    });
    return found;
  }

  private foldedSearch(edition: SourceEditionCode): Promise<FoldedSearch> {
    let pending = this.searches.get(edition);
    if (!pending) {
      pending = this.loadOriginalLanguageFile(`${edition}/search.json`).then((file) => {
        if (!isRecord(file) || !Array.isArray(file.verses)) throw fail(messages.unreadable);
        const verses = file.verses as SearchVerse[];
        return { verses, folded: verses.map((verse) => foldSourceText(verse.text)) };
      });
      pending.catch(() => this.searches.delete(edition));
      this.searches.set(edition, pending);
    }
    return pending;
  }

  async hebrewPassage(ranges: readonly Range[]): Promise<HebrewPassage> {
    const started = performance.now();
    const passage = await this.locatePassage(ranges);
    // A user-timing entry, read by the browser benchmark.
    performance.measure?.('hebrewPassage', { start: started });
    return passage;
  }

  private async locatePassage(ranges: readonly Range[]): Promise<HebrewPassage> {
    const requested = [...new Set(ranges.flatMap((range) => expandRange(range)))];
    if (requested.length > HEBREW_PASSAGE_LIMIT) throw fail(messages.passageLimit);
    const wanted = new Set(requested);
    const bookCodes = [...new Set(requested.map((anchor) => parseAnchor(anchor).book))].filter(isOldTestament);

    // The Hebrew chapters are nearly always those of the English numbers: their analysis is asked
    // for while the books load, and the chapters the books name decide which are used.
    const early = new Map<string, Promise<HebrewAnalysisFile>>();
    for (const anchor of requested) {
      const { book, chapter } = parseAnchor(anchor);
      const key = `${book}.${chapter}`;
      if (!isOldTestament(book) || early.has(key)) continue;
      const load = this.loadHebrewAnalysis(book, chapter);
      load.catch(() => undefined);
      early.set(key, load);
    }
    const analysisOf = (code: string, chapter: number) => early.get(`${code}.${chapter}`) ?? this.loadHebrewAnalysis(code, chapter);

    const perBook = await Promise.all(
      bookCodes.map(async (code) => {
        const book = await this.loadSourceBook('WLC', code);
        const chapters = book.chapters
          .map((chapter) => ({ chapter: chapter.chapter, verses: this.anchoredVerses(chapter.verses, wanted) }))
          .filter((chapter) => chapter.verses.length > 0);
        const analyses = await Promise.all(chapters.map((chapter) => analysisOf(code, chapter.chapter)));
        return chapters.flatMap((chapter, index) =>
          chapter.verses.map(({ verse, anchors }) =>
            studyVerse(code, chapter.chapter, verse, anchors, analyses[index]!),
          ),
        );
      }),
    );
    const verses = perBook.flat();
    const anchored = new Set(verses.flatMap((verse) => verse.anchors.map((anchor) => anchor.reference)));
    return {
      verses: verses.map(({ anchors, ...verse }) => ({
        ...verse,
        anchors: anchors.map((anchor) => anchor.reference),
        partial: anchors.some((anchor) => anchor.type === 'partial'),
      })),
      missing: requested.filter((anchor) => !anchored.has(anchor)),
    };
  }

  private anchoredVerses(verses: readonly SourceVerse[], wanted: ReadonlySet<string>) {
    const found: { verse: SourceVerse; anchors: EnglishReference[] }[] = [];
    for (const verse of verses) {
      const anchors = englishContext(verse).filter((entry) => wanted.has(entry.reference));
      if (anchors.length > 0) found.push({ verse, anchors });
    }
    return found;
  }

  async hebrewSourceChapter(code: string, chapter: number): Promise<HebrewPassage> {
    const bookLoad = this.loadSourceBook('WLC', code);
    const analysisLoad = this.loadHebrewAnalysis(code, chapter);
    analysisLoad.catch(() => undefined);
    const book = await bookLoad;
    const found = book.chapters.find((entry) => entry.chapter === chapter);
    if (!found) throw fail(messages.chapterUnavailable);
    const analysis = await analysisLoad;
    return {
      verses: found.verses.map((verse) => ({ ...studyVerse(code, chapter, verse, [], analysis), anchors: [], partial: false })),
      missing: [],
    };
  }
}

function studyVerse(code: string, chapter: number, verse: SourceVerse, anchors: EnglishReference[], analysis: HebrewAnalysisFile) {
  const tokens = analysis.verses.find((entry) => entry.verse === verse.verse)?.tokens ?? [];
  return { ...verse, book: code, chapter, reference: sourceReference(code, chapter, verse.verse), anchors, tokens };
}

export function createHebrewCorpus(options: HebrewCorpusOptions = {}): HebrewCorpus {
  return new HebrewCorpusImpl(options);
}

let shared: HebrewCorpus | undefined;

/** The document's corpus, created on first use and kept for the page's life. */
export function hebrewCorpus(): HebrewCorpus {
  shared ??= createHebrewCorpus();
  return shared;
}

/** The English canon name of a code, else the code, with chapter and verse; numbers are not checked. */
export function sourceReferenceLabel(reference: string): string {
  const [code = '', chapter = '', verse = ''] = reference.split('.');
  const name = canonBooks.find((book) => book.code === code)?.name ?? code;
  return `${name} ${chapter}:${verse}`;
}

export type { StudyVerse };
