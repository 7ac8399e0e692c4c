// @vitest-environment happy-dom
import { render } from 'preact';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { PinnedRelease, PinsFile } from '../pinsFile';
import { EDITION_IDS, buildEditionRegistry } from '../releases';
import { testPins } from '../testing/editionFixtures';
import { SOURCE_RELEASES, SourcesPage, SourcesView } from './SourcesPage';
import { sourcesMessages as m } from './messages';

const OT_IDS: Record<string, string> = {
  BSB: 'bsb-ot-2026-10-07-v1',
  BLB: 'blb-ot-2026-10-07-v1',
  MSB: 'msb-ot-2026-10-07-v1',
  YLT: 'ylt-ot-2026-10-07-v1',
};

function release(family: string, kind: string, releaseId: string, extra: Partial<PinnedRelease> = {}): PinnedRelease {
  return { family, kind, path: `/${family}/${releaseId}/`, fromFixtures: false, ...extra };
}

/** A tree holding every edition, every Old Testament and every source the page names. */
function fullPins(): PinsFile {
  const releases: Record<string, PinnedRelease> = {};
  const editions = EDITION_IDS.map((editionId) => {
    const releaseId = `${editionId.toLowerCase()}-2026-09-05-m2-v1`;
    const english = ['BSB', 'BLB', 'MSB', 'YLT'].includes(editionId);
    releases[releaseId] = release('corpus', 'edition-nt', releaseId, {
      editionId,
      registry: {
        name: `${editionId} name`,
        group: `${editionId} group`,
        description: `${editionId} description`,
        editionLabel: `${editionId} label`,
        authority: `${editionId} authority`,
        rights: `${editionId} rights`,
        included: ['text', 'notes'],
        excluded: ['headings', 'cross-references', 'maps'],
        url: `https://${editionId.toLowerCase()}.example/`,
        rightsUrl: `https://${editionId.toLowerCase()}.example/rights`,
        language: english ? 'en' : 'grc',
      },
    });
    return { editionId, releaseId, installed: true };
  });
  const otEditions = Object.entries(OT_IDS).map(([editionId, releaseId]) => {
    releases[releaseId] = release('corpus', 'edition-ot', releaseId, {
      editionId,
      registry: { scope: '39-book English Old Testament', authority: `${editionId} OT authority`, rights: `${editionId} OT rights` },
    });
    return { editionId, releaseId, installed: true };
  });
  for (const releaseId of Object.values(SOURCE_RELEASES)) {
    releases[releaseId] = release('other', 'source', releaseId);
  }
  releases[SOURCE_RELEASES.greekAnalysis] = release('analysis', 'greek-analysis', SOURCE_RELEASES.greekAnalysis, {
    inventory: { tokens: 1 },
    descriptor: { releaseId: SOURCE_RELEASES.greekAnalysis, coverage: { matchedVerses: 7940, tokens: 137694 } },
  });
  releases[SOURCE_RELEASES.keilDelitzsch] = release('commentaries', 'commentary', SOURCE_RELEASES.keilDelitzsch, {
    registry: { description: 'K&D as shipped.' },
  });
  return { schemaVersion: 1, origin: 'sources', notice: 'Built from sources.', books: null, editions, otEditions, releases };
}

let root: HTMLElement;

beforeEach(() => {
  root = document.createElement('div');
  document.body.append(root);
});

afterEach(() => {
  render(null, root);
  root.remove();
});

function show(pins: PinsFile, currentEdition = 'BSB'): void {
  render(<SourcesView registry={buildEditionRegistry(pins)} pins={pins} currentEdition={currentEdition} />, root);
}

function texts(selector: string, within: ParentNode = root): string[] {
  return [...within.querySelectorAll(selector)].map((element) => element.textContent ?? '');
}

function section(heading: string): HTMLElement {
  const found = [...root.querySelectorAll('h2')].find((h) => h.textContent === heading);
  if (!found) throw new Error(`no section ${heading}`);
  return found.closest('section')!;
}

function links(within: ParentNode): [string, string][] {
  return [...within.querySelectorAll('a')].map((a) => [a.textContent ?? '', a.getAttribute('href') ?? '']);
}

describe('Sources & Editions with every source installed', () => {
  beforeEach(() => show(fullPins(), 'MSB'));

  it('opens with the fixed header and the program’s full notices', () => {
    expect(texts('.eyebrow')).toEqual(['SOURCES & EDITIONS']);
    expect(texts('h1')).toEqual(['Read with a known source.']);
    expect(root.querySelector('header > p:nth-of-type(2)')!.textContent).toBe(
      'The seven New Testament editions contain all 27 NT books and are stored locally. Textual groupings help organize comparison; they do not imply uniform texts or word alignment.',
    );
    expect(root.querySelector('.sources-origin')).toBeNull();
    expect(texts('.sources-page > p.notice')).toEqual([
      'The four English editions also include all 39 Old Testament books. BLB is a publisher draft; MSB OT wording matches BSB. The OT Greek study panel adds the Septuagint; the Greek editions below cover the New Testament. The edition groupings below describe NT comparison only.',
    ]);
  });

  it('puts the sections in the page’s order', () => {
    expect(texts('.sources-page > section > h2')).toEqual([
      'Historical encyclopedias',
      'Keil & Delitzsch commentary',
      'Lenski commentary',
      'NT/OT connections',
      'Hebrew contextual glosses · Cherith Glosses',
      'Hebrew dictionaries',
      'Hebrew and Latin editions',
      'Brenton · English Septuagint (1844)',
      ...EDITION_IDS.map((id) => `${id} name`),
      'Old Testament English sources',
      'About this environment',
      'Greek word analysis',
      'Septuagint study',
      'Greek definitions and word studies',
      'Project status',
    ]);
    const order = [...root.querySelectorAll('.sources-page > *')].map((el) => el.className);
    expect(order.indexOf('imprint')).toBe(order.length - 2);
    expect(order[5]).toBe('notice');
  });

  it('shows each edition with its manifest texts, facts and links', () => {
    const rp = section('RP2018 name');
    expect(texts('p', rp)).toEqual(['RP2018 group · Greek', 'RP2018 description', 'RP2018 rights']);
    expect(texts('dt', rp)).toEqual([
      'Edition and source release',
      'Local release',
      'Text authority',
      'Included layers',
      'Excluded layers',
    ]);
    expect(texts('dd', rp)).toEqual([
      'RP2018 label',
      'rp2018-2026-09-05-m2-v1',
      'RP2018 authority',
      'text; notes',
      'headings; cross-references; maps',
    ]);
    expect(links(rp)).toEqual([
      ['Source publisher or repository', 'https://rp2018.example/'],
      ['Rights evidence', 'https://rp2018.example/rights'],
      ['Manifest and checksums', '/corpus/rp2018-2026-09-05-m2-v1/manifest.json'],
    ]);
    const outside = rp.querySelector('a')!;
    expect([outside.getAttribute('target'), outside.getAttribute('rel')]).toEqual(['_blank', 'noopener noreferrer']);
    expect(rp.querySelectorAll('a')[2]!.hasAttribute('target')).toBe(false);
    expect(texts('p', section('BSB name'))[0]).toBe('BSB group · English');
  });

  it('marks the edition of the address as current', () => {
    expect([...root.querySelectorAll('[aria-current="true"]')].map((el) => el.id)).toEqual(['edition-MSB']);
  });

  it('lists the Old Testament releases of the English editions', () => {
    const ot = section('Old Testament English sources');
    expect(ot.querySelector('p')!.textContent).toBe(
      'English comparison reflects translation wording, not independent manuscript witnesses. Septuagint reading and interlinear are available through Explore Greek. Hebrew study is not yet available.',
    );
    expect(texts('h3', ot)).toEqual(['BSB', 'BLB — publisher draft', 'MSB', 'YLT']);
    const blb = ot.querySelector('#old-testament-BLB')!;
    expect(texts('p', blb)).toEqual(['39-book English Old Testament · blb-ot-2026-10-07-v1', 'BLB OT authority', 'BLB OT rights']);
    expect(links(blb)).toEqual([['OT source manifest', '/corpus/blb-ot-2026-10-07-v1/manifest.json']]);
  });

  it('links each source to its release and views', () => {
    expect(texts('p', section('Keil & Delitzsch commentary'))).toEqual(['K&D as shipped.']);
    expect(links(section('Keil & Delitzsch commentary'))).toEqual([
      ['K&D source manifest', '/commentaries/kd-2026-10-08-v1/manifest.json'],
    ]);
    expect(links(section('Historical encyclopedias'))).toEqual([['Browse encyclopedias →', '/library?view=encyclopedias']]);
    expect(links(section('Hebrew and Latin editions'))).toEqual([
      ['Read Hebrew / Aramaic →', '/read/GEN/1?translation=WLC'],
      ['Read Latin →', '/read/GEN/1?translation=CVUL'],
      ['Hebrew Word Explorer →', '/library?view=hebrew&words=1'],
    ]);
    expect(links(section('Brenton · English Septuagint (1844)'))).toEqual([
      ['Read the English Septuagint and view its source notice →', '/read/GEN/1?translation=LXX2012'],
    ]);
    expect(texts('p', section('Lenski commentary'))).toEqual([m.includedRelease('lenski-2026-10-08-v1')]);
  });

  it('prints the analysis counts with digit grouping and closes with the version', () => {
    expect(texts('p', section('Greek word analysis'))[0]).toBe(
      `Word analysis of the Nestle 1904 text covers ${(7940).toLocaleString()} matched verses and ${(137694).toLocaleString()} tokens, each with lemma, morphology and gloss.`,
    );
    const status = texts('p', section('Project status'));
    expect(status[status.length - 1]!.startsWith('This desktop build is version 4.7.1. ')).toBe(true);
  });
});

describe('Sources & Editions on a partial build', () => {
  beforeEach(() => show(testPins()));

  it('says which editions are installed and shows only those', () => {
    expect(root.querySelector('header > p:nth-of-type(2)')!.textContent).toBe(
      '3 of the seven New Testament editions are installed in this build and stored locally; BLB, MSB, RP2018 and TR-BOYD are not installed. Textual groupings help organize comparison; they do not imply uniform texts or word alignment.',
    );
    expect([...root.querySelectorAll('.sources-edition')].map((el) => el.id)).toEqual([
      'edition-BSB',
      'edition-YLT',
      'edition-N1904',
    ]);
    expect(texts('.sources-origin')).toEqual(['Test pins.']);
  });

  it('names sources the build lacks as not included, without links', () => {
    for (const heading of ['Historical encyclopedias', 'Keil & Delitzsch commentary', 'Hebrew and Latin editions']) {
      expect(texts('p', section(heading))[0]).toMatch(/ not included in this build\.$/);
      expect(links(section(heading))).toEqual([]);
    }
    expect(texts('p', section('Keil & Delitzsch commentary'))).toEqual([
      'The Keil & Delitzsch commentary on the Old Testament is not included in this build.',
    ]);
    expect(texts('p', section('Hebrew dictionaries'))).toEqual([
      'Strong’s Hebrew Dictionary and the Brown–Driver–Briggs lexicon are not included in this build.',
    ]);
  });

  it('tells the Old Testament notice as the build has it', () => {
    expect(texts('.sources-page > p.notice')).toEqual([
      'BSB also includes all 39 Old Testament books; the Old Testaments of BLB, MSB and YLT are not installed. The Greek editions below cover the New Testament; the Septuagint is not included in this build. The edition groupings below describe NT comparison only.',
    ]);
    const ot = section('Old Testament English sources');
    expect(texts('h3', ot)).toEqual(['BSB']);
    expect(ot.querySelector('p')!.textContent).toBe(
      'English comparison reflects translation wording, not independent manuscript witnesses. The Septuagint is not included in this build. Hebrew study is not yet available.',
    );
  });

  it('leaves out empty outside links', () => {
    expect(links(section('Young’s Literal Translation (1898)')).map(([label]) => label)).toEqual(['Manifest and checksums']);
  });
});

/** The partial build with the public-domain works a tree built from the sources carries instead. */
function standInPins(): PinsFile {
  const base = testPins();
  const releases: Record<string, PinnedRelease> = { ...base.releases };
  releases['encyclopedias-2026-12-13-v1'] = release('library/encyclopedias', 'encyclopedias', 'encyclopedias-2026-12-13-v1', {
    descriptor: {
      works: [
        { id: 'isbe', title: 'International Standard Bible Encyclopaedia', year: '1915' },
        { id: 'easton', title: 'Easton’s Bible Dictionary', year: '1897' },
      ],
    },
  });
  releases['clarke-2026-12-13-v1'] = release('commentaries', 'commentary', 'clarke-2026-12-13-v1', {
    descriptor: { title: 'Adam Clarke’s Commentary on the Old Testament', author: 'Adam Clarke', years: '1810–1826', testament: 'old' },
  });
  releases['barnes-2026-12-13-v1'] = release('commentaries', 'commentary', 'barnes-2026-12-13-v1', {
    descriptor: { title: 'Barnes’ Notes on the New Testament', author: 'Albert Barnes', years: '1832–1851', testament: 'new' },
  });
  releases[SOURCE_RELEASES.hebrewDictionaries] = release('lexical', 'hebrew-lexicon', SOURCE_RELEASES.hebrewDictionaries);
  return { ...base, releases };
}

describe('Sources & Editions on a build with public-domain works in place of the named ones', () => {
  beforeEach(() => show(standInPins()));

  it.each([
    {
      heading: 'Historical encyclopedias',
      text: 'International Standard Bible Encyclopaedia (1915) and Easton’s Bible Dictionary (1897), included in this build as the local release encyclopedias-2026-12-13-v1.',
      links: [['Browse encyclopedias →', '/library?view=encyclopedias']],
    },
    {
      heading: 'Adam Clarke’s Commentary on the Old Testament',
      text: 'Adam Clarke’s Commentary on the Old Testament by Adam Clarke (1810–1826) takes the place of the Keil & Delitzsch commentary on the Old Testament, which is not included in this build. Local release clarke-2026-12-13-v1; its manifest records the source files and their checksums.',
      links: [['Commentary source manifest', '/commentaries/clarke-2026-12-13-v1/manifest.json']],
    },
    {
      heading: 'Barnes’ Notes on the New Testament',
      text: 'Barnes’ Notes on the New Testament by Albert Barnes (1832–1851) takes the place of Lenski’s commentary on the New Testament, which is not included in this build. Local release barnes-2026-12-13-v1; its manifest records the source files and their checksums.',
      links: [['Commentary source manifest', '/commentaries/barnes-2026-12-13-v1/manifest.json']],
    },
  ])('describes $heading as held, not as missing', ({ heading, text, links: expected }) => {
    expect(texts('p', section(heading))).toEqual([text]);
    expect(links(section(heading))).toEqual(expected);
  });

  it('links the dictionaries to the notice their release ships', () => {
    expect(links(section('Hebrew dictionaries'))).toEqual([
      ['Dictionary attribution and coverage', '/lexical/hebrew-lexicon-2026-10-14-v1/NOTICE.txt'],
      ['Hebrew Word Explorer →', '/library?view=hebrew&words=1'],
    ]);
  });
});

describe('the page of this build', () => {
  it('renders from the compiled registry', () => {
    render(<SourcesPage route={{ edition: 'BSB' }} />, root);
    expect(texts('h1')).toEqual(['Read with a known source.']);
    expect(root.querySelector('#edition-BLB')).toBeNull();
  });
});
