// Study packet timings in headless Chromium against tessera-serve:
//   - assembly and preview of a packet for Romans 8 (39 verses) in every installed edition that can
//     show it, with every related section the build offers checked: the press of "Build packet
//     preview" → the preview painted, the files already in the browser's cache (a first build
//     loads them);
//   - the size of the saved printable HTML of that packet.
// The build is also given as a ratio to a baseline in the same run: reading the passage's chapter
// files of those editions (fetch and parse, cached).
// Needs a store built from the real sources (make content, then make store).
//
//   node bench/packets-browser.mjs --store build/store/tessera.store [--serve build/cpp/host/tessera-serve]
//   node bench/packets-browser.mjs --url http://127.0.0.1:PORT/
import { args, fmt, summary, withPage } from './browser-common.mjs';

const RUNS = Number(args.runs ?? 10);
const READER = '/read/ROM/8?translation=BSB&passage=ROM.8.1-ROM.8.39';

/** Opens the builder from the reader with every edition and every offered section checked. */
async function openBuilder(page, base) {
  await page.goto(base + READER);
  await page.getByRole('link', { name: 'Create study packet' }).click();
  await page.locator('.packet-builder').waitFor();
  await page.waitForFunction(() => !location.search.includes('passage='));
  for (const group of ['Scripture editions', 'Related material to include']) {
    const boxes = page.getByRole('group', { name: group }).getByRole('checkbox');
    for (const box of await boxes.all()) if ((await box.isEnabled()) && !(await box.isChecked())) await box.check();
  }
  const checked = (group) =>
    page
      .getByRole('group', { name: group })
      .getByRole('checkbox', { checked: true })
      .evaluateAll((boxes) => boxes.map((box) => box.labels?.[0]?.textContent?.trim() ?? box.name));
  return { editions: await checked('Scripture editions'), sections: await checked('Related material to include') };
}

/** Presses "Build packet preview" and resolves with the time until the preview is painted. */
async function timeBuild(page) {
  await page.evaluate(() => {
    window.__built = undefined;
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Build packet preview');
    // A stale preview from the last build must go first: the time is to a preview of this build.
    document.querySelector('.packet-preview')?.setAttribute('data-bench-old', '');
    const observer = new MutationObserver(() => {
      const preview = document.querySelector('.packet-preview:not([data-bench-old])');
      if (preview && preview.querySelector('.packet-reading')) {
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => (window.__built = performance.now() - window.__pressAt), 0));
      }
    });
    observer.observe(document.body, { subtree: true, childList: true });
    window.__pressAt = performance.now();
    button.click();
  });
  await page.waitForFunction(() => typeof window.__built === 'number', null, { timeout: 60000 });
  return page.evaluate(() => window.__built);
}

await withPage(async (page, server) => {
  const { editions, sections } = await openBuilder(page, server.base);
  await timeBuild(page); // loads every file once
  const included = await page.locator('.packet-status, [role="status"]').allTextContents();

  const builds = [];
  for (let i = 0; i < RUNS; i++) builds.push(await timeBuild(page));

  // The saved HTML of the last build: the size of the document handed to the download.
  await page.evaluate(() => {
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => ((window.__savedBytes = blob.size), create.call(URL, blob));
  });
  await page.getByRole('button', { name: 'Save printable HTML' }).click();
  await page.waitForFunction(() => typeof window.__savedBytes === 'number', null, { timeout: 60000 });
  const bytes = await page.evaluate(() => window.__savedBytes);

  // Baseline: the passage's chapter files of the chosen editions, fetched and parsed once cached.
  const paths = await page.evaluate(() =>
    performance
      .getEntriesByType('resource')
      .map((entry) => new URL(entry.name).pathname)
      .filter((path) => /^\/corpus\/[^/]+\/ROM\/8\.json$/.test(path)),
  );
  const readFiles = () =>
    page.evaluate(async (list) => {
      const started = performance.now();
      await Promise.all([...new Set(list)].map(async (path) => JSON.parse(await (await fetch(path)).text())));
      return performance.now() - started;
    }, paths);
  await readFiles();
  const baselines = [];
  for (let i = 0; i < RUNS; i++) baselines.push(await readFiles());

  const b = summary(builds);
  const base = summary(baselines);
  console.log(`packet: Romans 8:1–39 in ${editions.length} editions (${editions.join('; ')}); sections: ${sections.join('; ')}`);
  if (included.length) console.log(`  ${included.filter((t) => t.startsWith('Included')).join(' ')}`);
  console.log(`baseline: the ${new Set(paths).size} chapter files fetched and parsed, cached (${RUNS}): median ${fmt(base.median)}`);
  console.log(`assembly and preview, files cached (${RUNS}): median ${fmt(b.median)}, worst ${fmt(b.worst)} (×${(b.median / base.median).toFixed(1)} baseline; goal 1 s)`);
  console.log(`saved printable HTML: ${(bytes / 1024).toFixed(0)} kB (${bytes} bytes)`);
});
