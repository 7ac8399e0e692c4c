/**
 * The Scripture reference model: the 66-book canon table, anchors (`JHN.3.16`), ranges and range
 * lists, the parsing of typed references and the display form. Every other module names passages
 * through these operations instead of parsing references itself.
 */
import canon from './canon.json' with { type: 'json' };
import { CodedError } from './errors.ts';
import { referenceMessages as messages } from './messages.ts';

export interface Book {
  /** Canonical position, 0 (Genesis) to 65 (Revelation). */
  readonly order: number;
  readonly code: string;
  readonly name: string;
  /** Verses in each chapter; index 0 is chapter 1. */
  readonly verses: readonly number[];
  /** Names a reader may type, always including the code and the name. */
  readonly aliases: readonly string[];
}

/** One verse, `BOOK.C.V`. */
export type Anchor = string;

export interface AnchorParts {
  readonly book: string;
  readonly chapter: number;
  readonly verse: number;
}

export interface Range {
  readonly start: Anchor;
  readonly end: Anchor;
}

export interface ChapterRef {
  readonly book: string;
  readonly chapter: number;
}

export type InvalidReferenceError = CodedError<'invalid-reference'>;

function referenceError(message: string): InvalidReferenceError {
  return new CodedError('invalid-reference', message);
}

const OLD_TESTAMENT_BOOKS = 39;

export const books: readonly Book[] = canon.books.map((entry, order) => ({
  order,
  code: entry.code,
  name: entry.name,
  verses: entry.verses,
  aliases: [entry.code, entry.name, ...entry.aliases],
}));

const booksByCode = new Map(books.map((book) => [book.code, book]));

function normaliseAlias(text: string): string {
  return text.toLowerCase().replace(/[.\s]/g, '');
}

// Aliases may be shared ("Phi"); the earlier book wins because it is entered first.
const booksByAlias = new Map<string, Book>();
for (const book of books) {
  for (const alias of book.aliases) {
    const key = normaliseAlias(alias);
    if (!booksByAlias.has(key)) booksByAlias.set(key, book);
  }
}

// Ordinal of the first verse of every chapter, counted over the whole canon, so that canonical
// order, "next verse" and range expansion are integer arithmetic.
const chapterStarts: number[][] = [];
let totalVerses = 0;
for (const book of books) {
  chapterStarts.push(
    book.verses.map((count) => {
      totalVerses += count;
      return totalVerses - count;
    }),
  );
}
const ordinalBooks = new Uint8Array(totalVerses);
for (const book of books) {
  const first = chapterStarts[book.order]![0]!;
  const after = book.order + 1 < books.length ? chapterStarts[book.order + 1]![0]! : totalVerses;
  ordinalBooks.fill(book.order, first, after);
}

function ordinalOf(parts: AnchorParts): number {
  const book = booksByCode.get(parts.book)!;
  return chapterStarts[book.order]![parts.chapter - 1]! + parts.verse - 1;
}

function partsAt(ordinal: number): AnchorParts {
  const book = books[ordinalBooks[ordinal]!]!;
  const starts = chapterStarts[book.order]!;
  let chapter = starts.length;
  while (starts[chapter - 1]! > ordinal) chapter--;
  return { book: book.code, chapter, verse: ordinal - starts[chapter - 1]! + 1 };
}

function formatAnchorParts({ book, chapter, verse }: AnchorParts): Anchor {
  return `${book}.${chapter}.${verse}`;
}

function validParts(book: string, chapter: number, verse: number): AnchorParts | undefined {
  const entry = booksByCode.get(book);
  const count = entry?.verses[chapter - 1];
  if (count === undefined || chapter < 1 || verse < 1 || verse > count) return undefined;
  return { book, chapter, verse };
}

/** The registry book one of whose aliases equals the text, ignoring case, dots and whitespace. */
export function findBook(text: string): Book | undefined {
  return booksByAlias.get(normaliseAlias(text));
}

export function isOldTestament(code: string): boolean {
  const book = booksByCode.get(code);
  return book !== undefined && book.order < OLD_TESTAMENT_BOOKS;
}

const ANCHOR_FORM = /^([A-Z0-9]{3})\.(\d+)\.(\d+)$/;
const ANCHOR_FORM_ANY_CASE = /^([A-Z0-9]{3})\.(\d+)\.(\d+)$/i;

export function parseAnchor(text: string): AnchorParts {
  const match = ANCHOR_FORM.exec(text);
  if (!match) throw referenceError(messages.malformedAnchor);
  const parts = validParts(match[1]!, Number(match[2]), Number(match[3]));
  if (!parts) throw referenceError(messages.outsideRegistry);
  return parts;
}

// Views compare the same anchors many thousand times (units and connections against every verse
// shown), so each anchor text is parsed once; only valid anchors are kept, at most one per text.
const anchorOrdinals = new Map<string, number>();

function anchorOrdinal(text: Anchor): number {
  let ordinal = anchorOrdinals.get(text);
  if (ordinal === undefined) {
    ordinal = ordinalOf(parseAnchor(text));
    anchorOrdinals.set(text, ordinal);
  }
  return ordinal;
}

export function compareAnchors(a: Anchor, b: Anchor): number {
  return anchorOrdinal(a) - anchorOrdinal(b);
}

function checkedOrdinals(range: Range): [number, number] {
  const first = anchorOrdinal(range.start);
  const last = anchorOrdinal(range.end);
  if (first > last) throw referenceError(messages.endsBeforeStart);
  return [first, last];
}

/** Every anchor from start to end inclusive, across chapters and books. */
export function expandRange(range: Range): Anchor[] {
  const [first, last] = checkedOrdinals(range);
  const anchors: Anchor[] = [];
  let { book: code, chapter, verse } = partsAt(first);
  let book = booksByCode.get(code)!;
  for (let ordinal = first; ordinal <= last; ordinal++) {
    anchors.push(`${book.code}.${chapter}.${verse}`);
    if (verse < book.verses[chapter - 1]!) {
      verse++;
    } else if (chapter < book.verses.length) {
      chapter++;
      verse = 1;
    } else if (ordinal < last) {
      book = books[book.order + 1]!;
      chapter = 1;
      verse = 1;
    }
  }
  return anchors;
}

export function chapterRange(code: string, chapter: number): Range {
  const count = booksByCode.get(code)?.verses[chapter - 1];
  if (count === undefined || !Number.isInteger(chapter) || chapter < 1) {
    throw referenceError(messages.unknownChapter);
  }
  return { start: `${code}.${chapter}.1`, end: `${code}.${chapter}.${count}` };
}

/** The chapter before (-1) or after (+1), across book boundaries; none past either end. */
export function adjacentChapter(code: string, chapter: number, direction: -1 | 1): ChapterRef | undefined {
  const book = booksByCode.get(code);
  if (!book || !Number.isInteger(chapter) || chapter < 1 || chapter > book.verses.length) return undefined;
  const next = chapter + direction;
  if (next >= 1 && next <= book.verses.length) return { book: code, chapter: next };
  const neighbour = books[book.order + direction];
  if (!neighbour) return undefined;
  return { book: neighbour.code, chapter: direction < 0 ? neighbour.verses.length : 1 };
}

type ReferenceKind = 'verse' | 'chapter';

interface ParsedReference {
  range: Range;
  /** "chapter" when the text named a whole chapter of a book with several chapters. */
  kind: ReferenceKind;
}

function verseRange(book: string, chapter: number, verse: number): Range {
  const parts = validParts(book, chapter, verse);
  if (!parts) throw referenceError(messages.outsideRegistry);
  const anchor = formatAnchorParts(parts);
  return { start: anchor, end: anchor };
}

const RELATIVE_FORM = /^(\d+)(?::(\d+))?$/;
const BOOK_AND_NUMBERS = /^(.+?)\s+(\d+)(?::(\d+))?$/;

function parseReferenceWithKind(input: string, context?: Anchor): ParsedReference {
  const text = input.trim();

  const anchor = ANCHOR_FORM_ANY_CASE.exec(text);
  if (anchor) {
    const parts = parseAnchor(`${anchor[1]!.toUpperCase()}.${Number(anchor[2])}.${Number(anchor[3])}`);
    return { range: verseRange(parts.book, parts.chapter, parts.verse), kind: 'verse' };
  }

  const relative = context === undefined ? null : RELATIVE_FORM.exec(text);
  if (relative && context !== undefined) {
    const base = parseAnchor(context);
    const range =
      relative[2] === undefined
        ? verseRange(base.book, base.chapter, Number(relative[1]))
        : verseRange(base.book, Number(relative[1]), Number(relative[2]));
    return { range, kind: 'verse' };
  }

  const wholeBook = findBook(text);
  if (wholeBook && wholeBook.verses.length === 1) {
    return { range: chapterRange(wholeBook.code, 1), kind: 'verse' };
  }

  const match = BOOK_AND_NUMBERS.exec(text);
  if (!match) throw referenceError(messages.notAReference);
  const book = findBook(match[1]!);
  if (!book) throw referenceError(messages.unknownBook);
  const first = Number(match[2]);
  const second = match[3] === undefined ? undefined : Number(match[3]);

  if (book.verses.length === 1 && second === undefined) {
    return { range: verseRange(book.code, 1, first), kind: 'verse' };
  }
  const start = verseRange(book.code, first, second ?? 1);
  if (second !== undefined) return { range: start, kind: 'verse' };
  return { range: chapterRange(book.code, first), kind: 'chapter' };
}

/** One range from typed text; `context` resolves bare "V" and "C:V". */
export function parseReference(text: string, context?: Anchor): Range {
  return parseReferenceWithKind(text, context).range;
}

const ONLY_DIGITS = /^\d+$/;

/** A passage typed as "John 3:16-18; Romans 5:8", validated and in order. */
export function parseRangeList(text: string): Range[] {
  const ranges: Range[] = [];
  for (const part of text.trim().split(';')) {
    const pieces = part.trim().split(/\s*[-–]\s*/);
    if (pieces.length > 2 || pieces.some((piece) => piece === '')) {
      throw referenceError(messages.rangeSides);
    }
    const [first, second] = pieces as [string, string | undefined];
    const start = parseReferenceWithKind(first);
    let end: Range;
    if (second === undefined) {
      end = start.range;
    } else if (start.kind === 'chapter' && ONLY_DIGITS.test(second)) {
      end = chapterRange(parseAnchor(start.range.start).book, Number(second));
    } else {
      end = parseReference(second, start.range.start);
    }
    const range = { start: start.range.start, end: end.end };
    checkedOrdinals(range);
    ranges.push(range);
  }
  for (let i = 1; i < ranges.length; i++) {
    if (compareAnchors(ranges[i]!.start, ranges[i - 1]!.end) <= 0) {
      throw referenceError(messages.rangeOrder);
    }
  }
  return ranges;
}

/** "John 3:16"; text that is not a valid anchor comes back unchanged. */
export function formatAnchor(anchor: Anchor): string {
  const match = ANCHOR_FORM.exec(anchor);
  const parts = match && validParts(match[1]!, Number(match[2]), Number(match[3]));
  if (!parts) return anchor;
  return `${booksByCode.get(parts.book)!.name} ${parts.chapter}:${parts.verse}`;
}

/**
 * The display form, "John 3:16–18; Romans 5:8": the verses of all ranges, merged into runs of
 * consecutive verses (a run continues across chapter and book ends).
 */
export function formatRanges(ranges: readonly Range[]): string {
  // Merging sorted ordinal intervals gives the same runs as expanding verse by verse.
  const spans = ranges.map(checkedOrdinals).sort((a, b) => a[0] - b[0]);
  const runs: [number, number][] = [];
  for (const [first, last] of spans) {
    const current = runs[runs.length - 1];
    if (current && first <= current[1] + 1) current[1] = Math.max(current[1], last);
    else runs.push([first, last]);
  }
  return runs.map(([first, last]) => formatRun(partsAt(first), partsAt(last))).join('; ');
}

function formatRun(start: AnchorParts, end: AnchorParts): string {
  const opening = formatAnchor(formatAnchorParts(start));
  if (start.book === end.book && start.chapter === end.chapter && start.verse === end.verse) return opening;
  let closing: string;
  if (start.book !== end.book) closing = formatAnchor(formatAnchorParts(end));
  else if (start.chapter !== end.chapter) closing = `${end.chapter}:${end.verse}`;
  else closing = `${end.verse}`;
  return `${opening}–${closing}`;
}

/** True when each range starts no later than the other ends. */
export function rangesOverlap(a: Range, b: Range): boolean {
  return compareAnchors(a.start, b.end) <= 0 && compareAnchors(b.start, a.end) <= 0;
}
