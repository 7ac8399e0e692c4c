/**
 * The library loaders against the fixture tree the content build writes (the files must be what
 * the loaders accept), and their errors on broken, missing and foreign files.
 */
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { hasCode } from '../../foundations/errors';
import { parseRangeList } from '../../foundations/references';
import { createAnnotationStore } from './annotations';
import { chapterGroups, commentaryAddress, createCommentaryLoader, sectionsForVerses } from './commentaries';
import { createEncyclopediaLoader } from './encyclopedias';
import { encyclopediaRelease, referenceRelease } from './libraryReleases';
import { libraryMessages as m } from './messages';

const TREE = fileURLToPath(new URL('../../../content/fixtures/tree', import.meta.url));
const built = referenceRelease !== undefined && existsSync(`${TREE}${referenceRelease.basePath}/runtime.json`);

type Tamper = (path: string, bytes: Uint8Array) => Uint8Array;

function treeBytes(tamper: Tamper = (_, bytes) => bytes, calls: string[] = []) {
  return async (path: string): Promise<Uint8Array> => {
    calls.push(path);
    return tamper(path, new Uint8Array(readFileSync(TREE + path)));
  };
}
const treeJson = async (path: string): Promise<unknown> => JSON.parse(readFileSync(TREE + path, 'utf8'));

function encode(value: unknown): Uint8Array {
  return new TextEncoder().encode(JSON.stringify(value));
}

function loaders(tamper?: Tamper, calls?: string[]) {
  const store = createAnnotationStore(referenceRelease, treeBytes(tamper, calls));
  return { store, encyclopedias: createEncyclopediaLoader(store, encyclopediaRelease, treeBytes(tamper, calls)) };
}

describe.skipIf(!built)('library loaders on the fixture tree', () => {
  it('reads a commentary chapter and picks the sections of the selected verses', async () => {
    const { commentary, file } = await createCommentaryLoader(treeJson).loadChapter('JHN', 3);
    expect(commentary.id).toBe('barnes');
    const [group] = chapterGroups([
      { start: 'JHN.3.5', end: 'JHN.3.6' },
      { start: 'JHN.3.16', end: 'JHN.3.16' },
    ]);
    expect(group).toEqual({ book: 'JHN', chapter: 3, verses: [5, 6, 16] });
    // The note of verse 1 runs to 15, so 5-6 and 16 show two sections.
    expect(sectionsForVerses(file, group!.verses).map((s) => [s.start, s.end])).toEqual([
      [1, 15],
      [16, 16],
    ]);
    const annotations = await loaders().store.readAnnotations('barnes/JHN.3.json', file.sourceSha256);
    expect(annotations.citations.map((c) => c.ref?.start)).toContain('ROM.5.8');
  });

  it('reads the Old Testament commentary for an Old Testament book', async () => {
    const { commentary, file } = await createCommentaryLoader(treeJson).loadChapter('GEN', 1);
    expect(commentary.id).toBe('clarke');
    expect(file.introEnd).toBe(1);
    expect(commentaryAddress({ book: 'GEN', chapter: 1 })).toBe(
      '/library?view=commentaries&commentary=clarke&commentaryBook=GEN&commentaryChapter=1',
    );
    expect(commentaryAddress({ book: 'JHN', chapter: 3, paragraph: 2 })).toBe(
      '/library?view=commentaries&commentaryBook=JHN&commentaryChapter=3&commentaryParagraph=2',
    );
  });

  it('reads the complete catalog, a letter of it and an article against its digest', async () => {
    const calls: string[] = [];
    const { encyclopedias } = loaders(undefined, calls);
    const letterB = await encyclopedias.loadCatalog(undefined, 'B');
    expect(letterB.works[0]!.entries.map((e) => e.id)).toEqual(['ben']);
    expect(calls.filter((c) => c.includes('/catalog/')).map((c) => c.slice(c.indexOf('/catalog/')))).toEqual([
      '/catalog/isbe/B.json',
      '/catalog/easton/B.json',
    ]);
    const catalog = await encyclopedias.loadCatalog();
    expect(catalog.works.map((w) => w.id)).toEqual(['isbe', 'easton']);
    for (const work of catalog.works) expect(work.entries).toHaveLength(work.articleCount + 1);
    // Once the complete catalog is here it serves every initial.
    expect(await encyclopedias.loadCatalog(undefined, 'C')).toBe(catalog);
    const entry = catalog.works[0]!.entries.find((e) => e.id === 'abagtha')!;
    const article = await encyclopedias.loadArticle('isbe', entry);
    expect(article.paragraphs[0]).toContain('Es 1:10');
  });

  it('lists the articles citing the selected verses, within the limit', async () => {
    const { encyclopedias } = loaders();
    const rows = await encyclopedias.backgroundReferences(parseRangeList('Esther 1:10'));
    expect(rows.map((r) => `${r.work.id}/${r.entry.id}#${r.paragraph}`)).toEqual(['isbe/abagtha#0', 'easton/abagtha#0']);
    // A chapter without a background file has no citations.
    expect(await encyclopedias.backgroundReferences(parseRangeList('Jude 1'))).toEqual([]);
    await expect(encyclopedias.backgroundReferences(parseRangeList('Genesis 1:1-9:5'))).rejects.toThrow(m.tooManyVerses);
  });
});

describe.skipIf(!built)('library loader errors', () => {
  const article = '/articles/isbe/abagtha.json';

  it.each([
    ['a runtime list that does not match its digest', (p: string, b: Uint8Array) => (p.endsWith('runtime.json') ? encode({}) : b), m.annotationsMismatch],
    ['an annotation file that does not match its digest', (p: string, b: Uint8Array) => (p.endsWith('barnes/JHN.3.json') ? encode({}) : b), m.annotationsMismatch],
  ])('reports %s', async (_, tamper, message) => {
    const { file } = await createCommentaryLoader(treeJson).loadChapter('JHN', 3);
    await expect(loaders(tamper).store.readAnnotations('barnes/JHN.3.json', file.sourceSha256)).rejects.toThrow(message);
  });

  it('names a path the release does not list, and annotations of another text', async () => {
    const { store } = loaders();
    await expect(store.readAnnotations('barnes/JHN.99.json', 'x')).rejects.toThrow(m.annotationUnavailable);
    await expect(store.readAnnotations('barnes/JHN.3.json', '0'.repeat(64))).rejects.toThrow(m.annotationsOtherText);
  });

  it('retries the runtime list after a failed read', async () => {
    let fail = true;
    const calls: string[] = [];
    const store = createAnnotationStore(referenceRelease, async (path) => {
      calls.push(path);
      if (fail) throw new Error('offline');
      return new Uint8Array(readFileSync(TREE + path));
    });
    await expect(store.has('catalog.json')).rejects.toThrow(m.annotationsUnreadable);
    fail = false;
    expect(await store.has('catalog.json')).toBe(true);
    expect(calls.filter((c) => c.endsWith('runtime.json'))).toHaveLength(2);
  });

  it('tells an article of other bytes from an incomplete one', async () => {
    const catalog = await loaders().encyclopedias.loadCatalog();
    const entry = catalog.works[0]!.entries.find((e) => e.id === 'abagtha')!;
    const mismatched = loaders((p, b) => (p.endsWith(article) ? encode({}) : b)).encyclopedias;
    await expect(mismatched.loadArticle('isbe', entry)).rejects.toThrow(m.encyclopediaMismatch);
    await expect(loaders().encyclopedias.loadArticle('isbe', { ...entry, title: 'Other' })).rejects.toThrow(m.articleIncomplete);
  });

  it('refuses a commentary chapter of another book, an unreadable one and an invalid reference', async () => {
    const wrongBook = createCommentaryLoader(async (path) => ({ ...((await treeJson(path)) as object), book: 'MAT' }));
    await expect(wrongBook.loadChapter('JHN', 3)).rejects.toThrow(m.commentaryMismatch);
    await expect(createCommentaryLoader(treeJson).loadChapter('JHN', 2)).rejects.toThrow(m.commentaryUnreadable);
    const invalid = await createCommentaryLoader(treeJson).loadChapter('JHN', 99).catch((error: unknown) => error);
    expect(hasCode(invalid, 'invalid-reference')).toBe(true);
  });
});
