import { describe, expect, it } from 'vitest';
import { fixtureFetch, type Json } from '../foundations/testing/editionFixtures';
import {
  ABBOTT_SMITH_RELEASE_ID,
  DODSON_RELEASE_ID,
  createGreekLexicons,
  lookupDodson,
  wantedStrongsIdentifiers,
  type DodsonLookup,
} from './lexicons';
import { lexiconMessages as m } from './messages';

const DODSON = `/lexical/${DODSON_RELEASE_ID}/lookup.json`;
const AS = `/lexical/${ABBOTT_SMITH_RELEASE_ID}/`;

const entry = (headword: string, strongs: string, brief: string) => ({
  headword,
  strongs,
  orth: headword,
  brief,
  full: `${brief}.`,
  sourceId: `${headword} | ${strongs.padStart(4, '0')}`,
});

const link = (headword: string, title: string) => ({ headword, url: `https://kp.example/${title}`, access: 'free', title });

const lookup: DodsonLookup = {
  releaseId: DODSON_RELEASE_ID,
  entries: {
    ἄπειμι: [entry('ἄπειμι', '548', 'I am absent'), entry('ἄπειμι', '549', 'I go away')],
    ἀαρών: [entry('Ἀαρών', '2', 'Aaron')],
    εἰμί: [entry('εἰμί', '1510', 'I am')],
    λόγος: [entry('λόγος', '3056', 'a word')],
  },
  links: { ἐστίν: [link('ἐστίν', 'being')], λόγος: [link('λόγος', 'logos')] },
  aliases: { εἰμί: 'ἐστίν' },
};

describe('lookupDodson', () => {
  it.each([
    ['548', 'I am absent'],
    ['549', 'I go away'],
    ['0548', 'I am absent'],
    ['548&5719', 'I am absent'],
    ['548 549', null],
    ['550', null],
    ['', null],
    [null, null],
  ])('ἄπειμι with Strong’s field %s', (strongs, brief) => {
    expect(lookupDodson(lookup, { lemma: 'ἄπειμι', strongs }).definition?.brief ?? null).toBe(brief);
  });

  it('case-folds the lemma and reads it in NFC', () => {
    expect(lookupDodson(lookup, { lemma: 'Ἀαρών', strongs: '2' }).definition?.brief).toBe('Aaron');
    expect(lookupDodson(lookup, { lemma: 'λ\u1f79γος', strongs: '3056' }).definition?.brief).toBe('a word');
  });

  it('gives the links filed under an alias, else under the lemma key, else none', () => {
    expect(lookupDodson(lookup, { lemma: 'εἰμί', strongs: '1510&5719' })).toEqual({
      definition: lookup.entries['εἰμί']![0],
      links: [link('ἐστίν', 'being')],
    });
    expect(lookupDodson(lookup, { lemma: 'λόγος', strongs: '3056' }).links).toEqual([link('λόγος', 'logos')]);
    expect(lookupDodson(lookup, { lemma: 'ἄπειμι', strongs: '548' }).links).toEqual([]);
    expect(lookupDodson({ ...lookup, aliases: undefined }, { lemma: 'εἰμί', strongs: '1510' }).links).toEqual([]);
  });

  it('does not read inherited object keys as lemmas', () => {
    expect(lookupDodson(lookup, { lemma: 'constructor', strongs: '1' })).toEqual({ definition: null, links: [] });
  });
});

describe('loadDodson', () => {
  it('loads the lookup once and shares it', async () => {
    const fetch = fixtureFetch([], { [DODSON]: lookup });
    const lexicons = createGreekLexicons({ fetch });
    const [a, b] = await Promise.all([lexicons.loadDodson(), lexicons.loadDodson()]);
    expect(a).toBe(b);
    expect(fetch.requests).toEqual([DODSON]);
  });

  it.each([
    ['another release', { ...lookup, releaseId: 'dodson-2010-v5' }],
    ['no entries', { releaseId: DODSON_RELEASE_ID, links: {} }],
    ['no links', { releaseId: DODSON_RELEASE_ID, entries: {} }],
  ])('refuses a lookup with %s', async (_why, file) => {
    const lexicons = createGreekLexicons({ fetch: fixtureFetch([], { [DODSON]: file }) });
    await expect(lexicons.loadDodson()).rejects.toThrow(m.dodsonMismatch);
  });

  it('reports a failed load and retries on the next use', async () => {
    const fetch = fixtureFetch([], { [DODSON]: lookup });
    fetch.failures.push(DODSON);
    const lexicons = createGreekLexicons({ fetch });
    await expect(lexicons.loadDodson()).rejects.toThrow(m.dodsonUnreadable);
    expect((await lexicons.loadDodson()).releaseId).toBe(DODSON_RELEASE_ID);
    expect(fetch.requests).toEqual([DODSON, DODSON]);
  });
});

describe('wantedStrongsIdentifiers', () => {
  it.each([
    ['1510&5719', ['G1510', 'G5719']],
    ['g0976A', ['G976a']],
    ['G1003a', ['G1003a']],
    ['H1003', []],
    ['12ab', []],
    ['0', ['G0']],
    ['', []],
  ])('%s', (text, ids) => {
    expect([...wantedStrongsIdentifiers(text)]).toEqual(ids);
  });
});

function abbottSmithFiles(): Record<string, Json> {
  const ref = (id: string, headword: string, strongs: string[]) => ({ id, shard: '00', headword, strongs });
  const asEntry = (id: string, headword: string, strongs: string[]) => ({
    id,
    sourceKey: [headword, ...strongs].join('|'),
    headwords: [headword],
    strongs,
    paragraphs: [`${headword}, a word.`],
    historicalNtCounts: [],
  });
  return {
    [`${AS}index.json`]: {
      releaseId: ABBOTT_SMITH_RELEASE_ID,
      entryCount: 4,
      headwords: {
        ἀαρών: [ref('a00002', 'Ἀαρών', ['G2'])],
        ἄπειμι: [ref('a00003', 'ἄπειμι', ['G548']), ref('a00004', 'ἄπειμι', ['G549']), ref('a00001', 'ἄπειμι', [])],
      },
    },
    [`${AS}entries/00.json`]: {
      releaseId: ABBOTT_SMITH_RELEASE_ID,
      entries: {
        a00001: asEntry('a00001', 'ἄπειμι', []),
        a00002: asEntry('a00002', 'Ἀαρών', ['G2']),
        a00003: asEntry('a00003', 'ἄπειμι', ['G548']),
        a00004: asEntry('a00004', 'ἄπειμι', ['G549']),
      },
    },
  };
}

function ids(entries: readonly { id: string }[]): string[] {
  return entries.map((entry) => entry.id);
}

describe('findAbbottSmithEntries', () => {
  it('returns every entry under the key when no Strong’s text is given, in index order', async () => {
    const lexicons = createGreekLexicons({ fetch: fixtureFetch([], abbottSmithFiles()), abbottSmithEntryCount: 4 });
    expect(ids(await lexicons.findAbbottSmithEntries('ἄπειμι'))).toEqual(['a00003', 'a00004', 'a00001']);
    expect(ids(await lexicons.findAbbottSmithEntries('ἄπειμι', '   '))).toEqual(['a00003', 'a00004', 'a00001']);
  });

  it('keeps entries with a wanted number and entries without numbers', async () => {
    const lexicons = createGreekLexicons({ fetch: fixtureFetch([], abbottSmithFiles()), abbottSmithEntryCount: 4 });
    expect(ids(await lexicons.findAbbottSmithEntries('ἄπειμι', '549'))).toEqual(['a00004', 'a00001']);
    expect(ids(await lexicons.findAbbottSmithEntries('ἄπειμι', '0548&5719'))).toEqual(['a00003', 'a00001']);
  });

  it('finds a capitalised lemma by its lower-case key and answers an unknown lemma with nothing', async () => {
    const fetch = fixtureFetch([], abbottSmithFiles());
    const lexicons = createGreekLexicons({ fetch, abbottSmithEntryCount: 4 });
    expect(ids(await lexicons.findAbbottSmithEntries('Ἀαρών', '2'))).toEqual(['a00002']);
    expect(await lexicons.findAbbottSmithEntries('ἀγάπη')).toEqual([]);
    expect(fetch.requests.filter((path) => path.endsWith('index.json'))).toHaveLength(1);
  });

  it.each([
    ['another entry count', (files: Record<string, Json>) => (files[`${AS}index.json`].entryCount = 5), m.abbottSmithIndexIncomplete],
    ['no headwords', (files: Record<string, Json>) => delete files[`${AS}index.json`].headwords, m.abbottSmithIndexIncomplete],
    ['another release', (files: Record<string, Json>) => (files[`${AS}index.json`].releaseId = 'x'), m.abbottSmithMismatch],
    ['a malformed id', (files: Record<string, Json>) => (files[`${AS}index.json`].headwords.ἀαρών[0].id = 'a2'), m.abbottSmithBadReference],
    ['a malformed shard', (files: Record<string, Json>) => (files[`${AS}index.json`].headwords.ἀαρών[0].shard = '../x'), m.abbottSmithBadReference],
    ['a missing entry', (files: Record<string, Json>) => delete files[`${AS}entries/00.json`].entries.a00002, m.abbottSmithEntryMismatch],
    ['other numbers', (files: Record<string, Json>) => (files[`${AS}entries/00.json`].entries.a00002.strongs = ['G3']), m.abbottSmithEntryMismatch],
    ['no paragraphs', (files: Record<string, Json>) => (files[`${AS}entries/00.json`].entries.a00002.paragraphs = []), m.abbottSmithEntryMismatch],
    ['a shard of another release', (files: Record<string, Json>) => (files[`${AS}entries/00.json`].releaseId = 'x'), m.abbottSmithMismatch],
    ['a missing shard', (files: Record<string, Json>) => delete files[`${AS}entries/00.json`], m.abbottSmithUnreadable],
  ])('fails on %s', async (_why, damage, message) => {
    const files = abbottSmithFiles();
    damage(files);
    const lexicons = createGreekLexicons({ fetch: fixtureFetch([], files), abbottSmithEntryCount: 4 });
    await expect(lexicons.findAbbottSmithEntries('Ἀαρών', 'G2')).rejects.toThrow(message);
  });

  it('loads a failed file again on the next request', async () => {
    const fetch = fixtureFetch([], abbottSmithFiles());
    fetch.failures.push(`${AS}entries/00.json`);
    const lexicons = createGreekLexicons({ fetch, abbottSmithEntryCount: 4 });
    await expect(lexicons.findAbbottSmithEntries('Ἀαρών')).rejects.toThrow(m.abbottSmithUnreadable);
    expect(ids(await lexicons.findAbbottSmithEntries('Ἀαρών'))).toEqual(['a00002']);
  });

  it('reads a path of the release through the same check', async () => {
    const lexicons = createGreekLexicons({ fetch: fixtureFetch([], abbottSmithFiles()), abbottSmithEntryCount: 4 });
    expect(await lexicons.loadAbbottSmithFile('index.json')).toMatchObject({ entryCount: 4 });
    await expect(lexicons.loadAbbottSmithFile('entries/61.json')).rejects.toThrow(m.abbottSmithUnreadable);
  });
});
