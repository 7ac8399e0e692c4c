// Reader timings in headless Chromium against tessera-serve:
//   - chapter to chapter: 20 navigations, navigation start → chapter text painted, once going on at
//     once and once after reading each chapter for a moment (--dwell ms, default 1000: the reader
//     asks for the neighbouring chapters while idle);
//   - Psalm 119, the longest chapter;
//   - Scripture search for "grace" over all books: the first query (a new document that loads the
//     search lists) and a repeat in the same document.
// Each figure is also given as a ratio to a baseline measured in the same run: the navigation to
// the chapter's raw JSON file, which is the serving and parsing any reader must pay.
//
//   node bench/reader-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/reader-browser.mjs --url http://127.0.0.1:PORT/
import { addPaintProbe, args, fmt, summary, timeBaseline, timePainted, withPage } from './browser-common.mjs';

const EDITION = args.edition ?? 'BSB';
const RELEASE = args.release ?? 'bsb-2026-09-05-m2-v1';
const RUNS = 20;
const DWELL = Number(args.dwell ?? 1000);

await withPage(async (page, server) => {
  // Records when the first chapter text (or search status) is in the document and painted.
  await addPaintProbe(page, '__chapterPainted', [['', 'article.scripture p']]);
  await addPaintProbe(page, '__searchPainted', [['', '.search-status']]);
  // Warm the server's caches and the browser's script cache once.
  await timePainted(page, `${server.base}/read/MAT/1?translation=${EDITION}`, '__chapterPainted');

  const chapters = [];
  const baselines = [];
  for (let chapter = 2; chapter < 2 + RUNS; chapter++) {
    chapters.push(await timePainted(page, `${server.base}/read/MAT/${chapter}?translation=${EDITION}`, '__chapterPainted'));
    baselines.push(await timeBaseline(page, `${server.base}/corpus/${RELEASE}/MAT/${chapter}.json`));
  }
  // Reading on: each chapter is read for a moment before the next (the raw files of Mark were never fetched).
  const reading = [];
  for (let chapter = 1; chapter <= RUNS / 2; chapter++) {
    reading.push(await timePainted(page, `${server.base}/read/MRK/${chapter}?translation=${EDITION}`, '__chapterPainted'));
    await page.waitForTimeout(DWELL);
  }
  const psalm = [];
  for (let i = 0; i < 5; i++) psalm.push(await timePainted(page, `${server.base}/read/PSA/119?translation=${EDITION}`, '__chapterPainted'));

  const firstSearch = await timePainted(page, `${server.base}/search?q=grace&translation=${EDITION}`, '__searchPainted');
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
  const read = summary(reading);
  const base = summary(baselines);
  const ps = summary(psalm);
  const rep = summary(repeats);
  console.log(`baseline (raw chapter JSON document): median ${fmt(base.median)}`);
  console.log(`chapter → chapter (${RUNS}): median ${fmt(nav.median)}, worst ${fmt(nav.worst)} (×${(nav.median / base.median).toFixed(1)} baseline; goal 100 ms)`);
  console.log(`chapter → next chapter after reading ${DWELL} ms (${RUNS / 2}): median ${fmt(read.median)}, worst ${fmt(read.worst)} (×${(read.median / base.median).toFixed(1)} baseline)`);
  console.log(`Psalm 119 (5): median ${fmt(ps.median)}, worst ${fmt(ps.worst)} (×${(ps.median / base.median).toFixed(1)} baseline; goal 200 ms)`);
  console.log(`search "grace", first (new document): ${fmt(firstSearch)}`);
  console.log(`search "grace", repeat in the document (5): median ${fmt(rep.median)}, worst ${fmt(rep.worst)} (goal 30 ms)`);
});
