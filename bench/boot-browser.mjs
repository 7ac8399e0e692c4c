// Boot cost of the document, which is loaded again on most navigations:
//   - size of the initial script and stylesheet, raw, gzip -9 and Brotli (as the store keeps them);
//   - 20 navigations each, in headless Chromium against tessera-serve: to the request error
//     (/read/jhn/3) and to the first content of the reader shell (/read/ROM/3), timed from navigation
//     start and from the document's arrival (responseEnd) to the moment it is painted.
// The baseline, measured in the same run, is the navigation to a small content file: serving and
// loading with no script at all.
//
//   node bench/boot-browser.mjs [--store FILE] [--serve build/cpp/host/tessera-serve]
//   (without --store, packs build/ui with the fixture tree into build/bench/boot.store)
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { addPaintProbe, args, summary, timeBaseline, withPage } from './browser-common.mjs';

const RUNS = 20;
const UI = 'build/ui';

/**
 * The initial script is the entry and every chunk index.html preloads with it; the stylesheet is
 * the entry's. Each file as the store keeps it, and the script as one gzip stream besides.
 */
function sizes() {
  const html = readFileSync(join(UI, 'index.html'), 'utf8');
  const scripts = [...html.matchAll(/<script[^>]*\ssrc="\/([^"]+)"|<link[^>]*rel="modulepreload"[^>]*href="\/([^"]+)"/g)].map((m) => m[1] ?? m[2]);
  const styles = [...html.matchAll(/<link[^>]*rel="stylesheet"[^>]*href="\/([^"]+)"/g)].map((m) => m[1]);
  const measure = (paths) => {
    const files = paths.map((path) => readFileSync(join(UI, path)));
    return {
      raw: files.reduce((sum, bytes) => sum + bytes.length, 0),
      gzip: files.reduce((sum, bytes) => sum + gzipSync(bytes, { level: 9 }).length, 0),
      stream: gzipSync(Buffer.concat(files), { level: 9 }).length,
      brotli: files.reduce((sum, bytes) => sum + brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length, 0),
      files: paths.length,
    };
  };
  return [
    { name: 'initial script', ...measure(scripts) },
    { name: 'stylesheet', ...measure(styles) },
  ];
}

function store() {
  if (args.store) return args.store;
  mkdirSync('build/bench', { recursive: true });
  const out = 'build/bench/boot.store';
  execFileSync(args.pack ?? 'build/cpp/tools/content/tessera-pack', ['--out', out, '--ui', UI, '--content', 'content/fixtures/tree']);
  return out;
}

async function timeNavigation(page, url, key) {
  await page.goto(url);
  await page.waitForFunction((k) => typeof window[k] === 'number' && window[k] > 0, key, { timeout: 30000 });
  return page.evaluate((k) => {
    const arrival = performance.getEntriesByType('navigation')[0].responseEnd;
    return { fromStart: window[k], fromArrival: window[k] - arrival };
  }, key);
}

const ms = (value) => `${value.toFixed(1)} ms`;
const kb = (value) => `${(value / 1000).toFixed(1)} kB`;

for (const file of sizes()) {
  console.log(
    `${file.name} (${file.files} files): ${kb(file.raw)} raw, ${kb(file.gzip)} gzip by file, ${kb(file.stream)} gzip as one stream, ${kb(file.brotli)} brotli`,
  );
}

await withPage(async (page, server) => {
  // Records when the request error, or the first content, is in the document and painted.
  await addPaintProbe(page, '__errorPainted', [['', '[role="alert"]']]);
  await addPaintProbe(page, '__contentPainted', [['', '#app > *']]);
  await timeNavigation(page, `${server.base}/read/jhn/3`, '__errorPainted');

  const errors = [];
  const contents = [];
  const baselines = [];
  for (let run = 0; run < RUNS; run++) {
    errors.push(await timeNavigation(page, `${server.base}/read/jhn/${run + 1}`, '__errorPainted'));
    contents.push(await timeNavigation(page, `${server.base}/read/ROM/${(run % 16) + 1}`, '__contentPainted'));
    baselines.push(await timeBaseline(page, `${server.base}/fonts/tessera-ui-v1/manifest.json?run=${run}`));
  }
  const base = summary(baselines).median;
  const report = (label, samples) => {
    const start = summary(samples.map((sample) => sample.fromStart));
    const arrival = summary(samples.map((sample) => sample.fromArrival));
    console.log(
      `${label}: navigation start → painted median ${ms(start.median)} (worst ${ms(start.worst)}, ` +
        `${(start.median / base).toFixed(2)}× baseline); document arrival → painted median ${ms(arrival.median)} ` +
        `(worst ${ms(arrival.worst)})`,
    );
  };
  console.log(`baseline, navigation to a small content file: median ${ms(base)}`);
  report('request error', errors);
  report('first content of the reader shell', contents);
}, store());
