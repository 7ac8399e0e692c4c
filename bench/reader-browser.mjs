// Reader timings in headless Chromium against tessera-serve:
//   - chapter to chapter: 20 navigations, navigation start → chapter text painted;
//   - Psalm 119, the longest chapter;
//   - Scripture search for "grace" over all books: the first query (a new document that loads the
//     search lists) and a repeat in the same document.
// Each figure is also given as a ratio to a baseline measured in the same run: the navigation to
// the chapter's raw JSON file, which is the serving and parsing any reader must pay.
//
//   node bench/reader-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/reader-browser.mjs --url http://127.0.0.1:PORT/
import { chromium } from 'playwright-core';
import { args, chromiumFlags, startServer } from './browser-common.mjs';


const EDITION = args.edition ?? 'BSB';
const RELEASE = args.release ?? 'bsb-2026-09-05-m2-v1';
const RUNS = 20;

// Records when the first chapter text (or search status) is in the document and painted.
const PAINT_PROBE = () => {
  const seen = (selector, key) => {
    const check = () => {
      if (window[key] === undefined && document.querySelector(selector)) {
        window[key] = -1;
        requestAnimationFrame(() => setTimeout(() => (window[key] = performance.now()), 0));
      }
    };
    new MutationObserver(check).observe(document, { subtree: true, childList: true });
  };
  seen('article.scripture p', '__chapterPainted');
  seen('.search-status', '__searchPainted');
};

async function timeNavigation(page, url, key) {
  await page.goto(url);
  await page.waitForFunction((k) => typeof window[k] === 'number' && window[k] > 0, key, { timeout: 30000 });
  return page.evaluate((k) => window[k], key);
}

async function timeBaseline(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  return page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor((sorted.length - 1) / 2)];
  return { median, worst: sorted[sorted.length - 1] };
}

const fmt = (ms) => `${ms.toFixed(1)} ms`;

const server = await startServer();
const browser = await chromium.launch({ executablePath: args.chromium ?? '/usr/bin/chromium', args: chromiumFlags });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.addInitScript(PAINT_PROBE);
  // Warm the server's caches and the browser's script cache once.
  await timeNavigation(page, `${server.base}/read/MAT/1?translation=${EDITION}`, '__chapterPainted');

  const chapters = [];
  const baselines = [];
  for (let chapter = 2; chapter < 2 + RUNS; chapter++) {
    chapters.push(await timeNavigation(page, `${server.base}/read/MAT/${chapter}?translation=${EDITION}`, '__chapterPainted'));
    baselines.push(await timeBaseline(page, `${server.base}/corpus/${RELEASE}/MAT/${chapter}.json`));
  }
  const psalm = [];
  for (let i = 0; i < 5; i++) psalm.push(await timeNavigation(page, `${server.base}/read/PSA/119?translation=${EDITION}`, '__chapterPainted'));

  const firstSearch = await timeNavigation(page, `${server.base}/search?q=grace&translation=${EDITION}`, '__searchPainted');
  const repeats = [];
  for (let i = 0; i < 5; i++) {
    repeats.push(
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            const before = document.querySelector('.search-status');
            const start = performance.now();
            const observer = new MutationObserver(() => {
              const now = document.querySelector('.search-status');
              if (now && now !== before) {
                observer.disconnect();
                requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
              }
            });
            observer.observe(document.body, { subtree: true, childList: true });
            const input = document.querySelector('.search-box input');
            input.value = 'grace';
            input.dispatchEvent(new Event('input', { bubbles: true }));
            document.querySelector('.search-box form').requestSubmit();
          }),
      ),
    );
  }

  const nav = summary(chapters);
  const base = summary(baselines);
  const ps = summary(psalm);
  const rep = summary(repeats);
  console.log(`baseline (raw chapter JSON document): median ${fmt(base.median)}`);
  console.log(`chapter → chapter (${RUNS}): median ${fmt(nav.median)}, worst ${fmt(nav.worst)} (×${(nav.median / base.median).toFixed(1)} baseline; goal 100 ms)`);
  console.log(`Psalm 119 (5): median ${fmt(ps.median)}, worst ${fmt(ps.worst)} (×${(ps.median / base.median).toFixed(1)} baseline; goal 200 ms)`);
  console.log(`search "grace", first (new document): ${fmt(firstSearch)}`);
  console.log(`search "grace", repeat in the document (5): median ${fmt(rep.median)}, worst ${fmt(rep.worst)} (goal 30 ms)`);
} finally {
  await browser.close();
  server.stop();
}
