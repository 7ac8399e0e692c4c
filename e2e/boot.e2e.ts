// The document's start in a real browser against tessera-serve with the fixture tree: address
// normalisation, the request error, the outside-link rule in a plain browser (no host bridge),
// and the Sources & Editions page listing what the tree installs.
import type { BrowserContext, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, FIXTURE_STORE, type Server } from './harness';

let server: Server;
let context: BrowserContext;
let page: Page;

browserSession({ store: FIXTURE_STORE }, (session) => ({ server, context, page } = session));

async function requestError(path: string): Promise<{ heading: string; message: string; button: string }> {
  await page.goto(server.url + path);
  const box = page.getByRole('alert');
  await box.waitFor();
  return {
    heading: (await box.locator('h2').textContent()) ?? '',
    message: (await box.locator('p').textContent()) ?? '',
    button: (await box.getByRole('button').textContent()) ?? '',
  };
}

describe('start of the document', () => {
  it('normalises /index.html?x=1#top to /?x=1#top without a new history entry', async () => {
    // The entries before any script of the document runs (a new tab also holds about:blank).
    await page.addInitScript(() => {
      (window as unknown as { entriesAtStart: number }).entriesAtStart = history.length;
    });
    await page.goto(server.url + 'index.html?x=1#top');
    await page.locator('#app > *').first().waitFor();
    const state = () =>
      page.evaluate(() => ({
        address: location.pathname + location.search + location.hash,
        added: history.length - (window as unknown as { entriesAtStart: number }).entriesAtStart,
      }));
    await expect.poll(state).toEqual({ address: '/?x=1#top', added: 0 });
  });

  it.each(['read/jhn/3', 'read/JHN'])('shows the request error for /%s', async (path) => {
    expect(await requestError(path)).toEqual({
      heading: 'Unable to open this request',
      message: 'That reading link is not valid.',
      button: 'Open John 1',
    });
  });

  it('names an edition that is not installed, and "Open John 1" leaves for the default edition', async () => {
    const error = await requestError('read/JHN/3?translation=XYZ');
    expect(error.message).toBe('The edition XYZ is not installed.');
    await Promise.all([page.waitForURL(/\/read\/JHN\/1\?translation=BSB$/), page.getByRole('button', { name: 'Open John 1' }).click()]);
    await page.locator('article.scripture').waitFor();
    await expect.poll(() => page.locator('.passage-heading h1').textContent()).toBe('John 1');
  });

  it('gives "Unknown chapter." for a chapter outside the registry', async () => {
    expect((await requestError('read/JHN/22')).message).toBe('Unknown chapter.');
  });
});

describe('outside links in a plain browser', () => {
  async function addLink(href: string): Promise<void> {
    await page.evaluate((target) => {
      const link = document.createElement('a');
      link.href = target;
      link.id = 'probe';
      link.textContent = 'probe';
      document.body.prepend(link);
    }, href);
  }

  it.each(['http://example.org/', 'mailto:someone@example.org', 'tel:+15555550100'])('%s does nothing', async (href) => {
    await page.goto(server.url + 'read/ROM/3');
    await page.locator('#app > *').first().waitFor();
    await addLink(href);
    const popups: Page[] = [];
    context.on('page', (popup) => popups.push(popup));
    await page.click('#probe');
    await page.waitForTimeout(300);
    expect(page.url()).toBe(server.url + 'read/ROM/3');
    expect(popups).toEqual([]);
    // The link carries the outside-link attributes even though no view drew it.
    expect(await page.getAttribute('#probe', 'rel')).toBe('noopener noreferrer');
  });

  it.each([
    ['https://example.org/page', 'https://example.org/page'],
    ['/privacy', 'https://www.kestrelpress.example/privacy'],
  ])('%s opens %s in a new tab and the page stays', async (href, opened) => {
    await page.goto(server.url + 'read/ROM/3');
    await page.locator('#app > *').first().waitFor();
    await addLink(href);
    // Outside names do not resolve here; answer them locally so that the tab shows where it went.
    await context.route(/^https:\/\//, (route) => route.fulfill({ status: 200, contentType: 'text/plain', body: 'outside' }));
    const [popup] = await Promise.all([context.waitForEvent('page'), page.click('#probe')]);
    await popup.waitForURL(opened);
    expect(page.url()).toBe(server.url + 'read/ROM/3');
  });

  it('follows a link to /library?view=overview in the same window', async () => {
    await page.goto(server.url + 'read/ROM/3');
    await page.locator('#app > *').first().waitFor();
    await addLink('/library?view=overview');
    await Promise.all([page.waitForURL(server.url + 'library?view=overview'), page.click('#probe')]);
    expect(context.pages()).toHaveLength(1);
  });
});

describe('Sources & Editions', () => {
  it('lists the installed editions of the tree', async () => {
    await page.goto(server.url + 'about/sources');
    await page.getByRole('heading', { name: 'Berean Standard Bible' }).waitFor();
    const headings = () => page.getByRole('heading').allTextContents();
    await expect
      .poll(headings)
      .toEqual(expect.arrayContaining(['Berean Standard Bible', 'Young’s Literal Translation (1898)', 'Nestle 1904 — historical critical Greek']));
    // BLB and MSB are not in the fixture tree.
    expect((await headings()).join('\n')).not.toContain('Berean Literal Bible');

  });
});
