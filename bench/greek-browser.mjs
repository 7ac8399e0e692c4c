// "Explore Greek" timings in headless Chromium against tessera-serve:
//   - opening the Greek mode for John 1:1–18: navigation start → the words shown and painted;
//   - the same for an 80-verse passage (John 1:1–3:4);
//   - a word's popup once the lexicon is loaded: pointer arriving on the word → popup painted.
// The navigations are also given as a ratio to a baseline measured in the same run: the
// navigation to John 1's raw analysis JSON file, the serving and parsing any Greek view must pay;
// and beside the reader alone on the same passage (its chapter painted), which the pane waits on.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/greek-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/greek-browser.mjs --url http://127.0.0.1:PORT/
import { addPaintProbe, args, fmt, summary, timeBaseline, timePainted, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);
const ANALYSIS = 'nestle-analysis-1.3-m3-v1';

// Records when the Greek words (or, for the reader alone, the chapter text) are in the document,
// visible, and painted.
const WORDS = [
  ['panel=greek', '.study-mode-content:not([hidden]) .greek-verse .word-button'],
  ['', 'article.scripture p'],
];
const timeStudy = (page, url) => timePainted(page, url, '__wordsPainted');

/** Moves the pointer onto a word and resolves with the time until its popup is painted. */
async function timePopup(page, selector) {
  await page.mouse.move(2, 2);
  await page.locator('.word-popup').waitFor({ state: 'detached' });
  const box = await page.locator(selector).boundingBox();
  await page.evaluate(() => {
    window.__popup = undefined;
    document.addEventListener('pointerover', () => (window.__pointerAt ??= performance.now()), { capture: true, once: true });
    window.__pointerAt = undefined;
    const observer = new MutationObserver(() => {
      if (document.querySelector('.word-popup .definition-text')) {
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => (window.__popup = performance.now() - window.__pointerAt), 0));
      }
    });
    observer.observe(document.body, { subtree: true, childList: true });
  });
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => typeof window.__popup === 'number', null, { timeout: 10000 });
  return page.evaluate(() => window.__popup);
}

const study = (passage) => `/read/JHN/1?translation=BSB&passage=${passage}&panel=greek`;

await withPage(async (page, server) => {
  await addPaintProbe(page, '__wordsPainted', WORDS, { hidden: true });
  // Warm the server's caches and the browser's script cache once.
  await timeStudy(page, server.base + study('JHN.1.1-JHN.3.4'));

  const short = [];
  const long = [];
  const baselines = [];
  const readerAlone = [];
  for (let i = 0; i < RUNS; i++) {
    readerAlone.push(await timeStudy(page, server.base + study('JHN.1.1-JHN.1.18').replace('&panel=greek', '')));
    short.push(await timeStudy(page, server.base + study('JHN.1.1-JHN.1.18')));
    long.push(await timeStudy(page, server.base + study('JHN.1.1-JHN.3.4')));
    baselines.push(await timeBaseline(page, `${server.base}/analysis/${ANALYSIS}/JHN/1.json`));
  }

  await timeStudy(page, server.base + study('JHN.1.1-JHN.1.18'));
  await timePopup(page, '[id="greek-word-JHN.1.1!1"]'); // loads the lexicon
  const popups = [];
  for (let i = 0; i < RUNS; i++) popups.push(await timePopup(page, `[id="greek-word-JHN.1.${1 + (i % 5)}!${2 + (i % 3)}"]`));

  const base = summary(baselines);
  const reader = summary(readerAlone);
  const s = summary(short);
  const l = summary(long);
  const p = summary(popups);
  console.log(`baseline (raw John 1 analysis JSON document): median ${fmt(base.median)}`);
  console.log(`reader alone, John 1:1–18 (${RUNS}): median ${fmt(reader.median)}`);
  console.log(`Greek mode, John 1:1–18 (${RUNS}): median ${fmt(s.median)}, worst ${fmt(s.worst)} (×${(s.median / base.median).toFixed(1)} baseline, ×${(s.median / reader.median).toFixed(1)} reader alone; goal 300 ms)`);
  console.log(`Greek mode, 80 verses (${RUNS}): median ${fmt(l.median)}, worst ${fmt(l.worst)} (×${(l.median / base.median).toFixed(1)} baseline; goal 800 ms)`);
  console.log(`popup after pointer rest, lexicon loaded (${RUNS}): median ${fmt(p.median)}, worst ${fmt(p.worst)} (goal 16 ms)`);
});
