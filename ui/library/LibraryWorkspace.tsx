/**
 * The Study Library workspace at `/library`: the frame, the collection navigation, the overview and
 * the embedded collection view of the current library route. Navigation between library addresses
 * happens in place: the address is pushed, the route re-read and the embedded view handed the new
 * location key; back and forward do the same and restore the scroll offset of the entry.
 */
import type { JSX } from 'preact';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { onAddressWritten } from '../foundations/navigation';
import { localKeys, readList, toggleBookmark as toggleStoredBookmark, type LibraryItem, type NewLibraryItem } from '../foundations/storage';
import { EmbeddedView } from './EmbeddedView';
import { inPlaceClickTarget, navigateLibrary, rememberedScroll } from './inPlace';
import { LibraryFrame } from './LibraryFrame';
import { collectionLabels, libraryMessages as m } from './messages';
import { Overview } from './Overview';
import { isLibraryViewRegistered, type LibraryNavigateOptions, type LibraryViewProps } from './registry';
import { COLLECTION_IDS, collectionAddress, parseLibraryRoute, type LibraryRoute } from './route';
import './library.css';

interface Lists {
  readonly bookmarks: LibraryItem[];
  readonly recentStudies: LibraryItem[];
  readonly recentPassages: LibraryItem[];
}

function readLists(): Lists {
  return {
    bookmarks: readList(localKeys.bookmarks),
    recentStudies: readList(localKeys.recentStudies),
    recentPassages: readList(localKeys.recentPassages),
  };
}

/** Moves the focus to the main area without scrolling, then brings its top into view on the next frame. */
function focusTop(): void {
  document.getElementById('library-top')?.focus({ preventScroll: true });
  requestAnimationFrame(() => window.scrollTo(0, 0));
}

/**
 * Restores a remembered scroll offset once the page is tall enough to reach it: views that load
 * their content draw it a little later, so it is tried on a few frames before giving up.
 */
function restoreScroll(y: number): () => void {
  let frames = 0;
  let handle = 0;
  const attempt = () => {
    window.scrollTo(0, y);
    if (Math.abs(window.scrollY - y) < 2 || ++frames > 60) return;
    handle = requestAnimationFrame(attempt);
  };
  handle = requestAnimationFrame(attempt);
  return () => cancelAnimationFrame(handle);
}

export interface LibraryLocation {
  readonly search: string;
  readonly route: LibraryRoute;
}

function readLocation(): LibraryLocation {
  return { search: location.search, route: parseLibraryRoute(location.search) };
}

export function LibraryWorkspace(): JSX.Element {
  const [where, setWhere] = useState<LibraryLocation>(readLocation);
  const [lists, setLists] = useState<Lists>(readLists);
  const pendingScroll = useRef<number | undefined>(undefined);

  useEffect(() => {
    const previous = history.scrollRestoration;
    history.scrollRestoration = 'manual';
    const onPop = () => {
      if (location.pathname !== '/library') return;
      pendingScroll.current = rememberedScroll() ?? 0;
      setWhere(readLocation());
    };
    window.addEventListener('popstate', onPop);
    const stop = onAddressWritten(() => {
      if (location.pathname === '/library') setWhere(readLocation());
    });
    return () => {
      history.scrollRestoration = previous;
      window.removeEventListener('popstate', onPop);
      stop();
    };
  }, []);

  useLayoutEffect(() => {
    const y = pendingScroll.current;
    if (y === undefined) return undefined;
    pendingScroll.current = undefined;
    return restoreScroll(y);
  }, [where]);

  const navigate = useCallback((address: string, options: LibraryNavigateOptions = {}) => {
    navigateLibrary(address, options);
    if (options.toTop) focusTop();
  }, []);

  const onClick = (event: MouseEvent) => {
    const target = inPlaceClickTarget(event);
    if (!target) return;
    event.preventDefault();
    navigate(target.address, { toTop: target.link.hasAttribute('data-library-top') });
  };

  const listsChanged = useCallback(() => setLists(readLists()), []);
  const toggleBookmark = useCallback((item: NewLibraryItem) => {
    toggleStoredBookmark(item);
    setLists(readLists());
  }, []);

  const { route, search } = where;
  const params = useMemo(() => new URLSearchParams(search), [search]);
  const viewProps: LibraryViewProps = {
    route,
    locationKey: search,
    params,
    navigate,
    bookmarks: lists.bookmarks,
    toggleBookmark,
    listsChanged,
  };

  return (
    <div class="library-root" onClick={onClick}>
      <LibraryFrame>
        <CollectionNavigation route={route} navigate={navigate} />
        {route.view === 'overview' ? (
          <Overview />
        ) : (
          <section id="library-results" class="library-results" aria-label={collectionLabels[route.view]}>
            <EmbeddedView view={route.view} props={viewProps} />
          </section>
        )}
      </LibraryFrame>
    </div>
  );
}

function CollectionNavigation({
  route,
  navigate,
}: {
  route: LibraryRoute;
  navigate: (address: string, options?: LibraryNavigateOptions) => void;
}): JSX.Element {
  const offered = COLLECTION_IDS.filter(isLibraryViewRegistered);
  return (
    <nav class="library-collection-nav" aria-label={m.collectionNavigation}>
      <label>
        <span>{m.collectionSelect}</span>
        <select
          value={route.view}
          onChange={(event) => navigate(collectionAddress(event.currentTarget.value), { toTop: true })}
        >
          <option value="overview">{m.browseAll}</option>
          {offered.map((id) => (
            <option key={id} value={id}>
              {collectionLabels[id]}
            </option>
          ))}
        </select>
      </label>
      {route.view !== 'overview' && (
        <a href={collectionAddress('overview')} data-library-top="">
          {m.browseCollections}
        </a>
      )}
    </nav>
  );
}
