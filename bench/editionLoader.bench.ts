// Scripture search runs over every verse of an edition (about 31,000 entries) on each query, and
// every chapter is checked before it is shown. Both should stay close to the plain work a baseline
// does over the same data: a lower-case substring scan, and a JSON parse of the chapter.
import { bench, describe } from 'vitest';
import { createEditionLoader } from '../ui/foundations/editionLoader';
import { books } from '../ui/foundations/references';
import { buildEditionRegistry } from '../ui/foundations/releases';
import { NT, OT, fixtureFetch, makeChapter, testPins } from '../ui/foundations/testing/editionFixtures';

const WORDS = ['grace', 'truth', 'light', 'the', 'son', 'of', 'and', 'word', 'life', 'spirit', 'faith', 'love'];

const ot: { anchor: string; book: string; text: string }[] = [];
const nt: typeof ot = [];
let n = 0;
for (const book of books) {
  book.verses.forEach((count, index) => {
    for (let verse = 1; verse <= count; verse++) {
      const text = Array.from({ length: 24 }, (_, i) => WORDS[(n * 7 + i * 3) % WORDS.length]).join(' ');
      (book.order < 39 ? ot : nt).push({ anchor: `${book.code}.${index + 1}.${verse}`, book: book.code, text });
      n++;
    }
  });
}
const lists = { [`/corpus/${NT.BSB}/search.json`]: nt.reverse(), [`/corpus/${OT.BSB}/search.json`]: ot };
const everything = [...ot, ...nt];

const edition = buildEditionRegistry(testPins()).require('BSB');
const warm = createEditionLoader(edition, { fetch: fixtureFetch([], lists) });
await warm.searchText('grace', '', 1);

const psalmText = JSON.stringify(makeChapter(OT.BSB, 'PSA', 119));

describe('searchText over a whole edition against a substring scan', () => {
  bench('baseline: lower-case substring scan of every entry', () => {
    everything.filter((entry) => entry.text.toLowerCase().includes('grace truth'));
  });
  bench('searchText, two words, warm index', async () => {
    await warm.searchText('grace truth', '', 1);
  });
  bench('searchText, quoted phrase, warm index', async () => {
    await warm.searchText('"the son of"', 'NT', 3);
  });
  bench('searchText, first search (loads, sorts and indexes both lists)', async () => {
    await createEditionLoader(edition, { fetch: fixtureFetch([], lists) }).searchText('grace', '', 1);
  });
});

describe('checking a chapter against parsing it', () => {
  bench('baseline: JSON.parse of Psalm 119', () => {
    JSON.parse(psalmText);
  });
  bench('getChapter of Psalm 119 (parse, derive placements, check)', async () => {
    const loader = createEditionLoader(edition, { fetch: async () => JSON.parse(psalmText) as unknown });
    await loader.getChapter('PSA', 119);
  });
});
