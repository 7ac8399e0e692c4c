// English Septuagint reader timings in headless Chromium against tessera-serve:
//   - chapter to chapter: 20 navigations through Genesis, navigation start → chapter text painted;
//   - the same measure in the English reader (BSB, Matthew 2–21) in the same run, the figure the
//     Septuagint reader should match;
//   - baseline: the navigation to the raw book file of Genesis, the serving and parsing any reader
//     of this release must pay.
//
//   node bench/septuagint-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
import { addPaintProbe, fmt, summary, timeBaseline, timePainted, withPage } from './browser-common.mjs';

const RELEASE = 'lxx2012-2026-10-09-v2';
const RUNS = 20;

const timeNavigation = (page, url) => timePainted(page, url, '__chapterPainted');

await withPage(async (page, server) => {
  await addPaintProbe(page, '__chapterPainted', [['', 'article.scripture p']]);
  await timeNavigation(page, `${server.base}/read/GEN/1?translation=LXX2012`);
  await timeNavigation(page, `${server.base}/read/MAT/1?translation=BSB`);

  const septuagint = [];
  const english = [];
  const baselines = [];
  for (let chapter = 2; chapter < 2 + RUNS; chapter++) {
    septuagint.push(await timeNavigation(page, `${server.base}/read/GEN/${chapter}?translation=LXX2012`));
    english.push(await timeNavigation(page, `${server.base}/read/MAT/${chapter}?translation=BSB`));
    baselines.push(await timeBaseline(page, `${server.base}/corpus/${RELEASE}/books/GEN.json`));
  }
  const lxx = summary(septuagint);
  const bsb = summary(english);
  const base = summary(baselines);
  console.log(`baseline (raw Genesis book file document): median ${fmt(base.median)}`);
  console.log(`English Septuagint chapter → chapter (${RUNS}): median ${fmt(lxx.median)}, worst ${fmt(lxx.worst)} (×${(lxx.median / base.median).toFixed(1)} baseline; goal 100 ms)`);
  console.log(`English reader (BSB) chapter → chapter (${RUNS}): median ${fmt(bsb.median)}, worst ${fmt(bsb.worst)} (Septuagint ×${(lxx.median / bsb.median).toFixed(2)} of it)`);
});
