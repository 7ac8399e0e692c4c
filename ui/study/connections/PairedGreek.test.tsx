// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { unavailableData } from '../../foundations/dataErrors';
import { parseAnchor, parseRangeList, type Range } from '../../foundations/references';
import type { AnalysisSegment } from '../../original-languages';
import { segment } from '../../original-languages/testing/greekFixtures';
import { PairedGreek } from './PairedGreek';

const NT = segment('MAT.1.23', [
  { surface: 'ἰδοὺ', lemma: 'ἰδού' },
  { surface: 'ἡ', lemma: 'ὁ' },
  { surface: 'παρθένος', lemma: 'παρθένος' },
  { surface: 'ἕξει', lemma: 'ἔχω' },
]);
const LXX = { ...segment('ISA.7.14', [{ surface: 'ἰδοὺ', lemma: 'ἰδού' }, { surface: 'ἡ', lemma: 'ὁ' }, { surface: 'παρθένος', lemma: 'παρθένος' }]), sourceLabel: 'Isaias 7:14' };
const GAP: AnalysisSegment = { sourceRef: 'ISA.7.15', anchors: [], text: '', status: 'unavailable', tokens: [] };

type Analyze = (ranges: readonly Range[]) => Promise<AnalysisSegment[]>;
const analyzeWith =
  (old: () => Promise<AnalysisSegment[]>): Analyze =>
  (ranges) =>
    parseAnchor(ranges[0]!.start).book === 'MAT' ? Promise.resolve([NT]) : old();

let root: HTMLElement;
beforeEach(() => {
  root = document.createElement('div');
  document.body.append(root);
});
afterEach(() => {
  render(null, root);
  root.remove();
});

async function show(analyze: Analyze, studyTestament: 'old' | 'new' | undefined): Promise<void> {
  await act(() =>
    render(
      <PairedGreek
        sides={[parseRangeList('Matthew 1:23'), parseRangeList('Isaiah 7:14')]}
        reading="BSB"
        navigate={() => undefined}
        studyTestament={studyTestament}
        embedded={false}
        analyze={analyze}
      />,
      root,
    ),
  );
  for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

async function orderBy(value: string): Promise<void> {
  const select = root.querySelector<HTMLSelectElement>('.paired-greek-controls select')!;
  await act(() => {
    select.value = value;
    select.dispatchEvent(new Event('change'));
  });
}

const texts = (selector: string) => [...root.querySelectorAll(selector)].map((e) => e.textContent);

describe('the paired Greek comparison', () => {
  it.each([
    [undefined, ['NT · Nestle 1904', 'Septuagint · Rahlfs 1935']], // the reader: New Testament first
    ['new', ['Septuagint · Rahlfs 1935', 'NT · Nestle 1904']], // the pane on a New Testament passage
    ['old', ['NT · Nestle 1904', 'Septuagint · Rahlfs 1935']],
  ] as const)('orders the cards for a study in %s', async (testament, cards) => {
    await show(analyzeWith(() => Promise.resolve([LXX])), testament);
    expect(texts('.paired-greek-card h4')).toEqual(cards);
  });

  it('marks shared lemmas and underlines one ordered match, counting NT tokens as NT whichever card comes first', async () => {
    await show(analyzeWith(() => Promise.resolve([LXX])), 'new');
    expect(texts('.paired-greek-controls label')).toContain('Highlight shared lemmas (3)');
    expect(root.querySelectorAll('.is-shared-lemma')).toHaveLength(6);
    await orderBy('surface');
    expect(texts('.paired-greek-summary')[0]).toMatch(/^3 ordered matching word forms across 4 NT tokens and 3 OT tokens\./);
    expect(root.querySelectorAll('.is-ordered-match')).toHaveLength(6);
  });

  it('keeps a failed side to its message and refuses the ordered comparison', async () => {
    await show(analyzeWith(() => Promise.reject(unavailableData('The local Septuagint data could not be loaded.'))), undefined);
    const failed = root.querySelectorAll('.paired-greek-card')[1]!;
    expect(failed.querySelector('[role="alert"]')!.textContent).toBe(
      'Greek data could not be loaded for this side. This is not textual absence.The local Septuagint data could not be loaded.',
    );
    expect(root.querySelectorAll('.paired-greek-card')[0]!.querySelectorAll('.paired-word')).toHaveLength(4);
    await orderBy('lemma');
    expect(texts('.connections-notice')).toContain('Ordered comparison is unavailable while either passage has missing Greek data.');
    expect(root.querySelectorAll('.is-ordered-match')).toHaveLength(0);
  });

  it('shows a verse without verified correspondence and refuses the ordered comparison while it stands', async () => {
    await show(analyzeWith(() => Promise.resolve([LXX, GAP])), undefined);
    expect(texts('.paired-greek-segment .connections-notice')).toEqual(['Verified Greek correspondence unavailable.']);
    await orderBy('surface');
    expect(texts('.connections-notice')).toContain('Ordered comparison is unavailable while either passage has missing Greek data.');
  });

  it('offers morphology only with interlinear glosses', async () => {
    await show(analyzeWith(() => Promise.resolve([LXX])), undefined);
    expect(texts('.paired-greek-controls label')).not.toContain('Show morphology');
    const interlinear = root.querySelector<HTMLInputElement>('.paired-greek-controls input[type="checkbox"]')!;
    await act(() => interlinear.click());
    expect(texts('.paired-greek-controls label')).toContain('Show morphology');
    expect(texts('.paired-greek-interlinear .il-gloss').slice(0, 2)).toEqual(['word', 'word']);
  });
});
