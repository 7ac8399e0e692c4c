// Where a navigation's time goes, for tuning the views the browser benchmarks time. The address is
// visited a few times (files cached after the first), then:
//   - once under the V8 sampling profiler: the document's resource waterfall, its user-timing
//     entries and the functions with the most time (inclusive and self);
//   - --rounds N more times under a trace: the main thread's CPU time until the selector is
//     painted, by trace event (CPU time, unlike wall time, holds steady on a machine shared with
//     other work).
// --css adds a style sheet to every document, to try a rendering change before making it.
//
//   node bench/profile-browser.mjs --store build/store/tessera.store --path '/read/GEN/1?…&panel=hebrew' \
//     --selector '.hebrew-verse .hebrew-word' [--rounds 5] [--top 30] [--css '…']
// Build the interface with `--minify false` to read the function names.
import { chromium } from 'playwright-core';
import { args, chromiumFlags, startServer, waitForTime } from './browser-common.mjs';

const TOP = Number(args.top ?? 30);

const PROBE = (selector) => {
  const check = () => {
    if (window.__painted === undefined && document.querySelector(selector)) {
      window.__painted = -1;
      requestAnimationFrame(() => setTimeout(() => (window.__painted = performance.now()), 0));
    }
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['hidden'] });
};

const ADD_CSS = (css) =>
  document.addEventListener('DOMContentLoaded', () => {
    const style = document.createElement('style');
    style.textContent = css;
    document.head.append(style);
  });

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const short = (url) => url.replace(/^.*\//, '');

function printTop(title, totals) {
  console.log(title);
  for (const [key, ms] of [...totals].sort((a, b) => b[1] - a[1]).slice(0, TOP)) console.log(`  ${ms.toFixed(1).padStart(8)} ms  ${key}`);
}

/** Self and inclusive time per function of a CPU profile. */
function profileTotals(profile) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const label = ({ callFrame: f }) => `${f.functionName || '(anonymous)'} ${short(f.url)}:${f.lineNumber + 1}`;
  const self = new Map();
  const inclusive = new Map();
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i] ?? 0) / 1000;
    const leaf = label(byId.get(id));
    self.set(leaf, (self.get(leaf) ?? 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const key = label(byId.get(at));
      if (!seen.has(key) && !key.startsWith('(')) inclusive.set(key, (inclusive.get(key) ?? 0) + ms);
      seen.add(key);
    }
  });
  return { self, inclusive };
}

/** The renderer main thread's CPU time from navigation start to `paintedAt`, in all and per event (self time). */
function mainThreadCpu(events, paintedAt) {
  const parser = events.find((e) => e.name === 'ParseHTML' || e.name === 'HTMLDocumentParser::appendBytes');
  if (!parser) return undefined;
  const slices = events
    .filter((e) => e.pid === parser.pid && e.tid === parser.tid && e.ph === 'X' && e.tdur !== undefined)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const start = events.filter((e) => e.name === 'navigationStart' && e.pid === parser.pid).at(-1)?.ts ?? slices[0].ts;
  const end = start + paintedAt * 1000;
  const self = new Map();
  const open = [];
  let total = 0;
  for (const e of slices) {
    if (e.ts < start || e.ts > end) continue;
    while (open.length && open.at(-1).ts + open.at(-1).dur <= e.ts) open.pop();
    const name = e.name === 'FunctionCall' ? `FunctionCall ${e.args?.data?.functionName ?? ''} ${short(String(e.args?.data?.url ?? ''))}` : e.name;
    self.set(name, (self.get(name) ?? 0) + e.tdur / 1000);
    if (open.length) self.set(open.at(-1).label, self.get(open.at(-1).label) - e.tdur / 1000);
    else total += e.tdur / 1000;
    open.push({ ts: e.ts, dur: e.dur, label: name });
  }
  return { total, self };
}

const server = await startServer();
const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: chromiumFlags });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.addInitScript(PROBE, args.selector ?? 'article.scripture p');
  if (args.css) await page.addInitScript(ADD_CSS, args.css);
  const visit = async () => {
    await page.goto(server.base + args.path, { waitUntil: 'commit' });
    return waitForTime(page, '__painted');
  };
  const warm = [];
  for (let i = 0; i < Number(args.warm ?? 3); i++) warm.push(await visit());
  console.log(`painted, warm-up visits: ${warm.map((ms) => ms.toFixed(0)).join(' ')} ms`);

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  const painted = await visit();
  const { profile } = await cdp.send('Profiler.stop');
  const timeline = await page.evaluate(() => ({
    resources: performance.getEntriesByType('resource').map((r) => ({ name: r.name.replace(location.origin, ''), start: r.startTime, end: r.responseEnd, size: r.decodedBodySize })),
    measures: performance.getEntriesByType('measure').map((m) => ({ name: m.name, start: m.startTime, duration: m.duration })),
  }));
  console.log(`profiled visit: painted at ${painted.toFixed(0)} ms`);
  for (const r of timeline.resources) console.log(`  ${r.start.toFixed(0).padStart(5)} → ${r.end.toFixed(0).padStart(5)} ms ${(r.size / 1024).toFixed(0).padStart(6)} kB  ${r.name}`);
  for (const m of timeline.measures) console.log(`  measure ${m.name}: from ${m.start.toFixed(0)} ms, ${m.duration.toFixed(0)} ms`);
  const { self, inclusive } = profileTotals(profile);
  printTop('inclusive time by function:', inclusive);
  printTop('self time by function:', self);

  if (args.rounds) {
    const rounds = [];
    for (let i = 0; i < Number(args.rounds); i++) {
      await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
      const at = await visit();
      const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
      const cpu = mainThreadCpu(events, at);
      if (cpu) rounds.push({ painted: at, ...cpu });
    }
    console.log(
      `${rounds.length} traced visits: painted median ${median(rounds.map((r) => r.painted)).toFixed(0)} ms; ` +
        `main-thread CPU before the paint median ${median(rounds.map((r) => r.total)).toFixed(0)} ms (${rounds.map((r) => r.total.toFixed(0)).join(' ')})`,
    );
    const names = new Set(rounds.flatMap((r) => [...r.self.keys()]));
    const means = new Map([...names].map((name) => [name, rounds.reduce((sum, r) => sum + (r.self.get(name) ?? 0), 0) / rounds.length]));
    printTop('main-thread CPU by trace event (self time, mean per visit):', means);
  }
} finally {
  await browser.close();
  server.stop();
}
