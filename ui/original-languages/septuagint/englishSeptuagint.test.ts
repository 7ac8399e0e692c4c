import { describe, expect, it } from 'vitest';
import {
  EnglishSeptuagint,
  ENGLISH_SEPTUAGINT_RELEASE_ID as RELEASE,
  englishSeptuagintAddress,
  englishSeptuagintBookName,
} from './englishSeptuagint';
import { englishSeptuagintMessages as m } from './messages';
import { septuagintSourceMessages } from './messages';
import { SeptuagintSources } from './sources';

const verse = (n: number, text: string) => ({ verse: n, endVerse: n, label: String(n), parts: [{ kind: 'text', text }], notes: [], text, textState: 'present' });
const chapter = (n: number, verses: ReturnType<typeof verse>[]) => ({ chapter: n, headings: [], headingNotes: [], verses });

function tree() {
  const genesis = { releaseId: RELEASE, code: 'GEN', name: 'Genesis', preface: [], otherNotes: [], chapters: [chapter(1, [verse(1, 'In the beginning God made the heaven and the earth.'), verse(2, 'But the earth was unsightly.')])] };
  const tobit = { releaseId: RELEASE, code: 'TOB', name: 'Tobit', preface: [], otherNotes: [], chapters: [chapter(1, [verse(1, 'The book of the words of Tobit.')])] };
  return {
    '/corpus/lxx2012-2026-10-09-v2/manifest.json': {
      releaseId: RELEASE,
      editionId: 'LXX2012',
      name: 'Brenton · English Septuagint (1844)',
      verseCount: 3,
      sourceSha256: 'x',
      numbering: 'Brenton’s own.',
      books: [
        { code: 'GEN', name: 'Genesis', apocrypha: false, greekBook: 'genesis', chapters: [1], verses: 2 },
        { code: 'TOB', name: 'Tobit', apocrypha: true, greekBook: 'tobit', chapters: [1], verses: 1 },
      ],
    },
    '/corpus/lxx2012-2026-10-09-v2/books/GEN.json': genesis,
    '/corpus/lxx2012-2026-10-09-v2/books/TOB.json': tobit,
    '/corpus/lxx2012-2026-10-09-v2/search.json': {
      releaseId: RELEASE,
      verses: [
        { book: 'GEN', chapter: 1, verse: 1, text: 'In the beginning God made the heaven and the earth.' },
        { book: 'GEN', chapter: 1, verse: 2, text: 'But the earth was unsightly.' },
        { book: 'TOB', chapter: 1, verse: 1, text: 'The book of the words of Tobit, who made the Earth glad.' },
      ],
    },
  } as Record<string, unknown>;
}

function loader(files: Record<string, unknown> = tree(), pinned = { books: 2, verseCount: 3 }) {
  const requests: string[] = [];
  const fetch = async (path: string) => {
    requests.push(path);
    if (!(path in files)) throw new Error('404');
    return structuredClone(files[path]);
  };
  return { septuagint: new EnglishSeptuagint({ fetch, pinned: () => pinned }), requests, files };
}

describe('English Septuagint loaders', () => {
  it('reads the inventory and a book that agree with the pins', async () => {
    const { septuagint } = loader();
    expect((await septuagint.loadInventory()).books.map((book) => book.code)).toEqual(['GEN', 'TOB']);
    expect((await septuagint.loadBook('GEN')).chapters[0]!.verses).toHaveLength(2);
  });

  it.each([
    ['another release', (files: Record<string, any>): void => {
      files['/corpus/lxx2012-2026-10-09-v2/manifest.json'].releaseId = 'lxx2012-old';
    }, m.releaseMismatch],
    ['a book missing from the list', (files: Record<string, any>): void => {
      files['/corpus/lxx2012-2026-10-09-v2/manifest.json'].books.pop();
    }, m.incompleteInventory],
    ['a verse count the pins do not hold', (files: Record<string, any>): void => {
      files['/corpus/lxx2012-2026-10-09-v2/manifest.json'].verseCount = 4;
    }, m.incompleteInventory],
    ['no manifest', (files: Record<string, any>): void => {
      delete files['/corpus/lxx2012-2026-10-09-v2/manifest.json'];
    }, m.unreadable],
  ])('refuses an inventory with %s', async (_name, spoil, message) => {
    const files = tree();
    spoil(files);
    await expect(loader(files).septuagint.loadInventory()).rejects.toThrow(message);
  });

  it.each([
    ['a code the manifest lacks', 'JDT', () => undefined, m.bookNotIncluded],
    ['another code in the file', 'GEN', (files: Record<string, any>): void => {
      files['/corpus/lxx2012-2026-10-09-v2/books/GEN.json'].code = 'EXO';
    }, m.incompleteBook],
    ['a verse short', 'GEN', (files: Record<string, any>): void => {
      files['/corpus/lxx2012-2026-10-09-v2/books/GEN.json'].chapters[0].verses.pop();
    }, m.incompleteBook],
    ['another chapter list', 'GEN', (files: Record<string, any>): void => {
      files['/corpus/lxx2012-2026-10-09-v2/books/GEN.json'].chapters[0].chapter = 2;
    }, m.incompleteBook],
  ])('refuses a book with %s', async (_name, code, spoil, message) => {
    const files = tree();
    spoil(files as Record<string, any>);
    await expect(loader(files).septuagint.loadBook(code)).rejects.toThrow(message);
  });

  it('forgets a failed load, so that the next use retries', async () => {
    const { septuagint, files, requests } = loader();
    const book = files['/corpus/lxx2012-2026-10-09-v2/books/TOB.json'];
    delete files['/corpus/lxx2012-2026-10-09-v2/books/TOB.json'];
    await expect(septuagint.loadBook('TOB')).rejects.toThrow(m.unreadable);
    files['/corpus/lxx2012-2026-10-09-v2/books/TOB.json'] = book;
    await expect(septuagint.loadBook('TOB')).resolves.toMatchObject({ code: 'TOB' });
    expect(requests.filter((path) => path.endsWith('TOB.json'))).toHaveLength(2);
  });

  it('answers at once when the tree has no English Septuagint', async () => {
    const { requests } = loader();
    const absent = new EnglishSeptuagint({ fetch: async () => ({}), pinned: () => undefined });
    await expect(absent.loadInventory()).rejects.toThrow(m.unreadable);
    expect(requests).toEqual([]);
  });
});

describe('searchEnglishSeptuagint', () => {
  it.each([
    ['a phrase in other capitals', 'THE EARTH', undefined, ['GEN 1:1', 'GEN 1:2', 'TOB 1:1']],
    ['one book only', 'the earth', 'TOB', ['TOB 1:1']],
    ['the words as one string', 'earth was', undefined, ['GEN 1:2']],
    ['a trimmed query', '  made the  ', undefined, ['GEN 1:1', 'TOB 1:1']],
    ['nothing for an empty query', '   ', undefined, []],
  ])('finds %s', async (_name, query, book, expected) => {
    const hits = await loader().septuagint.search(query, book);
    expect(hits.map((hit) => `${hit.book} ${hit.chapter}:${hit.verse}`)).toEqual(expected);
  });
});

describe('addresses and names', () => {
  it('builds the reader address with an optional verse', () => {
    expect(englishSeptuagintAddress('PSA', 22)).toBe('/read/PSA/22?translation=LXX2012');
    expect(englishSeptuagintAddress('TOB', 1, 3)).toBe('/read/TOB/1?translation=LXX2012&verses=3');
    expect(englishSeptuagintAddress('GEN')).toBe('/read/GEN/1?translation=LXX2012');
  });

  it.each([
    ['1SA', 'I Kings', '1 Samuel'],
    ['MAN', 'Prayer of Manasses', 'Prayer of Manasseh'],
    ['1ES', 'I Esdras', '1 Esdras'],
    ['TOB', 'Tobit', 'Tobit'],
    ['4MA', 'IV Maccabees', 'IV Maccabees'],
  ])('names %s', (code, name, expected) => {
    expect(englishSeptuagintBookName({ code, name })).toBe(expected);
  });
});

describe('the Greek side, which this build does not carry', () => {
  it('fails each Septuagint source loader with its own sentence, without a request', async () => {
    const requests: string[] = [];
    const sources = new SeptuagintSources({ fetch: async (path) => (requests.push(path), {}) });
    await expect(sources.loadResearchInventory()).rejects.toThrow(septuagintSourceMessages.researchUnavailable);
    await expect(sources.loadSourceBookVerses('genesis')).rejects.toThrow(septuagintSourceMessages.researchUnavailable);
    await expect(sources.loadRahlfsFile('GEN/1.json')).rejects.toMatchObject({
      code: 'unsupported-capability',
      message: 'The Greek Septuagint is not included in this build.',
    });
    expect(requests).toEqual([]);
  });
});
