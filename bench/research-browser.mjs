// Greek research explorer timings in headless Chromium against tessera-serve, over the whole
// New Testament analysis:
//   - first query in a new document: navigation start → the result status painted;
//   - a repeat in the same document (the next results page, the verses already loaded): the click
//     event → the new status painted. The time from the driver's click call is given too; it adds
//     the driver's own checks before it clicks (a few frames), which no user waits for.
// For a lemma search (λόγος) and a morphology search (aorist passive participles). The first
// queries are also given as a ratio to a baseline measured in the same run: the navigation to
// John 1's raw analysis JSON file. Last, the occurrence list of ὁ (every article of the New
// Testament) in a word detail: navigation start → its first page painted with the words marked.
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/research-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve] [--against old.store] [--runs 5]
import { args, fmt, startServer, summary, timeBaseline, waitForTime, withPage } from './browser-common.mjs';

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
  await page.goto(url, { waitUntil: 'commit' });
  return waitForTime(page, '__statusPainted', 60000);
}

async function timeRepeat(page) {
  await page.evaluate(() => {
    window.__statusPainted = undefined;
    window.__callAt = performance.now();
    document.addEventListener('click', (event) => (window.__clickAt = event.timeStamp), { capture: true, once: true });
  });
  await page.getByRole('button', { name: 'Next results' }).click();
  await waitForTime(page, '__statusPainted', 60000);
  return page.evaluate(() => ({ click: window.__statusPainted - window.__clickAt, call: window.__statusPainted - window.__callAt }));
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
  await page.goto(url, { waitUntil: 'commit' });
  return waitForTime(page, '__marksPainted', 60000);
}

const median = (values) => summary(values).median;

/** One round of every figure on one server. */
async function measureRound(page, server) {
  const round = { baseline: await timeBaseline(page, `${server.base}/analysis/${ANALYSIS}/JHN/1.json`) };
  for (const [name, path] of Object.entries(SEARCHES)) {
    round[`${name} first`] = await timeFirst(page, server.base + path);
    const times = await timeRepeat(page);
    round[`${name} repeat`] = times.click;
    round[`${name} call`] = times.call;
  }
  round.occurrences = await timeOccurrences(page, server.base + OCCURRENCES);
  return round;
}

function report(label, rounds) {
  const of = (key) => median(rounds.map((round) => round[key]));
  const base = of('baseline');
  const ratio = (ms) => `×${(ms / base).toFixed(1)} baseline`;
  console.log(`${label}baseline (raw John 1 analysis JSON document): median ${fmt(base)}`);
  for (const name of Object.keys(SEARCHES)) {
    const first = of(`${name} first`);
    console.log(
      `${label}${name} search, whole NT (${rounds.length}): first ${fmt(first)} (${ratio(first)}; goal 400 ms), ` +
        `repeat ${fmt(of(`${name} repeat`))} (goal 50 ms; ${fmt(of(`${name} call`))} from the driver's click call)`,
    );
  }
  console.log(`${label}occurrence list of ὁ (19,773), first page marked (${rounds.length}): ${fmt(of('occurrences'))} (${ratio(of('occurrences'))})`);
}

// With --against, a second store (an earlier build) is measured in the same run, its rounds
// alternating with this store's, so both see the same load.
const other = args.against ? await startServer(args.against) : undefined;
try {
  await withPage(async (page, server) => {
    await page.addInitScript(STATUS_PROBE);
    await page.addInitScript(MARK_PROBE);
    const servers = other ? [server, other] : [server];
    // Warm the servers and the script caches.
    for (const each of servers) await timeFirst(page, each.base + SEARCHES.lemma);
    const rounds = servers.map(() => []);
    for (let i = 0; i < RUNS; i++) {
      const order = i % 2 === 0 ? servers.keys() : [...servers.keys()].reverse();
      for (const at of order) rounds[at].push(await measureRound(page, servers[at]));
    }
    report(other ? 'this store: ' : '', rounds[0]);
    if (other) report(`${args.against}: `, rounds[1]);
  });
} finally {
  other?.stop();
}
