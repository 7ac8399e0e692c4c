/**
 * The connections a study packet prints for its passages: the first record of each passage pair
 * that overlaps them, its two sides as one range list, and every publisher citation of the pair.
 * Nothing is called a quotation or allusion: without a reviewed record each link is a publisher
 * reference.
 */
import { compareAnchors, formatRanges, parseAnchor, parseRangeList, type Range } from '../../foundations/references';
import { libraryAddress } from '../../foundations/addresses';
import { loadAllConnections, newTestamentSide, oldTestamentSide, pairKey, passagePairs, overlaps, type ConnectionRecord } from './connectionData';

export interface ConnectionExcerpt {
  readonly id: string;
  /** "{NT side} ↔ {OT side}". */
  readonly label: string;
  /** Both sides, sorted and read again as one range list. */
  readonly ranges: readonly Range[];
  readonly citations: readonly { readonly quote: string; readonly source: string }[];
  /** The catalog address of the two books, with the record id. */
  readonly link: string;
}

function citationSource(record: ConnectionRecord): string {
  const anchor = record.kind === 'publisher-heading-reference' ? 'Heading opening anchor' : 'Publisher note';
  return `${record.sourceEdition} · ${anchor} · ${record.originalReference.path} · ${record.noteId} · ${record.sourceRelease}`;
}

export function excerptOf(record: ConnectionRecord, records: readonly ConnectionRecord[]): ConnectionExcerpt {
  const nt = newTestamentSide(record);
  const ot = oldTestamentSide(record);
  const sorted = [...nt, ...ot].sort((a, b) => compareAnchors(a.start, b.start));
  const ranges = parseRangeList(formatRanges(sorted).replace(/–/g, '-'));
  const key = pairKey(record);
  return {
    id: record.id,
    label: `${formatRanges(nt)} ↔ ${formatRanges(ot)}`,
    ranges,
    citations: records.filter((r) => pairKey(r) === key).map((r) => ({ quote: r.publisherNote, source: citationSource(r) })),
    link: `${libraryAddress('connections', [
      ['nt', parseAnchor(nt[0]!.start).book],
      ['ot', parseAnchor(ot[0]!.start).book],
    ])} · ${record.id}`,
  };
}

export async function connectionsForPacket(ranges: readonly Range[]): Promise<ConnectionExcerpt[]> {
  const index = await loadAllConnections();
  const overlapping = index.connections.filter((record) => overlaps(record, ranges));
  return passagePairs(overlapping).map((pair) => excerptOf(pair[0]!, index.connections));
}
