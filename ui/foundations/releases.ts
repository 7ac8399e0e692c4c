/**
 * The edition registry: the seven New Testament editions in their fixed order, with the Old
 * Testament releases of the English ones. Release ids and texts come from the pins the content
 * build writes (the texts are the releases' manifest texts); an edition whose release the tree
 * does not hold is not installed.
 */
import rawPins from '@tessera/pins';
import { unsupportedEdition } from './dataErrors';
import type { PinnedEdition, PinnedRelease, PinsFile } from './pinsFile';
import { isOldTestament, parseAnchor, type Range } from './references';

/** The New Testament editions in registry order, which is the order of every edition list. */
export const EDITION_IDS = ['BSB', 'BLB', 'MSB', 'YLT', 'N1904', 'RP2018', 'TR-BOYD'] as const;
export type EditionId = (typeof EDITION_IDS)[number];

export type EditionLanguage = 'en' | 'grc';

// The language decides what an edition can do (Old Testament, text search), so it is fixed here
// rather than taken from a manifest.
const LANGUAGES: Readonly<Record<EditionId, EditionLanguage>> = {
  BSB: 'en',
  BLB: 'en',
  MSB: 'en',
  YLT: 'en',
  N1904: 'grc',
  RP2018: 'grc',
  'TR-BOYD': 'grc',
};

export interface OldTestamentRelease {
  readonly editionId: string;
  readonly releaseId: string;
  readonly scope: string;
  readonly authority: string;
  readonly rights: string;
  readonly fromFixtures: boolean;
}

export interface Edition {
  readonly editionId: EditionId;
  /** The New Testament release. */
  readonly releaseId: string;
  readonly name: string;
  readonly language: EditionLanguage;
  readonly group: string;
  readonly description: string;
  readonly editionLabel: string;
  readonly authority: string;
  readonly rights: string;
  readonly included: readonly string[];
  readonly excluded: readonly string[];
  readonly url: string;
  readonly rightsUrl: string;
  /** Built from invented fixture sources, not real text. */
  readonly fromFixtures: boolean;
  /** Only English editions have one, and only when its release is installed. */
  readonly oldTestament?: OldTestamentRelease;
}

export interface EditionRegistry {
  /** Installed editions, in registry order. */
  readonly editions: readonly Edition[];
  /** The edition, or undefined when the id is unknown or not installed. */
  find(editionId: string): Edition | undefined;
  /** The edition; fails with `unsupported-edition` "The edition <id> is not installed.". */
  require(editionId: string): Edition;
  /** Editions that can show the passage: English ones with an Old Testament when it touches it. */
  editionsFor(ranges: readonly Range[]): readonly Edition[];
}

function isEditionId(id: string): id is EditionId {
  return (EDITION_IDS as readonly string[]).includes(id);
}

function installedRelease(pins: PinsFile, pinned: PinnedEdition | undefined): PinnedRelease | undefined {
  if (!pinned?.installed) return undefined;
  return pins.releases[pinned.releaseId];
}

function oldTestamentOf(pins: PinsFile, editionId: string): OldTestamentRelease | undefined {
  const pinned = pins.otEditions.find((entry) => entry.editionId === editionId);
  const release = installedRelease(pins, pinned);
  if (!pinned || !release) return undefined;
  const texts = release.registry ?? {};
  return {
    editionId,
    releaseId: pinned.releaseId,
    scope: texts.scope ?? '',
    authority: texts.authority ?? '',
    rights: texts.rights ?? '',
    fromFixtures: release.fromFixtures ?? false,
  };
}

export function buildEditionRegistry(pins: PinsFile): EditionRegistry {
  const editions: Edition[] = [];
  for (const editionId of EDITION_IDS) {
    const pinned = pins.editions.find((entry) => entry.editionId === editionId);
    const release = installedRelease(pins, pinned);
    if (!pinned || !release) continue;
    const texts = release.registry ?? {};
    const language = LANGUAGES[editionId];
    const oldTestament = language === 'en' ? oldTestamentOf(pins, editionId) : undefined;
    editions.push({
      editionId,
      releaseId: pinned.releaseId,
      name: texts.name ?? editionId,
      language,
      group: texts.group ?? '',
      description: texts.description ?? '',
      editionLabel: texts.editionLabel ?? '',
      authority: texts.authority ?? '',
      rights: texts.rights ?? '',
      included: texts.included ?? [],
      excluded: texts.excluded ?? [],
      url: texts.url ?? '',
      rightsUrl: texts.rightsUrl ?? '',
      fromFixtures: release.fromFixtures ?? false,
      ...(oldTestament ? { oldTestament } : {}),
    });
  }
  const byId = new Map(editions.map((edition) => [edition.editionId as string, edition]));

  return {
    editions,
    find: (editionId) => byId.get(editionId),
    require(editionId) {
      const edition = isEditionId(editionId) ? byId.get(editionId) : undefined;
      if (!edition) throw unsupportedEdition(editionId);
      return edition;
    },
    editionsFor(ranges) {
      return touchesOldTestament(ranges) ? editions.filter((edition) => edition.oldTestament) : editions;
    },
  };
}

export function touchesOldTestament(ranges: readonly Range[]): boolean {
  return ranges.some(
    (range) => isOldTestament(parseAnchor(range.start).book) || isOldTestament(parseAnchor(range.end).book),
  );
}

/** The pins compiled into this build. */
export const pins = rawPins as PinsFile;

/** The registry of this build. */
export const editionRegistry: EditionRegistry = buildEditionRegistry(pins);

export function findEdition(editionId: string): Edition | undefined {
  return editionRegistry.find(editionId);
}

export function requireEdition(editionId: string): Edition {
  return editionRegistry.require(editionId);
}

export function editionsForPassage(ranges: readonly Range[]): readonly Edition[] {
  return editionRegistry.editionsFor(ranges);
}

/** The pinned release with the given id, if the tree holds it (other families' loaders use this). */
export function pinnedRelease(releaseId: string): PinnedRelease | undefined {
  return pins.releases[releaseId];
}
