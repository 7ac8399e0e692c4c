/**
 * The browser end-to-end harness: packs stores with the project's own packer, serves them with
 * tessera-serve on 127.0.0.1 and drives Debian's Chromium headless with its network cut off, so a
 * test sees exactly what the program serves and nothing from outside.
 */
import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import chromiumFlags from './chromium-flags.json';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const CPP = process.env.TESSERA_CPP_DIR ?? join(ROOT, 'build', 'cpp');
export const PACK = join(CPP, 'tools', 'content', 'tessera-pack');
export const SERVE = join(CPP, 'host', 'tessera-serve');
export const CHROMIUM = process.env.TESSERA_CHROMIUM ?? '/usr/bin/chromium';

/**
 * The interface embeds the pins of the tree it was built for, so each tree gets its own build: the
 * global setup builds one against the fixture pins and, where the last content build read the
 * public sources, one against its pins.
 */
const E2E = join(ROOT, 'build', 'e2e');
export const FIXTURE_PINS = join(ROOT, 'content', 'fixtures', 'pins.json');
export const FIXTURE_INTERFACE = join(E2E, 'ui-fixtures');
export const REAL_PINS = join(ROOT, 'build', 'content', 'pins.json');
export const REAL_TREE = join(ROOT, 'build', 'content', 'tree');
export const REAL_INTERFACE = join(E2E, 'ui-real');

/** The store every fixture test shares: the fixture interface and the fixture tree. */
export const FIXTURE_STORE = join(E2E, 'fixture.store');
/** The store of the real-text tests: the tree built from the public sources and its interface. */
export const REAL_STORE = join(E2E, 'real.store');

/**
 * Whether the last content build read the public sources (build/content/pins.json says
 * "origin": "sources"). Real-text suites run only then: `describe.skipIf(!realText)` and
 * `startServer(REAL_STORE)`.
 */
export const realText = pinsOrigin(REAL_PINS) === 'sources';

function pinsOrigin(path: string): string | undefined {
  if (!existsSync(path)) return undefined;
  return (JSON.parse(readFileSync(path, 'utf8')) as { origin?: string }).origin;
}

const run = promisify(execFile);

/** The interface built against the fixture pins (by the global setup), for stores of fixture trees. */
export function interfaceDirectory(): string {
  return FIXTURE_INTERFACE;
}

/** The committed fixture content tree, or a small tree of the harness's own until it exists. */
export function fixtureTree(): string {
  const tree = join(ROOT, 'content', 'fixtures', 'tree');
  return existsSync(tree) ? tree : join(ROOT, 'e2e', 'fixtures', 'mini-tree');
}

/**
 * Builds the interface against the given pins into its own folder (a few seconds). Test files that
 * build their own interface may do so at the same time as another; each writes its own folder, so
 * Vite's one-build-per-project lock is bypassed.
 */
export async function buildInterface(pins: string, out: string): Promise<void> {
  await run(join(ROOT, 'node_modules', '.bin', 'vite'), ['build', '--logLevel', 'warn', '--bypass-lock'], {
    cwd: ROOT,
    env: { ...process.env, TESSERA_PINS: pins, TESSERA_UI_OUT: out },
    maxBuffer: 16 * 1024 * 1024,
  });
}

export async function packStore(options: { ui?: string; content?: string; out: string }): Promise<string> {
  if (!existsSync(PACK)) throw new Error(`${PACK} is missing: run make cpp first`);
  mkdirSync(dirname(options.out), { recursive: true });
  const args = ['--out', options.out, '--quality', '5'];
  if (options.ui) args.push('--ui', options.ui);
  if (options.content) args.push('--content', options.content);
  await run(PACK, args);
  return options.out;
}

export interface Server {
  /** The origin with a trailing "/", e.g. http://127.0.0.1:40123/ */
  url: string;
  port: number;
  stop(): Promise<void>;
}

/** Starts tessera-serve on a free port and resolves once it has printed its address. */
export function startServer(store: string): Promise<Server> {
  const child: ChildProcess = spawn(SERVE, ['--store', store, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolveServer, reject) => {
    const lines = createInterface({ input: child.stdout! });
    const fail = (why: string) => {
      child.kill('SIGKILL');
      reject(new Error(`tessera-serve did not start: ${why}`));
    };
    const timer = setTimeout(() => fail('no address within 10 s'), 10_000);
    child.once('exit', (code) => fail(`exited with ${code}`));
    lines.once('line', (line) => {
      clearTimeout(timer);
      const match = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
      if (!match) return fail(`unexpected output ${line}`);
      child.removeAllListeners('exit');
      resolveServer({
        url: match[0],
        port: Number(match[1]),
        stop: () =>
          new Promise<void>((done) => {
            if (child.exitCode !== null) return done();
            child.once('exit', () => done());
            child.kill('SIGTERM');
          }),
      });
    });
  });
}

/**
 * Chromium, headless, with every host name except 127.0.0.1 unresolvable and its own background
 * traffic (updates, sync, metrics) switched off.
 */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: chromiumFlags,
  });
}

/**
 * Waits until the parts a page draws after its text (the chapter's units, the connections line,
 * late style sheets and fonts) are in place, so that a scroll offset read next is not shifted by
 * the browser's scroll anchoring when they arrive.
 */
export async function settled(page: Page): Promise<void> {
  await page.waitForLoadState('networkidle');
  await page.evaluate(() =>
    document.fonts.ready.then(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))),
  );
}

interface Point {
  x: number;
  y: number;
}

/**
 * Where characters `from` and `to` of the reading's text run for `anchor` stand on screen, once the
 * run is scrolled to the middle of the window.
 */
export function textRunPoints(page: Page, anchor: string, from: number, to: number): Promise<{ start: Point; end: Point }> {
  return page.evaluate(
    ({ anchor, from, to }) => {
      const run = document.querySelector(`article.scripture [data-study-anchors="${anchor}"]`)!;
      run.scrollIntoView({ block: 'center' });
      const text = run.firstChild!;
      const at = (offset: number) => {
        const range = document.createRange();
        range.setStart(text, offset);
        range.setEnd(text, offset + 1);
        const box = range.getClientRects()[0]!;
        return { x: box.left + 1, y: box.top + box.height / 2 };
      };
      return { start: at(from), end: at(to) };
    },
    { anchor, from, to },
  );
}

/** Selects with the mouse, as a reader does: press at `start`, move to `end` in a few steps, release. */
export async function dragSelect(page: Page, { start, end }: { start: Point; end: Point }): Promise<void> {
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(end.x, end.y, { steps: 6 });
  await page.mouse.up();
}

/** What a browser test works with: the scope's server and browser, and the test's own page. */
export interface Session {
  server: Server;
  browser: Browser;
  context: BrowserContext;
  page: Page;
}

export interface SessionOptions {
  /** The store to serve, or how to make it (once, before the server starts). */
  store: string | (() => Promise<string>);
  /** 1280 × 900 unless given. */
  viewport?: { width: number; height: number };
  /** Lets the page read and write the clipboard (copying tests). */
  clipboard?: boolean;
  /** How long making the store may take, in ms (a store with its own interface build takes longer). */
  setupTimeout?: number;
}

/**
 * Sets up the enclosing file or describe block for browser tests: one server and one browser for
 * the block, a fresh context and page for each test, handed to `use` before the test runs.
 */
export function browserSession(options: SessionOptions, use: (session: Session) => void): void {
  let server: Server;
  let browser: Browser;
  let context: BrowserContext;

  beforeAll(async () => {
    const store = typeof options.store === 'string' ? options.store : await options.store();
    [server, browser] = await Promise.all([startServer(store), launchBrowser()]);
  }, options.setupTimeout);

  afterAll(async () => {
    await Promise.all([browser?.close(), server?.stop()]);
  });

  beforeEach(async () => {
    context = await browser.newContext({ viewport: options.viewport ?? { width: 1280, height: 900 } });
    if (options.clipboard) {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.replace(/\/$/, '') });
    }
    use({ server, browser, context, page: await context.newPage() });
  });

  afterEach(async () => {
    await context.close();
  });
}
