// Matching a parsed query against text: highlight ranges, excerpts and the consecutive-position
// test the search applies to blocks and titles.
import { tokenize, tokenStream } from './tokenize';

export interface Range {
  start: number;
  end: number;
}

/** Starting positions in `values` where the group's tokens follow each other. */
function groupStarts(values: readonly string[], group: readonly string[]): number[] {
  const starts: number[] = [];
  for (let i = 0; i + group.length <= values.length; i++) {
    if (group.every((token, k) => values[i + k] === token)) starts.push(i);
  }
  return starts;
}

/** Whether every group stands at consecutive positions of the text (a title, a block). */
export function textSatisfies(text: string, groups: readonly (readonly string[])[]): boolean {
  const values = tokenize(text).map((token) => token.value);
  return groups.every((group) => groupStarts(values, group).length > 0);
}

/** Ranges of the text to mark for the query, sorted, with overlapping or touching ranges merged. */
export function highlightRanges(text: string, groups: readonly (readonly string[])[]): Range[] {
  const tokens = tokenize(text);
  const values = tokens.map((token) => token.value);
  const ranges: Range[] = [];
  for (const group of groups) {
    if (group.length === 0) continue;
    for (const start of groupStarts(values, group)) {
      ranges.push({ start: tokens[start]!.start, end: tokens[start + group.length - 1]!.end });
    }
  }
  ranges.sort((a, b) => a.start - b.start);
  const merged: Range[] = [];
  for (const range of ranges) {
    const last = merged[merged.length - 1];
    if (last && range.start <= last.end) last.end = Math.max(last.end, range.end);
    else merged.push({ ...range });
  }
  return merged;
}

const excerptLead = 90;
const excerptLength = 360;

/**
 * Where the first highlight range of the text begins: the earliest start of any group's match.
 * The text is read only as far as needed (commentary paragraphs run to many thousand characters).
 */
function firstHighlightStart(text: string, groups: readonly (readonly string[])[]): number | undefined {
  const longest = Math.max(0, ...groups.map((group) => group.length));
  if (longest === 0) return undefined;
  const values: string[] = [];
  const starts: number[] = [];
  let best: number | undefined;
  for (const token of tokenStream(text)) {
    // No match can start before the best one once its longest group would have ended.
    if (best !== undefined && values.length >= best + longest) break;
    values.push(token.value);
    starts.push(token.start);
    const last = values.length - 1;
    for (const group of groups) {
      const first = last - group.length + 1;
      if (group.length === 0 || first < 0 || (best !== undefined && first >= best)) continue;
      if (group.every((value, k) => values[first + k] === value)) best = first;
    }
  }
  return best === undefined ? undefined : starts[best];
}

/** Up to 360 code units of the text, starting 90 before the first highlight, with "…" where cut. */
export function excerpt(text: string, groups: readonly (readonly string[])[]): string {
  const first = firstHighlightStart(text, groups);
  const start = first !== undefined ? Math.max(0, first - excerptLead) : 0;
  const end = Math.min(text.length, start + excerptLength);
  return (start > 0 ? '…' : '') + text.slice(start, end) + (end < text.length ? '…' : '');
}

const documentIdOrder = new Intl.Collator('en', { numeric: true });
const collectionOrder = new Intl.Collator();

/** Result order: score descending, then collection id, then document id with numbers by value. */
export function compareResults(
  a: { score: number; collection: string; id: string },
  b: { score: number; collection: string; id: string },
): number {
  return (
    b.score - a.score ||
    collectionOrder.compare(a.collection, b.collection) ||
    documentIdOrder.compare(a.id, b.id)
  );
}
