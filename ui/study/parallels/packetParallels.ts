/**
 * The Gospel parallel groups a study packet prints: every group with a section overlapping the
 * packet, read from its first section's passages, with each section's publisher citation.
 */
import { libraryAddress } from '../../foundations/addresses';
import { formatRanges, type Range } from '../../foundations/references';
import { groupsOfPassage, loadParallels, parallelGroups, sectionPassages } from './parallelsData';

export interface ParallelExcerpt {
  readonly id: string;
  readonly title: string;
  readonly ranges: readonly Range[];
  readonly citations: readonly { readonly quote: string; readonly source: string }[];
  readonly link: string;
}

export async function parallelsForPacket(ranges: readonly Range[]): Promise<ParallelExcerpt[]> {
  const groups = groupsOfPassage(parallelGroups(await loadParallels()), ranges);
  return groups.map((group) => {
    const first = group[0]!;
    return {
      id: first.id,
      title: first.title,
      ranges: sectionPassages(first),
      citations: group.map((section) => ({
        quote: `${section.title} · ${formatRanges([section.sourceRange])} · ${section.publisherReference}`,
        source: `${section.sourceEdition} · ${section.sourceRelease} · ${section.sourceId}`,
      })),
      link: libraryAddress('parallels', [['parallel', first.id]]),
    };
  });
}
