/**
 * Stands in for the Hebrew, Latin and Septuagint readers until they are part of the build: the
 * reader's frame with a request error, so that the edition picker's source editions still open.
 */
import { RequestError, type RouteViewProps } from '../foundations/shell';
import { readerMessages as m } from './messages';
import { ReaderShell } from './ReaderShell';

const LABELS: Readonly<Record<string, string>> = {
  WLC: m.wlcName,
  CVUL: m.cvulName,
  LXX2012: m.lxx2012Name,
};

export function SourceReaderPending({ route, ticket }: RouteViewProps<'source-reader' | 'septuagint-reader'>) {
  const label = LABELS[route.edition] ?? route.edition;
  return (
    <ReaderShell route={route} ticket={ticket} content={<RequestError message={m.sourceReaderUnavailable(label)} edition="BSB" />} />
  );
}
