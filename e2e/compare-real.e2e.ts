// The comparison modes on the real editions, when the content build had the public sources
// (build/content/pins.json says so); skipped otherwise. Expected words are short phrases of the
// public-domain texts themselves; whole verses are read from the served chapter files.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession, REAL_STORE, realText, type Server } from './harness';

let server: Server;
let page: Page;

describe.skipIf(!realText)('comparing editions on the real text', () => {
  browserSession({ store: REAL_STORE }, (session) => ({ server, page } = session));

  async function study(path: string): Promise<void> {
    await page.goto(server.url + path);
    await page.locator('.compare-study, .study-error').first().waitFor();
  }

  const edition = (name: string) => page.locator(`article.compare-edition[data-study-edition="${name}"]`);
  const editionText = (name: string) => edition(name).locator('.compare-text').innerText();

  it('Matthew 6:13: the doxology in RP2018 and TR, not in N1904 or the BSB, with the BSB footnote', async () => {
    await study('read/MAT/6?translation=BSB&passage=MAT.6.13&panel=compare&comparisonSection=readings');
    const names = await page.locator('article.compare-edition').evaluateAll((all) => all.map((a) => a.getAttribute('data-study-edition')));
    expect(names).toHaveLength(5);
    expect(await editionText('Robinson–Pierpont 2018')).toContain('Ὅτι σοῦ ἐστιν ἡ βασιλεία');
    expect(await editionText('Textus Receptus — Robinson transcription')).toContain('οτι σου εστιν η βασιλεια');
    expect(await editionText('Nestle 1904 — historical critical Greek')).not.toContain('βασιλεία');
    expect(await editionText('Berean Standard Bible')).not.toContain('kingdom');
    await edition('Berean Standard Bible').locator('details.compare-notes summary').click();
    await expect.poll(() => edition('Berean Standard Bible').locator('details.compare-notes').innerText()).toContain(
      'BYZ and TR include For Yours is the kingdom',
    );
    expect(await page.locator('.compare-readings').innerText()).toContain('Not installed in this build: Berean Literal Bible, Majority Standard Bible.');
  });

  it('Matthew 6:13 with its unit: the BSB footnote as the observation, labelled as a footnote', async () => {
    await study('read/MAT/6?translation=BSB&passage=MAT.6.13&panel=compare&unit=bsb-note-MAT.6.13');
    const unit = page.locator('#reviewed-bsb-note-MAT\\.6\\.13');
    expect(await unit.locator('.unit-provenance').textContent()).toBe('From the BSB’s footnote; not a reviewed explanation');
    expect(await unit.innerText()).toContain('BYZ and TR include For Yours is the kingdom and the power and the glory, forever. Amen.');
    expect(await page.locator('.compare-explanation h3').first().textContent()).toBe('Textual notes from the BSB’s footnotes');
  });

  it('John 5:3–4: verse 4 absent from the BSB main text and present in the TR', async () => {
    await study('read/JHN/5?translation=BSB&passage=JHN.5.3-JHN.5.4&panel=compare&comparisonSection=readings');
    expect(await edition('Berean Standard Bible').locator('.notice').first().innerText()).toBe('Absent from this edition’s main text: John 5:4.');
    expect(await editionText('Berean Standard Bible')).not.toContain('John 5:4');
    expect(await editionText('Textus Receptus — Robinson transcription')).toContain('John 5:4 αγγελος γαρ κατα καιρον');
    expect(await edition('Nestle 1904 — historical critical Greek').innerText()).toContain(
      'This source marks part or all of the passage with brackets.',
    );
  });

  it('narrows to two editions in place and restores all, keeping one edition at least', async () => {
    await study('read/MAT/5?translation=BSB&passage=MAT.5.1-MAT.5.48&panel=compare&compareEditions=XYZ');
    expect(await page.locator('article.compare-edition').count()).toBe(5);
    await page.locator('details.compare-choose summary').click();
    for (const name of ['Young’s Literal Translation (1898)', 'Nestle 1904 — historical critical Greek', 'Robinson–Pierpont 2018']) {
      await page.getByRole('checkbox', { name }).uncheck();
    }
    await expect.poll(() => page.evaluate(() => location.search)).toContain('compareEditions=BSB%2CTR-BOYD');
    await page.getByRole('checkbox', { name: 'Berean Standard Bible' }).uncheck();
    await expect.poll(() => page.getByRole('checkbox', { name: 'Textus Receptus — Robinson transcription' }).isDisabled()).toBe(true);
    await page.getByRole('button', { name: 'Show all editions' }).click();
    await expect.poll(() => page.locator('article.compare-edition').count()).toBe(5);
    await expect.poll(() => page.evaluate(() => location.search)).not.toContain('compareEditions');

  });
});
