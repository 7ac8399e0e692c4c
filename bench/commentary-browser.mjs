// Commentary and encyclopedia timings in headless Chromium against tessera-serve:
//   - the study pane's commentary mode opened with the document (navigation start → the verse
//     sections painted), for John 3:16 (Barnes) and Genesis 1:1 (Clarke), beside a baseline
//     measured in the same run: the same reader address without the pane (chapter text painted);
//   - the commentary mode opened from the reader's "Commentaries" button (click → sections painted);
//   - the encyclopedia heading search, once per keystroke over both works (each prefix of a few
//     words typed into "Find an article heading", the complete catalog already loaded): input →
//     the new list painted (goal 16 ms);
//   - the heading suggestions under the reader's search box, once per keystroke with the catalog
//     loaded: input → the suggestions painted (the pause before the first load left out).
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/commentary-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/commentary-browser.mjs --url http://127.0.0.1:PORT/
import { args, fmt, paintedWhenProbe, summary, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);

// Every document also notes when its first commentary section painted, on the clock shared by documents.
const COMMENTARY_PROBE = () => {
  window.__paintedWhen('.commentary-section').then((at) => (window.__commentaryPainted = performance.timeOrigin + at));
};

/** A document opened at `path`: navigation start → `selector` painted. */
async function timeDocument(page, url, selector) {
  await page.goto(url);
  return page.evaluate((s) => window.__paintedWhen(s), selector);
}

/** Clicks the reader's "Commentaries" button (which opens the study address): click → the verse sections painted. */
async function timeButton(page, url) {
  await page.goto(url);
  await page.locator('article.scripture p').first().waitFor();
  const start = await page.evaluate(() => {
    const button = [...document.querySelectorAll('.study-actions button')].find((b) => b.textContent.includes('Commentaries'));
    const at = performance.timeOrigin + performance.now();
    setTimeout(() => button.click(), 0);
    return at;
  });
  await page.waitForFunction(() => typeof window.__commentaryPainted === 'number', null, { timeout: 30000 });
  return (await page.evaluate(() => window.__commentaryPainted)) - start;
}

/** Types `text` into the input in one input event: input → the element `selector` shows `expected` painted. */
async function timeKeystroke(page, input, text, selector, settled) {
  return page.evaluate(
    async ({ input, text, selector, settled }) => {
      const field = document.querySelector(input);
      const start = performance.now();
      field.value = text;
      field.dispatchEvent(new Event('input', { bubbles: true }));
      const check = new Function('element', 'text', `return ${settled}`);
      const painted = await window.__paintedWhen(selector, (element) => check(element, text));
      return { ms: painted - start, committed: window.__committedAt - start };
    },
    { input, text, selector, settled },
  );
}

const prefixes = (word) => [...word].map((_, i) => [...word].slice(0, i + 1).join(''));
const WORDS = ['abraham', 'jerusalem', 'sacrifice', 'priest', 'zion'];

await withPage(async (page, server) => {
  await page.addInitScript(paintedWhenProbe);
  await page.addInitScript(COMMENTARY_PROBE);
  const reader = (path) => `${server.base}/read/${path}`;
  await timeDocument(page, reader('JHN/3?translation=BSB&passage=JHN.3.16&panel=commentary'), '.commentary-section'); // warm the caches

  const figures = {};
  for (const [name, path] of [
    ['John 3:16 (Barnes)', 'JHN/3?translation=BSB&passage=JHN.3.16'],
    ['Genesis 1:1 (Clarke)', 'GEN/1?translation=BSB&passage=GEN.1.1'],
  ]) {
    const pane = [];
    const base = [];
    const button = [];
    for (let i = 0; i < RUNS; i++) {
      base.push(await timeDocument(page, reader(path), 'article.scripture p'));
      pane.push(await timeDocument(page, reader(`${path}&panel=commentary`), '.commentary-section'));
      button.push(await timeButton(page, reader(path)));
    }
    figures[name] = { pane: summary(pane), base: summary(base), button: summary(button) };
  }

  // The heading search of the collection, with the complete catalog loaded by a first query.
  await page.goto(`${server.base}/library?view=encyclopedias&q=a`);
  await page.locator('.encyclopedia-rows a').first().waitFor();
  const keystrokes = [];
  const keystrokesCommitted = [];
  for (let i = 0; i < Math.max(1, RUNS / 5); i++) {
    for (const word of WORDS) {
      for (const text of [...prefixes(word), '']) {
        const timing = await timeKeystroke(
          page,
          '.encyclopedia-search input',
          text,
          '.encyclopedia-list [role=status]',
          `new URLSearchParams(location.search).get('q') === (text || null) && element.textContent.includes('readings')`,
        );
        keystrokes.push(timing.ms);
        keystrokesCommitted.push(timing.committed);
      }
    }
  }

  // The suggestions under the reader's search box, once the catalog is in (the first block waits 250 ms).
  await page.goto(reader('JHN/3?translation=BSB'));
  await page.locator('article.scripture p').first().waitFor();
  await timeKeystroke(page, '.search-box input', 'aaron', '.heading-matches', `element.dataset.terms === 'aaron'`);
  const suggestions = [];
  const suggestionsCommitted = [];
  for (let i = 0; i < Math.max(1, RUNS / 5); i++) {
    for (const word of WORDS) {
      for (const text of prefixes(word).slice(2)) {
        const timing = await timeKeystroke(page, '.search-box input', text, '.heading-matches', `element.dataset.terms === text`);
        suggestions.push(timing.ms);
        suggestionsCommitted.push(timing.committed);
      }
    }
  }

  for (const [name, f] of Object.entries(figures)) {
    console.log(
      `${name}: reader without the pane (baseline) median ${fmt(f.base.median)}; with the commentary mode median ${fmt(f.pane.median)}, worst ${fmt(f.pane.worst)} (×${(f.pane.median / f.base.median).toFixed(2)} baseline); from the Commentaries button median ${fmt(f.button.median)}, worst ${fmt(f.button.worst)}`,
    );
  }
  const k = summary(keystrokes);
  const s = summary(suggestions);
  const kc = summary(keystrokesCommitted);
  const sc = summary(suggestionsCommitted);
  console.log(
    `encyclopedia heading search per keystroke over both works (${keystrokes.length}): painted median ${fmt(k.median)}, worst ${fmt(k.worst)} (goal 16 ms); list in the document median ${fmt(kc.median)}, worst ${fmt(kc.worst)}`,
  );
  console.log(
    `heading suggestions per keystroke in the reader's search box (${suggestions.length}): painted median ${fmt(s.median)}, worst ${fmt(s.worst)}; in the document median ${fmt(sc.median)}, worst ${fmt(sc.worst)}`,
  );
});
