import { describe, expect, it } from 'vitest';
import { displayAddress, initialRows, parseRows, textPieces, tokenAddress } from './greekStudyModel';
import { segment } from './testing/greekFixtures';

const BASE = '/read/ROM/3?translation=BSB&passage=ROM.3.23-ROM.3.26%3BROM.5.8&panel=greek';

describe('interlinear rows', () => {
  it.each([
    ['lemma,bogus,grammar', ['lemma', 'grammar']],
    ['grammar,transliteration,grammar', ['transliteration', 'grammar']],
    ['', []],
    [' strongs , lemma', ['lemma', 'strongs']],
  ])('reads %j as %j', (text, rows) => {
    expect(parseRows(text)).toEqual(rows);
  });

  it('takes the address’s rows, even none, over the saved ones', () => {
    expect(initialRows(new URLSearchParams('greekRows='), 'lemma')).toEqual([]);
    expect(initialRows(new URLSearchParams(''), 'lemma,strongs')).toEqual(['lemma', 'strongs']);
  });
});

describe('address keys', () => {
  it('writes the display and the rows in place, leaving the other keys as they were', () => {
    const interlinear = displayAddress(BASE, true, ['lemma', 'grammar']);
    expect(interlinear).toBe(`${BASE}&greekView=interlinear&greekRows=lemma%2Cgrammar`);
    expect(displayAddress(interlinear, false, [])).toBe(`${BASE}&greekRows=`);
  });

  it('sets and clears the chosen word', () => {
    const chosen = tokenAddress(BASE, 'ROM.3.23!4');
    expect(chosen).toBe(`${BASE}&token=ROM.3.23!4`);
    expect(tokenAddress(tokenAddress(chosen, 'ROM.3.24!1'), null)).toBe(BASE);
  });
});

describe('verse text around the words', () => {
  it('keeps text before the first word, between words and after the last', () => {
    const verse = segment('JHN.1.1', [{ surface: 'Ἐν', lemma: 'ἐν' }, { surface: 'ἀρχῇ', lemma: 'ἀρχή' }], { before: '[', after: '].' });
    expect(textPieces(verse).map((piece) => (piece.kind === 'text' ? piece.text : `<${piece.position}>`))).toEqual([
      '[',
      '<1>',
      ' ',
      '<2>',
      '].',
    ]);
  });
});
