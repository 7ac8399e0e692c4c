import { describe, expect, it } from 'vitest';
import type { AnalysisSegment } from './analysisTypes';
import type { HebrewStudy, HebrewToken, StudyVerse } from './hebrewTypes';
import { lemmaKey, type DodsonLookup, type WordStudyLink } from './lexicons';
import { associateStudies, associationMessages as m, type GreekAssociationInput, type HebrewAssociationInput } from './studyAssociations';
import { segment, unavailableSegment } from './testing/greekFixtures';

// An invented studies release of three Greek studies; the lookup files εἰμί under its alias ὤν.
const SITE = 'https://studies.example/greek/';
const link = (slug: string): WordStudyLink => ({ headword: slug, url: `${SITE}${slug}/`, access: 'offline', title: slug });
const lookup: DodsonLookup = {
  releaseId: 'dodson-2010-v6',
  entries: {},
  links: { [lemmaKey('λόγος')]: [link('logos')], [lemmaKey('ὤν')]: [link('on')], [lemmaKey('ἀρχή')]: [link('arche')] },
  aliases: { [lemmaKey('εἰμί')]: lemmaKey('ὤν') },
};
const index = { releaseId: 'kp-test-v1', articles: ['logos', 'on', 'arche'].map((slug) => ({ slug, url: `${SITE}${slug}/` })) };

function greek(segments: readonly AnalysisSegment[], changes: Partial<GreekAssociationInput> = {}): GreekAssociationInput {
  return { lookup, index, releaseId: 'kp-test-v1', articleCount: 3, aliasCount: 1, segments, ...changes };
}

const JOHN_1_1 = segment('JHN.1.1', [
  { surface: 'λόγος', lemma: 'λόγος' },
  { surface: 'ἦν', lemma: 'εἰμί', strongs: '1510' },
  { surface: 'λόγος', lemma: 'λόγος' },
]);
const JOHN_1_14 = segment('JHN.1.14', [{ surface: 'λόγος', lemma: 'λόγος' }]);
const GENESIS_1_1 = { ...segment('GEN.1.1', [{ surface: 'ἀρχῇ', lemma: 'ἀρχή', strongs: '746' }]), sourceLabel: 'Genesis 1:1 (Rahlfs)' };

describe('Greek study associations', () => {
  it('attach a study once per verse through exact lemmas and aliases, Old Testament matches first, with the unmatched verses noted', () => {
    const result = associateStudies(greek([GENESIS_1_1, JOHN_1_1, unavailableSegment('1TI.1.16', 'πιστὸς ὁ λόγος'), JOHN_1_14]), undefined);
    expect(result.associations).toEqual([
      { key: 'greek:arche', matches: ['Genesis 1:1 (Rahlfs) · ἀρχή'] },
      { key: 'greek:logos', matches: ['JHN.1.1 · λόγος', 'JHN.1.14 · λόγος'] },
      { key: 'greek:on', matches: ['JHN.1.1 · εἰμί'] },
    ]);
    expect(result.notes).toEqual([
      'Greek word-study matching unavailable at 1TI.1.16. The analysis transcription differs from this stored reading. No word analysis is attached.',
      m.greekNote,
    ]);
  });

  it('refuse an incomplete or unapproved inventory and an incomplete analysis', () => {
    const { [lemmaKey('ἀρχή')]: _dropped, ...twoLinks } = lookup.links;
    const broken = { ...JOHN_1_14, tokens: [{ ...JOHN_1_14.tokens[0]!, start: 3 }] };
    const cases: [string, GreekAssociationInput, string][] = [
      ['another release', greek([JOHN_1_1], { index: { ...index, releaseId: 'kp-old' } }), m.greekInventory],
      ['a study missing', greek([JOHN_1_1], { index: { ...index, articles: index.articles.slice(1) } }), m.greekInventory],
      ['a link key missing', greek([JOHN_1_1], { lookup: { ...lookup, links: twoLinks } }), m.greekIncomplete],
      ['an alias missing', greek([JOHN_1_1], { lookup: { ...lookup, aliases: {} } }), m.greekIncomplete],
      ['an empty link list', greek([JOHN_1_1], { lookup: { ...lookup, links: { ...lookup.links, [lemmaKey('ἀρχή')]: [] } } }), m.greekIncomplete],
      [
        'a link outside the index',
        greek([JOHN_1_1], { lookup: { ...lookup, links: { ...lookup.links, [lemmaKey('ἀρχή')]: [link('other')] } } }),
        m.greekUnapproved,
      ],
      ['a word off its span', greek([broken]), m.greekAnalysis],
      ['a verse text without words', greek([{ ...JOHN_1_14, tokens: [] }]), m.greekAnalysis],
    ];
    for (const [name, input, message] of cases) expect(() => associateStudies(input, undefined), name).toThrow(message);
  });
});

function token(id: string, keys: readonly string[]): HebrewToken {
  return { id, surface: id, sourceSurface: id, lemma: keys.join('/'), morph: 'HNcmsa', language: 'Hebrew', keys } as HebrewToken;
}

function verse(reference: string, tokens: readonly HebrewToken[], partial = false): StudyVerse {
  const [book = '', chapter = '1', number = '1'] = reference.split('.');
  return {
    book,
    chapter: Number(chapter),
    verse: Number(number),
    reference,
    anchors: [reference],
    partial,
    text: '',
    englishReferences: [],
    tokens,
    parts: tokens.map((word) => ({ kind: 'word', prefix: ' ', text: word.surface, token: word.id })),
  } as StudyVerse;
}

const studies: HebrewStudy[] = [
  { slug: 'hesed', headword: 'חֶסֶד', keys: ['H2617a'] },
  { slug: 'ebed-yhwh', headword: 'עֶבֶד יְהוָה', keys: ['H5650'], phraseKeys: [['H5650', 'H3068']] },
];

describe('Hebrew study associations', () => {
  it('match exact lemma keys and whole phrases, skip partial verses and note missing references', () => {
    const input: HebrewAssociationInput = {
      studies,
      verses: [
        verse('PSA.136.1', [token('PSA.136.1!1', ['H2617a']), token('PSA.136.1!2', ['H2617b'])]),
        verse('ISA.42.1', [token('ISA.42.1!1', ['H5650'])]),
        verse('ISA.49.3', [token('ISA.49.3!1', ['H5650']), token('ISA.49.3!2', ['H3068'])]),
        verse('PSA.136.2', [token('PSA.136.2!1', ['H2617a'])], true),
      ],
      missing: ['PSA.136.27', 'PSA.136.28'],
    };
    const result = associateStudies(undefined, input);
    expect(result.associations).toEqual([
      { key: 'hebrew:hesed', matches: ['PSA.136.1 · חֶסֶד'] },
      { key: 'hebrew:ebed-yhwh', matches: ['ISA.49.3 · עֶבֶד יְהוָה'] },
    ]);
    expect(result.notes).toEqual([
      m.hebrewPartial('PSA.136.2'),
      'Hebrew source correspondence unavailable for PSA.136.27, PSA.136.28. This does not establish textual absence.',
      m.hebrewNote,
    ]);
  });

  it('refuse a word part naming no token of its verse', () => {
    const stray = { ...verse('PSA.1.1', [token('PSA.1.1!1', ['H1'])]), tokens: [] };
    expect(() => associateStudies(undefined, { studies, verses: [stray], missing: [] })).toThrow(m.hebrewAnalysis);
  });
});
