// The store as a browser sees it through tessera-serve: in-app addresses get the document,
// content files their own bytes and types, and the manifest's digests match what is served.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FIXTURE_STORE, launchBrowser, startServer, type Server } from './harness';

let browser: Browser;
let server: Server;
let page: Page;

beforeAll(async () => {
  [server, browser] = await Promise.all([startServer(FIXTURE_STORE), launchBrowser()]);
  page = await browser.newPage();
});

afterAll(async () => {
  await Promise.all([browser?.close(), server?.stop()]);
});

describe('content store over the loopback server', () => {
  it('answers every in-app address and every missing file with the document', async () => {
    const document = await (await page.request.get(server.url + 'index.html')).text();
    expect(document.toLowerCase()).toContain('<!doctype html>');
    for (const path of ['', 'read/GEN/1?translation=BSB', 'library/', 'library', 'greek',
                        'corpus/bsb-2026-09-05-m2-v1/JHN/99.json', 'a%20missing%20file']) {
      const response = await page.request.get(server.url + path);
      expect(response.status(), path).toBe(200);
      expect(response.headers()['content-type'], path).toBe('text/html');
      expect(await response.text(), path).toBe(document);
    }
  });

  it('serves each content file with the digest the manifest records for it', async () => {
    await page.goto(server.url);
    const result = await page.evaluate(async () => {
      const hex = (buffer: ArrayBuffer) =>
        [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
      const manifestResponse = await fetch('/desktop-content.json');
      const manifest = (await manifestResponse.json()) as { schemaVersion: number; files: Record<string, string> };
      const paths = Object.keys(manifest.files);
      // Every file of a small tree, an even sample of a large one.
      const step = Math.max(1, Math.floor(paths.length / 400));
      const mismatches: string[] = [];
      const types: Record<string, string> = {};
      let checked = 0;
      for (let i = 0; i < paths.length; i += step) {
        const path = paths[i]!;
        const response = await fetch('/' + path.split('/').map(encodeURIComponent).join('/'));
        const digest = hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
        if (digest !== manifest.files[path]) mismatches.push(path);
        types[path.slice(path.lastIndexOf('.'))] = response.headers.get('content-type') ?? '';
        checked += 1;
      }
      return {
        schemaVersion: manifest.schemaVersion,
        manifestType: manifestResponse.headers.get('content-type'),
        checked,
        mismatches,
        types,
      };
    });
    expect(result.schemaVersion).toBe(1);
    expect(result.manifestType).toBe('application/json');
    expect(result.checked).toBeGreaterThan(0);
    expect(result.mismatches).toEqual([]);
    const expected: Record<string, string> = {
      '.json': 'application/json',
      '.bin': 'application/octet-stream',
      '.jpg': 'image/jpeg',
      '.png': 'image/png',
      '.woff2': 'font/woff2',
      '.txt': 'text/plain; charset=utf-8',
    };
    for (const [extension, type] of Object.entries(result.types)) {
      if (expected[extension]) expect(type, extension).toBe(expected[extension]);
    }
  });
});
