// Library full-text search timings in headless Chromium against tessera-serve, through the view and
// its worker: submit → the result list painted.
//   - a two-word query over all collections, first in a new document (the worker starts and reads
//     the manifest, the collection indexes, the term shards and the text shards of the results);
//   - the same query repeated in that document (files cached; the search itself runs again);
//   - the very common word "the", first and repeated;
// beside a baseline measured in the same run: a plain substring scan for the same words over every
// block text of the release, already decompressed and held in the page.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/search-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/search-browser.mjs --url http://127.0.0.1:PORT/
import { readFileSync } from 'node:fs';
import { args, fmt, summary, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);
const TWO_WORDS = args.query ?? 'faith righteousness';

/**
 * Counts the replies of every worker the page starts, so a query is timed to its own reply: the
 * view keeps the list of a query submitted again on screen while the worker answers it anew, so
 * the list coming and going cannot tell when that answer arrived.
 */
function countWorkerReplies(page) {
  return page.addInitScript(() => {
    const Native = window.Worker;
    window.__searchReplies = 0;
    window.Worker = class extends Native {
      constructor(...rest) {
        super(...rest);
        // Added before the view's own listener, so it runs first; the view draws after it.
        this.addEventListener('message', () => window.__searchReplies++);
      }
    };
  });
}

/** Submits `query` in the full-text view and resolves with the time until its reply is painted. */
function timeQuery(page, query) {
  return page.evaluate(async (text) => {
    const input = document.getElementById('search-query');
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((resolve) => setTimeout(resolve, 0));
    const replies = window.__searchReplies;
    const start = performance.now();
    input.form.requestSubmit();
    await new Promise((resolve) => {
      const check = () => (window.__searchReplies > replies ? resolve() : setTimeout(check, 1));
      check();
    });
    const painted = await new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));
    const alert = document.querySelector('.search-alert')?.textContent;
    if (alert) throw new Error(alert);
    return { ms: painted - start, status: document.querySelector('.search-status')?.textContent ?? '' };
  }, query);
}

async function newDocument(page, base) {
  await page.goto(`${base}/library?view=fulltext`);
  await page.locator('#search-query').waitFor();
}

await withPage(async (page, server) => {
  // The release the store holds, as the content build pinned it.
  const pins = JSON.parse(readFileSync(args.pins ?? 'build/content/pins.json', 'utf8'));
  const release = Object.entries(pins.releases).find(([, entry]) => entry.kind === 'library-search')?.[0];
  if (!release) throw new Error('the pins name no library search release');
  await countWorkerReplies(page);
  // Warm the store's own caches once, so that every new document below reads the same way.
  await newDocument(page, server.base);
  await timeQuery(page, TWO_WORDS);

  const first = [];
  const repeat = [];
  const theFirst = [];
  const theRepeat = [];
  let status = '';
  let theStatus = '';
  for (let i = 0; i < RUNS; i++) {
    await newDocument(page, server.base);
    const timing = await timeQuery(page, TWO_WORDS);
    first.push(timing.ms);
    status = timing.status;
    repeat.push((await timeQuery(page, TWO_WORDS)).ms);
    await newDocument(page, server.base);
    const the = await timeQuery(page, 'the');
    theFirst.push(the.ms);
    theStatus = the.status;
    theRepeat.push((await timeQuery(page, 'the')).ms);
  }

  // The baseline: the same texts held in the page, scanned for both words in one block.
  const baseline = await page.evaluate(
    async ({ releaseId, words, runs }) => {
      const base = `/library/search/${releaseId}`;
      const manifest = await (await fetch(`${base}/manifest.json`)).json();
      const texts = [];
      const loadStart = performance.now();
      for (const path of Object.keys(manifest.files).filter((name) => name.startsWith('text/'))) {
        const stream = (await fetch(`${base}/${path}`)).body.pipeThrough(new DecompressionStream('gzip'));
        const shard = JSON.parse(await new Response(stream).text());
        for (const blocks of Object.values(shard.documents)) for (const block of blocks) texts.push(block.text.toLowerCase());
      }
      const load = performance.now() - loadStart;
      const scans = [];
      let hits = 0;
      for (let run = 0; run < runs; run++) {
        const start = performance.now();
        hits = 0;
        for (const text of texts) if (words.every((word) => text.includes(word))) hits++;
        scans.push(performance.now() - start);
      }
      return { load, scans, hits, blocks: texts.length };
    },
    { releaseId: release, words: TWO_WORDS.toLowerCase().split(/\s+/), runs: RUNS },
  );

  const f = summary(first);
  const r = summary(repeat);
  const tf = summary(theFirst);
  const tr = summary(theRepeat);
  const s = summary(baseline.scans);
  console.log(`baseline: substring scan for "${TWO_WORDS}" over ${baseline.blocks} blocks held in the page (${RUNS}): median ${fmt(s.median)}, ${baseline.hits} blocks; loading those texts once: ${fmt(baseline.load)}`);
  console.log(`"${TWO_WORDS}" (${status}), first query in a new document (${RUNS}): median ${fmt(f.median)}, worst ${fmt(f.worst)} (goal 300 ms)`);
  console.log(`"${TWO_WORDS}", repeated (${RUNS}): median ${fmt(r.median)}, worst ${fmt(r.worst)} (goal 30 ms; ×${(r.median / s.median).toFixed(2)} the scan)`);
  console.log(`"the" (${theStatus}), first query in a new document (${RUNS}): median ${fmt(tf.median)}, worst ${fmt(tf.worst)}`);
  console.log(`"the", repeated (${RUNS}): median ${fmt(tr.median)}, worst ${fmt(tr.worst)}`);
});
