/**
 * The Greek research explorer's search: the request read from the address, word normalisation,
 * the text, lemma and morphology matching over a list of verses, paging, and the loading of the
 * New Testament analysis as searchable verses.
 */
import { unavailableData } from '../foundations/dataErrors';
import { books, formatAnchor } from '../foundations/references';
import { pinnedRelease } from '../foundations/releases';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { ANALYSIS_RELEASE_ID, ANALYSIS_TEXT_RELEASE_ID } from './analysis';
import type { AnalysisSegment } from './analysisTypes';
import { describeNestleTag } from './morphology';
import { researchMessages } from './messages';

export type ResearchMode = 'text' | 'lemma' | 'morphology';

export interface ResearchRequest {
  readonly q: string;
  readonly mode: ResearchMode;
  /** A source book id; "" searches every source book. */
  readonly book: string;
  readonly pos: string;
  readonly form: string;
  readonly fold: boolean;
  readonly only: boolean;
  readonly page: number;
}

export const QUERY_LIMIT = 200;
export const PAGE_SIZE = 20;
const MODES: readonly ResearchMode[] = ['text', 'lemma', 'morphology'];

/**
 * The search request of an address. Only the New Testament is installed, so an address without
 * `book` searches all of it rather than a default book the build does not hold.
 */
export function parseResearchRequest(query: URLSearchParams): ResearchRequest {
  const mode = query.get('mode');
  const page = Math.floor(Number(query.get('page') ?? '1'));
  return {
    q: (query.get('q') ?? '').slice(0, QUERY_LIMIT),
    mode: MODES.includes(mode as ResearchMode) ? (mode as ResearchMode) : 'text',
    book: query.get('book') ?? '',
    pos: query.get('pos') ?? '',
    form: query.get('form') ?? '',
    fold: query.get('fold') === '1',
    only: query.get('only') === '1',
    page: Number.isFinite(page) && page >= 1 ? page : 1,
  };
}

/** The eight keys of a search, all written, in a fixed order. */
export function researchSearchPairs(request: ResearchRequest): [string, string][] {
  return [
    ['q', request.q],
    ['mode', request.mode],
    ['book', request.book],
    ['pos', request.pos],
    ['form', request.form],
    ['fold', request.fold ? '1' : '0'],
    ['only', request.only ? '1' : '0'],
    ['page', String(request.page)],
  ];
}

const COMBINING_MARK = /\p{M}/gu;

/** Case and final-sigma blind; with `fold`, accents and breathings are dropped too. */
export function normaliseGreek(word: string, fold = false): string {
  const lower = word.normalize('NFC').toLocaleLowerCase('el').replace(/ς/g, 'σ');
  return fold ? lower.normalize('NFD').replace(COMBINING_MARK, '').normalize('NFC') : lower;
}

export interface ResearchToken {
  readonly id: string;
  readonly surface: string;
  readonly start: number;
  readonly end: number;
  /** NFC. */
  readonly lemma: string;
  readonly pos: string;
  /** Lower-cased parsing words, one per feature word. */
  readonly parsing: readonly string[];
  readonly key: string;
  readonly folded: string;
}

export interface ResearchVerse {
  readonly sourceRef: string;
  readonly book: string;
  readonly anchors: readonly string[];
  readonly text: string;
  readonly tokens: readonly ResearchToken[];
}

export interface ResearchHit {
  readonly verse: ResearchVerse;
  /** Indexes into `verse.tokens`, ascending; empty while browsing. */
  readonly matches: readonly number[];
}

export interface ResearchResult {
  readonly hits: readonly ResearchHit[];
  /** Matching verses. */
  readonly total: number;
  /** Matched words over all pages. */
  readonly words: number;
  readonly page: number;
  readonly pages: number;
}

// Short forms users type, as the Septuagint tags spell them, for the Nestle feature words.
const ABBREVIATIONS: Readonly<Record<string, string>> = {
  nom: 'nominative',
  voc: 'vocative',
  gen: 'genitive',
  dat: 'dative',
  acc: 'accusative',
  sg: 'singular',
  pl: 'plural',
  masc: 'masculine',
  fem: 'feminine',
  neut: 'neuter',
  pres: 'present',
  imperf: 'imperfect',
  impf: 'imperfect',
  fut: 'future',
  aor: 'aorist',
  perf: 'perfect',
  plup: 'pluperfect',
  act: 'active',
  mid: 'middle',
  pass: 'passive',
  ind: 'indicative',
  subj: 'subjunctive',
  opt: 'optative',
  imperat: 'imperative',
  imp: 'imperative',
  inf: 'infinitive',
  part: 'participle',
  ptc: 'participle',
  ptcp: 'participle',
  '1st': '1st',
  '2nd': '2nd',
  '3rd': '3rd',
};

/** The part of speech of a Nestle tag: its first hyphen-separated item (`V`, `N`, `CONJ`). */
export function nestlePartOfSpeech(tag: string): string {
  return tag.split('-')[0] ?? '';
}

/** The parsing words of a Nestle tag: the words of its English description, lower-cased. */
export function nestleParsingWords(tag: string): string[] {
  return describeNestleTag(tag)
    .toLowerCase()
    .split(/[\s/·]+/)
    .filter((word) => word !== '');
}

function formWords(form: string): string[] {
  return form
    .trim()
    .toLowerCase()
    .split(/\s+/)
    .filter((word) => word !== '')
    .map((word) => ABBREVIATIONS[word] ?? word);
}

export function researchToken(token: AnalysisSegment['tokens'][number]): ResearchToken {
  const tag = token.form || token.functional;
  return {
    id: token.id,
    surface: token.surface,
    start: token.start,
    end: token.end,
    lemma: token.lemma.normalize('NFC'),
    pos: nestlePartOfSpeech(tag),
    parsing: nestleParsingWords(tag),
    key: normaliseGreek(token.surface),
    folded: normaliseGreek(token.surface, true),
  };
}

export function researchVerse(book: string, segment: AnalysisSegment): ResearchVerse {
  return {
    sourceRef: segment.sourceRef,
    book,
    anchors: segment.anchors,
    text: segment.text,
    tokens: segment.status === 'available' ? segment.tokens.map(researchToken) : [],
  };
}

function queryWords(request: ResearchRequest): string[] {
  if (request.mode !== 'text') return [];
  let query = request.q;
  if (query.startsWith('"')) query = query.slice(1);
  if (query.endsWith('"')) query = query.slice(0, -1);
  return query
    .trim()
    .split(/\s+/)
    .filter((word) => word !== '')
    .map((word) => normaliseGreek(word, request.fold));
}

function isQuoted(query: string): boolean {
  const trimmed = query.trim();
  return trimmed.length >= 2 && trimmed.startsWith('"') && trimmed.endsWith('"');
}

interface Matches {
  readonly hits: readonly ResearchHit[];
  readonly words: number;
}

// A list's recent searches, so that paging through them, or coming back to one, searches nothing.
const recentMatches = new WeakMap<readonly ResearchVerse[], Map<string, Matches>>();
const KEPT_SEARCHES = 12;

/** Searches the verses; a verse is a hit once however many of its words match. */
export function searchGreekVerses(verses: readonly ResearchVerse[], request: ResearchRequest): ResearchResult {
  let recent = recentMatches.get(verses);
  if (!recent) {
    recent = new Map();
    recentMatches.set(verses, recent);
  }
  const key = JSON.stringify({ ...request, page: 0 });
  let found = recent.get(key);
  if (found) {
    recent.delete(key);
  } else {
    found = matchVerses(verses, request);
    if (recent.size >= KEPT_SEARCHES) recent.delete(recent.keys().next().value as string);
  }
  recent.set(key, found);
  const pages = Math.max(1, Math.ceil(found.hits.length / PAGE_SIZE));
  const page = Math.min(request.page, pages);
  return {
    hits: found.hits.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE),
    total: found.hits.length,
    words: found.words,
    page,
    pages,
  };
}

function matchVerses(verses: readonly ResearchVerse[], request: ResearchRequest): Matches {
  const words = queryWords(request);
  const form = formWords(request.form);
  const lemma = request.q.trim().normalize('NFC');
  const quoted = request.mode === 'text' && isQuoted(request.q) && words.length > 0;
  const browsing = request.q.trim() === '' && request.pos === '' && form.length === 0;
  const passes = (token: ResearchToken): boolean =>
    (request.pos === '' || token.pos === request.pos) && form.every((word) => token.parsing.includes(word));
  const keyOf = (token: ResearchToken): string => (request.fold ? token.folded : token.key);

  const hits: ResearchHit[] = [];
  let matchedWords = 0;
  for (const verse of verses) {
    if (request.book !== '' && verse.book !== request.book) continue;
    // Every verse of the installed New Testament has its canonical reference.
    if (request.only && verse.anchors.length > 0) continue;
    const tokens = verse.tokens;
    const matched = new Set<number>();
    if (request.mode === 'lemma') {
      if (lemma === '') tokens.forEach((token, index) => passes(token) && matched.add(index));
      else tokens.forEach((token, index) => token.lemma === lemma && passes(token) && matched.add(index));
    } else if (request.mode === 'morphology' || words.length === 0) {
      tokens.forEach((token, index) => passes(token) && matched.add(index));
    } else if (quoted) {
      for (let first = 0; first + words.length <= tokens.length; first += 1) {
        const window = tokens.slice(first, first + words.length);
        if (window.every((token, offset) => keyOf(token) === words[offset]) && window.some(passes)) {
          window.forEach((_, offset) => matched.add(first + offset));
        }
      }
    } else {
      const perWord = words.map((word) => tokens.flatMap((token, index) => (keyOf(token) === word && passes(token) ? [index] : [])));
      if (perWord.every((indexes) => indexes.length > 0)) perWord.flat().forEach((index) => matched.add(index));
    }
    if (matched.size === 0 && !browsing) continue;
    matchedWords += browsing ? 0 : matched.size;
    hits.push({ verse, matches: browsing ? [] : [...matched].sort((a, b) => a - b) });
  }
  return { hits, words: matchedWords };
}

/** A verse's label: its canonical reference, or the raw reference when it has none. */
export function verseLabel(verse: Pick<ResearchVerse, 'sourceRef' | 'anchors'>): string {
  try {
    return formatAnchor(verse.anchors[0] ?? verse.sourceRef);
  } catch {
    return verse.sourceRef;
  }
}

export interface SourceBook {
  readonly id: string;
  readonly name: string;
  readonly chapters: readonly number[];
}

/** The New Testament books of the installed analysis, in canon order, with their chapters. */
export function researchSourceBooks(): SourceBook[] {
  const chapters = pinnedRelease(ANALYSIS_TEXT_RELEASE_ID)?.chapters ?? {};
  if (!pinnedRelease(ANALYSIS_RELEASE_ID)) return [];
  return books.flatMap((book) => {
    const list = chapters[book.code];
    return list && list.length > 0 ? [{ id: book.code, name: book.name, chapters: list }] : [];
  });
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const isStrings = (value: unknown): value is string[] => Array.isArray(value) && value.every((item) => typeof item === 'string');

/**
 * The verses of the analysis's search index: per verse its reference, anchors, text and, per word,
 * four numbers (start, end, lemma, tag; the last two index the file's tables). Words share their
 * tag's parsing and their spelling's normal forms, so the index reads in one pass.
 */
export function readSearchIndex(file: unknown): ResearchVerse[] {
  const fail = (): never => {
    throw unavailableData(researchMessages.searchData);
  };
  if (!isRecord(file) || file.releaseId !== ANALYSIS_RELEASE_ID || file.textReleaseId !== ANALYSIS_TEXT_RELEASE_ID) fail();
  const { verses, lemmas, tags } = file as Record<string, unknown>;
  if (!Array.isArray(verses) || !isStrings(lemmas) || !isStrings(tags)) return fail();
  const lemmaForms = lemmas.map((lemma) => lemma.normalize('NFC'));
  const tagForms = tags.map((tag) => ({ pos: nestlePartOfSpeech(tag), parsing: nestleParsingWords(tag) }));
  const keys = new Map<string, { key: string; folded: string }>();
  const keysOf = (surface: string) => {
    let found = keys.get(surface);
    if (!found) {
      found = { key: normaliseGreek(surface), folded: normaliseGreek(surface, true) };
      keys.set(surface, found);
    }
    return found;
  };
  return verses.map((entry: unknown): ResearchVerse => {
    if (!Array.isArray(entry) || entry.length !== 4) return fail();
    const [sourceRef, anchors, text, numbers] = entry as unknown[];
    if (typeof sourceRef !== 'string' || !isStrings(anchors) || typeof text !== 'string' || !Array.isArray(numbers) || numbers.length % 4 !== 0) {
      return fail();
    }
    const tokens: ResearchToken[] = new Array(numbers.length / 4);
    for (let at = 0, number = 1; at < numbers.length; at += 4, number += 1) {
      const start = numbers[at] as number;
      const end = numbers[at + 1] as number;
      const lemma = lemmaForms[numbers[at + 2] as number];
      const tag = tagForms[numbers[at + 3] as number];
      if (!Number.isInteger(start) || !Number.isInteger(end) || start < 0 || end < start || end > text.length || lemma === undefined || !tag) {
        return fail();
      }
      const surface = text.slice(start, end);
      const forms = keysOf(surface);
      tokens[number - 1] = { id: `${sourceRef}!${number}`, surface, start, end, lemma, pos: tag.pos, parsing: tag.parsing, key: forms.key, folded: forms.folded };
    }
    return { sourceRef, book: sourceRef.split('.')[0] ?? '', anchors, text, tokens };
  });
}

export type IndexLoader = () => Promise<readonly ResearchVerse[]>;

const indexFiles = new VerifiedLoader();

/** The pinned search index, read and checked once per document; a failed read is tried again. */
export function loadSearchIndex(): Promise<readonly ResearchVerse[]> {
  const digest = pinnedRelease(ANALYSIS_RELEASE_ID)?.digests?.['search.json'];
  if (!digest) return Promise.reject(unavailableData(researchMessages.searchData));
  return indexFiles.load({
    path: `/analysis/${ANALYSIS_RELEASE_ID}/search.json`,
    releaseId: ANALYSIS_RELEASE_ID,
    digest,
    check: readSearchIndex,
    unreadable: () => unavailableData(researchMessages.searchData),
  });
}

const chosen = new WeakMap<readonly ResearchVerse[], Map<string, readonly ResearchVerse[]>>();

/**
 * The searchable verses of the chosen books, in canon order. The same books give the same list
 * for the document's life, so views can key work done on it by identity.
 */
export async function loadResearchVerses(
  sourceBooks: readonly SourceBook[],
  load: IndexLoader = loadSearchIndex,
): Promise<readonly ResearchVerse[]> {
  const all = await load();
  let lists = chosen.get(all);
  if (!lists) {
    lists = new Map();
    chosen.set(all, lists);
  }
  const key = sourceBooks.map((book) => book.id).join(' ');
  let verses = lists.get(key);
  if (!verses) {
    const wanted = new Set(sourceBooks.map((book) => book.id));
    verses = all.filter((verse) => wanted.has(verse.book));
    lists.set(key, verses);
  }
  return verses;
}

export interface LemmaCount {
  readonly lemma: string;
  readonly count: number;
}

const lemmaCounts = new WeakMap<readonly ResearchVerse[], readonly LemmaCount[]>();

/** Every lemma of the verses with its number of words, commonest first; worked out once per list. */
export function countLemmas(verses: readonly ResearchVerse[]): readonly LemmaCount[] {
  let counts = lemmaCounts.get(verses);
  if (!counts) {
    const tally = new Map<string, number>();
    for (const verse of verses) for (const token of verse.tokens) tally.set(token.lemma, (tally.get(token.lemma) ?? 0) + 1);
    counts = [...tally].map(([lemma, count]) => ({ lemma, count })).sort((a, b) => b.count - a.count || a.lemma.localeCompare(b.lemma, 'el'));
    lemmaCounts.set(verses, counts);
  }
  return counts;
}

export const SUGGESTION_LIMIT = 60;

/** The lemmas whose NFC spelling contains the NFC query, at most sixty; none for an empty query. */
export function suggestLemmas(counts: readonly LemmaCount[], query: string): LemmaCount[] {
  const wanted = query.trim().normalize('NFC');
  if (wanted === '') return [];
  const found: LemmaCount[] = [];
  for (const entry of counts) {
    if (entry.lemma.includes(wanted)) found.push(entry);
    if (found.length === SUGGESTION_LIMIT) break;
  }
  return found;
}
