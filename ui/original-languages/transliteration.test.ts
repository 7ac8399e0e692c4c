import { describe, expect, it } from 'vitest';
import { transliterateGreek } from './transliteration';

describe('transliterateGreek', () => {
  it.each([
    ['Ἰησοῦ', 'Iēsou'],
    ['υἱοῦ', 'huiou'],
    ['ἄγγελος', 'angelos'],
    ['ἐγκαλέω', 'enkaleō'],
    ['εὑρίσκω', 'heuriskō'],
    ['αὑτοῦ', 'hautou'],
    ['ῥῆμα', 'rhēma'],
    ['Μωϋσέως', 'Mōyseōs'],
    ['Σφίγξ', 'Sphinx'],
    ['Υἱός', 'Huios'],
    ['Ῥώμη', 'Rhōmē'],
    // The article: the breathing on the diphthong's second vowel is read first.
    ['οἱ', 'hoi'],
    ['Οὗτος', 'Houtos'],
    ['ὁ λόγος', 'ho logos'],
    ['ψυχῇ', 'psychē'],
    ['Χριστός', 'Christos'],
    ['θεός', 'theos'],
    ['ἀρχῇ', 'archē'],
    // γκ is n only inside a word's run of clusters: not at the start, not before a final κ.
    ['γκ', 'gk'],
    ['ἀγκ', 'agk'],
    // Unmarked breathing is never supplied.
    ['ιερος', 'ieros'],
    // Diaeresis keeps the vowels apart.
    ['πραΰς', 'prays'],
    ['Ἠσαΐας', 'Ēsaias'],
    // Lunate sigma and non-Greek text.
    ['ϲῶμα', 'sōma'],
    ['λόγος, 3:16!', 'logos, 3:16!'],
    ['', ''],
  ])('%s → %s', (greek, latin) => {
    expect(transliterateGreek(greek)).toBe(latin);
  });

  it('reads precomposed and decomposed input alike and drops a leading stray mark', () => {
    expect(transliterateGreek('λ\u1f79γος')).toBe('logos');
    expect(transliterateGreek('\u0301λόγος')).toBe('logos');
  });
});
