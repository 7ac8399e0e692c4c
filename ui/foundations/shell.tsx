/**
 * The page: the study-article provider around either the library workspace (at exactly `/library`)
 * or the reader shell (everywhere else), with the update panel beside them inside the desktop host.
 * Foundations import no view: the app entry hands the views in (see `ShellViews`), and any view
 * not handed in is drawn as a placeholder.
 */
import type { ComponentChildren, ComponentType, JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { chapterAddress } from './addresses';
import { dispatchAddress, type EditionLookup, type RouteKind, type ShellRoute } from './dispatch';
import { isDesktopHost } from './hostBridge';
import { shellMessages } from './messages';
import { DispatchCounter, onAddressWritten, openAddress, type DispatchTicket } from './navigation';
import { formatRanges } from './references';

export type RouteOf<K extends RouteKind> = Extract<ShellRoute, { kind: K }>;

export interface RouteViewProps<K extends RouteKind = RouteKind> {
  route: RouteOf<K>;
  /** Tag every load with this ticket and apply its result only while `ticket.isCurrent()`. */
  ticket: DispatchTicket;
}

/**
 * The reader shell: the header and toolbar frame of every path but `/library`. It draws the
 * `reading` and `search` routes itself; for the other routes it frames `content`, the view
 * chosen by the shell (the request error, the Sources & Editions page, …).
 */
export interface ReaderShellProps extends RouteViewProps {
  content?: ComponentChildren;
}

/** Views drawn inside the reader shell's frame. */
export type FramedRouteKind = 'connections' | 'greek-research' | 'sources';
/** Views that draw their own frame. */
export type FramelessRouteKind = 'source-reader' | 'septuagint-reader';

export interface ShellViews {
  readerShell: ComponentType<ReaderShellProps>;
  routeViews: { [K in FramedRouteKind | FramelessRouteKind]?: ComponentType<RouteViewProps<K>> };
  library: ComponentType<Record<string, never>>;
  updatePanel: ComponentType<Record<string, never>>;
  studyArticleProvider: ComponentType<{ children: ComponentChildren }>;
}

export function RequestError({ message, edition }: { message: string; edition: string }): JSX.Element {
  return (
    <section class="request-error" role="alert" aria-labelledby="request-error-heading">
      <h2 id="request-error-heading">{shellMessages.requestErrorHeading}</h2>
      <p>{message}</p>
      <button type="button" onClick={() => openAddress(chapterAddress('JHN', 1, edition), { focusReading: true })}>
        {shellMessages.openJohn1}
      </button>
    </section>
  );
}

export function Placeholder({ title }: { title?: string }): JSX.Element {
  return (
    <section class="view-placeholder">
      {title ? <h1>{title}</h1> : null}
      <p>{shellMessages.viewNotInBuild}</p>
    </section>
  );
}

/** Stands in for the reader shell until the reader registers its own. */
export function PlaceholderReaderShell({ route, content }: ReaderShellProps): JSX.Element {
  return (
    <main id="reading" class="reader-shell" tabIndex={-1}>
      {content ?? <Placeholder title={route.kind === 'reading' ? formatRanges(route.ranges) : undefined} />}
    </main>
  );
}

/** A view's code that failed to arrive: said plainly, with a way to ask again. */
function LoadFailed({ onRetry }: { onRetry: () => void }): JSX.Element {
  return (
    <section class="view-placeholder" role="alert">
      <p>{shellMessages.viewNotLoaded}</p>
      <button type="button" onClick={onRetry}>
        {shellMessages.tryAgain}
      </button>
    </section>
  );
}

/**
 * A view whose module is loaded on first use, so that the document's initial script carries only
 * what most navigations need. Nothing is drawn until the module arrives; a module that fails to
 * load says so and can be asked for again.
 */
export function lazyView<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  let loaded: ComponentType<P> | undefined;
  let failed = false;
  let pending: Promise<void> | undefined;
  return function LazyView(props: P): JSX.Element | null {
    const [, setVersion] = useState(0);
    const [attempt, setAttempt] = useState(0);
    useEffect(() => {
      if (loaded || failed) return;
      let live = true;
      pending ??= load().then(
        (view) => {
          loaded = view;
        },
        () => {
          failed = true;
        },
      );
      void pending.then(() => live && setVersion((version) => version + 1));
      return () => {
        live = false;
      };
    }, [attempt]);
    if (loaded) {
      const View = loaded;
      return <View {...props} />;
    }
    const retry = () => {
      failed = false;
      pending = undefined;
      setAttempt((n) => n + 1);
    };
    return failed ? <LoadFailed onRetry={retry} /> : null;
  };
}

function Nothing(): null {
  return null;
}

function PassThrough({ children }: { children: ComponentChildren }): JSX.Element {
  return <>{children}</>;
}

export const placeholderViews: ShellViews = {
  readerShell: PlaceholderReaderShell,
  routeViews: {},
  library: () => (
    <main class="library-workspace">
      <Placeholder />
    </main>
  ),
  updatePanel: Nothing,
  studyArticleProvider: PassThrough,
};

interface Dispatched {
  route: ShellRoute;
  ticket: DispatchTicket;
}

function ReaderShellHost({ views, editions }: { views: ShellViews; editions: EditionLookup }): JSX.Element {
  const counter = useMemo(() => new DispatchCounter(), []);
  const run = (): Dispatched => {
    const ticket = counter.next();
    const result = dispatchAddress(location, editions);
    if (result.replaceAddress !== undefined) history.replaceState(history.state, '', result.replaceAddress);
    return { route: result.route, ticket };
  };
  const [dispatched, setDispatched] = useState<Dispatched>(run);

  useEffect(() => {
    const again = () => setDispatched(run());
    window.addEventListener('popstate', again);
    const stop = onAddressWritten(again);
    return () => {
      window.removeEventListener('popstate', again);
      stop();
    };
  }, []);

  const { route, ticket } = dispatched;
  const Shell = views.readerShell;
  switch (route.kind) {
    case 'reading':
    case 'search':
      return <Shell route={route} ticket={ticket} />;
    case 'error':
      return <Shell route={route} ticket={ticket} content={<RequestError message={route.message} edition={route.recoveryEdition} />} />;
    case 'source-reader': {
      const View = views.routeViews['source-reader'];
      return View ? <View route={route} ticket={ticket} /> : <PlaceholderReaderShell route={route} ticket={ticket} />;
    }
    case 'septuagint-reader': {
      const View = views.routeViews['septuagint-reader'];
      return View ? <View route={route} ticket={ticket} /> : <PlaceholderReaderShell route={route} ticket={ticket} />;
    }
    case 'connections':
    case 'greek-research':
    case 'sources': {
      const View = views.routeViews[route.kind] as ComponentType<RouteViewProps> | undefined;
      return <Shell route={route} ticket={ticket} content={View ? <View route={route} ticket={ticket} /> : <Placeholder />} />;
    }
  }
}

export interface AppProps {
  views?: Partial<ShellViews>;
  editions: EditionLookup;
  /** Whether host-only parts (the update panel) are drawn; by default, inside the desktop host. */
  desktop?: boolean;
}

export function App({ views: given = {}, editions, desktop = isDesktopHost() }: AppProps): JSX.Element {
  const views: ShellViews = {
    ...placeholderViews,
    ...given,
    routeViews: { ...placeholderViews.routeViews, ...given.routeViews },
  };
  const [isLibrary, setLibrary] = useState(() => location.pathname === '/library');
  useEffect(() => {
    const again = () => setLibrary(location.pathname === '/library');
    window.addEventListener('popstate', again);
    const stop = onAddressWritten(again);
    return () => {
      window.removeEventListener('popstate', again);
      stop();
    };
  }, []);
  const { studyArticleProvider: Provider, library: Library, updatePanel: UpdatePanel } = views;
  return (
    <>
      <Provider>{isLibrary ? <Library /> : <ReaderShellHost views={views} editions={editions} />}</Provider>
      {desktop ? <UpdatePanel /> : null}
    </>
  );
}
