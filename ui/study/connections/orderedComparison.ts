/**
 * One longest common subsequence of two token lists, by exact NFC keys. The table is of unsigned
 * 16-bit cells, so the product of the lengths is capped: past it the comparison is refused rather
 * than risking a table of hundreds of megabytes.
 */
import { unavailableData } from '../../foundations/dataErrors';
import { pairedGreekMessages } from './messages';

export const ORDERED_COMPARISON_LIMIT = 4_000_000;

export interface OrderedMatch {
  readonly left: ReadonlySet<number>;
  readonly right: ReadonlySet<number>;
  readonly count: number;
}

export function orderedComparison(left: readonly string[], right: readonly string[]): OrderedMatch {
  if (left.length * right.length > ORDERED_COMPARISON_LIMIT) throw unavailableData(pairedGreekMessages.tooLarge);
  const a = left.map((key) => key.normalize('NFC'));
  const b = right.map((key) => key.normalize('NFC'));
  const width = b.length + 1;
  const table = new Uint16Array((a.length + 1) * width);
  const matches = (i: number, j: number) => a[i] !== '' && a[i] === b[j];
  for (let i = a.length - 1; i >= 0; i--) {
    for (let j = b.length - 1; j >= 0; j--) {
      table[i * width + j] = matches(i, j)
        ? table[(i + 1) * width + j + 1]! + 1
        : Math.max(table[(i + 1) * width + j]!, table[i * width + j + 1]!);
    }
  }
  const leftMarks = new Set<number>();
  const rightMarks = new Set<number>();
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) {
    if (matches(i, j)) {
      leftMarks.add(i++);
      rightMarks.add(j++);
    } else if (table[(i + 1) * width + j]! >= table[i * width + j + 1]!) {
      i++;
    } else {
      j++;
    }
  }
  return { left: leftMarks, right: rightMarks, count: leftMarks.size };
}

/** The NFC lemmas both sides carry. */
export function sharedLemmas(left: readonly string[], right: readonly string[]): Set<string> {
  const own = new Set(left.filter((lemma) => lemma !== '').map((lemma) => lemma.normalize('NFC')));
  return new Set(right.filter((lemma) => lemma !== '').map((lemma) => lemma.normalize('NFC')).filter((lemma) => own.has(lemma)));
}
