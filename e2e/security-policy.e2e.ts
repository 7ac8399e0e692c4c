// The document arrives with the policy, and the policy holds in a real browser: inline scripts,
// scripts from other origins, frames and objects are blocked; same-origin scripts, inline style
// attributes and data: images work.
import { join } from 'node:path';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, packStore, ROOT, startServer, type Server } from './harness';

const POLICY =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; " +
  "font-src 'self'; connect-src 'self' ipc:; object-src 'none'; base-uri 'none'; frame-src 'none'; " +
  "form-action 'self'";

let browser: Browser;
let server: Server;
let other: Server;

beforeAll(async () => {
  const store = await packStore({
    ui: join(ROOT, 'e2e', 'fixtures', 'csp-page'),
    out: join(ROOT, 'build', 'e2e', 'csp.store'),
  });
  // The same files on another port are another origin.
  [server, other, browser] = await Promise.all([startServer(store), startServer(store), launchBrowser()]);
});

afterAll(async () => {
  await Promise.all([browser?.close(), server?.stop(), other?.stop()]);
});

describe('security policy', () => {
  it('comes with every HTML document and with nothing else', async () => {
    const page = await browser.newPage();
    for (const path of ['', 'index.html', 'read/GEN/1?translation=BSB', 'library/', 'frame.html']) {
      const response = await page.request.get(server.url + path);
      expect(response.status(), path).toBe(200);
      expect(response.headers()['content-type'], path).toBe('text/html');
      expect(response.headers()['content-security-policy'], path).toBe(POLICY);
    }
    const script = await page.request.get(server.url + 'probe.js');
    expect(script.headers()['content-type']).toBe('text/javascript');
    expect(script.headers()['content-security-policy']).toBeUndefined();
    await page.close();
  });

  it('blocks inline scripts, other origins, frames and objects', async () => {
    const page = await browser.newPage();
    const response = await page.goto(`${server.url}?other=${other.port}`);
    expect(response?.headers()['content-security-policy']).toBe(POLICY);
    // Give the blocked loads time to have happened had they been allowed.
    await page.waitForFunction(() => (window as unknown as { violations: unknown[] }).violations.length >= 4);
    await page.waitForTimeout(300);
    const state = await page.evaluate(() => {
      const w = window as unknown as Record<string, unknown>;
      const image = document.getElementById('data-image') as HTMLImageElement;
      return {
        probe: w.probeRan,
        inline: w.inlineRan,
        other: w.otherRan,
        frame: w.frameRan,
        object: w.objectRan,
        style: getComputedStyle(document.getElementById('styled')!).color,
        image: image.complete && image.naturalWidth === 1,
        violations: (w.violations as { directive: string; blocked: string }[]).map((v) => v.directive).sort(),
      };
    });
    expect(state.probe).toBe(true);
    expect(state.inline).toBeUndefined();
    expect(state.other).toBeUndefined();
    expect(state.frame).toBeUndefined();
    expect(state.object).toBeUndefined();
    expect(state.style).toBe('rgb(1, 2, 3)');
    expect(state.image).toBe(true);
    expect(state.violations).toEqual(['frame-src', 'object-src', 'script-src-elem', 'script-src-elem']);
    // The other origin's script was never even requested by the page's own load.
    await page.close();
  });
});
