// The loaders against the fixture tree the content build writes (content/fixtures/tree), read
// through the fetch seam: every chapter the pins list passes the checks, and the mapping cases the
// fixture sources were written for come out as passages.
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { CodedError } from './errors';
import { createEditionLoader, type EditionLoader } from './editionLoader';
import { dataMessages } from './messages';
import { compareAnchors, parseRangeList } from './references';
import { editionRegistry, pins } from './releases';
import type { JsonFetch } from './verifiedLoad';

const tree = fileURLToPath(new URL('../../content/fixtures/tree', import.meta.url));

function treeFetch(requests: string[] = []): JsonFetch {
  return async (path) => {
    requests.push(path);
    return JSON.parse(await readFile(`${tree}${path}`, 'utf8')) as unknown;
  };
}

function loader(editionId: string, requests?: string[]): EditionLoader {
  return createEditionLoader(editionRegistry.require(editionId), { fetch: treeFetch(requests) });
}

const listed = editionRegistry.editions.flatMap((edition) =>
  [edition.releaseId, edition.oldTestament?.releaseId].flatMap((releaseId) =>
    Object.entries((releaseId && pins.releases[releaseId]?.chapters) || {}).flatMap(([book, chapters]) =>
      chapters.map((chapter) => [edition.editionId, book, chapter] as const),
    ),
  ),
);

describe('fixture tree', () => {
  it('lists chapters for every installed edition', () => {
    const editions = new Set(listed.map(([editionId]) => editionId));
    expect([...editions]).toEqual(editionRegistry.editions.map((edition) => edition.editionId));
  });

  it.each(listed)('%s %s %i passes the chapter checks', async (editionId, book, chapter) => {
    const file = await loader(editionId).getChapter(book, chapter);
    expect([file.book, file.chapter]).toEqual([book, chapter]);
  });

  it('keeps Matthew 17:21 absent in BSB, with its note and no text', async () => {
    const passage = await loader('BSB').getPassage(parseRangeList('Matthew 17:20-22'));
    expect(passage.coverage.map((entry) => entry.textState)).toEqual(['present', 'absent', 'present']);
    expect(passage.coverage[1]!.publisherNoteIds.length).toBeGreaterThan(0);
    expect(passage.segments.flatMap((segment) => segment.anchors)).not.toContain('MAT.17.21');
  });

  it('reads Romans 14:24 from the doxology printed at Romans 16', async () => {
    const bsb = loader('BSB');
    const ranges = parseRangeList('Romans 14:23-24');
    const chapters = await bsb.getReadingChapters(ranges);
    expect(chapters.map((file) => `${file.book} ${file.chapter}`)).toEqual(['ROM 14', 'ROM 16']);
    const passage = await bsb.getPassage(ranges);
    expect(passage.segments.map((segment) => segment.id)).toEqual(['ROM.14.23', 'ROM.16.25']);
    expect(passage.segments[1]!.anchors).toContain('ROM.14.24');
  });

  it('gives 3 John 1:14–15 one joined segment', async () => {
    const passage = await loader('BSB').getPassage(parseRangeList('3 John 14-15'));
    expect(passage.segments.map((segment) => [segment.id, segment.mappingType])).toEqual([['3JN.1.14', 'join']]);
    expect(passage.coverage).toHaveLength(2);
  });

  it('derives Old Testament placements for every verse', async () => {
    const psalm = await loader('BSB').getChapter('PSA', 3);
    for (const entry of psalm.coverage) {
      expect(entry.placements.map((placement) => placement.mappingType)).toEqual(['exact']);
    }
  });

  it('refuses the Old Testament in a Greek edition without a request', async () => {
    const requests: string[] = [];
    await expect(loader('N1904', requests).getChapter('GEN', 1)).rejects.toThrow(dataMessages.greekEditionOldTestament);
    expect(requests).toEqual([]);
  });

  it('searches both Testaments of BSB in canonical order, 20 hits a page', async () => {
    const bsb = loader('BSB');
    const first = await bsb.searchText('the', '', 1);
    expect(first.total).toBeGreaterThan(20);
    expect(first.hits).toHaveLength(20);
    expect(first.hits[0]!.book).toBe('GEN');
    const anchors = first.hits.map((hit) => hit.anchor);
    expect([...anchors].sort(compareAnchors)).toEqual(anchors);
    const last = await bsb.searchText('the', '', 999);
    expect(last.page).toBe(Math.ceil(first.total / 20));
    const phrase = await bsb.searchText('"the salt road"', 'NT', 1);
    expect(phrase.total).toBeGreaterThan(0);
    for (const hit of phrase.hits) expect(hit.text.toLowerCase()).toContain('the salt road');
  });

  it('reports a chapter the tree does not hold as missing data', async () => {
    const error = await loader('BSB').getChapter('JHN', 2).catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(CodedError);
    expect((error as CodedError).message).toBe(dataMessages.localDataUnavailable('BSB'));
  });
});
