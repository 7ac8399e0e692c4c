/**
 * The textual units a study packet prints for its passages. Reviewed explanations print as they
 * are; a unit generated from the BSB's own footnote prints the footnote as its source observation,
 * under the label that says it is not a reviewed explanation.
 */
import { formatRanges, type Range } from '../../foundations/references';
import { comparisonMessages as m } from './messages';
import { editionSummary, isNoteUnit, overlappingUnits, unitAddress, type TextualUnit } from './units';
import { unitsLoader } from './unitsFile';

export interface UnitExcerpt {
  readonly id: string;
  readonly title: string;
  readonly byline: string;
  readonly scope: string;
  readonly notice: string;
  readonly observation: string;
  readonly readings: readonly { readonly edition: string; readonly state: string; readonly text: string }[];
  readonly link: string;
}

function printable(unit: TextualUnit): boolean {
  return unit.status === 'publisher-note' || (unit.status === 'approved' && unit.significance.sourceObservation !== '');
}

export function unitExcerpt(unit: TextualUnit): UnitExcerpt {
  const { entries } = editionSummary(unit);
  return {
    id: unit.id,
    title: unit.title,
    byline: unit.status === 'publisher-note' ? m.footnoteLabel : `Kestrel Press commentary · ${unit.author}`,
    scope: `Complete explanation scope: ${formatRanges(unit.ranges)}. Scripture and interpretation remain distinct.`,
    notice: unit.comparisonNotice ?? '',
    observation: unit.significance.sourceObservation,
    readings: entries.map((entry) => {
      const reading = unit.readings.find((r) => r.editionId === entry.editionId);
      const spans = reading?.focus?.spans ?? reading?.spans ?? [];
      return { edition: entry.name, state: entry.label, text: spans.map((span) => span.text).join(' ') };
    }),
    link: unitAddress(unit, 'BSB', isNoteUnit(unit) ? 'notes' : 'compare'),
  };
}

export async function unitsForPacket(ranges: readonly Range[], signal?: AbortSignal): Promise<UnitExcerpt[]> {
  const units = await unitsLoader().forStudy(signal);
  return overlappingUnits(units, ranges).filter(printable).map(unitExcerpt);
}
