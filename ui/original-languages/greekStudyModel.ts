/**
 * The Greek study's plain rules: which interlinear rows are shown, how its address keys are
 * written, and how a verse text is cut around its word spans.
 */
import { withKey, withoutKeys } from '../foundations/addresses';
import type { AnalysisSegment, GreekToken } from './analysisTypes';
import { greekStudyMessages as m } from './messages';
import { describeGreekForm, describeNestleTag } from './morphology';

export const INTERLINEAR_ROWS = ['transliteration', 'lemma', 'strongs', 'grammar'] as const;
export type InterlinearRow = (typeof INTERLINEAR_ROWS)[number];

/** Known row names of a comma-separated list, in the fixed row order. */
export function parseRows(text: string | null | undefined): InterlinearRow[] {
  const named = new Set((text ?? '').split(',').map((name) => name.trim()));
  return INTERLINEAR_ROWS.filter((row) => named.has(row));
}

/** Rows from the address when it names them (even as none), else the saved choice. */
export function initialRows(params: URLSearchParams, saved: string | undefined): InterlinearRow[] {
  return params.has('greekRows') ? parseRows(params.get('greekRows')) : parseRows(saved);
}

export function formatRows(rows: readonly InterlinearRow[]): string {
  return INTERLINEAR_ROWS.filter((row) => rows.includes(row)).join(',');
}

/** The address after a change of display or rows: `greekRows` is always written. */
export function displayAddress(address: string, interlinear: boolean, rows: readonly InterlinearRow[]): string {
  const view = interlinear ? withKey(address, 'greekView', 'interlinear') : withoutKeys(address, ['greekView']);
  return withKey(view, 'greekRows', formatRows(rows));
}

export function tokenAddress(address: string, tokenId: string | null): string {
  return tokenId === null ? withoutKeys(address, ['token']) : withKey(address, 'token', tokenId);
}

export type TextPiece =
  | { readonly kind: 'text'; readonly text: string }
  | { readonly kind: 'word'; readonly token: GreekToken; readonly position: number };

/** The verse text as stored, each token's span replaced by the word; nothing else is lost. */
export function textPieces(segment: AnalysisSegment): TextPiece[] {
  const pieces: TextPiece[] = [];
  let at = 0;
  segment.tokens.forEach((token, index) => {
    if (token.start > at) pieces.push({ kind: 'text', text: segment.text.slice(at, token.start) });
    pieces.push({ kind: 'word', token, position: index + 1 });
    at = Math.max(at, token.end);
  });
  if (at < segment.text.length) pieces.push({ kind: 'text', text: segment.text.slice(at) });
  return pieces;
}

export interface InterlinearCell {
  readonly token: GreekToken;
  readonly position: number;
  /** The text before the first word (first cell only). */
  readonly before: string;
  /** The text up to the next word (or to the end), so punctuation stays with its word. */
  readonly after: string;
}

export function interlinearCells(segment: AnalysisSegment): InterlinearCell[] {
  const { tokens, text } = segment;
  return tokens.map((token, index) => ({
    token,
    position: index + 1,
    before: index === 0 ? text.slice(0, token.start) : '',
    after: text.slice(token.end, tokens[index + 1]?.start ?? text.length),
  }));
}

/** The grammar row: the function tag, and the form tag when it differs; the tooltip describes both. */
export function grammarRow(token: GreekToken): { text: string; title: string } {
  const functional = token.functional || m.noTag;
  const text = token.form === token.functional ? functional : `${functional} / ${token.form || m.noTag}`;
  const describedFunction = token.analysisReleaseId !== undefined ? token.functional : describeNestleTag(token.functional);
  return { text, title: m.grammarTooltip(describedFunction, describeGreekForm(token)) };
}

export function findToken(segments: readonly AnalysisSegment[], tokenId: string): GreekToken | undefined {
  for (const segment of segments) {
    const token = segment.tokens.find((candidate) => candidate.id === tokenId);
    if (token) return token;
  }
  return undefined;
}

/** The element id of a word button. */
export function wordElementId(tokenId: string): string {
  return `greek-word-${tokenId}`;
}

/** The Strong's number as the word shows it: the part before any tense-voice-mood code. */
export function strongsNumber(field: string): string {
  return field.split('&')[0] ?? '';
}
