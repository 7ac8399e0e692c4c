// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import { createEditionLoader } from '../../foundations/editionLoader';
import { requireEdition } from '../../foundations/releases';
import { fixtureFetch, joinVerses, makeChapter, markAbsent, NT, type Json } from '../../foundations/testing/editionFixtures';
import { buildPacket, isBuildCancellation, relatedEditions, type PacketSources } from './assemble';
import { packetDocument } from './exportPacket';
import { packetMessages as m } from './messages';
import { DEFAULT_OPTIONS, type PacketOptions } from './options';

const options = (changes: Partial<PacketOptions> = {}): PacketOptions => ({ ...DEFAULT_OPTIONS, ...changes });

function sources(edit: (files: Record<string, Json>) => void = () => {}, extra: Partial<PacketSources> = {}): PacketSources {
  const files: Record<string, Json> = {
    BSB: markAbsent(makeChapter(NT.BSB, 'JHN', 3), 19, 'JHN.3.note.1'),
    YLT: joinVerses(makeChapter(NT.YLT, 'JHN', 3), 21, 22),
    N1904: makeChapter(NT.N1904, 'JHN', 3),
  };
  edit(files);
  return {
    loader: (id) => createEditionLoader(requireEdition(id), { fetch: fixtureFetch([files[id]]) }),
    ...extra,
  };
}

const never = new AbortController().signal;

describe('packet assembly', () => {
  it('reads every range in every edition, ranges outer and editions inner, with the linked notes', async () => {
    const packet = await buildPacket(options({ reference: 'John 3:16-17; John 3:19-21', editionIds: ['BSB', 'N1904'] }), sources(), never);
    expect(packet.readings.map((r) => `${r.editionId} ${r.range.start}`)).toEqual(['BSB JHN.3.16', 'N1904 JHN.3.16', 'BSB JHN.3.19', 'N1904 JHN.3.19']);
    const bsb = packet.readings[2]!;
    expect(bsb.notes.map((note) => note.id)).toEqual(['JHN.3.note.1']);
    expect(bsb.coverage.find((entry) => entry.anchor === 'JHN.3.19')?.textState).toBe('absent');
    expect(packet.units).toEqual([]);
  });

  it('keeps a joined segment that reaches outside the packet whole', async () => {
    const packet = await buildPacket(options({ reference: 'John 3:20-21', editionIds: ['YLT'] }), sources(), never);
    expect(packet.readings[0]!.segments.at(-1)!.anchors).toEqual(['JHN.3.21', 'JHN.3.22']);
  });

  it.each([
    [
      'a verse no chapter covers',
      (files: Record<string, Json>) => {
        files.BSB.coverage = files.BSB.coverage.slice(0, 30);
      },
    ],
    [
      'a listed note that is missing',
      (files: Record<string, Json>) => {
        files.BSB.notes = [];
      },
    ],
  ])('fails the whole packet for %s', async (_, edit) => {
    await expect(buildPacket(options({ editionIds: ['BSB', 'N1904'] }), sources(edit), never)).rejects.toThrow();
  });

  it('fails with the coverage message when a reading has a verse without data', async () => {
    const broken = sources(undefined, {
      loader: (id) => {
        const loader = createEditionLoader(requireEdition(id), { fetch: fixtureFetch([makeChapter(NT.BSB, 'JHN', 3)]) });
        return {
          ...loader,
          edition: loader.edition,
          getReadingChapters: loader.getReadingChapters.bind(loader),
          getPassage: async (ranges, opts) => {
            const passage = await loader.getPassage(ranges, opts);
            return { ...passage, coverage: [{ anchor: 'JHN.3.16', dataState: 'unavailable', textState: 'unknown', publisherNoteIds: [] }] };
          },
        };
      },
    });
    await expect(buildPacket(options(), broken, never)).rejects.toThrow(m.coverageUnavailable);
  });

  it('offers related readings in the English editions chosen, or BSB for Greek only', () => {
    expect(relatedEditions(['N1904', 'YLT'])).toEqual(['YLT']);
    expect(relatedEditions(['N1904'])).toEqual(['BSB']);
  });

  it('leaves a section whose provider is absent out without failing, and uses the providers it has', async () => {
    const connections = vi.fn(async () => [
      { id: 'c1', label: 'John 3:16 ↔ Numbers 21:9', ranges: [{ start: 'JHN.3.16', end: 'JHN.3.16' }], citations: [{ quote: 'Note', source: 'BSB' }], link: '/x' },
    ]);
    const packet = await buildPacket(
      options({ relatedConnections: true, relatedParallels: true, editionIds: ['N1904'] }),
      sources(undefined, { connections }),
      never,
    );
    expect(packet.connections.map((c) => c.readings.map((r) => r.editionId))).toEqual([['BSB']]);
    expect(packet.parallels).toEqual([]);
  });

  it('seeks word studies only in the collections the tree holds, after the readings, and keeps their notes', async () => {
    const order: string[] = [];
    const study = { id: 'greek:logos', language: 'greek' as const, title: 'Logos', author: 'E', notice: 'N', release: 'kp', link: '/l', url: 'https://s/', markdown: 'M', matches: ['JHN.3.16 · λόγος'] };
    const find = vi.fn(async () => {
      order.push('studies');
      return { studies: [study], notes: ['Matched by lemma.'] };
    });
    const loader = sources().loader;
    const base = sources(undefined, {
      loader: (id) => {
        order.push(`reading ${id}`);
        return loader(id);
      },
    });
    const greekOnly = { ...base, studies: { greek: true, hebrew: false, find } };
    const packet = await buildPacket(options({ relatedGreek: true, relatedHebrew: true }), greekOnly, never);
    expect(find).toHaveBeenCalledWith(packet.ranges, { relatedGreek: true, relatedHebrew: false }, never);
    expect(order).toEqual(['reading BSB', 'studies']);
    expect(packet.studies).toEqual([study]);
    expect(packet.matchingNotes).toEqual(['Matched by lemma.']);

    // A Hebrew-only wish in a tree with only Greek studies, or no collection at all, seeks nothing.
    find.mockClear();
    expect((await buildPacket(options({ relatedHebrew: true }), greekOnly, never)).matchingNotes).toEqual([]);
    expect((await buildPacket(options({ relatedGreek: true }), base, never)).studies).toEqual([]);
    expect(find).not.toHaveBeenCalled();
  });

  it('reports a cancelled build as a cancellation', async () => {
    const controller = new AbortController();
    const pending = buildPacket(options(), sources(), controller.signal);
    controller.abort();
    const error = await pending.catch((e: unknown) => e);
    expect(isBuildCancellation(error)).toBe(true);
  });
});

describe('printable HTML copy', () => {
  it('is one document with the escaped title, inline styles and fonts, and no script or outside reference', async () => {
    const html = await packetDocument('Grace & "truth" <1>', '<article class="packet-preview"><p>Text</p><script>alert(1)</script></article>', async () =>
      new Uint8Array([1, 2, 3]),
    );
    expect(html.startsWith('<!doctype html>')).toBe(true);
    expect(html).toContain('<title>Grace &amp; &quot;truth&quot; &lt;1&gt;</title>');
    expect(html).toContain('data:font/woff2;base64,AQID');
    expect(html).not.toMatch(/<script/i);
    expect(html).not.toMatch(/(src|href)=["']?(https?:|\/)/i);
    expect(html).not.toMatch(/url\((?!data:)/);
  });
});
