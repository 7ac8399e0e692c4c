import { describe, expect, it } from 'vitest';
import { dispatchAddress, type EditionLookup } from './dispatch';

const installed = new Set(['BSB', 'YLT', 'N1904']);
const editions: EditionLookup = {
  notInstalled: (id) => (installed.has(id) ? undefined : `The edition ${id} is not installed.`),
};

function dispatch(address: string) {
  const url = new URL(address, 'tessera://app');
  return dispatchAddress({ pathname: url.pathname, search: url.search, hash: url.hash }, editions);
}

/** The route reduced to what a view is chosen by. */
function summary(address: string): Record<string, unknown> {
  const { route } = dispatch(address);
  const out: Record<string, unknown> = { kind: route.kind, edition: route.edition };
  if (route.panel) out.panel = route.panel;
  if (route.kind === 'error') Object.assign(out, { message: route.message, recovery: route.recoveryEdition });
  if (route.kind === 'reading') {
    Object.assign(out, {
      at: `${route.book} ${route.chapter}`,
      selection: route.selection,
      ranges: route.ranges.map((range) => `${range.start}-${range.end}`).join(';'),
    });
  }
  if (route.kind === 'search') Object.assign(out, { q: route.q, book: route.book, page: route.page });
  return out;
}

describe('reader-shell dispatch', () => {
  it.each([
    ['/', { kind: 'reading', edition: 'BSB', at: 'JHN 1', selection: 'chapter', ranges: 'JHN.1.1-JHN.1.51' }],
    ['/read/JHN/3', { kind: 'reading', edition: 'BSB', at: 'JHN 3', selection: 'chapter', ranges: 'JHN.3.1-JHN.3.36' }],
    ['/read/1CO/13?translation=YLT', { kind: 'reading', edition: 'YLT', at: '1CO 13', selection: 'chapter', ranges: '1CO.13.1-1CO.13.13' }],
    ['/read/JHN/3?verses=16-18', { kind: 'reading', edition: 'BSB', at: 'JHN 3', selection: 'verses', ranges: 'JHN.3.16-JHN.3.18' }],
    ['/read/JUD/1?verses=5', { kind: 'reading', edition: 'BSB', at: 'JUD 1', selection: 'verses', ranges: 'JUD.1.5-JUD.1.5' }],
    ['/read/JHN/3?verses=16-18&passage=ROM.3.23', { kind: 'reading', edition: 'BSB', at: 'JHN 3', selection: 'passage', ranges: 'ROM.3.23-ROM.3.23' }],
    ['/read/ROM/3?translation=BSB&passage=ROM.3.23-ROM.3.26%3BROM.5.8',
      { kind: 'reading', edition: 'BSB', at: 'ROM 3', selection: 'passage', ranges: 'ROM.3.23-ROM.3.26;ROM.5.8-ROM.5.8' }],
    ['/read/JHN/3?passage=John%203:16-18&panel=greek',
      { kind: 'reading', edition: 'BSB', panel: 'greek', at: 'JHN 3', selection: 'passage', ranges: 'JHN.3.16-JHN.3.18' }],
    ['/read/JHN/3?panel=bogus', { kind: 'reading', edition: 'BSB', at: 'JHN 3', selection: 'chapter', ranges: 'JHN.3.1-JHN.3.36' }],
    ['/read/JHN/3?passage=', { kind: 'reading', edition: 'BSB', at: 'JHN 3', selection: 'chapter', ranges: 'JHN.3.1-JHN.3.36' }],
    // errors of the reading path
    ['/read/jhn/3', { kind: 'error', edition: 'BSB', message: 'That reading link is not valid.', recovery: 'BSB' }],
    ['/read/JHN', { kind: 'error', edition: 'BSB', message: 'That reading link is not valid.', recovery: 'BSB' }],
    ['/read/JHN/3/', { kind: 'error', edition: 'BSB', message: 'That reading link is not valid.', recovery: 'BSB' }],
    ['/index.html', { kind: 'error', edition: 'BSB', message: 'That reading link is not valid.', recovery: 'BSB' }],
    ['/nowhere?translation=YLT', { kind: 'error', edition: 'YLT', message: 'That reading link is not valid.', recovery: 'YLT' }],
    ['/read/JHN/22', { kind: 'error', edition: 'BSB', message: 'Unknown chapter.', recovery: 'BSB' }],
    ['/read/XYZ/1', { kind: 'error', edition: 'BSB', message: 'Unknown chapter.', recovery: 'BSB' }],
    ['/read/JHN/0', { kind: 'error', edition: 'BSB', message: 'Unknown chapter.', recovery: 'BSB' }],
    ['/read/JHN/3?passage=JHN.3.18-JHN.3.16', { kind: 'error', edition: 'BSB', message: 'A passage must end after it begins.', recovery: 'BSB' }],
    ['/read/JHN/3?passage=Hezekiah%201', { kind: 'error', edition: 'BSB', message: 'Choose one of the 66 Bible books.', recovery: 'BSB' }],
    ['/read/JHN/3?verses=40', { kind: 'error', edition: 'BSB', message: 'That chapter or verse is outside the Bible reference registry.', recovery: 'BSB' }],
    // the edition is tested before the path
    ['/read/JHN/3?translation=XYZ', { kind: 'error', edition: 'XYZ', message: 'The edition XYZ is not installed.', recovery: 'BSB' }],
    ['/search?translation=MSB&q=grace', { kind: 'error', edition: 'MSB', message: 'The edition MSB is not installed.', recovery: 'BSB' }],
    ['/greek?translation=WLC', { kind: 'source-reader', edition: 'WLC' }],
    ['/read/GEN/1?translation=CVUL&panel=hebrew', { kind: 'source-reader', edition: 'CVUL' }],
    ['/read/jhn/x?translation=LXX2012', { kind: 'septuagint-reader', edition: 'LXX2012' }],
    // other paths of the shell
    ['/connections?nt=MAT', { kind: 'connections', edition: 'BSB' }],
    ['/greek?q=logos', { kind: 'greek-research', edition: 'BSB' }],
    ['/about/sources?translation=N1904', { kind: 'sources', edition: 'N1904' }],
    ['/search?q=grace&book=NT&page=2&translation=YLT', { kind: 'search', edition: 'YLT', q: 'grace', book: 'NT', page: '2' }],
    ['/search', { kind: 'search', edition: 'BSB', q: '', book: '', page: '' }],
  ])('%s', (address, expected) => {
    expect(summary(address)).toEqual(expected);
  });

  it('removes the lectionary panel and its keys by replacing the entry, keeping the rest as written', () => {
    const result = dispatch(
      '/read/JHN/3?translation=BSB&lectionarySeries=one-year&panel=lectionary&passage=JHN.3.16%3BJHN.3.18&lectionaryPage=2&lectionaryYear=A&lectionaryObservance=x#v16',
    );
    expect(result.replaceAddress).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16%3BJHN.3.18#v16');
    expect(result.route.address).toBe('/read/JHN/3?translation=BSB&passage=JHN.3.16%3BJHN.3.18');
    expect(result.route.panel).toBeNull();
    expect(result.route.kind).toBe('reading');
    expect(dispatch('/read/JHN/3?panel=lectionary').replaceAddress).toBe('/read/JHN/3');
    expect(dispatch('/read/JHN/3?panel=greek&lectionaryPage=2').replaceAddress).toBeUndefined();
  });
});
