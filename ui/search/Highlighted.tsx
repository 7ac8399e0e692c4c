/**
 * Query matches shown in text: the highlight ranges are computed on the whole text, then each
 * Hebrew or other run of it receives the parts of the ranges that fall inside it.
 */
import type { JSX } from 'preact';
import { isolateHebrewRuns } from '../original-languages';
import { highlightRanges, type Range } from './match';

type Groups = readonly (readonly string[])[];

function pieces(text: string, offset: number, ranges: readonly Range[]): (string | JSX.Element)[] {
  const end = offset + text.length;
  const out: (string | JSX.Element)[] = [];
  let at = offset;
  for (const range of ranges) {
    if (range.end <= at || range.start >= end) continue;
    const start = Math.max(range.start, at);
    const stop = Math.min(range.end, end);
    if (start > at) out.push(text.slice(at - offset, start - offset));
    out.push(<mark class="search-mark">{text.slice(start - offset, stop - offset)}</mark>);
    at = stop;
  }
  if (at < end) out.push(text.slice(at - offset));
  return out;
}

export function Highlighted({ text, groups }: { text: string; groups: Groups }): JSX.Element {
  const ranges = highlightRanges(text, groups);
  let offset = 0;
  return (
    <>
      {isolateHebrewRuns(text).map((run, index) => {
        const start = offset;
        offset += run.text.length;
        const content = pieces(run.text, start, ranges);
        return run.rtl ? (
          <bdi key={index} dir="rtl" class="hebrew-run">
            {content}
          </bdi>
        ) : (
          <span key={index}>{content}</span>
        );
      })}
    </>
  );
}

const BLOCK_ELEMENTS = 'p,li,h1,h2,h3,h4,h5,h6,blockquote,pre,td,th,dt,dd,figcaption';

/**
 * Marks the query's matches in the rendered text under `root`, replacing earlier marks. The text of
 * each block (paragraph, heading, list item) is joined in document order, and a match crossing an
 * element boundary inside it is marked piece by piece; as in the search itself, a phrase never
 * runs from one block into the next.
 */
export function markMatches(root: HTMLElement, groups: Groups): void {
  for (const mark of [...root.querySelectorAll('mark.search-mark')]) mark.replaceWith(...mark.childNodes);
  root.normalize();
  const walker = root.ownerDocument.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const blocks = new Map<Element | null, Text[]>();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const block = node.parentElement?.closest(BLOCK_ELEMENTS) ?? null;
    const nodes = blocks.get(block) ?? [];
    nodes.push(node as Text);
    blocks.set(block, nodes);
  }
  for (const nodes of blocks.values()) markBlock(root.ownerDocument, nodes, groups);
}

function markBlock(document: Document, nodes: readonly Text[], groups: Groups): void {
  const starts: number[] = [];
  let joined = '';
  for (const node of nodes) {
    starts.push(joined.length);
    joined += node.data;
  }
  const ranges = highlightRanges(joined, groups);
  if (ranges.length === 0) return;
  nodes.forEach((node, index) => {
    const start = starts[index]!;
    const end = start + node.data.length;
    const inside = ranges.filter((range) => range.start < end && range.end > start);
    // From the last piece back, so that the earlier offsets stay valid while the node is split.
    for (const range of inside.reverse()) {
      const from = Math.max(range.start, start) - start;
      const to = Math.min(range.end, end) - start;
      const piece = node.splitText(from);
      piece.splitText(to - from);
      const mark = document.createElement('mark');
      mark.className = 'search-mark';
      piece.replaceWith(mark);
      mark.append(piece);
    }
  });
}
