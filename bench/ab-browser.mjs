// Two builds of the program side by side on one address: each round visits it once on store A and
// once on store B (order alternating), files cached after a warm-up, and records navigation start →
// the selector's element painted, and the CPU time the browser (every process) spent on the visit.
// On a machine shared with other work the CPU figure is the steadier one; both are given as
// medians and as the ratio B / A.
//
//   node bench/ab-browser.mjs --a base.store --b new.store --path '/read/GEN/1?…&panel=hebrew' --selector '.hebrew-word' [--rounds 10]
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readdirSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';
import { args, chromiumFlags, waitForTime } from './browser-common.mjs';

const ROUNDS = Number(args.rounds ?? 10);

const PROBE = (selector) => {
  const check = () => {
    if (window.__painted === undefined && document.querySelector(selector)) {
      window.__painted = -1;
      requestAnimationFrame(() => setTimeout(() => (window.__painted = performance.now()), 0));
    }
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['hidden'] });
};

async function serve(store) {
  const child = spawn(args.serve ?? 'build/cpp/host/tessera-serve', ['--store', store, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [first] = await once(createInterface({ input: child.stdout }), 'line');
  return { base: /http:\/\/127\.0\.0\.1:\d+/.exec(first)[0], stop: () => child.kill() };
}

// CPU time (user + system, ms) of the processes whose command line holds the marker and of their descendants.
function treeCpu(mark) {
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

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const servers = { A: await serve(args.a), B: await serve(args.b) };
const marker = `--tessera-ab=${process.pid}`;
const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: [...chromiumFlags, marker] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.addInitScript(PROBE, args.selector ?? 'article.scripture p');
  const visit = async (side) => {
    const before = treeCpu(marker);
    await page.goto(servers[side].base + args.path, { waitUntil: 'commit' });
    const painted = await waitForTime(page, '__painted');
    return { painted, cpu: treeCpu(marker) - before };
  };
  for (let i = 0; i < 2; i++) (await visit('A'), await visit('B'));
  const rows = { A: [], B: [] };
  for (let i = 0; i < ROUNDS; i++) for (const side of i % 2 ? ['B', 'A'] : ['A', 'B']) rows[side].push(await visit(side));
  const m = (side, key) => median(rows[side].map((row) => row[key]));
  console.log(`${args.path} (${ROUNDS} rounds)`);
  for (const side of ['A', 'B']) console.log(`  ${side}: painted median ${m(side, 'painted').toFixed(0)} ms, browser CPU median ${m(side, 'cpu')} ms`);
  // Each round's B over the same round's A: the two visits run seconds apart, under the same load.
  const paired = (key) => median(rows.A.map((row, i) => rows.B[i][key] / row[key]));
  console.log(`  B / A: painted ×${(m('B', 'painted') / m('A', 'painted')).toFixed(2)}, CPU ×${(m('B', 'cpu') / m('A', 'cpu')).toFixed(2)}; median of the rounds' own ratios: painted ×${paired('painted').toFixed(2)}, CPU ×${paired('cpu').toFixed(2)}`);
} finally {
  await browser.close();
  servers.A.stop();
  servers.B.stop();
}
