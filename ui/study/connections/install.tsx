/**
 * Hands the reader its connections section, the study pane its Connections mode, the Study
 * Library its connection catalog and the shell its `/connections` route. Every view loads on
 * first use, so a reading document carries none of their code until the section appears.
 */
import type { ComponentType, JSX } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import type { RouteViewProps } from '../../foundations/shell';
import { lazyView } from '../../foundations/shell';
import { registerLibraryView, type LibraryViewProps } from '../../library';
import { registerReaderHooks } from '../../reader';
import { formatRanges } from '../../foundations/references';
import { whenIdle } from '../../foundations/idle';
import { registerStudyMode, type StudyModeProps } from '../modes';
import { pinnedRelease } from '../../foundations/releases';

type PanelModule = typeof import('./ConnectionsPanel');
type CatalogModule = typeof import('./ConnectionCatalog');

let panel: PanelModule | undefined;
let pendingPanel: Promise<PanelModule> | undefined;

function loadPanel(): Promise<PanelModule> {
  pendingPanel ??= import('./ConnectionsPanel').then(
    (module) => (panel = module),
    (error: unknown) => {
      pendingPanel = undefined;
      throw error;
    },
  );
  return pendingPanel;
}

/** The panel's code; with `idle`, asked for only once the document is idle (after the reader's text is painted). */
function usePanelModule(idle = false): PanelModule | undefined {
  const [, setVersion] = useState(0);
  useLayoutEffect(() => {
    if (panel) return undefined;
    let live = true;
    const load = () =>
      loadPanel().then(
        () => live && setVersion((version) => version + 1),
        () => undefined,
      );
    const cancel = idle ? whenIdle(load, 1000) : (load(), undefined);
    return () => {
      live = false;
      cancel?.();
    };
  }, []);
  return panel;
}

function LazyReaderConnections(props: { ranges: StudyModeProps['passage']; edition: string }): JSX.Element | null {
  // The section comes after the chapter it belongs to: its code and indexes never hold up the text.
  const module = usePanelModule(true);
  return module ? <module.ReaderConnections ranges={props.ranges} edition={props.edition} /> : null;
}

function LazyPaneConnections(props: StudyModeProps): JSX.Element | null {
  const module = usePanelModule();
  if (!module) return null;
  return (
    <module.PaneConnections
      key={formatRanges(props.passage)}
      ranges={props.passage}
      edition={props.edition}
      embedded
      navigate={props.navigate}
    />
  );
}

function LibraryConnections(props: LibraryViewProps & { module: CatalogModule }): JSX.Element {
  const { ConnectionCatalog } = props.module;
  return <ConnectionCatalog embedded navigate={(address) => props.navigate(address)} locationKey={props.locationKey} />;
}

/** The `/connections` route's view. */
export const ConnectionCatalogRoute: ComponentType<RouteViewProps<'connections'>> = lazyView(() =>
  import('./ConnectionCatalog').then((module) => function StandaloneCatalog() {
    return <module.ConnectionCatalog embedded={false} />;
  }),
);

export function installConnections(): void {
  // A document opened on the Connections mode asks for the views and the index files at once,
  // alongside the reader's own loads; the panel then finds the files already verified.
  if (new URLSearchParams(location.search).get('panel') === 'connections' || location.pathname === '/connections') {
    loadPanel().catch(() => undefined);
    import('./connectionData').then((module) => module.loadAllConnections()).catch(() => undefined);
  }
  registerReaderHooks({
    connections: (context) => <LazyReaderConnections ranges={context.passage} edition={context.edition} />,
  });
  registerStudyMode('connections', { Content: LazyPaneConnections });
  registerLibraryView('connections', {
    load: () =>
      import('./ConnectionCatalog').then((module) => (props: LibraryViewProps) => <LibraryConnections {...props} module={module} />),
    // The overview counts the records the build indexed (footnotes and headings).
    count: () => {
      const counts = ['bsb-testament-connections-2026-10-07-v1', 'publisher-heading-connections-2026-10-07-v2'].map(
        (id) => pinnedRelease(id)?.inventory?.connections,
      );
      return counts.some((n) => n !== undefined) ? counts.reduce<number>((sum, n) => sum + (n ?? 0), 0) : undefined;
    },
  });
}
