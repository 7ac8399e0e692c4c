import { describe, expect, it } from 'vitest';
import { CodedError } from './errors';
import { parseRangeList } from './references';
import { EDITION_IDS, buildEditionRegistry, editionRegistry, pins } from './releases';
import { NT, OT, testPins } from './testing/editionFixtures';

function thrown(run: () => unknown): CodedError {
  try {
    run();
  } catch (error) {
    expect(error).toBeInstanceOf(CodedError);
    return error as CodedError;
  }
  throw new Error('expected an error');
}

describe('edition registry', () => {
  const registry = buildEditionRegistry(testPins());

  it('lists only installed editions, in registry order, with their manifest texts', () => {
    expect(registry.editions.map((e) => e.editionId)).toEqual(['BSB', 'YLT', 'N1904']);
    expect(registry.require('BSB')).toMatchObject({
      releaseId: NT.BSB,
      name: 'Berean Standard Bible',
      language: 'en',
      group: 'Critical/Eclectic',
      editionLabel: 'BSB label',
      included: ['text', 'headings'],
      excluded: ['cross-references'],
      url: 'https://bsb.example/',
      rightsUrl: 'https://bsb.example/rights',
      fromFixtures: true,
      oldTestament: {
        editionId: 'BSB',
        releaseId: OT.BSB,
        scope: '39-book English Old Testament',
        authority: 'BSB OT authority',
        rights: 'BSB OT rights',
        fromFixtures: true,
      },
    });
    expect(registry.require('N1904').language).toBe('grc');
  });

  it('gives an Old Testament only where its release is installed', () => {
    expect(registry.require('YLT').oldTestament).toBeUndefined();
    expect(registry.require('N1904').oldTestament).toBeUndefined();
  });

  it.each(['BLB', 'MSB', 'XYZ', 'bsb', ''])('refuses %j with the not-installed message', (id) => {
    expect(registry.find(id)).toBeUndefined();
    const error = thrown(() => registry.require(id));
    expect([error.code, error.message]).toEqual(['unsupported-edition', `The edition ${id} is not installed.`]);
  });

  it('treats an edition marked installed whose release the tree lacks as not installed', () => {
    const broken = testPins();
    delete (broken.releases as Record<string, unknown>)[NT.YLT];
    expect(buildEditionRegistry(broken).find('YLT')).toBeUndefined();
  });

  it.each([
    ['John 3:16', ['BSB', 'YLT', 'N1904']],
    ['Psalm 117', ['BSB']],
    ['Malachi 4:6-Matthew 1:1', ['BSB']],
    ['Genesis 1:1-Revelation 22:21', ['BSB']],
    ['Romans 5:8; Revelation 22:21', ['BSB', 'YLT', 'N1904']],
    ['Psalm 1:1; John 1:1', ['BSB']],
  ])('offers the editions that can show %s', (text, expected) => {
    expect(registry.editionsFor(parseRangeList(text)).map((e) => e.editionId)).toEqual(expected);
  });
});

describe('registry of this build', () => {
  it('follows the compiled pins and never lists an edition they mark not installed', () => {
    const installed = pins.editions.filter((e) => e.installed && pins.releases[e.releaseId]).map((e) => e.editionId);
    expect(editionRegistry.editions.map((e) => e.editionId)).toEqual(EDITION_IDS.filter((id) => installed.includes(id)));
    expect(editionRegistry.find('BLB')).toBeUndefined();
  });
});
