import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';
import { lectionaryCalendar } from './ui/build/lectionary.ts';

export default defineConfig({
  // Tests always compute the calendar from the invented fixture propers, as they read the fixture pins.
  plugins: [lectionaryCalendar({ propersFolder: () => fileURLToPath(new URL('content/fixtures/sources/lectionary-lsb', import.meta.url)) })],
  resolve: {
    // Tests always read the committed fixture pins, whatever tree was built last.
    alias: { '@tessera/pins': fileURLToPath(new URL('content/fixtures/pins.json', import.meta.url)) },
  },
  test: {
    include: ['ui/**/*.test.{ts,tsx}'],
    // Room for a first render that loads code and hashes files on a busy two-core machine.
    testTimeout: 30_000,
    benchmark: { include: ['bench/**/*.bench.ts'] },
  },
});
