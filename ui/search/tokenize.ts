// The tokenizer and query language shared with the index builder (tools/content/library). Both
// sides pass the same vectors in content/search-vectors.json; a change here needs the same change
// there, or queries stop finding what the index holds.
import { SearchError, searchMessages } from './messages';

export interface Token {
  /** The normalised term: decomposed, marks removed, lower-cased. */
  value: string;
  /** Offsets in the input, in UTF-16 code units. */
  start: number;
  end: number;
}

export const maxQueryLength = 250;
export const maxQueryTokens = 20;
export const bucketCount = 32;

const tokenPattern = /[\p{L}\p{N}][\p{L}\p{N}\p{M}]*/gu;
const marks = /\p{M}/gu;

/** The term a run of letters, numbers and marks stands for. */
const ascii = /^[\x00-\x7f]*$/;

export function normalizeTerm(run: string): string {
  // Most of the library is plain ASCII, which decomposes to itself and has no marks.
  if (ascii.test(run)) return run.toLowerCase();
  // toLowerCase is locale-independent full case mapping, final sigma included.
  return run.normalize('NFD').replace(marks, '').toLowerCase();
}

/** The tokens of the text one by one, for readers that may stop early. */
export function* tokenStream(text: string): Generator<Token> {
  for (const match of text.matchAll(tokenPattern)) {
    const start = match.index;
    yield { value: normalizeTerm(match[0]), start, end: start + match[0].length };
  }
}

export function tokenize(text: string): Token[] {
  return [...tokenStream(text)];
}

/** 32-bit FNV-1a over the term's code points (not its bytes), modulo the shard count. */
export function bucketOf(term: string): number {
  let hash = 0x811c9dc5;
  for (const char of term) {
    hash = Math.imul(hash ^ char.codePointAt(0)!, 0x01000193) >>> 0;
  }
  return hash % bucketCount;
}

const piecePattern = /"([^"]*)"|[^"\p{White_Space}]+/gu;

/**
 * The groups of a query: each quoted phrase, and each unquoted run without spaces, gives the
 * tokens that must stand at consecutive positions of one block. Throws SearchError with the
 * query's fixed message when it is too long, has an open quotation or too many words.
 */
export function parseQuery(query: string): string[][] {
  if (query.length > maxQueryLength) throw new SearchError(searchMessages.queryTooLong);
  const quotes = query.split('"').length - 1;
  if (quotes % 2 === 1) throw new SearchError(searchMessages.unclosedQuote);
  const groups: string[][] = [];
  for (const match of query.matchAll(piecePattern)) {
    const piece = match[1] ?? match[0];
    const group = tokenize(piece).map((token) => token.value);
    if (group.length > 0) groups.push(group);
  }
  const words = groups.reduce((sum, group) => sum + group.length, 0);
  if (words > maxQueryTokens) throw new SearchError(searchMessages.tooManyWords);
  return groups;
}
