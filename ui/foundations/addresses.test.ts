import { describe, expect, it } from 'vitest';
import {
  chapterAddress,
  explorerReturn,
  greekResearchReturn,
  greekResearchVerseAddress,
  greekWordAddress,
  hebrewExplorerAddress,
  libraryAddress,
  readerAddress,
  readerReturn,
  searchAddress,
  sourceReaderAddress,
  sourcesAddress,
  studyAddress,
  withKey,
} from './addresses';
import { parseRangeList } from './references';

describe('address builders', () => {
  it.each([
    ['reader, two ranges', readerAddress(parseRangeList('Romans 3:23-26; Romans 5:8'), 'BSB'),
      '/read/ROM/3?translation=BSB&passage=ROM.3.23-ROM.3.26%3BROM.5.8'],
    ['reader, one verse, default edition', readerAddress(parseRangeList('John 3:16')),
      '/read/JHN/3?translation=BSB&passage=JHN.3.16'],
    ['reader, across books', readerAddress(parseRangeList('Malachi 4:6-Matthew 1:1'), 'YLT'),
      '/read/MAL/4?translation=YLT&passage=MAL.4.6-MAT.1.1'],
    ['reader, edition id with a hyphen', readerAddress(parseRangeList('John 1'), 'TR-BOYD'),
      '/read/JHN/1?translation=TR-BOYD&passage=JHN.1.1-JHN.1.51'],
    ['chapter', chapterAddress('1CO', 13, 'MSB'), '/read/1CO/13?translation=MSB'],
    ['chapter, default edition', chapterAddress('JHN', 1), '/read/JHN/1?translation=BSB'],
    ['chapter, edition percent-encoded', chapterAddress('JHN', 1, 'A B;C'), '/read/JHN/1?translation=A%20B%3BC'],
    ['study', studyAddress(parseRangeList('John 3:16-18'), 'BSB', 'greek'),
      '/read/JHN/3?translation=BSB&passage=JHN.3.16-JHN.3.18&panel=greek'],
    ['study with a unit', studyAddress(parseRangeList('Mark 16:9-20'), 'N1904', 'compare', 'mrk-16 long/ending'),
      '/read/MRK/16?translation=N1904&passage=MRK.16.9-MRK.16.20&panel=compare&unit=mrk-16%20long%2Fending'],
    ['Greek word', greekWordAddress('JHN.1.1', 'n43001001/1'),
      '/read/JHN/1?translation=N1904&passage=JHN.1.1&panel=greek&token=n43001001%2F1'],
    ['source reader, chapter only', sourceReaderAddress({ edition: 'WLC', book: 'GEN' }), '/read/GEN/1?translation=WLC'],
    ['source reader, verse then word', sourceReaderAddress({ edition: 'CVUL', book: 'PSA', chapter: 23, verse: 4, word: 'w 7' }),
      '/read/PSA/23?translation=CVUL&verses=4&word=w+7'],
    ['source reader, word without verse', sourceReaderAddress({ edition: 'LXX2012', book: 'ISA', chapter: 7, word: 'x' }),
      '/read/ISA/7?translation=LXX2012&word=x'],
    ['Hebrew explorer, bare', hebrewExplorerAddress(), '/library?view=hebrew'],
    ['Hebrew explorer, lemma and a kept return', hebrewExplorerAddress('H1254a', '/read/GEN/1?translation=WLC&verses=1'),
      '/library?view=hebrew&hebrew=H1254a&returnTo=%2Fread%2FGEN%2F1%3Ftranslation%3DWLC%26verses%3D1'],
    ['Hebrew explorer, a return that fails the test is left out', hebrewExplorerAddress('H430', '/read/GEN/1?translation=BSB'),
      '/library?view=hebrew&hebrew=H430'],
  ])('%s', (_name, actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe('reader-return test', () => {
  it.each([
    ['/read/GEN/1?translation=WLC', '/read/GEN/1?translation=WLC'],
    ['/read/GEN/1?translation=BSB&panel=hebrew', '/read/GEN/1?translation=BSB&panel=hebrew'],
    ['/read/GEN/1?translation=CVUL&panel=hebrew&verses=3', '/read/GEN/1?translation=CVUL&panel=hebrew&verses=3'],
    ['/read/GEN/1?translation=LXX2012&panel=hebrew', '/read/GEN/1?translation=LXX2012&panel=hebrew'],
    // explorer is dropped, every other pair keeps its exact encoding
    ['/read/GEN/1?translation=WLC&explorer=%2Flibrary%3Fview%3Dhebrew&passage=GEN.1.1%3BGEN.1.3',
      '/read/GEN/1?translation=WLC&passage=GEN.1.1%3BGEN.1.3'],
    ['/read/GEN/1?translation=BSB', ''],
    ['/read/GEN/1?translation=BSB&panel=greek', ''],
    ['/read/GEN/1?translation=N1904&panel=hebrew', ''],
    ['/read/GEN/1', ''],
    ['/read/GEN/1?explorer=x', ''],
    ['/read/gen/1?translation=WLC', ''],
    ['/library?view=hebrew', ''],
    ['https://example.org/read/GEN/1?translation=WLC', ''],
    ['', ''],
  ])('%s → %s', (input, expected) => {
    expect(readerReturn(input)).toBe(expected);
  });
});

describe('explorer-return test', () => {
  it.each([
    ['/library?view=hebrew&hebrew=H430', '/library?view=hebrew&hebrew=H430'],
    ['/library?hebrew=H430&view=hebrew', '/library?hebrew=H430&view=hebrew'],
    ['/library?view=lexicon', ''],
    ['/library', ''],
    ['/libraryx?view=hebrew', ''],
    ['//evil.example/library?view=hebrew', ''],
    [undefined, ''],
  ])('%s → %s', (input, expected) => {
    expect(explorerReturn(input)).toBe(expected);
  });
});

describe('Greek research return and verse address', () => {
  it.each([
    ['', '/greek'],
    [undefined, '/greek'],
    ['greek?q=x', '/greek'],
    ['//evil.example/greek?q=x', '/greek'],
    ['/read/JHN/1?translation=BSB', '/greek'],
    ['/library?view=lexicon&q=x', '/greek'],
    ['/greek/?q=x', '/greek'],
    ['/greek', '/greek'],
    ['/greek?page=2&zzz=1&q=logos&mode=lemma', '/greek?q=logos&mode=lemma&page=2'],
    ['/greek?q=%CE%BB%CF%8C%CE%B3%CE%BF%CF%82 %CE%BA&fold=1&only=1&book=john&pos=N&form=x',
      '/greek?q=%CE%BB%CF%8C%CE%B3%CE%BF%CF%82+%CE%BA&book=john&pos=N&form=x&fold=1&only=1'],
    ['/library?q=grace&view=research&mode=text&returnTo=/x', '/library?view=research&q=grace&mode=text'],
  ])('return %s → %s', (input, expected) => {
    expect(greekResearchReturn(input)).toBe(expected);
  });

  it.each([
    ['GEN 1:1', '/greek?q=x', '/greek?verse=GEN+1%3A1&from=%2Fgreek%3Fq%3Dx'],
    ['GEN 1:1', '', '/greek?verse=GEN+1%3A1&from=%2Fgreek'],
    ['JHN 1:1', '/library?view=research&q=logos',
      '/library?view=research&verse=JHN+1%3A1&from=%2Flibrary%3Fview%3Dresearch%26q%3Dlogos'],
    ['JHN 1:1', 'https://evil.example/greek', '/greek?verse=JHN+1%3A1&from=%2Fgreek'],
  ])('verse %s from %s', (reference, from, expected) => {
    expect(greekResearchVerseAddress(reference, from)).toBe(expected);
  });
});

describe('search, sources and library addresses', () => {
  it.each([
    [searchAddress({ q: 'grace', translation: 'BSB' }), '/search?q=grace&translation=BSB'],
    [searchAddress({ q: '"the son of"', translation: 'YLT', book: 'NT', page: 1 }), '/search?q=%22the+son+of%22&book=NT&page=1&translation=YLT'],
    [searchAddress({ q: 'love', translation: 'BSB', book: '', page: 3 }), '/search?q=love&page=3&translation=BSB'],
    [sourcesAddress('TR-BOYD'), '/about/sources?translation=TR-BOYD'],
    [
      libraryAddress('packets', [['passage', 'JHN.3.16-JHN.3.18;ROM.5.8'], ['packetEdition', 'BSB']]),
      '/library?view=packets&passage=JHN.3.16-JHN.3.18%3BROM.5.8&packetEdition=BSB',
    ],
  ])('%s', (built, expected) => {
    expect(built).toBe(expected);
  });
});

describe('setting one key in place', () => {
  it.each([
    ['replaces in place, later keys stay after it',
      '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=greek&token=t1', 'panel', 'compare',
      '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare&token=t1'],
    ['appends when absent', '/read/JHN/3?translation=BSB&passage=JHN.3.16', 'panel', 'hebrew',
      '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=hebrew'],
    ['starts a query', '/read/JHN/3', 'panel', 'greek', '/read/JHN/3?panel=greek'],
    ['drops later duplicates, keeps other encodings byte for byte',
      '/library?view=x&q=a+b&panel=a&panel=b', 'panel', 'notes', '/library?view=x&q=a+b&panel=notes'],
    ['percent-encodes the value, keeps the fragment', '/read/JHN/3?unit=u#top', 'unit', 'a b;c',
      '/read/JHN/3?unit=a%20b%3Bc#top'],
  ])('%s', (_name, address, key, value, expected) => {
    expect(withKey(address, key, value)).toBe(expected);
  });
});
