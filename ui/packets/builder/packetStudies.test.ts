// The packet's word studies over an invented studies release: the association rules, the Hebrew
// corpus and the complete-study loader as the packet runs them, with only the files faked.
import { describe, expect, it, vi } from 'vitest';
import { isCancellation } from '../../foundations/dataErrors';
import { CodedError } from '../../foundations/errors';
import { expandRange, parseRangeList } from '../../foundations/references';
import { fixtureFetch, type Json } from '../../foundations/testing/editionFixtures';
import { sha256Hex } from '../../foundations/verifiedLoad';
import { createHebrewCorpus } from '../../original-languages/hebrew';
import { lemmaKey, type DodsonLookup, type WordStudyLink } from '../../original-languages/lexicons';
import { associationMessages } from '../../original-languages/studyAssociations';
import { segment } from '../../original-languages/testing/greekFixtures';
import { corpusFiles, INVENTORY, STUDIES_PATH, studiesIndex } from '../../original-languages/testing/hebrewFixtures';
import type { AnalysisSegment } from '../../original-languages';
import { loadCompleteStudy } from '../../search/completeStudy';
import { fixtureRelease } from '../../search/fixtureRelease';
import { searchMessages } from '../../search/messages';
import { findPacketStudies, type PacketStudySources } from './packetStudies';

const SITE = 'https://studies.example';
const GREEK = 'kp-test-v1';
const HEBREW = 'hebrew-studies-2026-11-07-v5';
const link = (slug: string): WordStudyLink => ({ headword: slug, url: `${SITE}/greek/${slug}/`, access: 'offline', title: slug });
const lookup: DodsonLookup = {
  releaseId: 'dodson-2010-v6',
  entries: {},
  links: { [lemmaKey('λόγος')]: [link('logos')], [lemmaKey('ὤν')]: [link('on')], [lemmaKey('ἀρχή')]: [link('arche')] },
  aliases: { [lemmaKey('εἰμί')]: lemmaKey('ὤν') },
};
const greekIndex = { schemaVersion: 2, releaseId: GREEK, articles: ['logos', 'on', 'arche'].map((slug) => ({ slug, url: `${SITE}/greek/${slug}/` })) };
const hebrewStudies: Json[] = [
  { slug: 'bara', headword: 'בָּרָא', url: `${SITE}/hebrew/bara/`, keys: ['H1254a'] },
  { slug: 'yehi-or', headword: 'יְהִי אוֹר', url: `${SITE}/hebrew/yehi-or/`, keys: ['H1961'], phraseKeys: [['H1961', 'H216']] },
];

const segments: Record<string, AnalysisSegment> = {
  'JHN.1.1': segment('JHN.1.1', [
    { surface: 'λόγος', lemma: 'λόγος' },
    { surface: 'ἦν', lemma: 'εἰμί', strongs: '1510' },
  ]),
  'JHN.1.2': segment('JHN.1.2', [{ surface: 'ἀρχῇ', lemma: 'ἀρχή', strongs: '746' }]),
};

// The search release holds every study's document; the article files are pinned by its inputs.
async function setup(articles: Record<string, unknown> = {}) {
  const docs = (collection: string, release: string, slugs: string[]) =>
    slugs.map((slug) => ({
      id: `${collection}:${slug}`,
      title: `Study of ${slug}`,
      author: 'Elias Brandt',
      release,
      notice: 'Invented study of the test suite.',
      sourceUrl: `/library?view=articles&article=${slug}`,
      paragraphs: [`About ${slug}.`],
    }));
  const { source, manifest } = fixtureRelease({
    greek: docs('greek', GREEK, ['logos', 'on', 'arche']),
    hebrew: docs('hebrew', HEBREW, ['bara', 'yehi-or']),
  });
  const bytes = new Map<string, Uint8Array>();
  manifest.inputs = {};
  for (const [collection, release, slugs] of [
    ['greek', GREEK, ['logos', 'on', 'arche']],
    ['hebrew', HEBREW, ['bara', 'yehi-or']],
  ] as const) {
    for (const slug of slugs) {
      const path = `kp/${release}/articles/${slug}.json`;
      const file = { schemaVersion: 2, releaseId: release, article: { slug, markdown: `# ${slug}\n\nThe ${collection} study of ${slug}.` } };
      const body = new TextEncoder().encode(JSON.stringify(articles[path] ?? file));
      bytes.set(`/${path}`, body);
      manifest.inputs[path] = await sha256Hex(new TextEncoder().encode(JSON.stringify(file)));
    }
  }
  const fetchArticle = async (path: string) => bytes.get(path) ?? Promise.reject(new Error('404'));
  const analyze = vi.fn(async (ranges: readonly { start: string; end: string }[]) => {
    if (ranges.some((range) => range.start.startsWith('GEN'))) return [segment('GEN.1.1', [{ surface: 'ἀρχῇ', lemma: 'ἀρχή', strongs: '746' }])];
    return ranges.flatMap((range) => expandRange(range).map((anchor) => segments[anchor]!));
  });
  const hebrewFiles = corpusFiles();
  hebrewFiles[STUDIES_PATH] = studiesIndex(hebrewStudies);
  const sources: PacketStudySources = {
    greek: { releaseId: GREEK, articleCount: 3, index: async () => structuredClone(greekIndex) },
    complete: (key, signal) => loadCompleteStudy(source, key, signal, fetchArticle),
    dodson: async () => lookup,
    analyze,
    hebrew: createHebrewCorpus({ fetch: fixtureFetch([], hebrewFiles), inventory: INVENTORY, studyCount: 2 }),
    aliasCount: 1,
  };
  return { sources, analyze };
}

const both = { relatedGreek: true, relatedHebrew: true };
const never = new AbortController().signal;

describe('the packet’s word studies', () => {
  it('attach every matched study in full, Old Testament Greek first, then the Hebrew studies, with the notes in order', async () => {
    const { sources, analyze } = await setup();
    const result = await findPacketStudies(parseRangeList('Genesis 1:1-4; John 1:1-2'), both, never, sources);
    expect(result.studies.map((study) => [study.id, study.language, study.matches])).toEqual([
      ['greek:arche', 'greek', ['GEN.1.1 · ἀρχή', 'JHN.1.2 · ἀρχή']],
      ['greek:logos', 'greek', ['JHN.1.1 · λόγος']],
      ['greek:on', 'greek', ['JHN.1.1 · εἰμί']],
      ['hebrew:bara', 'hebrew', ['GEN.1.1 · בָּרָא']],
      ['hebrew:yehi-or', 'hebrew', ['GEN.1.3 · יְהִי אוֹר']],
    ]);
    // The Old Testament ranges are analysed as one group before the New Testament ones.
    expect(analyze.mock.calls.map(([ranges]) => ranges.map((range) => range.start))).toEqual([['GEN.1.1'], ['JHN.1.1']]);
    expect(result.studies[1]).toEqual({
      id: 'greek:logos',
      language: 'greek',
      title: 'Study of logos',
      author: 'Elias Brandt',
      notice: 'Invented study of the test suite.',
      release: GREEK,
      link: '/library?view=articles&article=logos',
      url: `${SITE}/greek/logos/`,
      markdown: '# logos\n\nThe greek study of logos.',
      matches: ['JHN.1.1 · λόγος'],
    });
    expect(result.notes).toEqual([
      associationMessages.greekNote,
      associationMessages.hebrewMissing('GEN.1.4'),
      associationMessages.hebrewNote,
    ]);
  });

  it('seeks no Hebrew study for a New Testament packet and no Greek study when not asked', async () => {
    const { sources, analyze } = await setup();
    const hebrewOnly = await findPacketStudies(parseRangeList('John 1:1'), { relatedGreek: false, relatedHebrew: true }, never, sources);
    expect(hebrewOnly).toEqual({ studies: [], notes: [] });
    expect(analyze).not.toHaveBeenCalled();
  });

  it('fails the packet with the fixed sentence of whatever could not be matched or loaded', async () => {
    const logos = `kp/${GREEK}/articles/logos.json`;
    const cases: [string, () => Promise<PacketStudySources>, string, string?][] = [
      ['an unreadable Greek index', async () => ({ ...(await setup()).sources, greek: { releaseId: GREEK, articleCount: 3, index: () => Promise.reject(new Error('404')) } }), associationMessages.greekUnavailable],
      ['an index of another release', async () => ({ ...(await setup()).sources, greek: { releaseId: 'kp-other-v1', articleCount: 3, index: async () => greekIndex } }), associationMessages.greekInventory],
      ['an index without article addresses', async () => ({ ...(await setup()).sources, greek: { releaseId: GREEK, articleCount: 3, index: async () => ({ releaseId: GREEK, articles: [{ slug: 'logos' }] }) } }), associationMessages.greekUnavailable],
      ['a lookup missing an alias', async () => ({ ...(await setup()).sources, dodson: async () => ({ ...lookup, aliases: {} }) }), associationMessages.greekIncomplete],
      ['a changed article file', async () => (await setup({ [logos]: { schemaVersion: 2, releaseId: GREEK, article: { slug: 'logos', markdown: 'Edited.' } } })).sources, searchMessages.completeStudyMismatch],
      ['an article the search release does not pin', async () => {
        const { sources } = await setup();
        return { ...sources, complete: (key: string, signal: AbortSignal) => sources.complete!(key === 'greek:logos' ? 'isbe:v1-aaron' : key, signal) };
      }, searchMessages.notAStudy],
    ];
    for (const [name, make, message] of cases) {
      const error = await findPacketStudies(parseRangeList('John 1:1'), both, never, await make()).catch((e: unknown) => e);
      expect(error, name).toBeInstanceOf(CodedError);
      expect((error as Error).message, name).toBe(message);
    }
    // The inventory is refused before any passage is analysed.
    const { sources, analyze } = await setup();
    await expect(findPacketStudies(parseRangeList('John 1:1'), both, never, { ...sources, dodson: async () => ({ ...lookup, links: {} }) })).rejects.toThrow(
      associationMessages.greekIncomplete,
    );
    expect(analyze).not.toHaveBeenCalled();
    // The Hebrew limit passes through as the corpus words it.
    await expect(findPacketStudies(parseRangeList('Psalm 119:1-176; Psalm 120:1-7'), { relatedGreek: false, relatedHebrew: true }, never, sources)).rejects.toThrow(
      'Choose up to 180 verses for Hebrew study.',
    );
  });

  it('reports a cancelled search as a cancellation, not as a failure', async () => {
    const { sources } = await setup();
    const controller = new AbortController();
    const blocked: PacketStudySources = {
      ...sources,
      greek: {
        ...sources.greek!,
        index: (signal) =>
          new Promise((_, reject) => {
            const cancel = () => reject(new DOMException('Aborted', 'AbortError'));
            if (signal.aborted) cancel();
            signal.addEventListener('abort', cancel);
          }),
      },
    };
    const pending = findPacketStudies(parseRangeList('John 1:1'), both, controller.signal, blocked).catch((e: unknown) => e);
    controller.abort();
    const error = await pending;
    expect(isCancellation(error)).toBe(true);
  });
});
