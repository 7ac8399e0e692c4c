import { createHash } from 'node:crypto';
import { describe, expect, it, vi } from 'vitest';
import { createEditionLoader, type EditionLoader } from '../foundations/editionLoader';
import { CodedError } from '../foundations/errors';
import { parseRangeList } from '../foundations/references';
import { buildEditionRegistry } from '../foundations/releases';
import { NT, fixtureFetch, makeChapter, relocateVerse, testPins, type FixtureFetch, type Json } from '../foundations/testing/editionFixtures';
import {
  ANALYSIS_RELEASE_ID,
  analysisDescriptor,
  createGreekAnalysis,
  decodeCharacterReferences,
  type GreekAnalysisOptions,
} from './analysis';
import type { AnalysisSegment, LemmaHit } from './analysisTypes';
import { analysisMessages as m, septuagintMessages } from './messages';
import type { SeptuagintHooks } from './septuagintFallback';

const ROOT = `/analysis/${ANALYSIS_RELEASE_ID}/`;
const n1904 = buildEditionRegistry(testPins()).require('N1904');

function lemmaIdOf(lemma: string): string {
  return createHash('sha256').update(lemma.normalize('NFC'), 'utf8').digest('hex').slice(0, 20);
}

/** The analysis of an edition chapter: one token per run of letters of each segment's text. */
function analysisOf(chapter: Json, unavailable: readonly string[] = []): Json {
  return {
    editionId: 'N1904',
    releaseId: ANALYSIS_RELEASE_ID,
    textReleaseId: NT.N1904,
    book: chapter.book,
    chapter: chapter.chapter,
    segments: chapter.segments.map((segment: Json) => {
      if (unavailable.includes(segment.sourceRef)) {
        return {
          sourceRef: segment.sourceRef,
          anchors: segment.anchors,
          text: segment.text,
          status: 'unavailable',
          reason: m.unavailableReason,
          tokens: [],
        };
      }
      const tokens = [...(segment.text as string).matchAll(/\p{L}+/gu)].map((match, index) => ({
        id: `${segment.sourceRef}!${index + 1}`,
        surface: match[0],
        start: match.index,
        end: match.index + match[0].length,
        sourceText: match[0],
        sourceId: `tf/0.4.1/unicode.tf#node=${index + 1}`,
        lemma: match[0].toLowerCase(),
        lemmaId: lemmaIdOf(match[0].toLowerCase()),
        functional: 'N-NSM',
        form: 'N-NSM',
        strongs: '3056',
        gloss: 'word',
        glossSourceId: `tf/0.4.1/gloss.tf#node=${index + 1}`,
      }));
      return { sourceRef: segment.sourceRef, anchors: segment.anchors, text: segment.text, status: 'available', tokens };
    }),
  };
}

function analysisPath(file: Json): string {
  return `${ROOT}${file.book}/${file.chapter}.json`;
}

interface Setup {
  fetch: FixtureFetch;
  options: GreekAnalysisOptions;
  edition: EditionLoader;
  rom16: Json;
}

/** N1904 Romans 14 and 16 with the doxology printed at 16:25–27, 1 Timothy 1 with 1:16 unanalysed. */
function setup(extra: Record<string, Json> = {}, septuagint?: SeptuagintHooks): Setup {
  const rom14 = makeChapter(NT.N1904, 'ROM', 14);
  const rom16 = makeChapter(NT.N1904, 'ROM', 16);
  relocateVerse(rom14, 24, rom16, 25);
  relocateVerse(rom14, 25, rom16, 26);
  relocateVerse(rom14, 26, rom16, 27);
  const tim = makeChapter(NT.N1904, '1TI', 1);
  const analyses = [analysisOf(rom14), analysisOf(rom16), analysisOf(tim, ['1TI.1.16'])];
  const fetch = fixtureFetch([rom14, rom16, tim], {
    ...Object.fromEntries(analyses.map((file) => [analysisPath(file), file])),
    ...extra,
  });
  const edition = createEditionLoader(n1904, { fetch });
  const options: GreekAnalysisOptions = { fetch, edition: () => edition, ...(septuagint ? { septuagint } : {}) };
  return { fetch, options, edition, rom16: analyses[1] };
}

async function failure(promise: Promise<unknown>): Promise<Error> {
  try {
    await promise;
  } catch (error) {
    return error as Error;
  }
  throw new Error('expected a failure');
}

function refs(segments: readonly AnalysisSegment[]): string[] {
  return segments.map((segment) => segment.sourceRef);
}

describe('analyzeGreekPassage', () => {
  it('answers Romans 14:24–26 with the Greek Romans 16:25–27, each segment once', async () => {
    const { options } = setup();
    const segments = await createGreekAnalysis(options).analyzeGreekPassage(parseRangeList('Romans 14:23-26'));
    expect(refs(segments)).toEqual(['ROM.14.23', 'ROM.16.25', 'ROM.16.26', 'ROM.16.27']);
    expect(segments[1]!.anchors).toEqual(['ROM.16.25', 'ROM.14.24']);
    for (const segment of segments) {
      for (const token of segment.tokens) expect(segment.text.slice(token.start, token.end)).toBe(token.surface);
    }
  });

  it('returns an unavailable verse with its reason and no words', async () => {
    const { options } = setup();
    const segments = await createGreekAnalysis(options).analyzeGreekPassage(parseRangeList('1 Timothy 1:15-17'));
    expect(refs(segments)).toEqual(['1TI.1.15', '1TI.1.16', '1TI.1.17']);
    expect(segments[1]).toMatchObject({ status: 'unavailable', reason: m.unavailableReason, tokens: [] });
    expect(segments[0]!.tokens.length).toBeGreaterThan(0);
  });

  it('shares chapter files between concurrent passages and loads each chapter once', async () => {
    const { options, fetch } = setup();
    const analysis = createGreekAnalysis(options);
    await Promise.all([
      analysis.analyzeGreekPassage(parseRangeList('Romans 16:1-3')),
      analysis.analyzeGreekPassage(parseRangeList('Romans 16:20')),
    ]);
    expect(fetch.requests.filter((path) => path === `${ROOT}ROM/16.json`)).toHaveLength(1);
  });

  it('asks for the analysis chapters of the passage while the edition’s chapters are still loading', async () => {
    const { fetch } = setup();
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const requests: string[] = [];
    const gated = async (path: string, init?: { signal?: AbortSignal }) => {
      requests.push(path);
      if (path.startsWith('/corpus/')) await gate;
      return fetch(path, init);
    };
    const edition = createEditionLoader(n1904, { fetch: gated });
    const analysis = createGreekAnalysis({ fetch: gated, edition: () => edition });
    const pending = analysis.analyzeGreekPassage(parseRangeList('Romans 16:1-2'));
    await vi.waitFor(() => expect(requests).toContain(`${ROOT}ROM/16.json`));
    expect(requests.some((path) => path.startsWith('/corpus/'))).toBe(true);
    release();
    expect(refs(await pending)).toEqual(['ROM.16.1', 'ROM.16.2']);
    expect(requests.filter((path) => path === `${ROOT}ROM/16.json`)).toHaveLength(1);
  });

  it.each([
    ['Malachi 4:6', 'an Old Testament passage'],
    ['Malachi 4:6-Matthew 1:1', 'a passage crossing the Testaments'],
  ])('sends %s (%s) to the Septuagint', async (reference) => {
    const passage = vi.fn(async () => [] as AnalysisSegment[]);
    const { options, fetch } = setup({}, { passage, lemma: vi.fn(), verify: vi.fn() });
    expect(await createGreekAnalysis(options).analyzeGreekPassage(parseRangeList(reference))).toEqual([]);
    expect(passage).toHaveBeenCalledOnce();
    expect(fetch.requests).toEqual([]);
  });

  it('says a Septuagint passage is not in this build, not that its data is broken, while there is none', async () => {
    const analysis = createGreekAnalysis(setup().options);
    const ot = await failure(analysis.analyzeGreekPassage(parseRangeList('Malachi 4:5-6')));
    expect(ot).toMatchObject({ code: 'unsupported-capability', message: 'The Greek Septuagint is not included in this build.' });
    const mixed = await failure(analysis.analyzeGreekPassage([{ start: 'MAL.4.6', end: 'MAT.1.1' }]));
    expect(mixed).toMatchObject({ code: 'unsupported-capability', message: septuagintMessages.oneTestament });
  });

  it('refuses an N1904 release the analysis was not built for', async () => {
    const { options, edition, fetch } = setup();
    const other = { ...edition, releaseId: 'n1904-2030-01-01-v9', getPassage: edition.getPassage.bind(edition) };
    const error = await failure(createGreekAnalysis({ ...options, edition: () => other }).analyzeGreekPassage(parseRangeList('Romans 16:1')));
    expect(error).toMatchObject({ code: 'unavailable-data', message: m.releasesDoNotMatch });
    expect(fetch.requests).toEqual([]);
  });

  it.each([
    ['releaseId', 'nestle-analysis-9.9-v1'],
    ['textReleaseId', 'n1904-2030-01-01-v9'],
  ])('refuses a chapter file with another %s', async (field, value) => {
    const { options, fetch, rom16 } = setup();
    fetch.files.set(`${ROOT}ROM/16.json`, { ...rom16, [field]: value });
    const error = await failure(createGreekAnalysis(options).analyzeGreekPassage(parseRangeList('Romans 16:1')));
    expect(error).toMatchObject({ code: 'unavailable-data', message: m.releaseMismatch });
  });

  it('refuses a chapter file that lacks a segment of the edition', async () => {
    const { options, fetch, rom16 } = setup();
    fetch.files.set(`${ROOT}ROM/16.json`, { ...rom16, segments: rom16.segments.filter((s: Json) => s.sourceRef !== 'ROM.16.2') });
    const error = await failure(createGreekAnalysis(options).analyzeGreekPassage(parseRangeList('Romans 16:1-3')));
    expect(error).toMatchObject({ code: 'unavailable-data', message: m.chapterIncomplete });
  });

  it('reports a missing chapter file and loads it again on the next request', async () => {
    const { options, fetch } = setup();
    const analysis = createGreekAnalysis(options);
    fetch.failures.push(`${ROOT}ROM/16.json`);
    const error = await failure(analysis.analyzeGreekPassage(parseRangeList('Romans 16:1')));
    expect(error).toBeInstanceOf(CodedError);
    expect(error).toMatchObject({ code: 'unavailable-data', message: m.unreadable });
    expect(refs(await analysis.analyzeGreekPassage(parseRangeList('Romans 16:1')))).toEqual(['ROM.16.1']);
    expect(fetch.requests.filter((path) => path === `${ROOT}ROM/16.json`)).toHaveLength(2);
  });
});

describe('loadAnalysisFile', () => {
  it('reads any path of the release without checking it', async () => {
    const fetch = fixtureFetch([], { [`${ROOT}manifest.json`]: { releaseId: 'anything' } });
    expect(await createGreekAnalysis({ fetch }).loadAnalysisFile('manifest.json')).toEqual({ releaseId: 'anything' });
    expect(fetch.requests).toEqual([`${ROOT}manifest.json`]);
  });
});

describe('loadGreekLemma', () => {
  const oxia = 'λ\u1f79γος';
  const id = lemmaIdOf(oxia);
  const lemmaFile = { lemma: oxia, lemmaId: id, releaseId: ANALYSIS_RELEASE_ID, hits: [] };

  it('finds a lemma spelled with an oxia vowel by the id of its NFC form', async () => {
    expect(id).toBe(lemmaIdOf('λόγος'));
    const fetch = fixtureFetch([], { [`${ROOT}lemmas/${id}.json`]: lemmaFile });
    expect(await createGreekAnalysis({ fetch }).loadGreekLemma(id)).toEqual(lemmaFile);
  });

  it.each([id.toUpperCase(), id.slice(1), `${id}0`, '', '../manifest'])('refuses the identifier "%s"', async (bad) => {
    const fetch = fixtureFetch();
    expect((await failure(createGreekAnalysis({ fetch }).loadGreekLemma(bad))).message).toBe(m.invalidLemma);
    expect(fetch.requests).toEqual([]);
  });

  it('refuses a lemma file of another release or for another lemma', async () => {
    const fetch = fixtureFetch([], {
      [`${ROOT}lemmas/${id}.json`]: { ...lemmaFile, releaseId: 'other' },
      [`${ROOT}lemmas/${'0'.repeat(20)}.json`]: lemmaFile,
    });
    const analysis = createGreekAnalysis({ fetch });
    expect(await failure(analysis.loadGreekLemma(id))).toMatchObject({ message: m.releaseMismatch });
    expect(await failure(analysis.loadGreekLemma('0'.repeat(20)))).toMatchObject({ message: m.unreadable });
  });

  it('sends Septuagint lemma ids to the Septuagint', async () => {
    const analysis = createGreekAnalysis({ fetch: fixtureFetch() });
    expect((await failure(analysis.loadGreekLemma('lxx-ABC'))).message).toBe(septuagintMessages.invalidLemma);
    expect(await failure(analysis.loadGreekLemma(`lxx-${id}`))).toMatchObject({
      code: 'unsupported-capability',
      message: septuagintMessages.notInBuild,
    });
  });
});

describe('loadStrongsGreekEntry', () => {
  const entry = (number: number, xml: string) => ({
    id: `G${number}`,
    headword: 'εἰμί',
    text: `${number} εἰμί`,
    originalXml: xml,
    sourceId: `strongsgreek.xml#entry-${String(number).padStart(5, '0')}`,
  });
  const files = {
    [`${ROOT}lexicon/G1510.json`]: entry(
      1510,
      '<entry strongs="01510"><greek BETA="EI)MI/" unicode="εἰμί" translit="eimí"/> <pronunciation strongs="i-mee\'"/></entry>',
    ),
    [`${ROOT}lexicon/G976.json`]: entry(976, '<entry><greek unicode="x" translit="b&#xED;blos"/></entry>'),
    [`${ROOT}lexicon/G2717.json`]: entry(2717, '<entry strongs="02717"> <strongs>2717</strongs> Not Used</entry>'),
  };

  it.each([
    ['1510&5719', 'G1510'],
    ['1510', 'G1510'],
    ['00976', 'G976'],
  ])('loads the entry of "%s"', async (strongs, id) => {
    const result = await createGreekAnalysis({ fetch: fixtureFetch([], files) }).loadStrongsGreekEntry(strongs);
    expect(result?.id).toBe(id);
  });

  it.each(['0', '5625', '', 'abc', ' 12', '-5', '&5719', '12a'])('has no entry for "%s"', async (strongs) => {
    const fetch = fixtureFetch([], files);
    expect(await createGreekAnalysis({ fetch }).loadStrongsGreekEntry(strongs)).toBeNull();
    expect(fetch.requests).toEqual([]);
  });

  it('reads transliteration and pronunciation from the entry XML', async () => {
    const analysis = createGreekAnalysis({ fetch: fixtureFetch([], files) });
    expect(await analysis.loadStrongsGreekEntry('1510')).toMatchObject({ transliteration: 'eimí', pronunciation: "i-mee'" });
    expect(await analysis.loadStrongsGreekEntry('976')).toMatchObject({ transliteration: 'bíblos', pronunciation: null });
    expect(await analysis.loadStrongsGreekEntry('2717')).toMatchObject({ transliteration: null, pronunciation: null });
  });

  it('fails on a missing entry file with the analysis message', async () => {
    const error = await failure(createGreekAnalysis({ fetch: fixtureFetch() }).loadStrongsGreekEntry('4'));
    expect(error).toMatchObject({ code: 'unavailable-data', message: m.unreadable });
  });
});

describe('entry XML attributes', () => {
  it.each([
    ['<greek BETA="A" unicode="x" translit="ábba"/>', 'ábba'],
    ['<greek translit="first"/><greek translit="second"/>', 'first'],
    ['<greekish translit="no"/><greek translit="yes"/>', 'yes'],
    ['<greek xtranslit="no" translit="yes"/>', 'yes'],
    ['<greek xtranslit="no"/>', null],
    ['<greek translit=""/>', null],
    ['<latin translit="no"/>', null],
    ['', null],
  ])('%s', async (xml, expected) => {
    const fetch = fixtureFetch([], {
      [`${ROOT}lexicon/G1.json`]: { id: 'G1', headword: '', text: '', originalXml: xml, sourceId: '' },
    });
    expect((await createGreekAnalysis({ fetch }).loadStrongsGreekEntry('1'))?.transliteration).toBe(expected);
  });

  it.each([
    ['&#x1F00;', 'ἀ'],
    ['&#7936;', 'ἀ'],
    ['&AMP;&quot;&Apos;&lt;&gt;', '&"\'<>'],
    ['&nbsp;&unknown;', '&nbsp;&unknown;'],
    ['&#x110000;', '&#x110000;'],
    ['a & b', 'a & b'],
  ])('decodes %s', (text, decoded) => {
    expect(decodeCharacterReferences(text)).toBe(decoded);
  });
});

describe('verifyOccurrences', () => {
  async function hitsOf(ref: string): Promise<{ analysis: ReturnType<typeof createGreekAnalysis>; hit: LemmaHit; fetch: FixtureFetch }> {
    const { options, fetch } = setup();
    const analysis = createGreekAnalysis(options);
    const [segment] = await analysis.analyzeGreekPassage(parseRangeList(ref));
    const token = segment!.tokens[1]!;
    return {
      analysis,
      fetch,
      hit: { tokenId: token.id, sourceRef: segment!.sourceRef, anchor: segment!.anchors[0]!, surface: token.surface, text: segment!.text },
    };
  }

  it('adds the span of each stored token, loading each chapter once', async () => {
    const { analysis, hit, fetch } = await hitsOf('Romans 16:2');
    const second = { ...hit, tokenId: hit.tokenId.replace(/!2$/, '!1'), surface: 'Fixture' };
    const verified = await analysis.verifyOccurrences([hit, second]);
    expect(verified[0]).toMatchObject({ ...hit, start: 8, end: 12 });
    expect(verified[1]).toMatchObject({ start: 0, end: 7 });
    expect(fetch.requests.filter((path) => path === `${ROOT}ROM/16.json`)).toHaveLength(1);
  });

  it.each([
    ['an invalid source reference', { sourceRef: 'rom.16.2' }, m.invalidOccurrenceReference],
    ['another segment text', { text: 'Changed.' }, m.occurrenceMismatch],
    ['another surface', { surface: 'other' }, m.occurrenceMismatch],
    ['an unknown token', { tokenId: 'ROM.16.2!99' }, m.occurrenceMismatch],
    ['an unknown segment', { sourceRef: 'ROM.16.99' }, m.occurrenceMismatch],
  ])('fails the whole check for %s', async (_why, change, message) => {
    const { analysis, hit } = await hitsOf('Romans 16:2');
    const error = await failure(analysis.verifyOccurrences([hit, { ...hit, ...change }]));
    expect(error.message).toBe(message);
  });

  it('fails when the stored span does not hold the surface', async () => {
    const { hit, fetch } = await hitsOf('Romans 16:2');
    const file = structuredClone(fetch.files.get(`${ROOT}ROM/16.json`));
    file.segments[1].tokens[1].start += 1;
    fetch.files.set(`${ROOT}ROM/16.json`, file);
    const fresh = createGreekAnalysis({ fetch });
    expect((await failure(fresh.verifyOccurrences([hit]))).message).toBe(m.occurrenceMismatch);
  });

  it('fails a chapter file of another release', async () => {
    const { hit, fetch } = await hitsOf('Romans 16:2');
    fetch.files.set(`${ROOT}ROM/16.json`, { ...fetch.files.get(`${ROOT}ROM/16.json`), releaseId: 'other' });
    const error = await failure(createGreekAnalysis({ fetch }).verifyOccurrences([hit]));
    expect(error.message).toBe(m.occurrenceReleaseMismatch);
  });

  it('sends Septuagint hits to the Septuagint', async () => {
    const error = await failure(
      createGreekAnalysis({ fetch: fixtureFetch() }).verifyOccurrences([
        { tokenId: 'lxx-GEN.1.1!1', sourceRef: 'GEN.1.1', anchor: 'GEN.1.1', surface: 'x', text: 'x', chapterPath: '../x' },
      ]),
    );
    expect(error.message).toBe(septuagintMessages.invalidOccurrencePath);
  });
});

describe('analysisDescriptor', () => {
  it('carries the built-in release ids whatever the tree holds', () => {
    expect(analysisDescriptor()).toMatchObject({
      releaseId: 'nestle-analysis-1.3-m3-v1',
      textReleaseId: 'n1904-2026-09-05-m2-v1',
      editionId: 'N1904',
    });
  });
});
