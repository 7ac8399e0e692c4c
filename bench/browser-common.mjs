// Shared by the browser benchmarks: command-line flags, Chromium and tessera-serve, the paint probe,
// the baseline and the summary of a series.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readdirSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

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
  return { base: match[0], pid: child.pid, stop: () => child.kill() };
}

/**
 * Runs `measure(page, server)` with a 1280 × 900 page of headless Chromium and tessera-serve on the
 * store, and closes both after it.
 */
export async function withPage(measure, store) {
  const server = await startServer(store);
  const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: chromiumFlags });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await measure(page, server);
  } finally {
    await browser.close();
    server.stop();
  }
}

/**
 * Records in `window[key]` when the awaited content of each new document is in it and painted (the
 * frame after it appeared). `rules` are [address part, selector] pairs: the first whose part is in
 * the address names the content ('' matches every address). With `hidden`, content shown by
 * dropping a `hidden` attribute counts as it appears.
 */
export function addPaintProbe(page, key, rules, { hidden = false } = {}) {
  return page.addInitScript(
    ({ key, rules, hidden }) => {
      const address = location.pathname + location.search;
      const [, selector] = rules.find(([part]) => address.includes(part));
      const check = () => {
        if (window[key] === undefined && document.querySelector(selector)) {
          window[key] = -1;
          requestAnimationFrame(() => setTimeout(() => (window[key] = performance.now()), 0));
        }
      };
      const watched = hidden ? { attributes: true, attributeFilter: ['hidden'] } : {};
      new MutationObserver(check).observe(document, { subtree: true, childList: true, ...watched });
    },
    { key, rules, hidden },
  );
}

/**
 * An init script: `window.__paintedWhen(selector, predicate)` resolves at the frame after the first
 * element matching both is in the document (`__committedAt` notes when it arrived).
 */
export function paintedWhenProbe() {
  window.__paintedWhen = (selector, predicate = () => true) =>
    new Promise((resolve) => {
      const check = () => {
        const element = document.querySelector(selector);
        if (!element || !predicate(element)) return false;
        observer.disconnect();
        window.__committedAt = performance.now();
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0));
        return true;
      };
      const observer = new MutationObserver(check);
      observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
      check();
    });
}

/** Opens the address and resolves with the time from navigation start to what `key` records. */
export async function timePainted(page, url, key) {
  await page.goto(url, { waitUntil: 'commit' });
  return waitForTime(page, key);
}

/**
 * Resolves with the time `key` records in the page. The page itself polls: Playwright's own
 * waiting (`waitForFunction`) first evaluates its ~8 ms helper script in each new document, which
 * would land inside the window being measured.
 */
export function waitForTime(page, key, timeout = 30000) {
  return page.evaluate(
    ([k, limit]) =>
      new Promise((resolve, reject) => {
        const end = performance.now() + limit;
        const poll = () => {
          if (typeof window[k] === 'number' && window[k] > 0) resolve(window[k]);
          else if (performance.now() > end) reject(new Error(`${k} not recorded in ${limit} ms`));
          else setTimeout(poll, 10);
        };
        poll();
      }),
    [key, timeout],
  );
}

/** The baseline of a run: the navigation to a file shown as it is, until its load ends. */
export async function timeBaseline(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  return page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
}

export function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor((sorted.length - 1) / 2)], worst: sorted[sorted.length - 1] };
}

export const fmt = (ms) => `${ms.toFixed(1)} ms`;

/**
 * CPU time (user + system, ms) of the processes whose command line holds the marker and of their
 * descendants: a browser launched with the marker among its flags, with every process it started.
 */
export function treeCpu(mark) {
  const procs = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.push({ pid: Number(name), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), marked: readFileSync(`/proc/${name}/cmdline`, 'utf8').includes(mark) });
    } catch {
      // The process ended while being read.
    }
  }
  const chosen = new Set(procs.filter((p) => p.marked).map((p) => p.pid));
  for (let grew = true; grew; ) {
    grew = false;
    for (const p of procs) if (!chosen.has(p.pid) && chosen.has(p.ppid)) (chosen.add(p.pid), (grew = true));
  }
  return procs.filter((p) => chosen.has(p.pid)).reduce((sum, p) => sum + p.ticks, 0) * 10;
}

