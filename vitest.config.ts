import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  resolve: {
    // Tests always read the committed fixture pins, whatever tree was built last.
    alias: { '@tessera/pins': fileURLToPath(new URL('content/fixtures/pins.json', import.meta.url)) },
  },
  test: {
    include: ['ui/**/*.test.{ts,tsx}'],
    benchmark: { include: ['bench/**/*.bench.ts'] },
  },
});
