// Study Library timings in headless Chromium against tessera-serve:
//   - `/library`: navigation start → the overview's collection cards painted;
//   - the Greek Lexicon filtered once per keystroke (each prefix of a few queries submitted in
//     place over the whole lemma list): submit → the new list painted;
//   - the word page of the article ὁ (the lemma with the most occurrences) on its first and on its
//     last page, once its occurrence file is cached: in-place navigation → occurrences painted.
// The overview is also given beside a baseline measured in the same run: fetching and parsing the
// library index inside the page, which the workspace must do before it draws the cards.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/library-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/library-browser.mjs --url http://127.0.0.1:PORT/
import { args, fmt, paintedWhenProbe, summary, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);

async function timeOverview(page, url) {
  await page.goto(url);
  return page.evaluate(() => window.__paintedWhen('.library-card'));
}

/** Fetching and parsing the library index from a page of the program, as the workspace does. */
async function timeBaseline(page, path) {
  return page.evaluate(async (p) => {
    const start = performance.now();
    await (await fetch(p)).json();
    return performance.now() - start;
  }, path);
}

/** Submits the filter with `query` and resolves with the time until the filtered list is painted. */
async function timeFilter(page, query) {
  return page.evaluate(async (text) => {
    const input = document.getElementById('library-filter-input');
    const before = document.querySelector('.library-count')?.textContent;
    const start = performance.now();
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    // The form reads the text from its state, which the input event sets on the next render.
    await new Promise((resolve) => setTimeout(resolve, 0));
    input.form.requestSubmit();
    const painted = await window.__paintedWhen(
      '.library-count',
      () => (new URLSearchParams(location.search).get('q') ?? '') === text.trim(),
    );
    return { ms: painted - start, committed: window.__committedAt - start, changed: document.querySelector('.library-count')?.textContent !== before };
  }, query);
}

/** Follows an in-place link to `address` and resolves with the time until `count` occurrences are painted. */
async function timeWordPage(page, address, count) {
  return page.evaluate(
    async ({ href, expected }) => {
      const link = document.createElement('a');
      link.href = href;
      document.querySelector('#library-top').append(link);
      const start = performance.now();
      link.click();
      link.remove();
      const painted = await window.__paintedWhen(
        '.library-occurrences',
        (list) => location.search.endsWith(new URL(href, location.origin).search.slice(1)) && list.children.length === expected,
      );
      return painted - start;
    },
    { href: address, expected: count },
  );
}

const prefixes = (word) => [...word].map((_, i) => [...word].slice(0, i + 1).join(''));

await withPage(async (page, server) => {
  await page.addInitScript(paintedWhenProbe);
  await timeOverview(page, `${server.base}/library`); // warm the caches

  const overview = [];
  const baselines = [];
  for (let i = 0; i < RUNS; i++) {
    overview.push(await timeOverview(page, `${server.base}/library`));
    baselines.push(await timeBaseline(page, '/library/index.json'));
  }

  await page.goto(`${server.base}/library?view=lexicon`);
  await page.locator('.library-lemma').first().waitFor();
  const keystrokes = [];
  const committed = [];
  for (let i = 0; i < Math.max(1, RUNS / 5); i++) {
    for (const query of [...prefixes('logos'), ...prefixes('λογος'), ...prefixes('G3056'), ...prefixes('love'), '']) {
      const timing = await timeFilter(page, query);
      keystrokes.push(timing.ms);
      committed.push(timing.committed);
    }
  }

  const index = await page.evaluate(async () => (await fetch('/library/index.json')).json());
  const article = index.words.find((word) => word.lemma.normalize('NFC') === 'ὁ');
  const pages = Math.ceil(article.occurrenceCount / 30);
  const lastCount = article.occurrenceCount - (pages - 1) * 30;
  const word = (page) => `/library?view=lexicon&lemma=${article.lemmaId}${page > 1 ? `&page=${page}` : ''}`;
  await page.goto(server.base + word(1));
  await page.locator('.library-occurrences li').first().waitFor(); // the occurrence file is now cached
  const first = [];
  const last = [];
  for (let i = 0; i < RUNS; i++) {
    last.push(await timeWordPage(page, word(pages), lastCount));
    first.push(await timeWordPage(page, word(1), 30));
  }

  const base = summary(baselines);
  const o = summary(overview);
  const k = summary(keystrokes);
  const c = summary(committed);
  const f = summary(first);
  const l = summary(last);
  console.log(`baseline (fetch and parse /library/index.json, ${index.words.length} lemmas): median ${fmt(base.median)}`);
  console.log(`/library to the overview painted (${RUNS}): median ${fmt(o.median)}, worst ${fmt(o.worst)} (×${(o.median / base.median).toFixed(1)} baseline)`);
  console.log(`Greek Lexicon filtered per keystroke over ${index.words.length} lemmas (${keystrokes.length}): median ${fmt(k.median)}, worst ${fmt(k.worst)} (goal 16 ms); list in the document: median ${fmt(c.median)}, worst ${fmt(c.worst)}`);
  console.log(`word page of ὁ (${article.occurrenceCount} occurrences, ${pages} pages), file cached, first page (${RUNS}): median ${fmt(f.median)}, worst ${fmt(f.worst)} (goal 300 ms)`);
  console.log(`word page of ὁ, file cached, last page (${RUNS}): median ${fmt(l.median)}, worst ${fmt(l.worst)} (goal 300 ms)`);
});
