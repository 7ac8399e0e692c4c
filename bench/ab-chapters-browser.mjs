// Two builds of the program side by side on the reader's chapter steps: each side has its own
// Chromium and tessera-serve, and in alternating blocks steps through consecutive chapters as the
// reader's "Next chapter" link does (one new document per chapter). Records navigation start →
// chapter text painted, and the CPU time each side's browser (every process) spent per step. On a
// machine shared with other work the CPU figure is the steadier one.
//
//   node bench/ab-chapters-browser.mjs --a base.store --b new.store [--book MAT] [--blocks 4] [--steps 6] [--dwell ms]
import { chromium } from 'playwright-core';
import { addPaintProbe, args, chromiumFlags, fmt, startServer, summary, timePainted, treeCpu } from './browser-common.mjs';

const BLOCKS = Number(args.blocks ?? 4);
const STEPS = Number(args.steps ?? 6);
const DWELL = Number(args.dwell ?? 0);
const BOOK = args.book ?? 'MAT';
const EDITION = args.edition ?? 'BSB';

async function side(store, name) {
  const { base, stop } = await startServer(store);
  const mark = `--tessera-ab-chapters=${process.pid}-${name}`;
  const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: [...chromiumFlags, mark] });
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await addPaintProbe(page, '__chapterPainted', [['', 'article.scripture p']]);
  const open = async (chapter) => {
    const before = treeCpu(mark);
    const painted = await timePainted(page, `${base}/read/${BOOK}/${chapter}?translation=${EDITION}`, '__chapterPainted');
    return { painted, cpu: treeCpu(mark) - before };
  };
  return { name, page, open, rows: [], close: async () => (await browser.close(), stop()) };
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
