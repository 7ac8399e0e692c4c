// English Septuagint reader timings in headless Chromium against tessera-serve:
//   - chapter to chapter: 20 navigations through Genesis, navigation start → chapter text painted;
//   - the same measure in the English reader (BSB, Matthew 2–21) in the same run, the figure the
//     Septuagint reader should match;
//   - baseline: the navigation to the raw book file of Genesis, the serving and parsing any reader
//     of this release must pay.
//
//   node bench/septuagint-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
import { chromium } from 'playwright-core';
import { args, chromiumFlags, startServer } from './browser-common.mjs';

const RELEASE = 'lxx2012-2026-10-09-v2';
const RUNS = 20;

const PAINT_PROBE = () => {
  const check = () => {
    if (window.__chapterPainted === undefined && document.querySelector('article.scripture p')) {
      window.__chapterPainted = -1;
      requestAnimationFrame(() => setTimeout(() => (window.__chapterPainted = performance.now()), 0));
    }
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true });
};

async function timeNavigation(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => typeof window.__chapterPainted === 'number' && window.__chapterPainted > 0, undefined, { timeout: 30000 });
  return page.evaluate(() => window.__chapterPainted);
}

async function timeBaseline(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  return page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor((sorted.length - 1) / 2)], worst: sorted[sorted.length - 1] };
}

const fmt = (ms) => `${ms.toFixed(1)} ms`;

const server = await startServer();
const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: chromiumFlags });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.addInitScript(PAINT_PROBE);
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
} finally {
  await browser.close();
  server.stop();
}
