/**
 * The Hebrew contextual glosses (the Cherith Glosses of MACULA Hebrew, matched to the analysed tokens at build time and checked
 * here again, token by token) and the Hebrew dictionaries (Strong's Hebrew and an abridged BDB).
 * Gloss files are verified by SHA-256: the manifest against the digest this build pinned, every
 * chapter against the manifest.
 */
import { CodedError } from '../foundations/errors';
import { pinnedRelease } from '../foundations/releases';
import { VerifiedLoader, type BytesFetch, type JsonFetch } from '../foundations/verifiedLoad';
import { LEMMA_KEY, ORIGINAL_LANGUAGES_RELEASE_ID } from './hebrew';
import type {
  BdbEntry,
  GlossChapterFile,
  GlossMap,
  GlossRow,
  HebrewDictionaryResult,
  HebrewDictionaryRow,
  HebrewToken,
  StrongsHebrewEntry,
} from './hebrewTypes';
import { glossMessages, hebrewDictionaryMessages } from './hebrewMessages';

export const GLOSS_RELEASE_ID = 'sil-hebrew-glosses-2026-10-28-v1';
export const HEBREW_LEXICON_RELEASE_ID = 'hebrew-lexicon-2026-10-14-v1';
export const GLOSS_ROOT = `/analysis/${GLOSS_RELEASE_ID}/`;
export const HEBREW_LEXICON_ROOT = `/lexical/${HEBREW_LEXICON_RELEASE_ID}/`;
const CHAPTER_CODE = /^[A-Z0-9]{3}$/;
const STRONGS_ID = /^H\d+$/;
const BDB_ID = /^[a-z]+(\.[a-z]+)*$/;

const fail = (message: string) => new CodedError('unavailable-data', message);

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Matches one verse's gloss entry against its analysis tokens; throws the mismatch message. */
export function matchGlosses(file: GlossChapterFile, reference: string, tokens: readonly HebrewToken[]): Map<string, GlossRow> {
  const entries = file.verses.filter((verse) => isRecord(verse) && verse.reference === reference);
  if (entries.length !== 1) throw fail(glossMessages.verseMismatch);
  const entry = entries[0]!;
  const rows = new Map<string, GlossRow>();
  const glossTokens: unknown = entry.tokens;
  if (entry.status === 'unmatched' && Array.isArray(glossTokens) && glossTokens.length === 0) {
    for (const token of tokens) rows.set(token.id, { status: 'unmatched', parts: [] });
    return rows;
  }
  if (
    entry.status !== 'matched' ||
    !Array.isArray(glossTokens) ||
    glossTokens.length !== tokens.length ||
    new Set(glossTokens.map((token: unknown) => (isRecord(token) ? token.id : token))).size !== glossTokens.length
  ) {
    throw fail(glossMessages.inventoryMismatch);
  }
  tokens.forEach((token, index) => {
    const gloss: unknown = glossTokens[index];
    if (
      !isRecord(gloss) ||
      gloss.id !== token.id ||
      gloss.surface !== token.surface ||
      gloss.language !== token.language ||
      !Array.isArray(gloss.parts) ||
      gloss.parts.length === 0 ||
      !gloss.parts.every((part: unknown) => isRecord(part) && typeof part.gloss === 'string' && typeof part.text === 'string') ||
      gloss.parts.map((part: { text: string }) => part.text).join('') !== token.surface
    ) {
      throw fail(glossMessages.tokenMismatch);
    }
    const parts = gloss.parts as GlossRow['parts'];
    rows.set(token.id, { status: parts.some((part) => part.gloss !== '') ? 'matched' : 'blank', parts });
  });
  return rows;
}

/** A verse asked about: its Hebrew-numbered reference and its analysis tokens. */
export interface GlossVerseRequest {
  readonly reference: string;
  readonly tokens: readonly HebrewToken[];
}

export type GlossOutcome = { readonly rows: GlossMap } | { readonly error: string };

export interface HebrewGlossesOptions {
  readonly fetchBytes?: BytesFetch;
  readonly fetch?: JsonFetch;
  /** The manifest's SHA-256; the default is the digest this build pinned. */
  readonly manifestDigest?: string;
}

export interface HebrewGlosses {
  loadVerifiedGlossFile(path: string, digest: string): Promise<unknown>;
  loadGlossChapter(code: string, chapter: number): Promise<GlossChapterFile>;
  glossesForVerses(verses: readonly GlossVerseRequest[]): Promise<GlossOutcome>;
  loadHebrewDictionaryFile(path: string): Promise<unknown>;
  lookupHebrewDictionary(key: string): Promise<HebrewDictionaryResult>;
}

interface GlossManifest {
  readonly chapters: Readonly<Record<string, { readonly path: string; readonly sha256: string }>>;
}

class HebrewGlossesImpl implements HebrewGlosses {
  private readonly files: VerifiedLoader;
  private readonly digest: () => string | undefined;
  private readonly rowsByIndex = new WeakMap<object, Map<string, HebrewDictionaryRow>>();

  constructor(options: HebrewGlossesOptions) {
    this.files = new VerifiedLoader({
      ...(options.fetchBytes ? { fetchBytes: options.fetchBytes } : {}),
      ...(options.fetch ? { fetchJson: options.fetch } : {}),
    });
    this.digest =
      'manifestDigest' in options
        ? () => options.manifestDigest
        : () => pinnedRelease(GLOSS_RELEASE_ID)?.digests?.['manifest.json'];
  }

  loadVerifiedGlossFile(path: string, digest: string): Promise<unknown> {
    return this.files.load({
      path: GLOSS_ROOT + path,
      digest,
      unreadable: () => fail(glossMessages.unreadable),
      mismatch: () => fail(glossMessages.integrity),
      invalid: () => fail(glossMessages.releaseMismatch),
      check: (value) => {
        if (!isRecord(value) || value.releaseId !== GLOSS_RELEASE_ID || value.baseRelease !== ORIGINAL_LANGUAGES_RELEASE_ID) {
          throw fail(glossMessages.releaseMismatch);
        }
        return value;
      },
    });
  }

  async loadGlossChapter(code: string, chapter: number): Promise<GlossChapterFile> {
    if (!CHAPTER_CODE.test(code) || !Number.isInteger(chapter) || chapter < 1) throw fail(glossMessages.unknownChapter);
    const digest = this.digest();
    if (digest === undefined) throw fail(glossMessages.unreadable);
    const manifest = await this.loadVerifiedGlossFile('manifest.json', digest);
    if (!isRecord(manifest) || manifest.schemaVersion !== 1 || manifest.field !== 'gloss' || !isRecord(manifest.chapters)) {
      throw fail(glossMessages.manifestMismatch);
    }
    const key = `${code}.${chapter}`;
    const chapters = (manifest as unknown as GlossManifest).chapters;
    const entry = Object.hasOwn(chapters, key) ? chapters[key] : undefined;
    if (!isRecord(entry) || entry.path !== `${code}/${chapter}.json` || typeof entry.sha256 !== 'string') {
      throw fail(glossMessages.unknownChapter);
    }
    const file = await this.loadVerifiedGlossFile(entry.path, entry.sha256);
    if (!isRecord(file) || file.code !== code || file.chapter !== chapter || !Array.isArray(file.verses)) {
      throw fail(glossMessages.chapterMismatch);
    }
    return file as unknown as GlossChapterFile;
  }

  async glossesForVerses(verses: readonly GlossVerseRequest[]): Promise<GlossOutcome> {
    try {
      const maps = await Promise.all(
        verses.map(async (verse) => {
          const [code = '', chapter = ''] = verse.reference.split('.');
          const file = await this.loadGlossChapter(code, Number(chapter));
          return matchGlosses(file, verse.reference, verse.tokens);
        }),
      );
      const rows = new Map<string, GlossRow>();
      for (const map of maps) for (const [id, row] of map) rows.set(id, row);
      return { rows };
    } catch (error) {
      return { error: error instanceof Error ? error.message : glossMessages.unreadable };
    }
  }

  loadHebrewDictionaryFile(path: string): Promise<unknown> {
    return this.files.load({
      path: HEBREW_LEXICON_ROOT + path,
      releaseId: HEBREW_LEXICON_RELEASE_ID,
      unreadable: () => fail(hebrewDictionaryMessages.unreadable),
      invalid: () => fail(hebrewDictionaryMessages.releaseMismatch),
    });
  }

  async lookupHebrewDictionary(key: string): Promise<HebrewDictionaryResult> {
    if (!LEMMA_KEY.test(key)) throw fail(hebrewDictionaryMessages.unknownKey);
    const index = await this.loadHebrewDictionaryFile('index.json');
    const row = this.rowsOf(index).get(key);
    if (!row) return { row: null, strongs: null, bdb: null };
    const [strongs, bdb] = await Promise.all([
      row.strong ? this.entry<StrongsHebrewEntry>('strongs', row.strong, STRONGS_ID) : null,
      row.bdb ? this.entry<BdbEntry>('bdb', row.bdb, BDB_ID) : null,
    ]);
    return { row, strongs, bdb };
  }

  private rowsOf(index: unknown): Map<string, HebrewDictionaryRow> {
    if (!isRecord(index) || !Array.isArray(index.entries)) throw fail(hebrewDictionaryMessages.unreadable);
    let rows = this.rowsByIndex.get(index);
    if (!rows) {
      rows = new Map((index.entries as HebrewDictionaryRow[]).filter(isRecord).map((row) => [row.key, row]));
      this.rowsByIndex.set(index, rows);
    }
    return rows;
  }

  // The id becomes part of a path, so only the shapes the release uses are followed.
  private async entry<T>(folder: string, id: string, shape: RegExp): Promise<T> {
    if (!shape.test(id)) throw fail(hebrewDictionaryMessages.entryMismatch);
    const file = await this.loadHebrewDictionaryFile(`${folder}/${id}.json`);
    if (!isRecord(file) || file.id !== id) throw fail(hebrewDictionaryMessages.entryMismatch);
    return file as T;
  }
}

export function createHebrewGlosses(options: HebrewGlossesOptions = {}): HebrewGlosses {
  return new HebrewGlossesImpl(options);
}

let shared: HebrewGlosses | undefined;

export function hebrewGlosses(): HebrewGlosses {
  shared ??= createHebrewGlosses();
  return shared;
}

/** The inline form of a gloss row, or of its absence. */
export function inlineGloss(row: GlossRow | undefined, loading: boolean, texts: InlineGlossTexts): string {
  if (!row) return loading ? texts.loading : texts.unavailable;
  if (row.status === 'unmatched') return texts.unavailable;
  if (row.status === 'blank') return texts.blank;
  return row.parts.map((part) => (part.gloss === '' ? '—' : part.gloss.replaceAll('.', ' '))).join(' · ');
}

/** The part glosses as the source writes them, a blank part as a dash. */
export function glossNotation(row: GlossRow): string {
  return row.parts.map((part) => (part.gloss === '' ? '—' : part.gloss)).join(' · ');
}

export interface InlineGlossTexts {
  readonly loading: string;
  readonly unavailable: string;
  readonly blank: string;
}
