/**
 * The lectionary calendar, compiled into the program: at build time the generator computes the
 * shipped church years from the propers in `lectionary-lsb/` and the result becomes the module
 * `virtual:tessera-lectionary`, which only the lectionary's lazily loaded code imports. A
 * calendar that fails the generator's checks fails the build.
 *
 * The propers come from the public sources when the content tree was built from them (the pins
 * say so), else from the invented fixture propers, so the calendar always matches the tree.
 */
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { computeRelease, type Propers } from '../packets/lectionary/generate.ts';

export const LECTIONARY_MODULE = 'virtual:tessera-lectionary';
const RESOLVED = `\0${LECTIONARY_MODULE}`;

/** The sources folder the content build reads: TESSERA_SOURCES, else ./sources, else ../shared/sources. */
export function sourcesFolder(root: string): string | undefined {
  const candidates = [process.env.TESSERA_SOURCES, join(root, 'sources'), join(root, '..', 'shared', 'sources')];
  return candidates.find((dir): dir is string => !!dir && existsSync(join(dir, 'lectionary-lsb', 'one-year.json')));
}

/** The propers folder for a pins file: the sources' when the tree came from them, else the fixtures'. */
export function propersFolder(root: string, pinsPath: string): string {
  const pins = JSON.parse(readFileSync(pinsPath, 'utf8')) as { origin?: string };
  if (pins.origin !== 'sources') return join(root, 'content', 'fixtures', 'sources', 'lectionary-lsb');
  const sources = sourcesFolder(root);
  // A real tree with the invented calendar would pass every check and mislead every reader.
  if (!sources) throw new Error('lectionary: the content tree was built from the sources, but lectionary-lsb/ is not in TESSERA_SOURCES, ./sources or ../shared/sources');
  return join(sources, 'lectionary-lsb');
}

export function readPropers(folder: string): Propers {
  const read = (name: string) => JSON.parse(readFileSync(join(folder, name), 'utf8'));
  return { oneYear: read('one-year.json'), threeYear: read('three-year.json'), festivals: read('festivals.json') };
}

export function lectionaryCalendar(options: { propersFolder: () => string }): Plugin {
  return {
    name: 'tessera-lectionary-calendar',
    resolveId(id) {
      return id === LECTIONARY_MODULE ? RESOLVED : undefined;
    },
    load(id) {
      if (id !== RESOLVED) return undefined;
      const folder = options.propersFolder();
      for (const name of ['one-year.json', 'three-year.json', 'festivals.json']) this.addWatchFile(join(folder, name));
      return `export default ${JSON.stringify(computeRelease(readPropers(folder)))};`;
    },
  };
}
