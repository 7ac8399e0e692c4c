// Two builds of the program side by side on the reader's chapter steps: each side has its own
// Chromium and tessera-serve, and in alternating blocks steps through consecutive chapters as the
// reader's "Next chapter" link does (one new document per chapter). Records navigation start →
// chapter text painted, and the CPU time each side's browser (every process) spent per step. On a
// machine shared with other work the CPU figure is the steadier one.
//
//   node bench/ab-chapters-browser.mjs --a base.store --b new.store [--book MAT] [--blocks 4] [--steps 6] [--dwell ms]
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readdirSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';
import { addPaintProbe, args, chromiumFlags, fmt, summary, timePainted } from './browser-common.mjs';

const BLOCKS = Number(args.blocks ?? 4);
const STEPS = Number(args.steps ?? 6);
const DWELL = Number(args.dwell ?? 0);
const BOOK = args.book ?? 'MAT';
const EDITION = args.edition ?? 'BSB';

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

async function side(store, name) {
  const server = spawn(args.serve ?? 'build/cpp/host/tessera-serve', ['--store', store, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [first] = await once(createInterface({ input: server.stdout }), 'line');
  const base = /http:\/\/127\.0\.0\.1:\d+/.exec(first)[0];
  const mark = `--tessera-ab-chapters=${process.pid}-${name}`;
  const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: [...chromiumFlags, mark] });
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await addPaintProbe(page, '__chapterPainted', [['', 'article.scripture p']]);
  const open = async (chapter) => {
    const before = treeCpu(mark);
    const painted = await timePainted(page, `${base}/read/${BOOK}/${chapter}?translation=${EDITION}`, '__chapterPainted');
    return { painted, cpu: treeCpu(mark) - before };
  };
  return { name, page, open, rows: [], close: async () => (await browser.close(), server.kill()) };
}

const sides = [await side(args.a, 'A'), await side(args.b, 'B')];
try {
  // Warm each side's caches and script cache.
  for (const s of sides) for (const chapter of [1, 2]) await s.open(chapter);
  for (let block = 0; block < BLOCKS; block++) {
    const start = 3 + block * STEPS;
    for (const s of block % 2 ? [...sides].reverse() : sides) {
      await s.open(start - 1);
      for (let chapter = start; chapter < start + STEPS; chapter++) {
        if (DWELL) await s.page.waitForTimeout(DWELL);
        s.rows.push(await s.open(chapter));
      }
      // The side waiting for its next block does nothing meanwhile.
      await s.page.goto('about:blank');
    }
  }
  const [a, b] = sides.map((s) => ({ painted: summary(s.rows.map((r) => r.painted)), cpu: summary(s.rows.map((r) => r.cpu)) }));
  console.log(`${BOOK} chapter → next chapter${DWELL ? ` after ${DWELL} ms` : ''}, ${BLOCKS} blocks of ${STEPS} steps per side`);
  for (const [s, r] of [[sides[0], a], [sides[1], b]]) console.log(`  ${s.name}: painted median ${fmt(r.painted.median)}, worst ${fmt(r.painted.worst)}; browser CPU per step median ${r.cpu.median} ms`);
  console.log(`  B / A: painted ×${(b.painted.median / a.painted.median).toFixed(2)}, CPU ×${(b.cpu.median / a.cpu.median).toFixed(2)}`);
} finally {
  for (const s of sides) await s.close();
}
