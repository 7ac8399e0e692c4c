import { defineConfig } from 'vitest/config';

// Browser end-to-end tests: Chromium against tessera-serve (make test-e2e).
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    globalSetup: ['e2e/global-setup.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Each file starts its own browser; two at a time suit the two-core machines this runs on.
    maxWorkers: 2,
    // A polled check waits for the page's final state as long as a locator wait would on a loaded
    // machine, not the default second.
    expect: { poll: { timeout: 20_000 } },

    // A check that reads the page a moment too early on a loaded machine gets another try; a real
    // fault fails every try.
    retry: 2,
  },
});
