import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import preact from '@preact/preset-vite';
import { defineConfig } from 'vite';
import { interfaceFonts } from './ui/build/fonts.ts';
import { lectionaryCalendar, propersFolder } from './ui/build/lectionary.ts';

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));

/** The pins of the tree this build is for: TESSERA_PINS, else the last content build, else the fixtures. */
function pinsPath(): string {
  if (process.env.TESSERA_PINS) return process.env.TESSERA_PINS;
  const built = here('build/content/pins.json');
  return existsSync(built) ? built : here('content/fixtures/pins.json');
}

export default defineConfig({
  root: here('ui'),
  base: '/',
  publicDir: false,
  plugins: [
    preact(),
    interfaceFonts({ cacheDir: here('build/cache/fonts') }),
    lectionaryCalendar({ propersFolder: () => propersFolder(here('.'), pinsPath()) }),
  ],
  resolve: { alias: { '@tessera/pins': pinsPath() } },
  worker: { format: 'es' },
  build: {
    // TESSERA_UI_OUT: another folder, for an interface built against other pins (the browser tests).
    outDir: process.env.TESSERA_UI_OUT ?? here('build/ui'),
    emptyOutDir: true,
    target: 'es2022',
    // The policy allows scripts from the program origin only, so nothing may be inlined.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    rolldownOptions: {
      input: { index: here('ui/index.html') },
      output: { entryFileNames: 'assets/[name]-[hash].js' },
      // Font faces point into the served tree (fonts emitted by the plugin above, content files).
      external: [/^\/fonts\//, /^\/corpus\//],
    },
  },
});
