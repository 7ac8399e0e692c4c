/**
 * The data the Hebrew views read, as one replaceable set: the document's own loaders by default,
 * a fixture's in tests. Views take it from context so they never reach a loader directly.
 */
import { createContext } from 'preact';
import { useContext, useEffect, useState } from 'preact/hooks';
import { hebrewCorpus, type HebrewCorpus } from './hebrew';
import { hebrewGlosses, type GlossVerseRequest, type HebrewGlosses } from './hebrewGlosses';
import type { GlossMap } from './hebrewTypes';

export interface HebrewSources {
  readonly corpus: HebrewCorpus;
  readonly glosses: HebrewGlosses;
}

const documentSources: HebrewSources = {
  get corpus() {
    return hebrewCorpus();
  },
  get glosses() {
    return hebrewGlosses();
  },
};

export const HebrewSourcesContext = /* @__PURE__ */ createContext<HebrewSources>(documentSources);

export function useHebrewSources(): HebrewSources {
  return useContext(HebrewSourcesContext);
}

export interface GlossState {
  /** Rows of the current verses, once loaded. */
  readonly rows: GlossMap | undefined;
  readonly loading: boolean;
  readonly error: string | undefined;
  readonly retry: () => void;
}

/**
 * The contextual glosses of the shown verses, loaded only while `wanted`; once loaded they stay
 * for those verses. A result that arrives for verses no longer shown is dropped.
 */
export function useGlosses(verses: readonly GlossVerseRequest[] | undefined, wanted: boolean): GlossState {
  const { glosses } = useHebrewSources();
  const key = verses ? verses.map((verse) => verse.reference).join(' ') : undefined;
  const [attempt, setAttempt] = useState(0);
  const [state, setState] = useState<{ key: string; attempt: number; rows?: GlossMap; error?: string } | undefined>(undefined);
  const current = state && state.key === key ? state : undefined;
  const settled = current !== undefined && current.attempt === attempt;

  useEffect(() => {
    if (!wanted || !verses || key === undefined || settled) return undefined;
    let live = true;
    glosses.glossesForVerses(verses).then((outcome) => {
      if (live) setState({ key, attempt, ...outcome });
    });
    return () => {
      live = false;
    };
  }, [key, wanted, attempt, glosses, settled]);

  return {
    rows: current?.rows,
    loading: wanted && key !== undefined && !settled,
    error: current?.error,
    retry: () => setAttempt((n) => n + 1),
  };
}
