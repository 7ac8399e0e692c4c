/**
 * The English Septuagint release (the `LXX2012` edition slot, built from Brenton's translation):
 * its verified loaders, its search and its address. Counts come from the pins the content build
 * wrote, so the same checks hold for the fixture tree and a full one.
 */
import { sourceReaderAddress } from '../../foundations/addresses';
import { unavailableData } from '../../foundations/dataErrors';
import { books } from '../../foundations/references';
import { pinnedRelease } from '../../foundations/releases';
import { VerifiedLoader, type JsonFetch } from '../../foundations/verifiedLoad';
import { englishSeptuagintMessages as m } from './messages';

export const ENGLISH_SEPTUAGINT_RELEASE_ID = 'lxx2012-2026-10-09-v2';
export const ENGLISH_SEPTUAGINT_EDITION_ID = 'LXX2012';
const ROOT = `/corpus/${ENGLISH_SEPTUAGINT_RELEASE_ID}/`;

export interface SeptuagintManifestBook {
  readonly code: string;
  readonly name: string;
  readonly apocrypha: boolean;
  readonly greekBook: string;
  readonly chapters: readonly number[];
  readonly verses: number;
}

export interface SeptuagintManifest {
  readonly releaseId: string;
  readonly editionId: string;
  readonly name: string;
  readonly verseCount: number;
  readonly sourceSha256: string;
  readonly numbering: string;
  readonly books: readonly SeptuagintManifestBook[];
}

export interface SeptuagintNote {
  readonly id: string;
  readonly text: string;
}

export interface SeptuagintPart {
  readonly kind: 'text' | 'supplied' | 'italic';
  readonly text: string;
}

export interface SeptuagintVerse {
  readonly verse: number;
  readonly endVerse: number;
  readonly label: string;
  readonly parts: readonly SeptuagintPart[];
  readonly notes: readonly SeptuagintNote[];
  readonly text: string;
  readonly textState: 'present' | 'source-empty';
}

export interface SeptuagintChapter {
  readonly chapter: number;
  readonly headings: readonly string[];
  readonly headingNotes: readonly SeptuagintNote[];
  readonly verses: readonly SeptuagintVerse[];
}

export interface SeptuagintBook {
  readonly code: string;
  readonly name: string;
  readonly preface: readonly string[];
  readonly otherNotes: readonly SeptuagintNote[];
  readonly chapters: readonly SeptuagintChapter[];
}

export interface SeptuagintSearchVerse {
  readonly book: string;
  readonly chapter: number;
  readonly verse: number;
  readonly text: string;
}

/** What the build pinned about the release; absent when this tree has none. */
export interface PinnedSeptuagint {
  readonly books: number;
  readonly verseCount: number;
}

export function pinnedEnglishSeptuagint(): PinnedSeptuagint | undefined {
  const descriptor = pinnedRelease(ENGLISH_SEPTUAGINT_RELEASE_ID)?.descriptor;
  if (!descriptor || typeof descriptor.books !== 'number' || typeof descriptor.verseCount !== 'number') return undefined;
  return { books: descriptor.books, verseCount: descriptor.verseCount };
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;
const isString = (value: unknown): value is string => typeof value === 'string';
const isWhole = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 0;
const isNotes = (value: unknown): boolean => Array.isArray(value) && value.every((note) => isObject(note) && isString(note.id) && isString(note.text));

function isManifestBook(value: unknown): value is SeptuagintManifestBook {
  return (
    isObject(value) &&
    isString(value.code) &&
    isString(value.name) &&
    typeof value.apocrypha === 'boolean' &&
    isString(value.greekBook) &&
    Array.isArray(value.chapters) &&
    value.chapters.every(isWhole) &&
    isWhole(value.verses)
  );
}

function isVerse(value: unknown): value is SeptuagintVerse {
  return (
    isObject(value) &&
    isWhole(value.verse) &&
    isWhole(value.endVerse) &&
    (value.endVerse as number) >= (value.verse as number) &&
    isString(value.label) &&
    Array.isArray(value.parts) &&
    value.parts.every((part) => isObject(part) && isString(part.kind) && isString(part.text)) &&
    isNotes(value.notes) &&
    isString(value.text) &&
    (value.textState === 'present' || value.textState === 'source-empty')
  );
}

function isChapter(value: unknown): value is SeptuagintChapter {
  return (
    isObject(value) &&
    isWhole(value.chapter) &&
    Array.isArray(value.headings) &&
    value.headings.every(isString) &&
    isNotes(value.headingNotes) &&
    Array.isArray(value.verses) &&
    value.verses.every(isVerse)
  );
}

export interface EnglishSeptuagintOptions {
  readonly fetch?: JsonFetch;
  /** The pinned counts; by default those of the compiled-in pins. */
  readonly pinned?: () => PinnedSeptuagint | undefined;
}

export class EnglishSeptuagint {
  private readonly files: VerifiedLoader;
  private readonly pinned: () => PinnedSeptuagint | undefined;

  constructor(options: EnglishSeptuagintOptions = {}) {
    this.files = new VerifiedLoader(options.fetch ? { fetchJson: options.fetch } : {});
    this.pinned = options.pinned ?? pinnedEnglishSeptuagint;
  }

  loadFile<T = unknown>(path: string, check?: (value: unknown) => T): Promise<T> {
    // A tree without the release answers at once, with the sentence any failed load gives.
    if (!this.pinned()) return Promise.reject(unavailableData(m.unreadable));
    return this.files.load<T>({
      path: ROOT + path,
      releaseId: ENGLISH_SEPTUAGINT_RELEASE_ID,
      unreadable: () => unavailableData(m.unreadable),
      invalid: () => unavailableData(m.releaseMismatch),
      ...(check ? { check } : {}),
    });
  }

  loadInventory(): Promise<SeptuagintManifest> {
    return this.loadFile('manifest.json', (value) => {
      const pinned = this.pinned();
      const manifest = value as Partial<SeptuagintManifest>;
      const books = manifest.books;
      if (
        !pinned ||
        !Array.isArray(books) ||
        books.length !== pinned.books ||
        manifest.verseCount !== pinned.verseCount ||
        !books.every(isManifestBook) ||
        books.reduce((sum, book) => sum + book.verses, 0) !== pinned.verseCount ||
        !isString(manifest.name) ||
        !isString(manifest.numbering)
      ) {
        throw unavailableData(m.incompleteInventory);
      }
      return value as SeptuagintManifest;
    });
  }

  async loadBook(code: string): Promise<SeptuagintBook> {
    const inventory = await this.loadInventory();
    const entry = inventory.books.find((book) => book.code === code);
    if (!entry) throw unavailableData(m.bookNotIncluded);
    return this.loadFile(`books/${code}.json`, (value) => {
      const book = value as Partial<SeptuagintBook>;
      const chapters = book.chapters;
      const complete =
        book.code === code &&
        isString(book.name) &&
        Array.isArray(book.preface) &&
        book.preface.every(isString) &&
        isNotes(book.otherNotes) &&
        Array.isArray(chapters) &&
        chapters.every(isChapter) &&
        chapters.length === entry.chapters.length &&
        chapters.every((chapter, i) => chapter.chapter === entry.chapters[i]) &&
        chapters.reduce((sum, chapter) => sum + chapter.verses.length, 0) === entry.verses;
      if (!complete) throw unavailableData(m.incompleteBook);
      return value as SeptuagintBook;
    });
  }

  loadNotice(): Promise<string> {
    return this.loadFile('notice.json', (value) => {
      if (!isObject(value) || !isString(value.text)) throw unavailableData(m.unreadable);
      return value.text;
    });
  }

  private loadSearchList(): Promise<{ verses: readonly SeptuagintSearchVerse[]; lower: readonly string[] }> {
    return this.loadFile('search.json', (value) => {
      const verses = isObject(value) ? value.verses : undefined;
      const pinned = this.pinned();
      if (!Array.isArray(verses) || verses.length !== pinned?.verseCount) throw unavailableData(m.unreadable);
      const list = verses as SeptuagintSearchVerse[];
      return { verses: list, lower: list.map((verse) => (isString(verse.text) ? verse.text.toLocaleLowerCase('en') : '')) };
    });
  }

  /** Verses whose lower-cased text holds the query as one string, in book order; a book code narrows them. */
  async search(query: string, book?: string): Promise<SeptuagintSearchVerse[]> {
    const needle = query.trim().toLocaleLowerCase('en');
    if (!needle) return [];
    const list = await this.loadSearchList();
    const hits: SeptuagintSearchVerse[] = [];
    list.verses.forEach((verse, i) => {
      if ((!book || verse.book === book) && list.lower[i]!.includes(needle)) hits.push(verse);
    });
    return hits;
  }
}

let shared: EnglishSeptuagint | undefined;
function englishSeptuagint(): EnglishSeptuagint {
  return (shared ??= new EnglishSeptuagint());
}

export const loadEnglishSeptuagintFile = (path: string): Promise<unknown> => englishSeptuagint().loadFile(path);
export const loadEnglishSeptuagintInventory = (): Promise<SeptuagintManifest> => englishSeptuagint().loadInventory();
export const loadEnglishSeptuagintBook = (code: string): Promise<SeptuagintBook> => englishSeptuagint().loadBook(code);
export const loadEnglishSeptuagintNotice = (): Promise<string> => englishSeptuagint().loadNotice();
export const searchEnglishSeptuagint = (query: string, book?: string): Promise<SeptuagintSearchVerse[]> =>
  englishSeptuagint().search(query, book);

export function englishSeptuagintAddress(book: string, chapter = 1, verse?: number | string): string {
  return sourceReaderAddress({ edition: 'LXX2012', book, chapter, verse });
}

const OWN_NAMES: Readonly<Record<string, string>> = {
  S3Y: 'Prayer of Azariah and Song of the Three',
  MAN: 'Prayer of Manasseh',
  LJE: 'Letter of Jeremiah',
  '1ES': '1 Esdras',
};

/** The name the reader shows: a few fixed names, else the canon's name of the code, else the edition's own title. */
export function englishSeptuagintBookName(book: Pick<SeptuagintManifestBook, 'code' | 'name'>): string {
  return OWN_NAMES[book.code] ?? books.find((entry) => entry.code === book.code)?.name ?? book.name;
}
