/** The packet builder in the Study Library, over the loaders this build has. */
import type { JSX } from 'preact';
import calendar from 'virtual:tessera-lectionary';
import { createEditionLoader } from '../../foundations/editionLoader';
import { requireEdition } from '../../foundations/releases';
import type { LibraryViewProps } from '../../library';
import { connectionsForPacket, parallelsForPacket, unitsForPacket } from '../../study';
import type { PacketSources } from './assemble';
import { PacketBuilder } from './PacketBuilder';

/** Each build reads through fresh edition loaders, so nothing cached from earlier views is quoted. */
const sources: PacketSources = {
  loader: (editionId) => createEditionLoader(requireEdition(editionId)),
  calendar,
  connections: (ranges) => connectionsForPacket(ranges),
  units: (ranges, signal) => unitsForPacket(ranges, signal),
  parallels: (ranges) => parallelsForPacket(ranges),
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
