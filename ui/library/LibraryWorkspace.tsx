/**
 * The Study Library workspace at `/library`: the frame, the collection navigation, the overview and
 * the embedded collection view of the current library route. Navigation between library addresses
 * happens in place: the address is pushed, the route re-read and the embedded view handed the new
 * location key; back and forward do the same and restore the scroll offset of the entry.
 */
import type { JSX } from 'preact';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { CodedError } from '../foundations/errors';
import { onAddressWritten } from '../foundations/navigation';
import { localKeys, readList, toggleBookmark as toggleStoredBookmark, type LibraryItem, type NewLibraryItem } from '../foundations/storage';
import { EmbeddedView, LoadingBars } from './EmbeddedView';
import { LibraryIndexContext } from './indexContext';
import { inPlaceClickTarget, navigateLibrary, rememberedScroll } from './inPlace';
import { LibraryFrame } from './LibraryFrame';
import { collectionLabels, libraryMessages as m } from './messages';
import { loadLibraryIndex, type LibraryIndex } from './libraryIndex';
import { Overview } from './Overview';
import { isLibraryViewRegistered, type LibraryNavigateOptions, type LibraryViewProps } from './registry';
import {
  COLLECTION_IDS,
  collectionAddress,
  libraryRouteAddress,
  parseLibraryRoute,
  type CollectionId,
  type LibraryRoute,
  type LibraryView,
} from './route';
import { buildShelves } from './shelves';
import { WordPage } from './WordPage';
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

type IndexState =
  | { readonly status: 'loading' }
  | { readonly status: 'ready'; readonly index: LibraryIndex }
  | { readonly status: 'failed'; readonly message: string };

/** The index, requested once for the page's life; the request is cancelled when the page goes. */
function useIndex(): IndexState {
  const [state, setState] = useState<IndexState>({ status: 'loading' });
  useEffect(() => {
    const controller = new AbortController();
    loadLibraryIndex({ signal: controller.signal }).then(
      (index) => setState({ status: 'ready', index }),
      (error: unknown) => {
        if (controller.signal.aborted) return;
        setState({ status: 'failed', message: error instanceof CodedError ? error.message : m.notLoaded });
      },
    );
    return () => controller.abort();
  }, []);
  return state;
}

/** The three collections whose lists the workspace frames with its heading and filter. */
const INDEX_COLLECTIONS: ReadonlySet<LibraryView> = new Set(['comparisons', 'articles', 'lexicon']);

export function LibraryWorkspace(): JSX.Element {
  const [where, setWhere] = useState<LibraryLocation>(readLocation);
  const [lists, setLists] = useState<Lists>(readLists);
  const indexState = useIndex();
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
    if (y === undefined || indexState.status === 'loading') return undefined;
    pendingScroll.current = undefined;
    return restoreScroll(y);
  }, [where, indexState.status]);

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

  let body: JSX.Element;
  if (indexState.status === 'loading') {
    body = <LoadingBars />;
  } else if (indexState.status === 'failed') {
    body = (
      <p class="notice library-alert" role="alert">
        {indexState.message}
      </p>
    );
  } else {
    body = (
      <LibraryIndexContext.Provider value={indexState.index}>
        <Collection index={indexState.index} route={route} viewProps={viewProps} />
        <ShelvesBlock lists={lists} />
      </LibraryIndexContext.Provider>
    );
  }

  return (
    <div class="library-root" onClick={onClick}>
      <LibraryFrame busy={indexState.status === 'loading'}>
        <CollectionNavigation route={route} navigate={navigate} />
        {body}
      </LibraryFrame>
    </div>
  );
}

function Collection({
  index,
  route,
  viewProps,
}: {
  index: LibraryIndex;
  route: LibraryRoute;
  viewProps: LibraryViewProps;
}): JSX.Element {
  if (route.view === 'overview') {
    return (
      <Overview
        counts={{ comparisons: index.comparisonCount, articles: index.articleCount, lexicon: index.lemmaCount }}
      />
    );
  }
  const { view } = route;
  if (view === 'lexicon' && route.lemma && isLibraryViewRegistered('lexicon')) {
    const entry = index.words.find((word) => word.lemmaId === route.lemma);
    if (entry) {
      return (
        <section id="library-results" class="library-results" aria-label={collectionLabels.lexicon}>
          <WordPage index={index} entry={entry} route={route} />
        </section>
      );
    }
  }
  return (
    <>
      {INDEX_COLLECTIONS.has(view) && !(view === 'articles' && route.article) && isLibraryViewRegistered(view as CollectionId) && (
        <ListHeading route={route} navigate={viewProps.navigate} />
      )}
      <section id="library-results" class="library-results" aria-label={collectionLabels[view]}>
        <EmbeddedView view={view} props={viewProps} />
      </section>
    </>
  );
}

/** The list collections' return link, heading and "Find in this collection" form. */
function ListHeading({
  route,
  navigate,
}: {
  route: LibraryRoute;
  navigate: (address: string, options?: LibraryNavigateOptions) => void;
}): JSX.Element {
  const view = route.view as 'comparisons' | 'articles' | 'lexicon';
  const [text, setText] = useState(route.q);
  // Every navigation copies the route's filter text into the input.
  useEffect(() => setText(route.q), [route]);
  const submit = (event: Event) => {
    event.preventDefault();
    navigate(libraryRouteAddress(route, { q: text.trim(), page: 1, article: '', lemma: '' }));
  };
  return (
    <div class="library-list-heading">
      {view === 'articles' && (
        <p class="library-return">
          <a href={collectionAddress('overview')} data-library-top="">
            {m.backToLibrary}
          </a>
        </p>
      )}
      <h1>{collectionLabels[view]}</h1>
      <form class="library-filter" role="search" onSubmit={submit}>
        <label for="library-filter-input">{m.filterLabel}</label>
        <div class="library-filter-row">
          <input
            id="library-filter-input"
            type="search"
            value={text}
            onInput={(event) => setText(event.currentTarget.value)}
          />
          <button type="submit">{m.filterSubmit}</button>
        </div>
      </form>
      <p class="library-filter-help muted">
        {m.filterHelp[view]}
        {isLibraryViewRegistered('fulltext') && (
          <>
            {' '}
            <a href={collectionAddress('fulltext')}>{m.searchResourceText}</a>
          </>
        )}
      </p>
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

function ShelvesBlock({ lists }: { lists: Lists }): JSX.Element | null {
  const shelves = useMemo(() => buildShelves(lists), [lists]);
  const groups = [
    { title: m.continueReading, items: shelves.passages },
    { title: m.recentlyStudied, items: shelves.studies },
    { title: m.bookmarks, items: shelves.bookmarks },
  ].filter((group) => group.items.length > 0);
  if (groups.length === 0) return null;
  return (
    <details class="library-shelves">
      <summary>{m.shelves}</summary>
      <section aria-label={m.shelvesRegion}>
        {groups.map((group) => (
          <div class="library-shelf" key={group.title}>
            <h2>{group.title}</h2>
            <ul>
              {group.items.map((item, position) => (
                <li key={`${position}:${item.url}`}>
                  <a href={item.url}>
                    <strong>{item.label}</strong>
                    {item.detail && <small>{item.detail}</small>}
                  </a>
                </li>
              ))}
            </ul>
          </div>
        ))}
      </section>
    </details>
  );
}
