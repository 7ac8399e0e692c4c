/**
 * The Greek research explorer's search: the request read from the address, word normalisation,
 * the text, lemma and morphology matching over a list of verses, paging, and the loading of the
 * New Testament analysis as searchable verses.
 */
import { unavailableData } from '../foundations/dataErrors';
import { books, formatAnchor } from '../foundations/references';
import { pinnedRelease } from '../foundations/releases';
import { VerifiedLoader, fetchBytes } from '../foundations/verifiedLoad';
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

/** What the filters read of a tag. */
interface TagForm {
  readonly pos: string;
  readonly parsing: readonly string[];
}

/** The normal forms of the words' spellings, numbered, so that text search compares numbers. */
interface SpellingColumns {
  readonly numbers: ReadonlyMap<string, number>;
  /** Per word, the number of its normal form; and of its accent-folded form. */
  readonly key: Uint32Array;
  readonly folded: Uint32Array;
}

/**
 * The searchable verses column by column: per verse its reference, book, anchors and text, and per
 * word, verse after verse, its span and its lemma and tag as numbers into shared tables. A search
 * scans the numbers; word objects are made only for the verses a page shows.
 */
interface Columns {
  readonly refs: readonly string[];
  readonly books: readonly string[];
  readonly anchors: readonly (readonly string[])[];
  readonly texts: readonly string[];
  /** Per verse its first word, and one entry more that ends the last verse. */
  readonly firstWord: Uint32Array;
  readonly starts: Uint32Array;
  readonly ends: Uint32Array;
  readonly lemmaOf: Uint32Array;
  readonly tagOf: Uint32Array;
  /** NFC. */
  readonly lemmas: readonly string[];
  readonly tags: readonly TagForm[];
  /** The sorted distinct parts of speech of all the words. */
  positions: readonly string[];
  spellings?: SpellingColumns;
  readonly made: Map<number, ResearchVerse>;
}

/** Searchable verses: a selection, in canon order, of the verses of one set of columns. */
export interface ResearchCorpus {
  readonly columns: Columns;
  /** Verse numbers into the columns, ascending. */
  readonly verses: Uint32Array;
}

/** The number of verses in the corpus. */
export function corpusSize(corpus: ResearchCorpus): number {
  return corpus.verses.length;
}

/** The corpus's verse at a position, with its words (made once). */
export function corpusVerse(corpus: ResearchCorpus, position: number): ResearchVerse {
  return verseOf(corpus.columns, corpus.verses[position]!);
}

/** The references of the corpus's verses, in order, without their words. */
export function corpusReferences(corpus: ResearchCorpus): Pick<ResearchVerse, 'sourceRef' | 'anchors'>[] {
  const { refs, anchors } = corpus.columns;
  return Array.from(corpus.verses, (verse) => ({ sourceRef: refs[verse]!, anchors: anchors[verse]! }));
}

function verseOf(columns: Columns, verse: number): ResearchVerse {
  let made = columns.made.get(verse);
  if (!made) {
    const sourceRef = columns.refs[verse]!;
    const text = columns.texts[verse]!;
    const tokens: ResearchToken[] = [];
    for (let word = columns.firstWord[verse]!, number = 1; word < columns.firstWord[verse + 1]!; word += 1, number += 1) {
      const start = columns.starts[word]!;
      const end = columns.ends[word]!;
      const surface = text.slice(start, end);
      const tag = columns.tags[columns.tagOf[word]!]!;
      tokens.push({
        id: `${sourceRef}!${number}`,
        surface,
        start,
        end,
        lemma: columns.lemmas[columns.lemmaOf[word]!]!,
        pos: tag.pos,
        parsing: tag.parsing,
        key: normaliseGreek(surface),
        folded: normaliseGreek(surface, true),
      });
    }
    made = { sourceRef, book: columns.books[verse]!, anchors: columns.anchors[verse]!, text, tokens };
    columns.made.set(verse, made);
  }
  return made;
}

/** Numbers the entries of a table as they are first met. */
function numbering<T>(key: (value: T) => string): { readonly table: T[]; number(value: T): number } {
  const numbers = new Map<string, number>();
  const table: T[] = [];
  return {
    table,
    number(value) {
      const name = key(value);
      let found = numbers.get(name);
      if (found === undefined) {
        found = table.length;
        numbers.set(name, found);
        table.push(value);
      }
      return found;
    },
  };
}

/** A corpus of verses in hand (word objects already made), in their order. */
export function researchCorpus(verses: readonly ResearchVerse[]): ResearchCorpus {
  const words = verses.reduce((sum, verse) => sum + verse.tokens.length, 0);
  const lemmas = numbering<string>((lemma) => lemma);
  const tags = numbering<TagForm>((tag) => `${tag.pos}\n${tag.parsing.join(' ')}`);
  const columns: Columns = {
    refs: verses.map((verse) => verse.sourceRef),
    books: verses.map((verse) => verse.book),
    anchors: verses.map((verse) => verse.anchors),
    texts: verses.map((verse) => verse.text),
    firstWord: new Uint32Array(verses.length + 1),
    starts: new Uint32Array(words),
    ends: new Uint32Array(words),
    lemmaOf: new Uint32Array(words),
    tagOf: new Uint32Array(words),
    lemmas: lemmas.table,
    tags: tags.table,
    positions: [],
    made: new Map(),
  };
  let word = 0;
  verses.forEach((verse, index) => {
    columns.firstWord[index] = word;
    for (const token of verse.tokens) {
      columns.starts[word] = token.start;
      columns.ends[word] = token.end;
      columns.lemmaOf[word] = lemmas.number(token.lemma);
      columns.tagOf[word] = tags.number({ pos: token.pos, parsing: token.parsing });
      word += 1;
    }
  });
  columns.firstWord[verses.length] = word;
  columns.positions = positionsOf(tags.table, new Uint8Array(tags.table.length).fill(1));
  return { columns, verses: Uint32Array.from(verses.keys()) };
}

// Worked out on the first text search only: lemma and morphology searches never need it.
function spellingsOf(columns: Columns): SpellingColumns {
  if (columns.spellings) return columns.spellings;
  const numbers = new Map<string, number>();
  const forms = new Map<string, readonly [number, number]>();
  const numberOf = (form: string): number => {
    let found = numbers.get(form);
    if (found === undefined) {
      found = numbers.size;
      numbers.set(form, found);
    }
    return found;
  };
  const key = new Uint32Array(columns.starts.length);
  const folded = new Uint32Array(columns.starts.length);
  for (let verse = 0; verse < columns.refs.length; verse += 1) {
    const text = columns.texts[verse]!;
    for (let word = columns.firstWord[verse]!; word < columns.firstWord[verse + 1]!; word += 1) {
      const surface = text.slice(columns.starts[word], columns.ends[word]);
      let pair = forms.get(surface);
      if (!pair) {
        pair = [numberOf(normaliseGreek(surface)), numberOf(normaliseGreek(surface, true))];
        forms.set(surface, pair);
      }
      key[word] = pair[0];
      folded[word] = pair[1];
    }
  }
  columns.spellings = { numbers, key, folded };
  return columns.spellings;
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
  /** Hit verses as positions in the corpus. */
  readonly hits: readonly number[];
  /** Per hit, its matched word indexes. */
  readonly matches: readonly (readonly number[])[];
  readonly words: number;
}

// A corpus's recent searches, so that paging through them, or coming back to one, searches nothing.
const recentMatches = new WeakMap<ResearchCorpus, Map<string, Matches>>();
const KEPT_SEARCHES = 12;

/** Searches the verses; a verse is a hit once however many of its words match. */
export function searchGreekVerses(corpus: ResearchCorpus, request: ResearchRequest): ResearchResult {
  let recent = recentMatches.get(corpus);
  if (!recent) {
    recent = new Map();
    recentMatches.set(corpus, recent);
  }
  const key = JSON.stringify({ ...request, page: 0 });
  let found = recent.get(key);
  if (found) {
    recent.delete(key);
  } else {
    found = matchVerses(corpus, request);
    if (recent.size >= KEPT_SEARCHES) recent.delete(recent.keys().next().value as string);
  }
  recent.set(key, found);
  const pages = Math.max(1, Math.ceil(found.hits.length / PAGE_SIZE));
  const page = Math.min(request.page, pages);
  const hits: ResearchHit[] = [];
  for (let at = (page - 1) * PAGE_SIZE; at < Math.min(page * PAGE_SIZE, found.hits.length); at += 1) {
    hits.push({ verse: corpusVerse(corpus, found.hits[at]!), matches: found.matches[at]! });
  }
  return { hits, total: found.hits.length, words: found.words, page, pages };
}

/** Per tag number, whether the tag passes the part-of-speech and form filters. */
function passingTags(tags: readonly TagForm[], pos: string, form: readonly string[]): Uint8Array {
  return Uint8Array.from(tags, (tag) => ((pos === '' || tag.pos === pos) && form.every((word) => tag.parsing.includes(word)) ? 1 : 0));
}

const NO_MATCHES: readonly number[] = [];

function matchVerses(corpus: ResearchCorpus, request: ResearchRequest): Matches {
  const { columns } = corpus;
  const { firstWord, tagOf, lemmaOf } = columns;
  const words = queryWords(request);
  const lemma = request.q.trim().normalize('NFC');
  const quoted = request.mode === 'text' && isQuoted(request.q) && words.length > 0;
  const browsing = request.q.trim() === '' && request.pos === '' && formWords(request.form).length === 0;
  const passes = passingTags(columns.tags, request.pos, formWords(request.form));
  const byLemma = request.mode === 'lemma' && lemma !== '';
  const lemmaMatches = byLemma ? Uint8Array.from(columns.lemmas, (candidate) => (candidate === lemma ? 1 : 0)) : undefined;
  const byText = request.mode === 'text' && words.length > 0;
  const spellings = byText ? spellingsOf(columns) : undefined;
  const spelling = spellings ? (request.fold ? spellings.folded : spellings.key) : undefined;
  // A query word no word is spelled like matches nothing (-1 is no spelling's number).
  const wanted = spellings ? words.map((word) => spellings.numbers.get(word) ?? -1) : [];

  const hits: number[] = [];
  const matches: (readonly number[])[] = [];
  let matchedWords = 0;
  for (let position = 0; position < corpus.verses.length; position += 1) {
    const verse = corpus.verses[position]!;
    if (request.book !== '' && columns.books[verse] !== request.book) continue;
    // Every verse of the installed New Testament has its canonical reference.
    if (request.only && columns.anchors[verse]!.length > 0) continue;
    const first = firstWord[verse]!;
    const end = firstWord[verse + 1]!;
    let matched: number[] = [];
    if (lemmaMatches) {
      for (let word = first; word < end; word += 1) if (lemmaMatches[lemmaOf[word]!] && passes[tagOf[word]!]) matched.push(word - first);
    } else if (!spelling) {
      for (let word = first; word < end; word += 1) if (passes[tagOf[word]!]) matched.push(word - first);
    } else if (quoted) {
      const found = new Set<number>();
      for (let start = first; start + wanted.length <= end; start += 1) {
        let same = true;
        let passing = false;
        for (let offset = 0; offset < wanted.length && same; offset += 1) {
          same = spelling[start + offset] === wanted[offset];
          passing ||= passes[tagOf[start + offset]!] === 1;
        }
        if (same && passing) for (let offset = 0; offset < wanted.length; offset += 1) found.add(start + offset - first);
      }
      matched = [...found].sort((a, b) => a - b);
    } else {
      const found = new Set<number>();
      let every = true;
      for (const number of wanted) {
        let any = false;
        for (let word = first; word < end; word += 1) {
          if (spelling[word] === number && passes[tagOf[word]!]) {
            found.add(word - first);
            any = true;
          }
        }
        every &&= any;
      }
      matched = every ? [...found].sort((a, b) => a - b) : [];
    }
    if (matched.length === 0 && !browsing) continue;
    matchedWords += browsing ? 0 : matched.length;
    hits.push(position);
    matches.push(browsing ? NO_MATCHES : matched);
  }
  return { hits, matches, words: matchedWords };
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
 * four numbers (start, end, lemma, tag; the last two index the file's tables). The words go into
 * columns of numbers in one pass; tags are described once each.
 */
export function readSearchIndex(file: unknown): ResearchCorpus {
  const fail = (): never => {
    throw unavailableData(researchMessages.searchData);
  };
  if (!isRecord(file) || file.releaseId !== ANALYSIS_RELEASE_ID || file.textReleaseId !== ANALYSIS_TEXT_RELEASE_ID) fail();
  const { verses, lemmas, tags } = file as Record<string, unknown>;
  if (!Array.isArray(verses) || !isStrings(lemmas) || !isStrings(tags)) return fail();
  let words = 0;
  for (const entry of verses as unknown[]) {
    if (!Array.isArray(entry) || entry.length !== 4) return fail();
    const [sourceRef, anchors, text, numbers] = entry as unknown[];
    if (typeof sourceRef !== 'string' || !isStrings(anchors) || typeof text !== 'string' || !Array.isArray(numbers) || numbers.length % 4 !== 0) {
      return fail();
    }
    words += numbers.length / 4;
  }
  const rows = verses as [string, string[], string, unknown[]][];
  const columns: Columns = {
    refs: rows.map((row) => row[0]),
    books: rows.map((row) => row[0].split('.')[0] ?? ''),
    anchors: rows.map((row) => row[1]),
    texts: rows.map((row) => row[2]),
    firstWord: new Uint32Array(rows.length + 1),
    starts: new Uint32Array(words),
    ends: new Uint32Array(words),
    lemmaOf: new Uint32Array(words),
    tagOf: new Uint32Array(words),
    lemmas: lemmas.map((lemma) => lemma.normalize('NFC')),
    tags: tags.map((tag) => ({ pos: nestlePartOfSpeech(tag), parsing: nestleParsingWords(tag) })),
    positions: [],
    made: new Map(),
  };
  const used = new Uint8Array(tags.length);
  let word = 0;
  rows.forEach(([, , text, numbers], verse) => {
    columns.firstWord[verse] = word;
    for (let at = 0; at < numbers.length; at += 4, word += 1) {
      const [start, end, lemma, tag] = [numbers[at], numbers[at + 1], numbers[at + 2], numbers[at + 3]];
      if (
        !Number.isInteger(start) ||
        !Number.isInteger(end) ||
        (start as number) < 0 ||
        (end as number) < (start as number) ||
        (end as number) > text.length ||
        !Number.isInteger(lemma) ||
        !Number.isInteger(tag) ||
        (lemma as number) < 0 ||
        (tag as number) < 0 ||
        (lemma as number) >= lemmas.length ||
        (tag as number) >= tags.length
      ) {
        fail();
      }
      columns.starts[word] = start as number;
      columns.ends[word] = end as number;
      columns.lemmaOf[word] = lemma as number;
      columns.tagOf[word] = tag as number;
      used[tag as number] = 1;
    }
  });
  columns.firstWord[rows.length] = word;
  columns.positions = positionsOf(columns.tags, used);
  return { columns, verses: Uint32Array.from(rows.keys()) };
}

export type IndexLoader = () => Promise<ResearchCorpus>;

const INDEX_PATH = `/analysis/${ANALYSIS_RELEASE_ID}/search.json`;
let early: { readonly path: string; readonly bytes: Promise<Uint8Array> } | undefined;

// The index is the first thing a search needs, so its download starts as soon as the view's code
// arrives; the verified load below then takes these bytes rather than asking again.
const indexFiles = new VerifiedLoader({
  fetchBytes: (path, options) => {
    const taken = early?.path === path ? early.bytes : undefined;
    early = undefined;
    return taken ?? fetchBytes(path, options);
  },
});

let index: ResearchCorpus | undefined;

/** The pinned search index, read and checked once per document; a failed read is tried again. */
export function loadSearchIndex(): Promise<ResearchCorpus> {
  const digest = pinnedRelease(ANALYSIS_RELEASE_ID)?.digests?.['search.json'];
  if (!digest) return Promise.reject(unavailableData(researchMessages.searchData));
  return indexFiles
    .load({
      path: INDEX_PATH,
      releaseId: ANALYSIS_RELEASE_ID,
      digest,
      check: readSearchIndex,
      unreadable: () => unavailableData(researchMessages.searchData),
    })
    .then((corpus) => (index = corpus));
}

/** Starts reading the search index (when one is pinned) without waiting for it. */
export function preloadSearchIndex(): void {
  if (index || !pinnedRelease(ANALYSIS_RELEASE_ID)?.digests?.['search.json']) return;
  early ??= { path: INDEX_PATH, bytes: fetchBytes(INDEX_PATH) };
  early.bytes.catch(() => undefined);
}

const chosen = new WeakMap<ResearchCorpus, Map<string, ResearchCorpus>>();

function chooseBooks(all: ResearchCorpus, sourceBooks: readonly SourceBook[]): ResearchCorpus {
  let lists = chosen.get(all);
  if (!lists) {
    lists = new Map();
    chosen.set(all, lists);
  }
  const key = sourceBooks.map((book) => book.id).join(' ');
  let corpus = lists.get(key);
  if (!corpus) {
    const wanted = new Set(sourceBooks.map((book) => book.id));
    const books = all.columns.books;
    corpus = { columns: all.columns, verses: all.verses.filter((verse) => wanted.has(books[verse]!)) };
    lists.set(key, corpus);
  }
  return corpus;
}

/**
 * The searchable verses of the chosen books, in canon order. The same books give the same corpus
 * for the document's life, so views can key work done on it by identity.
 */
export async function loadResearchVerses(sourceBooks: readonly SourceBook[], load: IndexLoader = loadSearchIndex): Promise<ResearchCorpus> {
  return chooseBooks(await load(), sourceBooks);
}

/** The chosen books' verses when the document's index is already read, so a view can search at once. */
export function loadedResearchVerses(sourceBooks: readonly SourceBook[]): ResearchCorpus | undefined {
  return index && chooseBooks(index, sourceBooks);
}

const positionCache = new WeakMap<ResearchCorpus, readonly string[]>();

function positionsOf(tags: readonly TagForm[], used: Uint8Array): readonly string[] {
  return [...new Set(tags.filter((_, tag) => used[tag]).map((tag) => tag.pos))].filter((pos) => pos !== '').sort();
}

/** The sorted distinct parts of speech of the corpus's words, worked out once per corpus. */
export function corpusPositions(corpus: ResearchCorpus): readonly string[] {
  // The whole corpus's were noted as its words were read.
  if (corpus.verses.length === corpus.columns.refs.length) return corpus.columns.positions;
  let positions = positionCache.get(corpus);
  if (!positions) {
    const { columns } = corpus;
    const used = new Uint8Array(columns.tags.length);
    for (const verse of corpus.verses) for (let word = columns.firstWord[verse]!; word < columns.firstWord[verse + 1]!; word += 1) used[columns.tagOf[word]!] = 1;
    positions = positionsOf(columns.tags, used);
    positionCache.set(corpus, positions);
  }
  return positions;
}

export interface LemmaCount {
  readonly lemma: string;
  readonly count: number;
}

const lemmaCounts = new WeakMap<ResearchCorpus, readonly LemmaCount[]>();
const greekOrder = new Intl.Collator('el');

/** Every lemma of the corpus with its number of words, commonest first; worked out once per corpus. */
export function countLemmas(corpus: ResearchCorpus): readonly LemmaCount[] {
  let counts = lemmaCounts.get(corpus);
  if (!counts) {
    const { columns } = corpus;
    const perNumber = new Uint32Array(columns.lemmas.length);
    for (const verse of corpus.verses) for (let word = columns.firstWord[verse]!; word < columns.firstWord[verse + 1]!; word += 1) perNumber[columns.lemmaOf[word]!]! += 1;
    // Two spellings of the table may be one lemma in NFC.
    const tally = new Map<string, number>();
    perNumber.forEach((count, number) => {
      const lemma = columns.lemmas[number]!;
      if (count > 0) tally.set(lemma, (tally.get(lemma) ?? 0) + count);
    });
    counts = [...tally].map(([lemma, count]) => ({ lemma, count })).sort((a, b) => b.count - a.count || greekOrder.compare(a.lemma, b.lemma));
    lemmaCounts.set(corpus, counts);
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
