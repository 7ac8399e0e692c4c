/**
 * The shape of the pins file that the content build writes and the interface compiles in: which
 * releases the tree holds, their ids, registry texts, inventory counts and digests.
 */

export interface PinnedEdition {
  readonly editionId: string;
  readonly releaseId: string;
  readonly installed: boolean;
}

/** The texts a release's manifest gives the registry; a field the manifest lacks is absent. */
export interface PinnedRegistryTexts {
  readonly name?: string;
  readonly language?: string;
  readonly group?: string;
  readonly description?: string;
  readonly editionLabel?: string;
  readonly authority?: string;
  readonly rights?: string;
  readonly included?: readonly string[];
  readonly excluded?: readonly string[];
  readonly url?: string;
  readonly rightsUrl?: string;
  readonly scope?: string;
  readonly status?: string;
}

export interface PinnedRelease {
  readonly family: string;
  readonly kind: string;
  readonly editionId?: string;
  readonly path: string;
  /** Built from invented fixture sources, not real text. */
  readonly fromFixtures?: boolean;
  readonly registry?: PinnedRegistryTexts;
  readonly inventory?: Readonly<Record<string, number>>;
  readonly verifiedGaps?: readonly string[];
  readonly chapters?: Readonly<Record<string, readonly number[]>>;
  readonly digests?: Readonly<Record<string, string>>;
  /** A builder's own description of its release (the Greek analysis puts its coverage here). */
  readonly descriptor?: Readonly<Record<string, unknown>>;
}

/** The entry counts of the generated library index (`/library/index.json`). */
export interface PinnedLibraryIndex {
  readonly path: string;
  readonly comparisonCount: number;
  readonly articleCount: number;
  readonly lemmaCount: number;
}

export interface PinsFile {
  readonly schemaVersion: number;
  readonly origin: string;
  readonly notice: string;
  readonly books: readonly string[] | null;
  readonly editions: readonly PinnedEdition[];
  readonly otEditions: readonly PinnedEdition[];
  readonly releases: Readonly<Record<string, PinnedRelease>>;
  /** Absent in a tree built without the library index. */
  readonly libraryIndex?: PinnedLibraryIndex;
}
