import { describe, expect, it } from 'vitest';
import { parseExplanation, parseParagraph, type MarkupPart } from './markup';

describe('explanation markup', () => {
  const cases: [string, MarkupPart[]][] = [
    ['Plain text only.', [{ kind: 'text', text: 'Plain text only.' }]],
    [
      'BYZ adds it [S3, S4,S6 , S7]. See [C1].',
      [
        { kind: 'text', text: 'BYZ adds it ' },
        { kind: 'sources', ids: ['S3', 'S4', 'S6', 'S7'] },
        { kind: 'text', text: '. See ' },
        { kind: 'sources', ids: ['C1'] },
        { kind: 'text', text: '.' },
      ],
    ],
    ['He wrote [sic] and [S1 and S2] and [X3].', [{ kind: 'text', text: 'He wrote [sic] and [S1 and S2] and [X3].' }]],
    [
      'A **bold** and an *italic* word.',
      [
        { kind: 'text', text: 'A ' },
        { kind: 'bold', text: 'bold' },
        { kind: 'text', text: ' and an ' },
        { kind: 'italic', text: 'italic' },
        { kind: 'text', text: ' word.' },
      ],
    ],
  ];

  it.each(cases)('%s', (text, parts) => {
    expect(parseParagraph(text)).toEqual(parts);
  });

  it('splits paragraphs at blank lines only', () => {
    expect(parseExplanation('One\nline.\n\n  \nTwo.\n \nThree.').map((parts) => parts.map((part) => ('text' in part ? part.text : '')))).toEqual([
      ['One\nline.'],
      ['Two.'],
      ['Three.'],
    ]);
  });
});
