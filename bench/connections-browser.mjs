// NT/OT connections timings in headless Chromium against tessera-serve:
//   - opening the pane's Connections mode for Hebrews 1 (many links): navigation start → the
//     chooser and both English passages of the selected connection painted;
//   - the catalog's first page with every filter empty: navigation start → its entries painted.
// Each is also given as a ratio to a baseline measured in the same run (the navigation to the
// BSB connection index JSON itself) and beside the reader alone on Hebrews 1. The files are in
// the browser's cache after the warm-up, as the goal (200 ms each) assumes.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/connections-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/connections-browser.mjs --url http://127.0.0.1:PORT/
import { addPaintProbe, args, fmt, summary, timeBaseline, timePainted, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);

// Records when what the address shows is in the document and painted: the pane's connected
// passages, the catalog's entries, or (for the reader alone) the chapter text.
const PAINTED = [
  ['panel=connections', '.connection-side + .connection-side .connection-verse'],
  ['/connections', '.catalog-entry h2'],
  ['', 'article.scripture p'],
];
const timeView = (page, url) => timePainted(page, url, '__painted');
const reader = '/read/HEB/1?translation=BSB';
const pane = `${reader}&panel=connections`;
const catalog = '/connections';
const index = '/connections/bsb-testament-connections-2026-10-07-v1/index.json';

await withPage(async (page, server) => {
  await addPaintProbe(page, '__painted', PAINTED);
  await timeView(page, server.base + pane);
  await timeView(page, server.base + catalog);

  const panes = [];
  const catalogs = [];
  const readers = [];
  const baselines = [];
  for (let i = 0; i < RUNS; i++) {
    readers.push(await timeView(page, server.base + reader));
    panes.push(await timeView(page, server.base + pane));
    catalogs.push(await timeView(page, server.base + catalog));
    baselines.push(await timeBaseline(page, server.base + index));
  }
  const base = summary(baselines);
  const alone = summary(readers);
  const p = summary(panes);
  const c = summary(catalogs);
  console.log(`baseline (raw BSB connection index JSON document): median ${fmt(base.median)}`);
  console.log(`reader alone, Hebrews 1 (${RUNS}): median ${fmt(alone.median)}`);
  console.log(`Connections mode, Hebrews 1 (${RUNS}): median ${fmt(p.median)}, worst ${fmt(p.worst)} (×${(p.median / base.median).toFixed(1)} baseline, ×${(p.median / alone.median).toFixed(1)} reader alone; goal 200 ms)`);
  console.log(`catalog first page, no filters (${RUNS}): median ${fmt(c.median)}, worst ${fmt(c.worst)} (×${(c.median / base.median).toFixed(1)} baseline; goal 200 ms)`);
});
