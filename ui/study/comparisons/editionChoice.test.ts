import { describe, expect, it } from 'vitest';
import { choiceAddress, chosenEditions, groupEditions, missingEditions, studyEditions } from './editionChoice';

const NT = [{ start: 'JHN.3.16', end: 'JHN.3.16' }];
// The fixture tree holds Matthew 17 in the BSB, the YLT and the TR only.
const PARTIAL = [{ start: 'MAT.17.20', end: 'MAT.17.21' }];
const OT = [{ start: 'GEN.1.1', end: 'GEN.1.3' }];
const ids = (list: readonly { editionId: string }[]) => list.map((edition) => edition.editionId);

describe('edition choice', () => {
  const offered = studyEditions(NT);

  it('offers the installed editions that can show the passage and names the missing ones', () => {
    expect(ids(offered)).toEqual(['BSB', 'YLT', 'N1904', 'RP2018', 'TR-BOYD']);
    expect(missingEditions(NT)).toEqual(['BLB', 'MSB']);
    expect(ids(studyEditions(PARTIAL))).toEqual(['BSB', 'YLT', 'TR-BOYD']);
    expect(missingEditions(PARTIAL)).toEqual(['BLB', 'MSB', 'N1904', 'RP2018']);
    // The MSB's Old Testament release alone does not make the MSB an installed edition.
    expect(ids(studyEditions(OT))).toEqual(['BSB', 'YLT']);
    expect(missingEditions(OT)).toEqual(['BLB', 'MSB']);
  });

  it.each([
    [null, ['BSB', 'YLT', 'N1904', 'RP2018', 'TR-BOYD']],
    ['XYZ', ['BSB', 'YLT', 'N1904', 'RP2018', 'TR-BOYD']],
    ['TR-BOYD,N1904,N1904,XYZ', ['N1904', 'TR-BOYD']],
    ['BLB', ['BSB', 'YLT', 'N1904', 'RP2018', 'TR-BOYD']],
  ])('compareEditions=%s shows %j', (param, expected) => {
    expect(ids(chosenEditions(param, offered))).toEqual(expected);
  });

  it('writes the layout and the choice in place, removing the defaults', () => {
    const base = '/read/JHN/3?translation=BSB&passage=JHN.3.16&panel=compare';
    const two = offered.filter((edition) => ['RP2018', 'BSB'].includes(edition.editionId));
    const narrowed = choiceAddress(base, 'comfortable', two, offered);
    expect(narrowed).toBe(`${base}&comparisonLayout=comfortable&compareEditions=BSB%2CRP2018`);
    expect(choiceAddress(narrowed, 'compact', offered, offered)).toBe(base);
  });

  it('groups New Testament editions by text in the fixed order and an Old Testament passage in one group', () => {
    expect(groupEditions(offered, false).map((group) => [group.name, ids(group.editions)])).toEqual([
      ['Critical/Eclectic', ['BSB', 'N1904']],
      ['Byzantine Majority', ['RP2018']],
      ['Textus Receptus', ['YLT', 'TR-BOYD']],
    ]);
    const critical = offered.filter((edition) => edition.editionId === 'N1904');
    expect(groupEditions(critical, false).map((group) => group.name)).toEqual(['Critical/Eclectic']);
    expect(groupEditions(studyEditions(OT), true).map((group) => [group.name, ids(group.editions)])).toEqual([
      ['English translations', ['BSB', 'YLT']],
    ]);
  });
});
