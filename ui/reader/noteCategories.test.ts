import { describe, expect, it } from 'vitest';
import { noteCategory, noteCategoryTable, type PinnedNoteBodies } from './noteCategories';
import { note } from './testFixtures';

const BSB = 'bsb-2026-09-05-m2-v1';
const MSB = 'msb-2026-09-05-m2-v2';
const bodies: PinnedNoteBodies = {
  [BSB]: { 'MRK.15.note.117': '15:27 Or fixture rendering', '2CO.13.note.31': '13:14 Fixture numbering' },
  [MSB]: { 'REV.22.19.note.208': '22:19 Fixture tree' },
};

describe('noteCategory', () => {
  it('holds the 22 notes of the fixed list, each once', () => {
    expect(noteCategoryTable).toHaveLength(22);
    expect(new Set(noteCategoryTable.map((e) => `${e.releaseId} ${e.noteId}`)).size).toBe(22);
  });

  it.each([
    ['maps a rendering label to its display wording', BSB, note('MRK.15.note.117', 'MRK.15.27', '15:27 Or fixture rendering'), { label: 'Translation wording' }],
    [
      'keeps a label without display wording and carries the detail',
      BSB,
      note('2CO.13.note.31', '2CO.13.14', '13:14 Fixture numbering'),
      {
        label: 'Verse numbering and textual note',
        detail: 'The numbering statement and the closing Amen are separate matters within this note.',
      },
    ],
    ['shows a label as it is', MSB, note('REV.22.19.note.208', 'REV.22.19', '22:19 Fixture tree'), { label: 'Textual note: tree or book' }],
    ['drops the category when the body changed', BSB, note('MRK.15.note.117', 'MRK.15.27', '15:27 Or another rendering'), undefined],
    ['drops the category when the verse differs', BSB, note('MRK.15.note.117', 'MRK.15.28', '15:27 Or fixture rendering'), undefined],
    ['drops the category in another release', MSB, note('MRK.15.note.117', 'MRK.15.27', '15:27 Or fixture rendering'), undefined],
    ['shows none when the build pinned no body', BSB, note('MRK.15.note.118', 'MRK.15.27', '15:27 Fixture'), undefined],
    ['shows none for notes outside the list', BSB, note('MRK.15.note.1', 'MRK.15.1', '15:1 Fixture'), undefined],
  ])('%s', (_name, releaseId, n, expected) => {
    expect(noteCategory(releaseId, n, bodies)).toEqual(expected);
  });
});
