// Two builds of the program side by side on one address: each round visits it once on store A and
// once on store B (order alternating), files cached after a warm-up, and records navigation start →
// the selector's element painted, and the CPU time the browser (every process) spent on the visit.
// On a machine shared with other work the CPU figure is the steadier one; both are given as
// medians and as the ratio B / A.
//
//   node bench/ab-browser.mjs --a base.store --b new.store --path '/read/GEN/1?…&panel=hebrew' --selector '.hebrew-word' [--rounds 10]
import { chromium } from 'playwright-core';
import { addPaintProbe, args, chromiumFlags, startServer, treeCpu, waitForTime } from './browser-common.mjs';

const ROUNDS = Number(args.rounds ?? 10);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const servers = { A: await startServer(args.a), B: await startServer(args.b) };
const marker = `--tessera-ab=${process.pid}`;
const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: [...chromiumFlags, marker] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await addPaintProbe(page, '__painted', [['', args.selector ?? 'article.scripture p']], { hidden: true });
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
