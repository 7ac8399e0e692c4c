// Shared by the browser benchmarks: command-line flags, Chromium's flags and tessera-serve.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';

/** `--name value` pairs of the command line. */
export const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith('--') ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []),
);

// The same flags as the browser tests: nothing but 127.0.0.1 resolves, no background traffic.
export const chromiumFlags = JSON.parse(readFileSync(new URL('../e2e/chromium-flags.json', import.meta.url), 'utf8'));

/** tessera-serve on a free port for the store (or `--url` of a server already running). */
export async function startServer(store = args.store ?? 'build/store/tessera.store') {
  if (args.url) return { base: args.url.replace(/\/$/, ''), stop: () => undefined };
  const child = spawn(args.serve ?? 'build/cpp/host/tessera-serve', ['--store', store, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [first] = await once(createInterface({ input: child.stdout }), 'line');
  const match = /http:\/\/127\.0\.0\.1:\d+/.exec(first);
  if (!match) throw new Error(`tessera-serve said: ${first}`);
  return { base: match[0], stop: () => child.kill() };
}
