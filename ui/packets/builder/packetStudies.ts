/**
 * The packet's word studies: the association rules of the original-language study over the
 * packet's passages, each associated study read in full through the search release, turned into
 * what the preview prints. The code of all three loads only when a packet asks for studies.
 */
import { isCancellation } from '../../foundations/dataErrors';
import { CodedError } from '../../foundations/errors';
import type { Range } from '../../foundations/references';
import { loadRelatedStudies, type RelatedStudyFlags, type RelatedStudySources } from '../../original-languages';
import { loadPacketStudySearch, type CompleteStudy } from '../../search';
import type { PacketStudies } from './assemble';

/** Where the studies come from; the complete-study loader defaults to this build's search release. */
export type PacketStudySources = Omit<RelatedStudySources<CompleteStudy>, 'complete'> & Partial<Pick<RelatedStudySources<CompleteStudy>, 'complete'>>;

export async function findPacketStudies(
  ranges: readonly Range[],
  flags: RelatedStudyFlags,
  signal: AbortSignal,
  sources: PacketStudySources,
): Promise<PacketStudies> {
  const [related, search] = await Promise.all([loadRelatedStudies(), loadPacketStudySearch()]);
  try {
    const found = await related.findRelatedStudies(ranges, flags, signal, {
      complete: (key, keySignal) => search.completePacketStudy(key, keySignal),
      ...sources,
    });
    return {
      studies: found.studies.map(({ study, matches, url }) => ({
        id: study.id,
        language: study.id.startsWith('hebrew:') ? 'hebrew' : 'greek',
        title: study.doc.title,
        author: study.doc.author,
        notice: study.doc.notice,
        release: study.doc.release,
        link: study.doc.sourceUrl,
        url,
        markdown: study.markdown,
        matches,
      })),
      notes: found.notes,
    };
  } catch (error) {
    if (signal.aborted || isCancellation(error)) throw error;
    // The association and the loaders fail with fixed sentences the builder shows as they are.
    if (error instanceof related.AssociationError || error instanceof search.SearchError) throw new CodedError('invalid-packet', error.message);
    throw error;
  }
}
