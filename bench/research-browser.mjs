// Greek research explorer timings in headless Chromium against tessera-serve, over the whole
// New Testament analysis:
//   - first query in a new document: navigation start → the result status painted;
//   - a repeat in the same document (the next results page, the verses already loaded):
//     click → the new status painted.
// For a lemma search (λόγος) and a morphology search (aorist passive participles). The first
// queries are also given as a ratio to a baseline measured in the same run: the navigation to
// John 1's raw analysis JSON file. Last, the occurrence list of ὁ (every article of the New
// Testament) in a word detail: navigation start → its first page painted with the words marked.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/research-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
import { args, fmt, summary, timeBaseline, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 5);
const ANALYSIS = 'nestle-analysis-1.3-m3-v1';
const SEARCHES = {
  lemma: '/greek?mode=lemma&q=%CE%BB%CF%8C%CE%B3%CE%BF%CF%82',
  morphology: '/greek?mode=morphology&book=&pos=V&form=aor+pass+ptc',
};

const STATUS_PROBE = () => {
  const seen = new Set();
  new MutationObserver(() => {
    const status = document.querySelector('.research-status');
    const text = status?.textContent ?? '';
    const page = document.querySelector('.research-paging span')?.textContent ?? '';
    const key = `${text}|${page}`;
    if (status && !seen.has(key)) {
      seen.add(key);
      requestAnimationFrame(() => setTimeout(() => (window.__statusPainted = performance.now()), 0));
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
};

async function timeFirst(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => typeof window.__statusPainted === 'number', null, { timeout: 60000 });
  return page.evaluate(() => window.__statusPainted);
}

async function timeRepeat(page) {
  await page.evaluate(() => {
    window.__statusPainted = undefined;
    window.__clickAt = performance.now();
  });
  await page.getByRole('button', { name: 'Next results' }).click();
  await page.waitForFunction(() => typeof window.__statusPainted === 'number', null, { timeout: 60000 });
  return page.evaluate(() => window.__statusPainted - window.__clickAt);
}

const OCCURRENCES = '/read/JHN/1?translation=N1904&passage=JHN.1.1&panel=greek&token=JHN.1.1!4';

const MARK_PROBE = () => {
  new MutationObserver(() => {
    if (window.__marksPainted === undefined && document.querySelector('.occurrence-list mark')) {
      window.__marksPainted = null;
      requestAnimationFrame(() => setTimeout(() => (window.__marksPainted = performance.now()), 0));
    }
  }).observe(document, { subtree: true, childList: true });
};

async function timeOccurrences(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => typeof window.__marksPainted === 'number', null, { timeout: 60000 });
  return page.evaluate(() => window.__marksPainted);
}

const median = (values) => summary(values).median;
await withPage(async (page, server) => {
  await page.addInitScript(STATUS_PROBE);
  await timeFirst(page, server.base + SEARCHES.lemma); // warm the server and the script cache
  const baselines = [];
  for (let i = 0; i < RUNS; i++) baselines.push(await timeBaseline(page, `${server.base}/analysis/${ANALYSIS}/JHN/1.json`));
  const base = median(baselines);
  console.log(`baseline (raw John 1 analysis JSON document): median ${fmt(base)}`);
  for (const [name, path] of Object.entries(SEARCHES)) {
    const first = [];
    const repeat = [];
    for (let i = 0; i < RUNS; i++) {
      first.push(await timeFirst(page, server.base + path));
      repeat.push(await timeRepeat(page));
    }
    console.log(
      `${name} search, whole NT (${RUNS}): first ${fmt(median(first))} (×${(median(first) / base).toFixed(1)} baseline; goal 400 ms), repeat ${fmt(median(repeat))} (goal 50 ms)`,
    );
  }
  await page.addInitScript(MARK_PROBE);
  const occurrences = [];
  for (let i = 0; i < RUNS; i++) occurrences.push(await timeOccurrences(page, server.base + OCCURRENCES));
  console.log(`occurrence list of ὁ (19,773), first page marked (${RUNS}): ${fmt(median(occurrences))} (×${(median(occurrences) / base).toFixed(1)} baseline)`);
});
