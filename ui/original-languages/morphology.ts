/**
 * Readable descriptions of Greek morphology: the hyphenated Nestle tags of the New Testament
 * analysis (`V-2AAI-3S`) and the space-separated parsing labels of the Septuagint ("aor ind act").
 */
import { morphologyMessages as messages } from './messages';

const SEPARATOR = ' · ';

const PART_OF_SPEECH: Readonly<Record<string, string>> = {
  N: 'noun',
  A: 'adjective',
  T: 'article',
  V: 'verb',
  P: 'personal pronoun',
  R: 'relative pronoun',
  C: 'reciprocal pronoun',
  D: 'demonstrative pronoun',
  K: 'correlative pronoun',
  I: 'interrogative pronoun',
  X: 'indefinite pronoun',
  Q: 'correlative or interrogative pronoun',
  F: 'reflexive pronoun',
  S: 'possessive pronoun',
  ADV: 'adverb',
  CONJ: 'conjunction',
  COND: 'conditional particle',
  PRT: 'particle',
  PREP: 'preposition',
  INJ: 'interjection',
  ARAM: 'Aramaic',
  HEB: 'Hebrew',
};

const CASE: Readonly<Record<string, string>> = {
  N: 'nominative',
  V: 'vocative',
  G: 'genitive',
  D: 'dative',
  A: 'accusative',
};
const NUMBER: Readonly<Record<string, string>> = { S: 'singular', P: 'plural' };
const GENDER: Readonly<Record<string, string>> = { M: 'masculine', F: 'feminine', N: 'neuter' };
const PERSON: Readonly<Record<string, string>> = { '1': '1st person', '2': '2nd person', '3': '3rd person' };

const TENSE: Readonly<Record<string, string>> = {
  P: 'present',
  I: 'imperfect',
  F: 'future',
  '2F': 'second future',
  A: 'aorist',
  '2A': 'second aorist',
  R: 'perfect',
  '2R': 'second perfect',
  L: 'pluperfect',
  '2L': 'second pluperfect',
  X: 'tense not stated',
};
const VOICE: Readonly<Record<string, string>> = {
  A: 'active',
  M: 'middle',
  P: 'passive',
  E: 'middle or passive',
  D: 'middle deponent',
  O: 'passive deponent',
  N: 'middle or passive deponent',
  Q: 'impersonal active',
  X: 'voice not stated',
};
const MOOD: Readonly<Record<string, string>> = {
  I: 'indicative',
  S: 'subjunctive',
  O: 'optative',
  M: 'imperative',
  N: 'infinitive',
  P: 'participle',
  R: 'imperative participle',
};

const INDECLINABLE = new Set(['PRI', 'LI', 'OI', 'NUI']);
const VERB_BODY = /^(2?[PIFARLX])([AMPEDONQX])([ISOMNPR])$/;
const VERB_PERSON = /^([123])([SP])$/;
const VERB_CASE = /^([NVGDA])([SP])([MFN])$/;
const NOMINAL_BODY = /^([123])?([NVGDA])([SP])([MFN])?$/;

function join(labels: readonly (string | undefined)[]): string {
  return labels.filter((label): label is string => Boolean(label)).join(SEPARATOR);
}

/** The English description of a Nestle morphology tag (`V-PAP-NSM`, `P-1GS`, `N-PRI`, …). */
export function describeNestleTag(tag: string): string {
  const [head = '', body, tail] = tag.split('-');
  const partOfSpeech = PART_OF_SPEECH[head] ?? messages.unrecognized;
  const hasBody = body !== undefined && body !== '';
  if (hasBody && INDECLINABLE.has(body)) return join([partOfSpeech, messages.indeclinable(tag)]);

  if (head === 'V') {
    const verb = VERB_BODY.exec(body ?? '');
    if (!verb) return join([partOfSpeech, messages.additional(tag)]);
    const labels = [partOfSpeech, TENSE[verb[1]!], VOICE[verb[2]!], MOOD[verb[3]!]];
    const person = VERB_PERSON.exec(tail ?? '');
    const nominal = person ? null : VERB_CASE.exec(tail ?? '');
    if (person) labels.push(PERSON[person[1]!], NUMBER[person[2]!]);
    else if (nominal) labels.push(CASE[nominal[1]!], NUMBER[nominal[2]!], GENDER[nominal[3]!]);
    return join(labels);
  }

  if (!hasBody) return join([partOfSpeech]);
  const nominal = NOMINAL_BODY.exec(body);
  if (!nominal) return join([partOfSpeech, messages.additional(tag)]);
  const [, person, grammaticalCase, number, gender] = nominal;
  return join([
    partOfSpeech,
    person ? PERSON[person] : undefined,
    CASE[grammaticalCase!],
    NUMBER[number!],
    gender ? GENDER[gender] : undefined,
  ]);
}

const SEPTUAGINT_WORDS: Readonly<Record<string, string>> = {
  fem: 'feminine',
  masc: 'masculine',
  neut: 'neuter',
  nom: 'nominative',
  acc: 'accusative',
  gen: 'genitive',
  dat: 'dative',
  voc: 'vocative',
  sg: 'singular',
  pl: 'plural',
  aor: 'aorist',
  imperf: 'imperfect',
  perf: 'perfect',
  plup: 'pluperfect',
  fut: 'future',
  pres: 'present',
  ind: 'indicative',
  subj: 'subjunctive',
  opt: 'optative',
  imperat: 'imperative',
  act: 'active',
  mid: 'middle',
  pass: 'passive',
  inf: 'infinitive',
  part: 'participle',
  '1st': 'first person',
  '2nd': 'second person',
  '3rd': 'third person',
};

/** The English description of a Septuagint parsing label; unknown abbreviations pass through. */
export function describeSeptuagintParsing(label: string | null | undefined): string {
  const words = (label ?? '').split(/\s+/).filter((word) => word !== '');
  if (words.length === 0) return messages.unspecified;
  return words.map((word) => (Object.hasOwn(SEPTUAGINT_WORDS, word) ? SEPTUAGINT_WORDS[word] : word)).join(SEPARATOR);
}

/** Septuagint tokens carry `analysisReleaseId` and a parsing label; Nestle tokens a tag. */
export function describeGreekForm(token: { readonly form: string; readonly analysisReleaseId?: string }): string {
  return token.analysisReleaseId !== undefined ? describeSeptuagintParsing(token.form) : describeNestleTag(token.form);
}
