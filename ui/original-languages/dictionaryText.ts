/**
 * Helpers for showing dictionary text: the paragraph kinds that views indent or space, and the
 * Hebrew runs inside otherwise left-to-right text, which are shown as isolated right-to-left text.
 */

export type DictionaryParagraphKind = 'dictionary-sense' | 'dictionary-subpoint';

const SENSE = /^[1-9]\d?\.(?:\s|$)/u;
const SUBPOINT = /^\([a-z]\)(?:\s|$)/u;

/** `1. ` … `99. ` starts a sense, `(a) ` a subpoint; anything else is plain. */
export function classifyDictionaryParagraph(paragraph: string): DictionaryParagraphKind | null {
  if (SENSE.test(paragraph)) return 'dictionary-sense';
  if (SUBPOINT.test(paragraph)) return 'dictionary-subpoint';
  return null;
}

export interface TextRun {
  readonly text: string;
  readonly rtl: boolean;
}

const HEBREW = '[\\u0590-\\u05FF\\uFB1D-\\uFB4F]';
const FORMATTING = '[\\u202A-\\u202E\\u2066-\\u2069]';
const WORD = `${FORMATTING}*${HEBREW}+`;
const JOIN = '[ \\t\\u00A0\\u202F]+';
const POP = '[\\u202C\\u2069]*';
const HEBREW_RUN = new RegExp(`${WORD}(?:${JOIN}${WORD})*${POP}`, 'gu');
const HEBREW_LETTER = new RegExp(HEBREW, 'u');
const LATIN_OR_GREEK_LETTER = /[\p{Script=Latin}\p{Script=Greek}]/u;

/** The text cut into left-to-right stretches and maximal Hebrew runs, in order; nothing is lost. */
export function isolateHebrewRuns(text: string): TextRun[] {
  const runs: TextRun[] = [];
  let last = 0;
  for (const match of text.matchAll(HEBREW_RUN)) {
    const start = match.index;
    if (start > last) runs.push({ text: text.slice(last, start), rtl: false });
    runs.push({ text: match[0], rtl: true });
    last = start + match[0].length;
  }
  if (last < text.length) runs.push({ text: text.slice(last), rtl: false });
  return runs;
}

/** A block reads right to left only when it has Hebrew letters and no Latin or Greek letters. */
export function blockDirection(text: string): 'rtl' | 'ltr' {
  return HEBREW_LETTER.test(text) && !LATIN_OR_GREEK_LETTER.test(text) ? 'rtl' : 'ltr';
}
