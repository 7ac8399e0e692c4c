// "Explore Hebrew" timings in headless Chromium against tessera-serve:
//   - opening the Hebrew mode for Genesis 1:1–31 and for Psalm 119 (176 verses): navigation start →
//     the Hebrew words shown and painted;
//   - hebrewPassage itself for the same passages, once its files are in the browser's cache (the
//     loader's `hebrewPassage` user-timing entry);
//   - a word's details once its files are loaded: the press → the details painted.
// The openings are also given beside the reader alone on the same passage (its chapter painted),
// which the pane waits on, measured in the same run.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/hebrew-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/hebrew-browser.mjs --url http://127.0.0.1:PORT/
import { addPaintProbe, args, fmt, summary, timePainted, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);

// Records when the Hebrew words (or, for the reader alone, the chapter text) are in the document and painted.
const WORDS = [
  ['panel=hebrew', '.hebrew-verse .hebrew-word'],
  ['', 'article.scripture p'],
];

async function timeStudy(page, url) {
  const painted = await timePainted(page, url, '__wordsPainted');
  const passage = await page.evaluate(() => performance.getEntriesByName('hebrewPassage').at(-1)?.duration);
  return { painted, passage };
}

/** Presses a word and resolves with the time until its details are painted. */
async function timeDetails(page, tokenId) {
  await page.evaluate(() => {
    window.__details = undefined;
    const observer = new MutationObserver(() => {
      if (document.querySelector('.hebrew-word-details .hebrew-details-list')) {
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => (window.__details = performance.now() - window.__pressAt), 0));
      }
    });
    observer.observe(document.body, { subtree: true, childList: true });
    document.addEventListener('click', () => (window.__pressAt = performance.now()), { capture: true, once: true });
  });
  await page.locator(`[id="hebrew-study-${tokenId}"]`).click();
  await page.waitForFunction(() => typeof window.__details === 'number', null, { timeout: 10000 });
  const value = await page.evaluate(() => window.__details);
  await page.getByRole('button', { name: 'Close word' }).click();
  await page.locator('.hebrew-word-details').waitFor({ state: 'detached' });
  return value;
}

const GENESIS = '/read/GEN/1?translation=BSB&passage=GEN.1.1-GEN.1.31';
const PSALM = '/read/PSA/119?translation=BSB&passage=PSA.119.1-PSA.119.176';
const hebrew = (address) => `${address}&panel=hebrew`;

await withPage(async (page, server) => {
  await addPaintProbe(page, '__wordsPainted', WORDS);
  // Warm the server's caches and the browser's caches once.
  await timeStudy(page, server.base + hebrew(GENESIS));
  await timeStudy(page, server.base + hebrew(PSALM));

  const rows = { genesis: [], psalm: [], genesisPassage: [], psalmPassage: [], genesisReader: [], psalmReader: [] };
  for (let i = 0; i < RUNS; i++) {
    rows.genesisReader.push((await timeStudy(page, server.base + GENESIS)).painted);
    const g = await timeStudy(page, server.base + hebrew(GENESIS));
    rows.genesis.push(g.painted);
    rows.genesisPassage.push(g.passage);
    rows.psalmReader.push((await timeStudy(page, server.base + PSALM)).painted);
    const p = await timeStudy(page, server.base + hebrew(PSALM));
    rows.psalm.push(p.painted);
    rows.psalmPassage.push(p.passage);
  }

  // Word details: each word's files are loaded by a first press, then the second press is timed.
  await timeStudy(page, server.base + hebrew(GENESIS));
  const words = await page.locator('.hebrew-verse .hebrew-word').evaluateAll((buttons) =>
    buttons.slice(0, 12).map((button) => button.id.replace('hebrew-study-', '')),
  );
  for (const word of words) await timeDetails(page, word);
  const details = [];
  for (let i = 0; i < RUNS; i++) details.push(await timeDetails(page, words[i % words.length]));

  // Baseline: fetching and parsing the files hebrewPassage reads (book, analysis chapter), once cached.
  const BOOKS = '/corpus/original-languages-2026-10-09-v1/';
  const readFiles = (paths) =>
    page.evaluate(async (list) => {
      const started = performance.now();
      await Promise.all(list.map(async (path) => JSON.parse(await (await fetch(path)).text())));
      return performance.now() - started;
    }, paths);
  const genesisFiles = [`${BOOKS}WLC/manifest.json`, `${BOOKS}WLC/books/GEN.json`, `${BOOKS}analysis/GEN/1.json`];
  const psalmFiles = [`${BOOKS}WLC/manifest.json`, `${BOOKS}WLC/books/PSA.json`, `${BOOKS}analysis/PSA/119.json`];
  await readFiles(genesisFiles);
  await readFiles(psalmFiles);
  rows.genesisFiles = [];
  rows.psalmFiles = [];
  for (let i = 0; i < RUNS; i++) {
    rows.genesisFiles.push(await readFiles(genesisFiles));
    rows.psalmFiles.push(await readFiles(psalmFiles));
  }

  const s = Object.fromEntries(Object.entries(rows).map(([name, values]) => [name, summary(values)]));
  const d = summary(details);
  console.log(`reader alone, Genesis 1 (${RUNS}): median ${fmt(s.genesisReader.median)}; Psalm 119: median ${fmt(s.psalmReader.median)}`);
  console.log(
    `Hebrew mode, Genesis 1:1–31 (${RUNS}): median ${fmt(s.genesis.median)}, worst ${fmt(s.genesis.worst)} (×${(s.genesis.median / s.genesisReader.median).toFixed(1)} reader alone; goal 300 ms)`,
  );
  console.log(
    `Hebrew mode, Psalm 119 (${RUNS}): median ${fmt(s.psalm.median)}, worst ${fmt(s.psalm.worst)} (×${(s.psalm.median / s.psalmReader.median).toFixed(1)} reader alone; goal 800 ms)`,
  );
  console.log(`baseline: fetch and parse of the cached files it reads, Genesis 1: median ${fmt(s.genesisFiles.median)}; Psalm 119: median ${fmt(s.psalmFiles.median)}`);
  console.log(
    `hebrewPassage, files cached, Genesis 1 (${RUNS}): median ${fmt(s.genesisPassage.median)}, worst ${fmt(s.genesisPassage.worst)} (×${(s.genesisPassage.median / s.genesisFiles.median).toFixed(1)} baseline; goal 150 ms)`,
  );
  console.log(
    `hebrewPassage, files cached, Psalm 119 (${RUNS}): median ${fmt(s.psalmPassage.median)}, worst ${fmt(s.psalmPassage.worst)} (×${(s.psalmPassage.median / s.psalmFiles.median).toFixed(1)} baseline; goal 150 ms)`,
  );
  console.log(`word details after a press, files loaded (${RUNS}): median ${fmt(d.median)}, worst ${fmt(d.worst)} (goal 16 ms)`);
});
