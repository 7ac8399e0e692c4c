/**
 * Printed lectionary citations ("Romans 13:(8-10) 11-14", "Matthew 21:1-11 | Matthew 24:36-44",
 * "Psalm 72:1-11 (12-15) (antiphon: v. 18)") turned into choices of required and extended ranges
 * over the reference model. A citation that names no verses ("The Song of Moses and Israel") is a
 * choice without ranges.
 */
import { chapterRange, compareAnchors, findBook, parseReference, type Range } from '../../foundations/references.ts';
import type { LectionaryChoice } from './calendarTypes.ts';
import { lectionaryMessages as messages } from './messages.ts';

/** Alternatives are printed with "|" between them in the propers tables. */
const ALTERNATIVE = /\s*\|\s*/;
/** "(antiphon: v. 7)" names the antiphon verse, not a reading. */
const ANTIPHON = /\s*\(antiphon:[^)]*\)/gi;
/** A parenthesised remark without digits ("(Palm Sunday Procession)") is a note, not verses. */
const REMARK = /\s*\((?![^)]*\d)[^)]*\)/g;
const DASHES = /[–—]/g;
const BOOK_THEN_NUMBERS = /^((?:[1-3]\s*)?[A-Za-z][A-Za-z.\s]*?)\s*(?=\(?\d)/;

export class CitationError extends Error {
  override readonly name = 'CitationError';
}

/** The printed form the views show: en dashes between numbers, as typeset calendars print them. */
export function printedForm(text: string): string {
  return text.trim().replace(/(\d[a-c]?)\s*-\s*(?=\(?\d)/g, '$1–').replace(/\s+/g, ' ');
}

interface Position {
  chapter: number;
  verse: number | null;
  part: boolean;
}

interface Piece {
  optional: boolean;
  range: Range;
  partial: boolean;
}

/** One choice of a reading from its printed text. */
export function parseChoice(text: string): LectionaryChoice {
  const label = printedForm(text);
  const body = text.replace(ANTIPHON, '').replace(REMARK, '').replace(DASHES, '-').trim();
  const bookMatch = BOOK_THEN_NUMBERS.exec(body);
  const book = bookMatch ? findBook(bookMatch[1]!.trim()) : undefined;
  if (!bookMatch || !book) {
    if (/\d/.test(body)) throw new CitationError(`Unreadable citation "${text}"`);
    return { label, ranges: [], extendedRanges: [], partialVerses: false, unresolved: messages.unresolvedChoice };
  }
  const pieces = readPieces(book.code, body.slice(bookMatch[0].length), book.verses.length === 1, text);
  const extendedRanges = pieces.map((piece) => piece.range);
  const ranges = pieces.filter((piece) => !piece.optional).map((piece) => piece.range);
  if (ranges.length === 0) throw new CitationError(`No required verses in "${text}"`);
  return { label, ranges, extendedRanges, partialVerses: pieces.some((piece) => piece.partial) };
}

/** Every choice of a printed reading, alternatives split at "|". */
export function parseReading(text: string): LectionaryChoice[] {
  return text.split(ALTERNATIVE).filter((part) => part.trim() !== '').map(parseChoice);
}

/** The reading's printed text: the alternatives joined by "or". */
export function printedReading(text: string): string {
  return text
    .split(ALTERNATIVE)
    .map((part) => printedForm(part))
    .join(' or ');
}

const NUMBER = /^(\d+)([a-c]*)/;

/**
 * Reads the numbers after the book: items separated by commas, semicolons or spaces, each "C:V",
 * "V", "C" or a range of those with "-", any of them inside parentheses as optional verses. A bare
 * number after a "C:V" is a verse of the same chapter; after a semicolon it starts a new chapter.
 */
function readPieces(book: string, rest: string, singleChapter: boolean, source: string): Piece[] {
  const pieces: Piece[] = [];
  let chapter: number | null = singleChapter ? 1 : null;
  let optional = false;
  let afterSemicolon = false;
  let i = 0;
  const fail = (): never => {
    throw new CitationError(`Unreadable citation "${source}"`);
  };
  const readPosition = (): Position => {
    const first = NUMBER.exec(rest.slice(i));
    if (!first) return fail();
    i += first[0].length;
    if (rest[i] === ':') {
      i++;
      const verse = NUMBER.exec(rest.slice(i));
      if (!verse) return fail();
      i += verse[0].length;
      return { chapter: Number(first[1]), verse: Number(verse[1]), part: verse[2] !== '' };
    }
    return { chapter: -1, verse: Number(first[1]), part: first[2] !== '' };
  };
  while (i < rest.length) {
    const c = rest[i]!;
    if (c === ' ' || c === ',') {
      i++;
      continue;
    }
    if (c === ';') {
      afterSemicolon = true;
      i++;
      continue;
    }
    const chapterOnly = /^(\d+):(?=\()/.exec(rest.slice(i));
    if (chapterOnly) {
      // "13:(8-10) 11-14": the chapter stands before the optional verses.
      chapter = Number(chapterOnly[1]);
      afterSemicolon = false;
      i += chapterOnly[0].length;
      continue;
    }
    if (c === '(') {
      if (optional) fail();
      optional = true;
      i++;
      continue;
    }
    if (c === ')') {
      if (!optional) fail();
      optional = false;
      i++;
      continue;
    }
    const start = readPosition();
    // A bare number names a chapter when no chapter is current yet or a semicolon came before it.
    let startAnchor: { chapter: number; verse: number | null };
    if (start.chapter === -1) {
      if (chapter === null || (afterSemicolon && !singleChapter)) startAnchor = { chapter: start.verse!, verse: null };
      else startAnchor = { chapter, verse: start.verse };
    } else startAnchor = { chapter: start.chapter, verse: start.verse };
    afterSemicolon = false;
    let endAnchor = startAnchor;
    let partial = start.part;
    if (rest[i] === '-') {
      i++;
      while (rest[i] === ' ' || rest[i] === '(') {
        // "35(36-9:1)" never splits a range; a parenthesis here is malformed.
        if (rest[i] === '(') fail();
        i++;
      }
      const end = readPosition();
      partial ||= end.part;
      if (end.chapter !== -1) endAnchor = { chapter: end.chapter, verse: end.verse };
      else if (startAnchor.verse === null) endAnchor = { chapter: end.verse!, verse: null };
      else endAnchor = { chapter: startAnchor.chapter, verse: end.verse };
    }
    chapter = endAnchor.chapter;
    pieces.push({ optional, partial, range: rangeOf(book, startAnchor, endAnchor, source) });
  }
  if (optional) fail();
  return pieces;
}

function rangeOf(
  book: string,
  start: { chapter: number; verse: number | null },
  end: { chapter: number; verse: number | null },
  source: string,
): Range {
  try {
    const first = start.verse === null ? chapterRange(book, start.chapter).start : parseReference(`${book}.${start.chapter}.${start.verse}`).start;
    const last = end.verse === null ? chapterRange(book, end.chapter).end : parseReference(`${book}.${end.chapter}.${end.verse}`).end;
    if (compareAnchors(first, last) > 0) throw new CitationError(`Range ends before it starts in "${source}"`);
    return { start: first, end: last };
  } catch (error) {
    if (error instanceof CitationError) throw error;
    throw new CitationError(`"${source}" names verses outside the registry`);
  }
}
