import { describe, expect, it } from 'vitest';
import { highlightMatches } from './highlight';

function marked(text: string, query: string): string {
  return highlightMatches(text, query)
    .map((piece) => (piece.marked ? `[${piece.text}]` : piece.text))
    .join('');
}

describe('highlightMatches', () => {
  it.each([
    ['whole words of any case', 'Grace to you, and grace.', 'GRACE', '[Grace] to you, and [grace].'],
    ['words in any order, never inside longer words', 'By grace through faith; graceful', 'faith grace', 'By [grace] through [faith]; graceful'],
    ['digits are words too', 'In year 12 of the reign', '12', 'In year [12] of the reign'],
    ['a quoted phrase, case-insensitively', 'The Son of God and the son of man', '"the son of"', '[The Son of] God and [the son of] man'],
    ['phrase occurrences do not overlap', 'aaaa', '"aa"', '[aa][aa]'],
    ['a phrase may cross word edges', 'graceful', '"ace"', 'gr[ace]ful'],
    ['nothing when the query has no words', 'Grace', '  ?! ', 'Grace'],
    ['nothing for empty quotes', 'Grace', '""', 'Grace'],
    ['accented letters stay in their word', 'Ἐν ἀρχῇ ἦν ὁ λόγος', 'λόγος', 'Ἐν ἀρχῇ ἦν ὁ [λόγος]'],
  ])('marks %s', (_name, text, query, expected) => {
    expect(marked(text, query)).toBe(expected);
  });

  it('maps a phrase back to the original characters when lower-casing changes the length', () => {
    // "İ" lower-cases to two code units; the match after it must still line up.
    expect(marked('İstanbul grace', '"grace"')).toBe('İstanbul [grace]');
    expect(marked('xİy', '"i̇y"')).toBe('x[İy]');
  });
});
