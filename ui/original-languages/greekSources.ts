/**
 * The data the Greek views read, as one replaceable set: the document's own loaders by default,
 * a fixture's in tests. Views take it from context so they never reach a loader directly.
 */
import { createContext } from 'preact';
import { useContext, useEffect, useState } from 'preact/hooks';
import type { Range } from '../foundations/references';
import { analyzeGreekPassage, loadStrongsGreekEntry } from './analysis';
import type { AnalysisSegment, StrongsGreekEntry } from './analysisTypes';
import { findAbbottSmithEntries, loadDodson, type AbbottSmithEntry, type DodsonLookup } from './lexicons';

export interface GreekSources {
  analyzeGreekPassage(ranges: readonly Range[], options?: { signal?: AbortSignal }): Promise<AnalysisSegment[]>;
  loadStrongsGreekEntry(strongs: string): Promise<StrongsGreekEntry | null>;
  loadDodson(): Promise<DodsonLookup>;
  findAbbottSmithEntries(lemma: string, strongs?: string | null): Promise<AbbottSmithEntry[]>;
}

export const documentGreekSources: GreekSources = {
  analyzeGreekPassage,
  loadStrongsGreekEntry,
  loadDodson,
  findAbbottSmithEntries,
};

export const GreekSourcesContext = /* @__PURE__ */ createContext<GreekSources>(documentGreekSources);

export function useGreekSources(): GreekSources {
  return useContext(GreekSourcesContext);
}

export type DodsonState =
  | { readonly status: 'loading' }
  | { readonly status: 'failed'; readonly message: string }
  | { readonly status: 'ready'; readonly lookup: DodsonLookup };

/** Lookups already in hand, so that a popup opening later shows its definition in its first frame. */
const loadedLookups = new WeakMap<GreekSources, DodsonLookup>();

function stateOf(sources: GreekSources): DodsonState {
  const lookup = loadedLookups.get(sources);
  return lookup ? { status: 'ready', lookup } : { status: 'loading' };
}

/**
 * The Dodson lookup for a view that needs it. The loader shares one pending load and forgets a
 * failed one, so each view that mounts after a failure tries again.
 */
export function useDodson(): DodsonState {
  const sources = useGreekSources();
  const [state, setState] = useState<DodsonState>(() => stateOf(sources));
  useEffect(() => {
    const known = stateOf(sources);
    if (known.status === 'ready') {
      setState(known);
      return undefined;
    }
    let current = true;
    setState(known);
    sources.loadDodson().then(
      (lookup) => {
        loadedLookups.set(sources, lookup);
        if (current) setState({ status: 'ready', lookup });
      },
      (error: unknown) => {
        if (current) setState({ status: 'failed', message: error instanceof Error ? error.message : String(error) });
      },
    );
    return () => {
      current = false;
    };
  }, [sources]);
  return state;
}
