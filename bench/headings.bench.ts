// The encyclopedia heading search runs on every keystroke over both works' headings (goal: under
// 16 ms a keystroke). Each bench types the same words one letter at a time (one op = one word's
// keystrokes). The baseline is the obvious way to write it: normalise every heading and sort the
// hits with the collator on each keystroke. Uses the catalog of the built tree when it was built
// from the sources, else the fixture tree's.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { bench, describe } from 'vitest';
import type { Catalog, CatalogEntry, WorkCatalog } from '../ui/library/works/encyclopedias';
import { headingMatches, headingTerms, indexRows, normalise } from '../ui/library/works/headings';

function readCatalog(tree: string): Catalog | undefined {
  const base = join(tree, 'library', 'reference');
  if (!existsSync(base)) return undefined;
  const [release] = readdirSync(base);
  const folder = join(base, release!);
  const top = JSON.parse(readFileSync(join(folder, 'catalog.json'), 'utf8')) as { works: { id: string }[] };
  const works = top.works.map((w) => {
    const file = JSON.parse(readFileSync(join(folder, 'catalog', `${w.id}.json`), 'utf8')) as WorkCatalog & { entries: CatalogEntry[] };
    return { ...file, id: w.id, shortTitle: w.id, year: String(file.year) };
  });
  return { schemaVersion: 1, releaseId: release!, works };
}

const root = join(__dirname, '..');
const real = existsSync(join(root, 'build/content/pins.json')) && readFileSync(join(root, 'build/content/pins.json'), 'utf8').includes('"origin": "sources"');
const catalog = (real ? readCatalog(join(root, 'build/content/tree')) : undefined) ?? readCatalog(join(root, 'content/fixtures/tree'))!;
const headings = catalog.works.reduce((sum, w) => sum + w.entries.length, 0);
const words = ['abraham', 'jerusalem', 'sacrifice', 'priest', 'zion'];
const keystrokes = words.flatMap((word) => [...word].map((_, i) => word.slice(0, i + 1)));

const collator = new Intl.Collator('en');
function baselineRows(q: string): number {
  const query = normalise(q.trim());
  const rows = catalog.works.flatMap((w) => w.entries.filter((e) => e.kind === 'article' && normalise(e.title).includes(query)));
  return rows.sort((a, b) => collator.compare(a.title, b.title)).length;
}

describe(`heading search, ${keystrokes.length} keystrokes over ${headings} headings`, () => {
  bench('baseline: normalise and sort on every keystroke', () => {
    for (const text of keystrokes) baselineRows(text);
  });
  bench('index rows of the collection (both works)', () => {
    for (const text of keystrokes) indexRows(catalog, undefined, undefined, text);
  });
  bench('heading suggestions (prefix mode)', () => {
    for (const text of keystrokes) headingMatches(catalog, headingTerms([text]), 'prefix');
  });
});
