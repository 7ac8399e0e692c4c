/**
 * A small hand-written Hebrew and Latin release for the loader and view tests: Genesis 1:1–3,
 * Psalm 3:1–2 (a heading verse and a partial relationship), Malachi 3:19 (English Malachi 4:1),
 * Daniel 2:4 (Aramaic), a Vulgate Genesis 1:1, contextual glosses and dictionary entries.
 */
import { sha256Hex } from '../../foundations/verifiedLoad';
import { GLOSS_RELEASE_ID, HEBREW_LEXICON_RELEASE_ID } from '../hebrewGlosses';
import { HEBREW_STUDIES_RELEASE_ID, ORIGINAL_LANGUAGES_RELEASE_ID, type SourceInventory } from '../hebrew';
import type { HebrewStudy, HebrewToken, SourcePart, SourceVerse } from '../hebrewTypes';

type Json = any; // eslint-disable-line @typescript-eslint/no-explicit-any

const R = ORIGINAL_LANGUAGES_RELEASE_ID;
export const ROOT = `/corpus/${R}/`;
export const GLOSS_ROOT = `/analysis/${GLOSS_RELEASE_ID}/`;
export const LEXICON_ROOT = `/lexical/${HEBREW_LEXICON_RELEASE_ID}/`;
export const STUDIES_PATH = `/kp/${HEBREW_STUDIES_RELEASE_ID}/index.json`;

interface WordSpec {
  id: string;
  /** Word parts separated by `/`. */
  source: string;
  lemma: string;
  morph: string;
  keys: string[];
  language?: string;
  type?: string;
  /** A maqqef follows the word. */
  maqqef?: boolean;
  glosses?: string[];
}

interface VerseSpec {
  verse: number;
  words: WordSpec[];
  english: { reference: string; type: string }[];
  notes?: SourceVerse['notes'];
  /** The gloss entry: matched (default) or unmatched. */
  glossStatus?: 'matched' | 'unmatched';
}

function token(word: WordSpec): HebrewToken {
  return {
    id: word.id,
    surface: word.source.replaceAll('/', ''),
    sourceSurface: word.source,
    lemma: word.lemma,
    morph: word.morph,
    language: word.language ?? 'Hebrew',
    keys: word.keys,
    type: word.type ?? '',
  };
}

function verseOf(spec: VerseSpec): SourceVerse {
  const parts: SourcePart[] = [];
  let joined = false;
  for (const word of spec.words) {
    parts.push({ kind: 'word', text: word.source.replaceAll('/', ''), prefix: parts.length === 0 || joined ? '' : ' ', token: word.id });
    joined = word.maqqef === true;
    if (joined) parts.push({ kind: 'x-maqqef', text: '־', prefix: '' });
  }
  parts.push({ kind: 'x-sof-pasuq', text: '׃', prefix: '' });
  return {
    verse: spec.verse,
    text: parts.map((part) => part.prefix + part.text).join(''),
    parts,
    notes: spec.notes ?? [],
    englishReferences: spec.english,
    sourceEnglishReferences: spec.english,
  };
}

const w = (id: string, source: string, lemma: string, morph: string, keys: string[], glosses: string[], extra: Partial<WordSpec> = {}): WordSpec => ({
  id,
  source,
  lemma,
  morph,
  keys,
  glosses,
  ...extra,
});

export const GENESIS_1: VerseSpec[] = [
  {
    verse: 1,
    english: [{ reference: 'GEN.1.1', type: 'same-number' }],
    words: [
      w('01xeN', 'בְּ/רֵאשִׁ֖ית', 'b/7225', 'HR/Ncfsa', ['H7225'], ['in', 'beginning']),
      w('01Nvk', 'בָּרָ֣א', '1254 a', 'HVqp3ms', ['H1254a'], ['he.created']),
      w('01TyA', 'אֱלֹהִ֑ים', '430', 'HNcmpa', ['H430'], ['God']),
      w('01XXa', 'אֵ֥ת', '853', 'HTo', ['H853'], ['']),
      w('01XXb', 'הַ/שָּׁמַ֖יִם', 'd/8064', 'HTd/Ncmpa', ['H8064'], ['the', 'heavens']),
    ],
  },
  {
    verse: 2,
    english: [{ reference: 'GEN.1.2', type: 'same-number' }],
    words: [w('02aaa', 'וְ/הָ/אָ֗רֶץ', 'c/d/776', 'HC/Td/Ncbsa', ['H776'], ['and', 'the', 'the.earth'])],
    notes: [
      {
        kind: 'variant',
        text: 'היתה',
        readings: [{ type: 'x-qere', text: 'הָיְתָה' }],
        sourceXml: '<note type="variant"><rdg type="x-qere">הָיְתָה</rdg></note>',
      },
    ],
    glossStatus: 'unmatched',
  },
  {
    verse: 3,
    english: [{ reference: 'GEN.1.3', type: 'same-number' }],
    words: [
      w('03aaa', 'וַ/יֹּ֥אמֶר', 'c/559', 'HC/Vqw3ms', ['H559'], ['and', 'he.said']),
      w('03aab', 'אֱלֹהִ֖ים', '430', 'HNcmpa', ['H430'], ['God']),
      w('03aac', 'יְהִ֣י', '1961', 'HVqj3ms', ['H1961'], ['let.be']),
      w('03aad', 'א֑וֹר', '216', 'HNcbsa', ['H216'], ['light']),
      w('03aae', 'וַֽ/יְהִי', 'c/1961', 'HC/Vqw3ms', ['H1961'], ['and', 'was'], { maqqef: true }),
      w('03aaf', 'אֽוֹר', '216', 'HNcbsa', ['H216'], ['light']),
    ],
  },
];

export const PSALM_3: VerseSpec[] = [
  {
    verse: 1,
    english: [{ reference: 'PSA.3.1', type: 'partial' }],
    words: [w('31aaa', 'מִזְמ֥וֹר', '4210', 'HNcmsa', ['H4210'], ['a.psalm']), w('31aab', 'לְ/דָוִ֑ד', 'l/1732', 'HR/Np', ['H1732'], ['of', 'David'])],
  },
  {
    verse: 2,
    english: [
      { reference: 'PSA.3.1', type: 'partial' },
      { reference: 'PSA.3.2', type: 'full' },
    ],
    words: [w('32aaa', 'יְ֭הוָה', '3068', 'HNp', ['H3068'], ['Yahweh'])],
  },
];

export const MALACHI_3: VerseSpec[] = [
  {
    verse: 19,
    english: [
      { reference: 'MAL.4.1', type: 'full' },
      // Outside the English registry (English Malachi 3 has 18 verses): ignored.
      { reference: 'MAL.3.19', type: 'same-number' },
    ],
    words: [w('19aaa', 'כִּֽי', '3588 a', 'HTc', ['H3588a'], ['for'])],
  },
];

export const DANIEL_2: VerseSpec[] = [
  {
    verse: 4,
    english: [{ reference: 'DAN.2.4', type: 'same-number' }],
    words: [w('24aaa', 'מַלְכָּא֙', '4430', 'ANcmsd', ['A4430'], ['O.king'], { language: 'Aramaic' })],
  },
];

const BOOKS: Record<string, { name: string; chapters: Record<number, VerseSpec[]> }> = {
  GEN: { name: 'Genesis', chapters: { 1: GENESIS_1 } },
  PSA: { name: 'Psalms', chapters: { 3: PSALM_3 } },
  DAN: { name: 'Daniel', chapters: { 2: DANIEL_2 } },
  MAL: { name: 'Malachi', chapters: { 3: MALACHI_3 } },
};

export const INVENTORY: SourceInventory = { WLC: { books: 4, verses: 7 }, CVUL: { books: 1, verses: 1 } };

export const STUDIES: HebrewStudy[] = [
  { slug: 'bara', transliteration: 'bara', description: 'Creating', author: 'Elias Brandt', url: 'https://kp.example/bara', keys: ['H1254a'] },
  {
    slug: 'let-there-be-light',
    transliteration: 'yehi or',
    description: 'Let there be light',
    author: 'Elias Brandt',
    url: 'https://kp.example/light',
    keys: ['H1961'],
    phraseKeys: [['H1961', 'H216']],
  },
];

/** Every file of the corpus release (path → JSON), with the keys of the studies index when asked. */
export function corpusFiles(): Record<string, Json> {
  const files: Record<string, Json> = {};
  const search: Json[] = [];
  const lemmas = new Map<string, Json[]>();
  const allTokens: HebrewToken[] = [];
  for (const [code, book] of Object.entries(BOOKS)) {
    const chapters = Object.entries(book.chapters).map(([chapter, specs]) => {
      const number = Number(chapter);
      files[`${ROOT}analysis/${code}/${number}.json`] = {
        releaseId: R,
        code,
        chapter: number,
        verses: specs.map((spec) => ({ verse: spec.verse, tokens: spec.words.map(token) })),
      };
      return { chapter: number, verses: specs.map(verseOf) };
    });
    files[`${ROOT}WLC/books/${code}.json`] = { releaseId: R, code, name: book.name, chapters };
    for (const chapter of chapters) {
      for (const verse of chapter.verses) search.push({ book: code, chapter: chapter.chapter, verse: verse.verse, text: verse.text });
    }
    for (const [chapter, specs] of Object.entries(book.chapters)) {
      for (const spec of specs) {
        for (const word of spec.words) {
          const t = token(word);
          allTokens.push(t);
          for (const key of t.keys) {
            const list = lemmas.get(key) ?? [];
            list.push({ reference: `${code}.${chapter}.${spec.verse}`, token: t.id, surface: t.surface, morph: t.morph });
            lemmas.set(key, list);
          }
        }
      }
    }
  }
  files[`${ROOT}WLC/manifest.json`] = {
    releaseId: R,
    editionId: 'WLC',
    name: 'Westminster Leningrad Codex · Hebrew / Aramaic',
    language: 'he',
    direction: 'rtl',
    verseCount: 7,
    books: Object.entries(BOOKS).map(([code, book]) => ({
      code,
      name: book.name,
      chapters: Object.keys(book.chapters).map(Number),
      verses: Object.values(book.chapters).reduce((sum, specs) => sum + specs.length, 0),
    })),
  };
  files[`${ROOT}WLC/search.json`] = { releaseId: R, verses: search };
  files[`${ROOT}CVUL/manifest.json`] = {
    releaseId: R,
    editionId: 'CVUL',
    name: 'Clementine Vulgate · Latin',
    language: 'la',
    direction: 'ltr',
    verseCount: 1,
    books: [{ code: 'GEN', name: 'Genesis', chapters: [1], verses: 1 }],
  };
  const creavit = 'In principio creavit Deus cælum et terram.';
  files[`${ROOT}CVUL/books/GEN.json`] = {
    releaseId: R,
    code: 'GEN',
    name: 'Genesis',
    chapters: [{ chapter: 1, verses: [{ verse: 1, text: creavit, parts: [{ kind: 'text', text: creavit, prefix: '' }], notes: [], englishReferences: [] }] }],
  };
  files[`${ROOT}CVUL/search.json`] = { releaseId: R, verses: [{ book: 'GEN', chapter: 1, verse: 1, text: creavit }] };
  for (const [key, occurrences] of lemmas) files[`${ROOT}lemmas/${key}.json`] = { releaseId: R, key, occurrences };
  files[`${ROOT}hebrew-index.json`] = {
    releaseId: R,
    tokenCount: allTokens.length,
    lemmas: [...lemmas.entries()]
      .sort(([a], [b]) => (a < b ? -1 : 1))
      .map(([key, occurrences]) => ({ key, form: occurrences[0].surface, count: key === 'H430' ? 2602 : occurrences.length, articles: [] })),
  };
  files[`${ROOT}morphology.json`] = {
    releaseId: R,
    codes: {
      'HR/Ncfsa': 'Hebrew: Preposition; Noun common feminine singular absolute',
      HVqp3ms: 'Hebrew: Verb qal perfect third person masculine singular',
    },
  };
  files[`${ROOT}notice.json`] = { releaseId: R, text: 'Fixture notice: invented test data.' };
  return files;
}

export function studiesIndex(articles: Json[] = STUDIES): Json {
  return { schemaVersion: 2, releaseId: HEBREW_STUDIES_RELEASE_ID, articles };
}

/** The gloss release as file texts (path → text), so that tests can alter bytes. */
export function glossTexts(): Record<string, string> {
  const texts: Record<string, string> = {};
  const chapters: Record<string, { path: string; sha256: string }> = {};
  for (const [code, book] of Object.entries(BOOKS)) {
    for (const [chapter, specs] of Object.entries(book.chapters)) {
      const path = `${code}/${chapter}.json`;
      texts[path] = JSON.stringify({
        releaseId: GLOSS_RELEASE_ID,
        baseRelease: R,
        code,
        chapter: Number(chapter),
        baseAnalysisSha256: '0'.repeat(64),
        verses: specs.map((spec) => {
          const reference = `${code}.${chapter}.${spec.verse}`;
          if (spec.glossStatus === 'unmatched') return { reference, status: 'unmatched', tokens: [] };
          return {
            reference,
            status: 'matched',
            tokens: spec.words.map((word, index) => {
              const t = token(word);
              return {
                id: t.id,
                surface: t.surface,
                language: t.language,
                sourceWordRef: `${reference}!${index + 1}`,
                parts: word.source.split('/').map((text, n) => ({ id: `${t.id}${n + 1}`, text, gloss: word.glosses?.[n] ?? '' })),
              };
            }),
          };
        }),
      });
      chapters[`${code}.${chapter}`] = { path, sha256: '' };
    }
  }
  texts['manifest.json'] = JSON.stringify({
    releaseId: GLOSS_RELEASE_ID,
    baseRelease: R,
    schemaVersion: 1,
    sourceCommit: 'fixture',
    field: 'gloss',
    source: 'Invented test glosses.',
    counts: {},
    chapters,
    files: {},
  });
  return texts;
}

/** Fills in the chapter digests of the manifest; returns the texts and the manifest's digest. */
export async function sealGlosses(texts: Record<string, string>): Promise<{ texts: Record<string, string>; digest: string }> {
  const encoder = new TextEncoder();
  const manifest = JSON.parse(texts['manifest.json']!);
  for (const entry of Object.values(manifest.chapters) as { path: string; sha256: string }[]) {
    entry.sha256 = await sha256Hex(encoder.encode(texts[entry.path]!));
  }
  const sealed = { ...texts, 'manifest.json': JSON.stringify(manifest) };
  return { texts: sealed, digest: await sha256Hex(encoder.encode(sealed['manifest.json']!)) };
}

export function lexiconFiles(): Record<string, Json> {
  const L = HEBREW_LEXICON_RELEASE_ID;
  const row = (key: string, extra: Json) => ({
    key,
    strong: null,
    lexical: null,
    bdb: null,
    headword: '',
    transliteration: '',
    gloss: '',
    language: 'heb',
    mappingNote: '',
    ...extra,
  });
  return {
    [`${LEXICON_ROOT}index.json`]: {
      releaseId: L,
      entries: [
        row('H1254a', { strong: 'H1254', lexical: 'BAA', bdb: 'b.ab.ac', headword: 'בָּרָא', transliteration: 'bārāʾ', gloss: 'to create' }),
        row('H430', { strong: 'H430', lexical: 'AAB', bdb: 'a.ac.ab', headword: 'אֱלֹהִים', transliteration: 'ʾĕlōhîm', gloss: 'God, gods' }),
        row('H7225', { strong: 'H7225', headword: 'רֵאשִׁית', transliteration: 'rēʾšît', gloss: 'beginning', mappingNote: 'No exact augmented-key mapping in the supplied lexical index.' }),
        row('A4430', { strong: null, lexical: 'MLK', bdb: 'm.ab.aa', headword: 'מֶלֶךְ', transliteration: 'meleḵ', gloss: 'king', language: 'arc' }),
      ],
    },
    [`${LEXICON_ROOT}strongs/H1254.json`]: {
      releaseId: L,
      id: 'H1254',
      headword: 'בָּרָא',
      language: 'heb',
      transliteration: 'bârâʼ',
      pronunciation: 'baw-raw\'',
      derivation: 'a primitive root;',
      definition: '(absolutely) to create; (qualified) to cut down (a wood), select, feed (as formative processes)',
      usage: 'choose, create (creator), cut down, dispatch, do, make (fat).',
      notes: [],
    },
    [`${LEXICON_ROOT}strongs/H430.json`]: {
      releaseId: L,
      id: 'H430',
      headword: 'אֱלֹהִים',
      language: 'heb',
      transliteration: 'ʼĕlôhîym',
      pronunciation: 'el-o-heem\'',
      derivation: 'plural of H433;',
      definition: 'gods in the ordinary sense; but specifically used (in the plural thus, especially with the article) of the supreme God',
      usage: 'angels, exceeding, God (gods)',
      notes: [],
    },
    [`${LEXICON_ROOT}strongs/H7225.json`]: {
      releaseId: L,
      id: 'H7225',
      headword: 'רֵאשִׁית',
      language: 'heb',
      transliteration: 'rêʼshîyth',
      pronunciation: 'ray-sheeth\'',
      derivation: 'from the same as H7218;',
      definition: 'the first, in place, time, order or rank',
      usage: 'beginning, chief(-est), first(-fruits, part, time), principal thing.',
      notes: [],
    },
    [`${LEXICON_ROOT}bdb/b.ab.ac.json`]: {
      releaseId: L,
      id: 'b.ab.ac',
      headwords: ['בָּרָא'],
      paragraphs: ['I. בָּרָא vb. shape, create', '1. Qal Pf. בָּרָא Gn 1:1'],
    },
    [`${LEXICON_ROOT}bdb/a.ac.ab.json`]: {
      releaseId: L,
      id: 'a.ac.ab',
      headwords: ['אֱלֹהִים'],
      paragraphs: ['אֱלֹהִים n.m.pl. 1. (pl. in number) rulers, judges'],
    },
    [`${LEXICON_ROOT}bdb/m.ab.aa.json`]: { releaseId: L, id: 'm.ab.aa', headwords: ['מֶלֶךְ'], paragraphs: ['מֶלֶךְ n.m. king'] },
  };
}
