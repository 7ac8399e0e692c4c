import { describe, expect, it } from 'vitest';
import { loadExcerpt } from './excerptLoader';
import { fixtureRelease } from './fixtureRelease';

const library = () =>
  fixtureRelease({ isbe: [{ id: 'isbe:faith', title: 'Faith', paragraphs: ['Faith and hearing.', 'More.'] }] });

describe('loadExcerpt', () => {
  it('gives the block with the digest of its text shard', async () => {
    const { source } = library();
    const loaded = await loadExcerpt(source, { resource: 'isbe:faith', block: 1 });
    expect(loaded.content).toEqual({ text: 'Faith and hearing.' });
    expect(loaded.doc.title).toBe('Faith');
    expect(loaded.sourceHash).toBe('d');
  });

  it.each([
    ['an unknown collection', { resource: 'kd:ROM:1', block: 0 }, undefined, 'Invalid Library excerpt.'],
    ['a resource without a collection', { resource: 'isbe', block: 0 }, undefined, 'Invalid Library excerpt.'],
    ['a negative block', { resource: 'isbe:faith', block: -1 }, undefined, 'Invalid Library excerpt.'],
    ['a fractional block', { resource: 'isbe:faith', block: 1.5 }, undefined, 'Invalid Library excerpt.'],
    ['a document the release lacks', { resource: 'isbe:hope', block: 0 }, undefined,
      'The selected study is unavailable in the approved Library release.'],
    ['a block past the end', { resource: 'isbe:faith', block: 3 }, undefined, 'The selected excerpt is unavailable.'],
    ['a shard of another release', { resource: 'isbe:faith', block: 0 },
      (files: Record<string, any>) => (files['text/isbe.bin'].releaseId = 'other'), 'The selected excerpt is unavailable.'],
    ['a shard with a block missing', { resource: 'isbe:faith', block: 0 },
      (files: Record<string, any>) => files['text/isbe.bin'].documents['isbe:faith'].pop(), 'The selected excerpt is unavailable.'],
  ])('refuses %s', async (_, selection, spoil, message) => {
    const { source, files } = library();
    spoil?.(files);
    const error = await loadExcerpt(source, selection).catch((caught: unknown) => caught);
    expect((error as Error).message).toBe(message);
  });
});
