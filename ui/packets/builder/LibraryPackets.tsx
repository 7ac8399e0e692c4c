/** The packet builder in the Study Library, over the loaders this build has. */
import type { JSX } from 'preact';
import calendar from 'virtual:tessera-lectionary';
import { createEditionLoader } from '../../foundations/editionLoader';
import { requireEdition } from '../../foundations/releases';
import { loadPacketCommentary, loadPacketStudies, type LibraryViewProps } from '../../library';
import { connectionsForPacket, parallelsForPacket, unitsForPacket } from '../../study';
import type { PacketSources } from './assemble';
import { PacketBuilder } from './PacketBuilder';
import { findPacketStudies } from './packetStudies';

/** Each build reads through fresh edition loaders, so nothing cached from earlier views is quoted. */
// The builder's module is itself loaded on first use, so waiting here delays nothing else.
const commentary = await loadPacketCommentary();
const commentaryChoice = commentary.packetCommentaryChoice();
// Word studies are offered only for the collections this tree holds; a build without them offers none.
const studies = await loadPacketStudies();
const installed = studies.installedStudies();
const greekStudies = installed.greek;

const sources: PacketSources = {
  loader: (editionId) => createEditionLoader(requireEdition(editionId)),
  calendar,
  connections: (ranges) => connectionsForPacket(ranges),
  units: (ranges, signal) => unitsForPacket(ranges, signal),
  parallels: (ranges) => parallelsForPacket(ranges),
  ...(installed.greek || installed.hebrew
    ? {
        studies: {
          greek: !!greekStudies,
          hebrew: !!installed.hebrew,
          find: (ranges, flags, signal) =>
            findPacketStudies(ranges, flags, signal, {
              ...(greekStudies ? { greek: { ...greekStudies, index: (indexSignal) => studies.readStudyIndex(greekStudies, indexSignal) } } : {}),
            }),
        },
      }
    : {}),
  ...(commentaryChoice
    ? { commentary: { choice: commentaryChoice, load: (group, signal) => commentary.packetCommentaryChapter(group.book, group.chapter, signal) } }
    : {}),
};

export function LibraryPackets({ locationKey, navigate }: LibraryViewProps): JSX.Element {
  return (
    <PacketBuilder
      address={`/library${locationKey}`}
      replaceAddress={(address) => navigate(address, { replace: true })}
      calendar={calendar}
      sources={sources}
    />
  );
}
