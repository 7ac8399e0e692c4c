import { describe, expect, it } from 'vitest';
import { describeGreekForm, describeNestleTag, describeSeptuagintParsing } from './morphology';

describe('describeNestleTag', () => {
  it.each([
    ['V-2AAI-3S', 'verb · second aorist · active · indicative · 3rd person · singular'],
    ['V-PAP-NSM', 'verb · present · active · participle · nominative · singular · masculine'],
    ['P-1GS', 'personal pronoun · 1st person · genitive · singular'],
    ['N-PRI', 'noun · indeclinable (N-PRI)'],
    ['PRT-N', 'particle · additional analysis: PRT-N'],
    ['S-1SASF', 'possessive pronoun · additional analysis: S-1SASF'],
    ['V-APS2P', 'verb · additional analysis: V-APS2P'],
    ['V-RAN-ATT', 'verb · perfect · active · infinitive'],
    ['CONJ', 'conjunction'],
    ['Z-NSM', 'Unrecognized analysis · nominative · singular · masculine'],
    ['', 'Unrecognized analysis'],
    // Tails are read for verbs only; a fourth part is ignored.
    ['P-1NS-K', 'personal pronoun · 1st person · nominative · singular'],
    ['D-NPM-PNM', 'demonstrative pronoun · nominative · plural · masculine'],
    ['V-AAM-2P', 'verb · aorist · active · imperative · 2nd person · plural'],
    ['V-2RAI-1S-ATT', 'verb · second perfect · active · indicative · 1st person · singular'],
    ['V-XXR-X', 'verb · tense not stated · voice not stated · imperative participle'],
    ['V-PNP-GPN', 'verb · present · middle or passive deponent · participle · genitive · plural · neuter'],
    ['A-DSF-C', 'adjective · dative · singular · feminine'],
    ['T-VSM', 'article · vocative · singular · masculine'],
    ['A-NUI', 'adjective · indeclinable (A-NUI)'],
    ['ARAM', 'Aramaic'],
    ['V', 'verb · additional analysis: V'],
  ])('%s', (tag, description) => {
    expect(describeNestleTag(tag)).toBe(description);
  });
});

describe('describeSeptuagintParsing', () => {
  it.each([
    ['pres act ptc nom/voc masc/neut sg', 'present · active · ptc · nom/voc · masc/neut · singular'],
    ['aor ind act 3rd sg', 'aorist · indicative · active · third person · singular'],
    ['  fem  dat\tsg ', 'feminine · dative · singular'],
    ['imperf mid/pass subj 1st pl', 'imperfect · mid/pass · subjunctive · first person · plural'],
    ['constructor', 'constructor'],
    ['', 'Unspecified'],
    ['   ', 'Unspecified'],
  ])('"%s"', (label, description) => {
    expect(describeSeptuagintParsing(label)).toBe(description);
  });

  it('treats a missing label as unspecified', () => {
    expect(describeSeptuagintParsing(null)).toBe('Unspecified');
    expect(describeSeptuagintParsing(undefined)).toBe('Unspecified');
  });
});

describe('describeGreekForm', () => {
  it('uses the Septuagint decoder only for tokens of the Septuagint analysis', () => {
    expect(describeGreekForm({ form: 'N-NSF' })).toBe('noun · nominative · singular · feminine');
    expect(describeGreekForm({ form: 'fem nom sg', analysisReleaseId: 'lxx-rahlfs-1935-2026-10-07-v3' })).toBe(
      'feminine · nominative · singular',
    );
  });
});
