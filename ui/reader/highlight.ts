/** Marking the words of a search query inside a hit's text. */

export interface TextPiece {
  readonly text: string;
  readonly marked: boolean;
}

const WORD = /[\p{L}\p{N}]+/gu;

/**
 * The lower-cased text with, for every code unit of it, the index in the original text where the
 * character it came from starts, so that matches found in lower case map back to the original.
 */
function lowerWithOrigins(text: string): { lower: string; origins: number[] } {
  let lower = '';
  const origins: number[] = [];
  for (let i = 0; i < text.length; ) {
    const codePoint = text.codePointAt(i)!;
    const char = String.fromCodePoint(codePoint);
    const folded = char.toLocaleLowerCase();
    lower += folded;
    for (let k = 0; k < folded.length; k++) origins.push(i);
    i += char.length;
  }
  origins.push(text.length);
  return { lower, origins };
}

function piecesFromSpans(text: string, spans: readonly [number, number][]): TextPiece[] {
  const pieces: TextPiece[] = [];
  let at = 0;
  for (const [start, end] of spans) {
    if (start > at) pieces.push({ text: text.slice(at, start), marked: false });
    if (end > start) pieces.push({ text: text.slice(start, end), marked: true });
    at = end;
  }
  if (at < text.length || pieces.length === 0) pieces.push({ text: text.slice(at), marked: false });
  return pieces;
}

/** The end in the original text of the character that ends at lower-case index `end`. */
function originalEnd(text: string, origins: readonly number[], end: number): number {
  if (end >= origins.length - 1) return text.length;
  const next = origins[end]!;
  // A lower-case end inside one original character's expansion still covers that character.
  if (end > 0 && origins[end - 1] === next) return next + String.fromCodePoint(text.codePointAt(next)!).length;
  return next;
}

/**
 * Splits `text` into marked and unmarked pieces for `query`. A query in double quotes marks each
 * non-overlapping occurrence of the phrase; otherwise each word of the text that equals one of
 * the query's words (case-insensitively) is marked.
 */
export function highlightMatches(text: string, query: string): TextPiece[] {
  const q = query.trim().toLocaleLowerCase();
  const spans: [number, number][] = [];
  if (q.length >= 2 && q.startsWith('"') && q.endsWith('"')) {
    const phrase = q.slice(1, -1);
    if (phrase.length > 0) {
      const { lower, origins } = lowerWithOrigins(text);
      for (let from = lower.indexOf(phrase); from !== -1; from = lower.indexOf(phrase, from + phrase.length)) {
        spans.push([origins[from]!, originalEnd(text, origins, from + phrase.length)]);
      }
    }
  } else {
    const words = new Set(q.match(WORD) ?? []);
    if (words.size > 0) {
      for (const match of text.matchAll(WORD)) {
        if (words.has(match[0].toLocaleLowerCase())) spans.push([match.index, match.index + match[0].length]);
      }
    }
  }
  return piecesFromSpans(text, spans);
}
