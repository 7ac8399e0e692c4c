/**
 * The loaders against the fixture tree that the content build writes from the fixture sources:
 * the files the C++ build produces must be exactly what these loaders accept.
 */
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { createEditionLoader } from '../foundations/editionLoader';
import { parseRangeList } from '../foundations/references';
import { editionRegistry } from '../foundations/releases';
import { createGreekAnalysis } from './analysis';
import { classifyDictionaryParagraph, isolateHebrewRuns } from './dictionaryText';
import { createGreekLexicons, lookupDodson } from './lexicons';

const TREE = fileURLToPath(new URL('../../content/fixtures/tree', import.meta.url));
const built = existsSync(`${TREE}/analysis/nestle-analysis-1.3-m3-v1/manifest.json`);

const fetch = async (path: string): Promise<unknown> => JSON.parse(readFileSync(TREE + path, 'utf8'));

function setup() {
  const edition = createEditionLoader(editionRegistry.require('N1904'), { fetch });
  return { analysis: createGreekAnalysis({ fetch, edition: () => edition }), lexicons: createGreekLexicons({ fetch }) };
}

describe.skipIf(!built)('the fixture tree', () => {
  it('answers Romans 14:24–26 with the Greek doxology of Romans 16, every token on its surface', async () => {
    const segments = await setup().analysis.analyzeGreekPassage(parseRangeList('Romans 14:24-26'));
    expect(segments.map((segment) => segment.sourceRef)).toEqual(['ROM.16.25', 'ROM.16.26', 'ROM.16.27']);
    for (const segment of segments) {
      expect(segment.status).toBe('available');
      for (const token of segment.tokens) expect(segment.text.slice(token.start, token.end)).toBe(token.surface);
    }
  });

  it('marks the verse whose transcription differs as unavailable', async () => {
    const [segment] = await setup().analysis.analyzeGreekPassage(parseRangeList('Romans 16:3'));
    expect(segment).toMatchObject({ status: 'unavailable', tokens: [] });
    expect(segment!.text).not.toBe('');
  });

  it('finds the oxia lemma by its NFC id and verifies all of its occurrences', async () => {
    const { analysis } = setup();
    const [segment] = await analysis.analyzeGreekPassage(parseRangeList('Romans 14:3'));
    const token = segment!.tokens.find((t) => t.surface === 'λόγους')!;
    expect(token.lemma).toBe('λ\u1f79γος');
    const lemma = await analysis.loadGreekLemma(token.lemmaId);
    expect(lemma.hits.length).toBeGreaterThan(1);
    const verified = await analysis.verifyOccurrences(lemma.hits);
    for (const hit of verified) expect(hit.text.slice(hit.start, hit.end)).toBe(hit.surface);
  });

  it('reads Strong’s entries with their transliteration, and none above 5624', async () => {
    const { analysis } = setup();
    expect(await analysis.loadStrongsGreekEntry('3056')).toMatchObject({ id: 'G3056', transliteration: 'lógos' });
    expect(await analysis.loadStrongsGreekEntry('4143')).toMatchObject({ pronunciation: null });
    expect(await analysis.loadStrongsGreekEntry('2717')).toMatchObject({ transliteration: null, pronunciation: null });
    expect(await analysis.loadStrongsGreekEntry('9001')).toBeNull();
  });

  it('gives the Dodson homograph by number and the Abbott-Smith entries by headword and number', async () => {
    const { lexicons } = setup();
    const dodson = await lexicons.loadDodson();
    expect(lookupDodson(dodson, { lemma: 'ἄπειμι', strongs: '548' }).definition?.brief).toBe('I am absent (fixture)');
    expect(lookupDodson(dodson, { lemma: 'Ἀαρών', strongs: '2' }).definition?.strongs).toBe('2');
    const withNumber = await lexicons.findAbbottSmithEntries('ἄπειμι', '548');
    expect(withNumber.map((entry) => entry.strongs)).toEqual([['G548'], []]);
    expect(await lexicons.findAbbottSmithEntries('ἄπειμι')).toHaveLength(3);
    expect(await lexicons.findAbbottSmithEntries('ἀγαθοποιέω')).toHaveLength(1);
  });

  it('keeps Abbott-Smith senses as paragraphs that classify, with their Hebrew', async () => {
    const [logos] = await setup().lexicons.findAbbottSmithEntries('λ\u1f79γος', 'G3056');
    expect(logos!.paragraphs.map(classifyDictionaryParagraph)).toEqual([
      null,
      'dictionary-sense',
      'dictionary-subpoint',
      'dictionary-subpoint',
      'dictionary-sense',
      null,
    ]);
    expect(isolateHebrewRuns(logos!.paragraphs[0]!).filter((run) => run.rtl)).toHaveLength(1);
  });
});
