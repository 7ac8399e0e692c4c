import { describe, expect, it } from 'vitest';
import { blockDirection, classifyDictionaryParagraph, isolateHebrewRuns } from './dictionaryText';

describe('classifyDictionaryParagraph', () => {
  it.each([
    ['1. a wedding', 'dictionary-sense'],
    ['10. of times', 'dictionary-sense'],
    ['99.', 'dictionary-sense'],
    ['12.\tindented', 'dictionary-sense'],
    ['(b) two', 'dictionary-subpoint'],
    ['(a)', 'dictionary-subpoint'],
    ['1.5 neither', null],
    ['100. too many', null],
    ['0. zero', null],
    ['01. leading zero', null],
    ['1 no stop', null],
    ['(B) upper case', null],
    ['(ab) two letters', null],
    ['(a)b no space', null],
    ['I. Roman', null],
    ['plain text', null],
    ['', null],
  ])('"%s"', (paragraph, kind) => {
    expect(classifyDictionaryParagraph(paragraph)).toBe(kind);
  });
});

describe('isolateHebrewRuns', () => {
  it('keeps left-to-right text around one Hebrew word', () => {
    expect(isolateHebrewRuns('Aaron (Heb. אַהֲרוֹן), indecl.')).toEqual([
      { text: 'Aaron (Heb. ', rtl: false },
      { text: 'אַהֲרוֹן', rtl: true },
      { text: '), indecl.', rtl: false },
    ]);
  });

  it('joins Hebrew words separated by spaces, tabs and no-break spaces into one run', () => {
    expect(isolateHebrewRuns('for מִשְׁתֶּה הַיַּיִן\tבַּיִת\u00A0גָּדוֹל\u202Fטוֹב ;')).toEqual([
      { text: 'for ', rtl: false },
      { text: 'מִשְׁתֶּה הַיַּיִן\tבַּיִת\u00A0גָּדוֹל\u202Fטוֹב', rtl: true },
      { text: ' ;', rtl: false },
    ]);
  });

  it('does not join Hebrew words across punctuation', () => {
    expect(isolateHebrewRuns('חַג, מוֹעֵד').map((run) => run.rtl)).toEqual([true, false, true]);
  });

  it('takes directional formatting before each word and trailing pops into the run', () => {
    const text = 'see \u202Bאָב \u2067אַב\u2069\u202C here';
    expect(isolateHebrewRuns(text)).toEqual([
      { text: 'see ', rtl: false },
      { text: '\u202Bאָב \u2067אַב\u2069\u202C', rtl: true },
      { text: ' here', rtl: false },
    ]);
  });

  it('covers presentation forms and leaves text without Hebrew whole', () => {
    expect(isolateHebrewRuns('\uFB2Aא')).toEqual([{ text: '\uFB2Aא', rtl: true }]);
    expect(isolateHebrewRuns('λόγος, word')).toEqual([{ text: 'λόγος, word', rtl: false }]);
    expect(isolateHebrewRuns('')).toEqual([]);
  });

  it('loses no character', () => {
    const text = ' (Aram. אַבָּא, emphatic form of אַב = Heb. אָב, father) ';
    expect(
      isolateHebrewRuns(text)
        .map((run) => run.text)
        .join(''),
    ).toBe(text);
  });
});

describe('blockDirection', () => {
  it.each([
    ['בְּרֵאשִׁית בָּרָא', 'rtl'],
    ['בְּרֵאשִׁית 1:1 —', 'rtl'],
    ['Heb. בְּרֵאשִׁית', 'ltr'],
    ['ἐν ἀρχῇ בְּרֵאשִׁית', 'ltr'],
    ['1:1', 'ltr'],
  ])('"%s" reads %s', (text, direction) => {
    expect(blockDirection(text)).toBe(direction);
  });
});
