// Posting lists of the search index: base64 of pairs (block step, position) as little-endian
// base-128 varints. A positive block step starts a new block and carries an absolute position; a
// zero step stays in the block and adds to the position.
import { SearchError, searchMessages } from './messages';

export interface Posting {
  block: number;
  position: number;
}

const maxVarintBytes = 5;

function base64Bytes(text: string): Uint8Array {
  let binary: string;
  try {
    binary = atob(text);
  } catch {
    throw new SearchError(searchMessages.invalidPostings);
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/**
 * Visits the postings of one term in a collection of `blockCount` blocks, in order. Fails with
 * "Invalid search postings." on a varint longer than five bytes or cut off, and "Invalid search
 * block." on a block number past the collection.
 */
function visitPostings(encoded: string, blockCount: number, visit: (block: number, position: number) => void): void {
  const bytes = base64Bytes(encoded);
  let offset = 0;
  const readVarint = (): number => {
    let value = 0;
    for (let i = 0; i < maxVarintBytes; i++) {
      if (offset >= bytes.length) throw new SearchError(searchMessages.invalidPostings);
      const byte = bytes[offset++]!;
      // Multiplication, not shifts: a fifth group can reach past 2^31.
      value += (byte & 0x7f) * 2 ** (7 * i);
      if (byte < 0x80) return value;
    }
    throw new SearchError(searchMessages.invalidPostings);
  };
  let block = 0;
  let position = 0;
  while (offset < bytes.length) {
    const step = readVarint();
    const positionStep = readVarint();
    block += step;
    position = step > 0 ? positionStep : position + positionStep;
    if (block >= blockCount) throw new SearchError(searchMessages.invalidBlock);
    visit(block, position);
  }
}

/** The postings of one term, in order (see visitPostings for the failures). */
export function decodePostings(encoded: string, blockCount: number): Posting[] {
  const postings: Posting[] = [];
  visitPostings(encoded, blockCount, (block, position) => postings.push({ block, position }));
  return postings;
}

/** Postings grouped by block, each block's positions ascending. */
export function postingsByBlock(postings: readonly Posting[]): Map<number, number[]> {
  const byBlock = new Map<number, number[]>();
  for (const { block, position } of postings) add(byBlock, block, position);
  return byBlock;
}

/**
 * The postings of one term grouped by block, decoded straight into the groups: a very common word
 * has hundreds of thousands of postings, and no record is made for each.
 */
export function decodePostingsByBlock(encoded: string, blockCount: number): Map<number, number[]> {
  const byBlock = new Map<number, number[]>();
  let lastBlock = -1;
  let positions: number[] = [];
  visitPostings(encoded, blockCount, (block, position) => {
    // Postings come block by block, so the list of the block before is still at hand.
    if (block !== lastBlock) {
      positions = [];
      byBlock.set(block, positions);
      lastBlock = block;
    }
    positions.push(position);
  });
  return byBlock;
}

function add(byBlock: Map<number, number[]>, block: number, position: number): void {
  const positions = byBlock.get(block);
  if (positions) positions.push(position);
  else byBlock.set(block, [position]);
}
