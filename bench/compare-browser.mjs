// "Compare editions" and Gospel parallels timings in headless Chromium against tessera-serve:
//   - the compare mode for Matthew 5 (48 verses, every installed edition): navigation start → the
//     edition readings shown and painted, the chapter files already in the browser's cache;
//   - the Gospel parallels view reading a four-Gospel group (the feeding of the five thousand):
//     navigation start → the four accounts painted.
// Each is also given as a ratio to the reader alone on the same passage (its chapter painted) in
// the same run, which every study document also draws.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/compare-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/compare-browser.mjs --url http://127.0.0.1:PORT/
import { addPaintProbe, args, fmt, summary, timePainted, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);

// Records when the awaited content is in the document, visible and painted.
const PAINTED = [
  ['panel=compare', '.study-mode-content:not([hidden]) .compare-edition .compare-segment'],
  ['view=parallels', '.parallel-account .parallel-verse'],
  ['', 'article.scripture p'],
];
const timePage = (page, url) => timePainted(page, url, '__painted');
const READER = '/read/MAT/5?translation=BSB&passage=MAT.5.1-MAT.5.48';
const COMPARE = `${READER}&panel=compare&comparisonSection=readings`;
const FEEDING_READER = '/read/MAT/14?translation=BSB&passage=MAT.14.13-MAT.14.21';

await withPage(async (page, server) => {
  await addPaintProbe(page, '__painted', PAINTED, { hidden: true });
  // The group's id comes from the list; then every file is loaded once so that the runs read from cache.
  await page.goto(`${server.base}/library?view=parallels&passage=Mark%206:35`);
  const href = await page.locator('.parallels-entry', { hasText: 'The Feeding of the Five Thousand' }).first().locator('a').getAttribute('href');
  const PARALLELS = href.replace(/&?passage=[^&]*/, '');
  await timePage(page, server.base + COMPARE);
  await timePage(page, server.base + PARALLELS);

  const reader = [];
  const compare = [];
  const feedingReader = [];
  const parallels = [];
  for (let i = 0; i < RUNS; i++) {
    reader.push(await timePage(page, server.base + READER));
    compare.push(await timePage(page, server.base + COMPARE));
    feedingReader.push(await timePage(page, server.base + FEEDING_READER));
    parallels.push(await timePage(page, server.base + PARALLELS));
  }
  const r = summary(reader);
  const c = summary(compare);
  const fr = summary(feedingReader);
  const p = summary(parallels);
  console.log(`reader alone, Matthew 5 (${RUNS}): median ${fmt(r.median)}`);
  console.log(`compare mode, Matthew 5, 48 verses × installed editions (${RUNS}): median ${fmt(c.median)}, worst ${fmt(c.worst)} (×${(c.median / r.median).toFixed(1)} reader alone; goal 300 ms)`);
  console.log(`reader alone, Matthew 14:13–21 (${RUNS}): median ${fmt(fr.median)}`);
  console.log(`Gospel parallels, four-Gospel group (${RUNS}): median ${fmt(p.median)}, worst ${fmt(p.worst)} (×${(p.median / fr.median).toFixed(1)} reader alone)`);
});
