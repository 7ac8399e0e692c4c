/**
 * The two Greek lexicons behind word popups and word details: Dodson (short and full definitions,
 * links to the publisher's word studies) and Abbott-Smith (long historical entries). A word is
 * matched only by exact headword (NFC, lower case) and, where it carries one, its Strong's number.
 */
import { pinnedRelease } from '../foundations/releases';
import { VerifiedLoader, type JsonFetch } from '../foundations/verifiedLoad';
import { lexiconMessages as messages } from './messages';

export const DODSON_RELEASE_ID = 'dodson-2010-v6';
export const ABBOTT_SMITH_RELEASE_ID = 'abbott-smith-1922-2026-10-14-v1';
const DODSON_PATH = `/lexical/${DODSON_RELEASE_ID}/lookup.json`;
const ABBOTT_SMITH_ROOT = `/lexical/${ABBOTT_SMITH_RELEASE_ID}/`;
const ENTRY_ID = /^a\d{5}$/;
const SHARD = /^\d{2}$/;

export interface DodsonEntry {
  readonly headword: string;
  readonly strongs: string;
  readonly orth: string;
  readonly brief: string;
  readonly full: string;
  readonly sourceId: string;
}

export interface WordStudyLink {
  readonly headword: string;
  readonly url: string;
  readonly access: string;
  readonly title: string;
}

export interface DodsonLookup {
  readonly releaseId: string;
  readonly entries: Readonly<Record<string, readonly DodsonEntry[]>>;
  readonly links: Readonly<Record<string, readonly WordStudyLink[]>>;
  readonly aliases?: Readonly<Record<string, string>>;
}

export interface DodsonResult {
  readonly definition: DodsonEntry | null;
  readonly links: readonly WordStudyLink[];
}

export interface AbbottSmithReference {
  readonly id: string;
  readonly shard: string;
  readonly headword: string;
  readonly strongs: readonly string[];
}

export interface AbbottSmithEntry {
  readonly id: string;
  readonly sourceKey: string;
  readonly headwords: readonly string[];
  readonly strongs: readonly string[];
  readonly paragraphs: readonly string[];
  readonly historicalNtCounts: readonly string[];
}

interface AbbottSmithIndex {
  readonly releaseId: string;
  readonly entryCount: number;
  readonly headwords: Readonly<Record<string, readonly AbbottSmithReference[]>>;
}

interface AbbottSmithShard {
  readonly releaseId: string;
  readonly entries: Readonly<Record<string, AbbottSmithEntry>>;
}

/** The key both lexicons index by. */
export function lemmaKey(lemma: string): string {
  return lemma.normalize('NFC').toLowerCase();
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function ownValue<T>(record: Readonly<Record<string, T>> | undefined, key: string): T | undefined {
  return record && Object.hasOwn(record, key) ? record[key] : undefined;
}

/** The word a lexicon is asked about: a Greek token of the New Testament or the Septuagint. */
export interface LexiconWord {
  readonly lemma: string;
  readonly strongs?: string | null;
}

/** Every run of digits in a Strong's field, without leading zeros (`1510&5719` → 1510, 5719). */
function strongsNumbers(field: string | null | undefined): Set<string> {
  return new Set((field ?? '').match(/\d+/g)?.map((digits) => digits.replace(/^0+(?=\d)/, '')) ?? []);
}

/** One definition only when exactly one entry under the lemma key carries one of the word's numbers. */
export function lookupDodson(lookup: DodsonLookup, word: LexiconWord): DodsonResult {
  const key = lemmaKey(word.lemma);
  const numbers = strongsNumbers(word.strongs);
  const candidates = (ownValue(lookup.entries, key) ?? []).filter((entry) => numbers.has(entry.strongs));
  const linkKey = ownValue(lookup.aliases, key) ?? key;
  return {
    definition: candidates.length === 1 ? candidates[0]! : null,
    links: ownValue(lookup.links, linkKey) ?? [],
  };
}

/** Every `G1003a`-style identifier a Strong's text names, as whole words: `g0976A` → G976a. */
export function wantedStrongsIdentifiers(text: string | null | undefined): Set<string> {
  const wanted = new Set<string>();
  for (const match of (text ?? '').matchAll(/\bG?(\d+)([a-z])?\b/gi)) {
    wanted.add(`G${match[1]!.replace(/^0+(?=\d)/, '')}${(match[2] ?? '').toLowerCase()}`);
  }
  return wanted;
}

function sameList(a: readonly unknown[], b: readonly unknown[]): boolean {
  return a.length === b.length && a.every((item, index) => item === b[index]);
}

export interface GreekLexicons {
  loadDodson(): Promise<DodsonLookup>;
  loadAbbottSmithFile(path: string): Promise<unknown>;
  findAbbottSmithEntries(lemma: string, strongs?: string | null): Promise<AbbottSmithEntry[]>;
}

export interface GreekLexiconsOptions {
  readonly fetch?: JsonFetch;
  /** The number of Abbott-Smith entries this build pinned; defaults to the pins file's count. */
  readonly abbottSmithEntryCount?: number;
}

class GreekLexiconsImpl implements GreekLexicons {
  private readonly files: VerifiedLoader;
  private readonly entryCount: number | undefined;

  constructor(options: GreekLexiconsOptions) {
    this.files = new VerifiedLoader(options.fetch ? { fetchJson: options.fetch } : {});
    this.entryCount = options.abbottSmithEntryCount ?? pinnedRelease(ABBOTT_SMITH_RELEASE_ID)?.inventory?.entries;
  }

  loadDodson(): Promise<DodsonLookup> {
    return this.files.load({
      path: DODSON_PATH,
      releaseId: DODSON_RELEASE_ID,
      unreadable: () => new Error(messages.dodsonUnreadable),
      invalid: () => new Error(messages.dodsonMismatch),
      check: (value) => {
        if (!isRecord(value) || !isRecord(value.entries) || !isRecord(value.links)) throw new Error(messages.dodsonMismatch);
        return value as unknown as DodsonLookup;
      },
    });
  }

  loadAbbottSmithFile(path: string): Promise<unknown> {
    return this.files.load({
      path: ABBOTT_SMITH_ROOT + path,
      releaseId: ABBOTT_SMITH_RELEASE_ID,
      unreadable: () => new Error(messages.abbottSmithUnreadable),
      invalid: () => new Error(messages.abbottSmithMismatch),
    });
  }

  async findAbbottSmithEntries(lemma: string, strongs?: string | null): Promise<AbbottSmithEntry[]> {
    const index = await this.loadAbbottSmithFile('index.json');
    if (!isRecord(index) || index.entryCount !== this.entryCount || !isRecord(index.headwords)) {
      throw new Error(messages.abbottSmithIndexIncomplete);
    }
    const listed: unknown = ownValue((index as unknown as AbbottSmithIndex).headwords, lemmaKey(lemma)) ?? [];
    if (!Array.isArray(listed)) throw new Error(messages.abbottSmithIndexIncomplete);
    if (!listed.every((reference: unknown) => isRecord(reference) && Array.isArray(reference.strongs))) {
      throw new Error(messages.abbottSmithBadReference);
    }
    const references = listed as readonly AbbottSmithReference[];
    const wanted = wantedStrongsIdentifiers(strongs);
    const kept = references.filter(
      (reference) =>
        wanted.size === 0 || reference.strongs.length === 0 || reference.strongs.some((id) => wanted.has(id)),
    );
    return Promise.all(kept.map((reference) => this.loadEntry(reference)));
  }

  private async loadEntry(reference: AbbottSmithReference): Promise<AbbottSmithEntry> {
    if (!ENTRY_ID.test(reference.id) || !SHARD.test(reference.shard)) throw new Error(messages.abbottSmithBadReference);
    const shard = await this.loadAbbottSmithFile(`entries/${reference.shard}.json`);
    const entries = isRecord(shard) && isRecord(shard.entries) ? (shard as unknown as AbbottSmithShard).entries : undefined;
    const entry = ownValue(entries, reference.id);
    if (
      !isRecord(entry) ||
      entry.id !== reference.id ||
      !Array.isArray(entry.strongs) ||
      !sameList(entry.strongs, reference.strongs) ||
      !Array.isArray(entry.paragraphs) ||
      entry.paragraphs.length === 0
    ) {
      throw new Error(messages.abbottSmithEntryMismatch);
    }
    return entry;
  }
}

export function createGreekLexicons(options: GreekLexiconsOptions = {}): GreekLexicons {
  return new GreekLexiconsImpl(options);
}

let shared: GreekLexicons | undefined;

function lexicons(): GreekLexicons {
  shared ??= createGreekLexicons();
  return shared;
}

export function loadDodson(): Promise<DodsonLookup> {
  return lexicons().loadDodson();
}

export function loadAbbottSmithFile(path: string): Promise<unknown> {
  return lexicons().loadAbbottSmithFile(path);
}

export function findAbbottSmithEntries(lemma: string, strongs?: string | null): Promise<AbbottSmithEntry[]> {
  return lexicons().findAbbottSmithEntries(lemma, strongs);
}
