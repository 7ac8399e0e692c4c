/** Small Greek records and a replaceable data set for the Greek view tests. */
import type { AnalysisSegment, GreekToken, StrongsGreekEntry } from '../analysisTypes';
import type { GreekSources } from '../greekSources';
import type { AbbottSmithEntry, DodsonLookup } from '../lexicons';

export interface WordSpec {
  surface: string;
  lemma: string;
  strongs?: string;
  gloss?: string | null;
  functional?: string;
  form?: string;
}

/** A segment whose text is the words joined by spaces, with the given text around them. */
export function segment(sourceRef: string, words: readonly WordSpec[], around: { before?: string; after?: string; separators?: string[] } = {}): AnalysisSegment {
  let text = around.before ?? '';
  const tokens: GreekToken[] = words.map((word, index) => {
    if (index > 0) text += around.separators?.[index - 1] ?? ' ';
    const start = text.length;
    text += word.surface;
    return {
      id: `${sourceRef}!${index + 1}`,
      surface: word.surface,
      start,
      end: text.length,
      sourceText: word.surface,
      sourceId: `morph/Nestle1904.csv#line=${index + 10}`,
      lemma: word.lemma,
      lemmaId: '0123456789abcdef0123',
      functional: word.functional ?? 'N-NSM',
      form: word.form ?? word.functional ?? 'N-NSM',
      strongs: word.strongs ?? '3056',
      gloss: word.gloss === undefined ? 'word' : word.gloss,
      glossSourceId: word.gloss === null ? null : `glosses/berean-interlinear-glosses.xml#John.1.1!${index + 1}`,
    };
  });
  text += around.after ?? '';
  return { sourceRef, anchors: [sourceRef], text, status: 'available', tokens };
}

export function unavailableSegment(sourceRef: string, text: string): AnalysisSegment {
  return {
    sourceRef,
    anchors: [sourceRef],
    text,
    status: 'unavailable',
    reason: 'The analysis transcription differs from this stored reading. No word analysis is attached.',
    tokens: [],
  };
}

export const lookup: DodsonLookup = {
  releaseId: 'dodson-2010-v6',
  entries: {
    λόγος: [{ headword: 'λόγος', strongs: '3056', orth: 'λόγος, ου, ὁ', brief: 'a word', full: 'a word, speech, account', sourceId: 'λόγος | 3056' }],
    ἄπειμι: [
      { headword: 'ἄπειμι', strongs: '548', orth: 'ἄπειμι', brief: 'I am absent', full: 'I am absent, away', sourceId: 'ἄπειμι | 0548' },
      { headword: 'ἄπειμι', strongs: '549', orth: 'ἄπειμι', brief: 'I go away', full: 'I go away, depart', sourceId: 'ἄπειμι | 0549' },
    ],
    εἰμί: [{ headword: 'εἰμί', strongs: '1510', orth: 'εἰμί', brief: 'I am', full: 'I am, exist', sourceId: 'εἰμί | 1510' }],
  },
  links: {
    ἐστίν: [{ headword: 'ἐστίν', url: 'https://example.org/studies/estin', access: 'free', title: 'Being and becoming' }],
  },
  aliases: { εἰμί: 'ἐστίν' },
};

export function abbottSmithEntry(id: string, headword: string, strongs: string[], paragraphs: string[] = ['a word.']): AbbottSmithEntry {
  return { id, sourceKey: `${headword}|${strongs.join('|')}`, headwords: [headword], strongs, paragraphs, historicalNtCounts: [] };
}

export function strongsEntry(number: number, extra: Partial<StrongsGreekEntry> = {}): StrongsGreekEntry {
  return {
    id: `G${number}`,
    headword: 'λόγος',
    text: `${number} logos: something said`,
    originalXml: '<entry/>',
    sourceId: `strongsgreek.xml#entry-${String(number).padStart(5, '0')}`,
    transliteration: 'lógos',
    pronunciation: "log'-os",
    ...extra,
  };
}

/** A deferred promise the test settles when it wants. */
export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

/** Data that answers at once with the records above; each method can be replaced. */
export function fakeSources(overrides: Partial<GreekSources> = {}): GreekSources {
  return {
    analyzeGreekPassage: async () => [],
    loadStrongsGreekEntry: async (field) => strongsEntry(Number(field.split('&')[0])),
    loadDodson: async () => lookup,
    findAbbottSmithEntries: async () => [],
    ...overrides,
  };
}
