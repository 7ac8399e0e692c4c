/**
 * Draws a registered collection view inside the workspace, loading its module on first use. A
 * collection that nobody registered shows the request error.
 */
import type { ComponentType, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { RequestError } from '../foundations/shell';
import { libraryMessages as m } from './messages';
import { libraryViewDefinition, type LibraryViewProps } from './registry';
import type { CollectionId } from './route';

interface Loaded {
  component?: ComponentType<LibraryViewProps>;
  pending?: Promise<void>;
  failed?: boolean;
}

// Kept per definition, so that a view registered anew loads its own module.
const modules = new WeakMap<object, Loaded>();

/** The view's module entry, starting its load unless it is loaded, loading, or failed (until `retry`). */
function ensureLoaded(view: CollectionId, retry = false): Loaded {
  const definition = libraryViewDefinition(view);
  if (!definition) return {};
  let entry = modules.get(definition);
  if (!entry) {
    entry = {};
    modules.set(definition, entry);
  }
  if (retry) entry.failed = false;
  if (!entry.component && !entry.pending && !entry.failed) {
    const loading = entry;
    loading.pending = definition.load().then(
      (component) => {
        loading.component = component;
      },
      () => {
        // Kept as failed for this visit; the next visit of the collection tries again.
        loading.failed = true;
        loading.pending = undefined;
      },
    );
  }
  return entry;
}

/** Starts loading a collection's module ahead of its first use. */
export function preloadLibraryView(view: CollectionId): void {
  if (libraryViewDefinition(view)) ensureLoaded(view);
}

/** Views whose state belongs to one address: a new location builds them from scratch. */
const REBUILT_ON_NAVIGATION: ReadonlySet<CollectionId> = new Set(['hebrew', 'commentaries', 'research']);

export function EmbeddedView({ view, props }: { view: CollectionId; props: LibraryViewProps }): JSX.Element | null {
  const [, setVersion] = useState(0);
  const registered = libraryViewDefinition(view) !== undefined;
  const entry = registered ? ensureLoaded(view) : undefined;
  const drawn = entry?.component;
  useEffect(() => {
    if (!registered) return undefined;
    const current = entry?.failed ? ensureLoaded(view, true) : entry;
    if (!current) return undefined;
    let live = true;
    // The module may also have arrived between the render and this effect.
    const arrived = current.component ? Promise.resolve() : current.pending;
    if (arrived && !drawn) void arrived.then(() => live && setVersion((version) => version + 1));
    return () => {
      live = false;
    };
  }, [view]);
  if (!registered) return <RequestError message={m.unknownCollection} edition="BSB" />;
  if (entry?.failed) {
    return (
      <p class="notice library-alert" role="alert">
        {m.viewNotLoaded}
      </p>
    );
  }
  const View = entry?.component;
  if (!View) return <LoadingBars />;
  return <View key={REBUILT_ON_NAVIGATION.has(view) ? props.locationKey : view} {...props} />;
}

/** The placeholder of three bars while the library or a collection loads. */
export function LoadingBars(): JSX.Element {
  return (
    <div class="library-loading" role="status" aria-label={m.loading}>
      <div class="skeleton-bar" aria-hidden="true" />
      <div class="skeleton-bar" aria-hidden="true" />
      <div class="skeleton-bar short" aria-hidden="true" />
    </div>
  );
}
