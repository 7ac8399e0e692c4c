/**
 * Packet assembly: every piece of a packet gathered from its verified loader and checked, all or
 * nothing. The related-material sections come from providers that the installed subsystems hand
 * in; a section whose provider is absent is not offered and never fails a build.
 */
import type { CoverageEntry, Note, Segment } from '../../foundations/chapterFile';
import { isCancellation } from '../../foundations/dataErrors';
import type { EditionLoader } from '../../foundations/editionLoader';
import { CodedError } from '../../foundations/errors';
import { expandRange, type Range } from '../../foundations/references';
import { findEdition } from '../../foundations/releases';
import type { CalendarRelease } from '../lectionary/calendarTypes';
import { resolveSelection, type ResolvedSelection } from '../lectionary/lectionary';
import { packetMessages as m } from './messages';
import { validateOptions, type CommentaryChoice, type CommentaryGroup, type PacketOptions } from './options';

export interface EditionReading {
  readonly editionId: string;
  readonly name: string;
  readonly releaseId: string;
  readonly range: Range;
  readonly segments: readonly Segment[];
  readonly coverage: readonly CoverageEntry[];
  readonly notes: readonly Note[];
  readonly sourceUrl: string;
}

/** A textual unit as the packet prints it: what the comparisons provider hands over. */
export interface PacketUnit {
  readonly id: string;
  readonly title: string;
  /** Who the observation comes from, printed under the title. */
  readonly byline: string;
  readonly scope: string;
  readonly notice: string;
  readonly observation: string;
  readonly readings: readonly { readonly edition: string; readonly state: string; readonly text: string }[];
  readonly link: string;
}

export interface ConnectionCitation {
  readonly quote: string;
  readonly source: string;
}

export interface PacketConnectionSource {
  readonly id: string;
  readonly label: string;
  /** Both sides, sorted in canonical order as one range list. */
  readonly ranges: readonly Range[];
  readonly citations: readonly ConnectionCitation[];
  readonly link: string;
}

export interface PacketConnection extends PacketConnectionSource {
  readonly readings: readonly EditionReading[];
}

export interface PacketParallelSource {
  readonly id: string;
  readonly title: string;
  readonly ranges: readonly Range[];
  readonly citations: readonly ConnectionCitation[];
  readonly link: string;
}

export interface PacketParallel extends PacketParallelSource {
  readonly readings: readonly EditionReading[];
}

export interface PacketCommentary {
  readonly group: CommentaryGroup;
  readonly label: string;
  readonly author: string;
  readonly notice: string;
  readonly paragraphs: readonly string[];
  readonly release: string;
  readonly link: string;
}

/** A complete word study as the packet prints it, with the source words that matched it. */
export interface PacketStudy {
  /** `greek:<slug>` or `hebrew:<slug>`. */
  readonly id: string;
  readonly language: 'greek' | 'hebrew';
  readonly title: string;
  readonly author: string;
  readonly notice: string;
  readonly release: string;
  /** Where the study is read in full in the program. */
  readonly link: string;
  /** The study's address on the author's website, which its relative links resolve against. */
  readonly url: string;
  readonly markdown: string;
  readonly matches: readonly string[];
}

export interface PacketStudies {
  readonly studies: readonly PacketStudy[];
  readonly notes: readonly string[];
}

export interface Packet {
  readonly options: PacketOptions;
  readonly ranges: readonly Range[];
  readonly readings: readonly EditionReading[];
  readonly lectionary?: ResolvedSelection;
  readonly units: readonly PacketUnit[];
  readonly connections: readonly PacketConnection[];
  readonly parallels: readonly PacketParallel[];
  readonly studies: readonly PacketStudy[];
  readonly commentary: readonly PacketCommentary[];
  readonly matchingNotes: readonly string[];
}

/** What the installed subsystems offer the packet; each optional provider is one section. */
export interface PacketSources {
  /** A fresh edition loader for this build. */
  readonly loader: (editionId: string) => EditionLoader;
  readonly calendar?: CalendarRelease;
  readonly units?: (ranges: readonly Range[], signal: AbortSignal) => Promise<readonly PacketUnit[]>;
  readonly connections?: (ranges: readonly Range[], signal: AbortSignal) => Promise<readonly PacketConnectionSource[]>;
  readonly parallels?: (ranges: readonly Range[], signal: AbortSignal) => Promise<readonly PacketParallelSource[]>;
  /** The word studies; present only when the tree holds a study collection, and says which. */
  readonly studies?: {
    readonly greek: boolean;
    readonly hebrew: boolean;
    readonly find: (
      ranges: readonly Range[],
      flags: { readonly relatedGreek: boolean; readonly relatedHebrew: boolean },
      signal: AbortSignal,
    ) => Promise<PacketStudies>;
  };
  readonly commentary?: {
    readonly choice: CommentaryChoice;
    readonly load: (group: CommentaryGroup, signal: AbortSignal) => Promise<Omit<PacketCommentary, 'group'>>;
  };
}

function packetError(message: string): CodedError<'invalid-packet'> {
  return new CodedError('invalid-packet', message);
}

/** One edition's reading of one range, with the publisher notes it links, each once. */
export async function editionReading(loader: EditionLoader, range: Range, signal: AbortSignal): Promise<EditionReading> {
  const passage = await loader.getPassage([range], { signal });
  const coverage: CoverageEntry[] = [];
  for (const entry of passage.coverage) {
    if (entry.dataState !== 'available') throw packetError(m.coverageUnavailable);
    coverage.push(entry);
  }
  const chapters = await loader.getReadingChapters([range], { signal });
  const verses = new Set(expandRange(range));
  const listed = new Set(coverage.flatMap((entry) => entry.publisherNoteIds));
  const byId = new Map<string, Note>();
  for (const chapter of chapters) for (const note of chapter.notes) byId.set(note.id, note);
  for (const id of listed) if (!byId.has(id)) throw packetError(m.noteUnavailable);
  const notes: Note[] = [];
  const kept = new Set<string>();
  for (const note of byId.values()) {
    if ((verses.has(note.anchor) || listed.has(note.id)) && !kept.has(note.id)) {
      kept.add(note.id);
      notes.push(note);
    }
  }
  const edition = loader.edition;
  return {
    editionId: edition.editionId,
    name: edition.name,
    releaseId: passage.releaseId,
    range,
    segments: passage.segments,
    coverage,
    notes,
    sourceUrl: edition.url,
  };
}

/** The English editions chosen, or BSB when only Greek ones are: what related readings use. */
export function relatedEditions(editionIds: readonly string[]): string[] {
  const english = editionIds.filter((id) => findEdition(id)?.language === 'en');
  return english.length > 0 ? english : ['BSB'];
}

function throwIfAborted(signal: AbortSignal): void {
  if (signal.aborted) throw new CodedError('cancelled', m.notReady);
}

/** Assembles the packet, or fails with the first error met; a cancelled build rejects with a cancellation. */
export async function buildPacket(options: PacketOptions, sources: PacketSources, signal: AbortSignal): Promise<Packet> {
  const { ranges, groups } = validateOptions(options, {
    ...(sources.calendar ? { calendar: sources.calendar } : {}),
    ...(sources.commentary ? { commentary: sources.commentary.choice } : {}),
  });
  const lectionary =
    options.lectionary && sources.calendar
      ? resolveSelection(sources.calendar, {
          observanceId: options.lectionary.id,
          choices: options.lectionary.choices,
          extended: options.lectionary.extended,
        })
      : undefined;
  const loaders = new Map<string, EditionLoader>();
  const loaderOf = (id: string) => {
    let loader = loaders.get(id);
    if (!loader) loaders.set(id, (loader = sources.loader(id)));
    return loader;
  };
  const readingsOf = (list: readonly Range[], editionIds: readonly string[]) =>
    Promise.all(list.flatMap((range) => editionIds.map((id) => editionReading(loaderOf(id), range, signal))));

  const units = options.explanations && sources.units ? await sources.units(ranges, signal) : [];
  throwIfAborted(signal);
  const readings = await readingsOf(ranges, options.editionIds);
  throwIfAborted(signal);

  // A collection this tree does not hold is not sought: a flag restored from elsewhere adds nothing.
  const flags = {
    relatedGreek: options.relatedGreek && !!sources.studies?.greek,
    relatedHebrew: options.relatedHebrew && !!sources.studies?.hebrew,
  };
  const found: PacketStudies =
    sources.studies && (flags.relatedGreek || flags.relatedHebrew) ? await sources.studies.find(ranges, flags, signal) : { studies: [], notes: [] };
  throwIfAborted(signal);

  const related = relatedEditions(options.editionIds);
  const connections: PacketConnection[] = [];
  if (options.relatedConnections && sources.connections) {
    for (const source of await sources.connections(ranges, signal)) {
      connections.push({ ...source, readings: await readingsOf(source.ranges, related) });
    }
  }
  const commentary: PacketCommentary[] = [];
  if (options.relatedCommentary && sources.commentary) {
    const loaded = await Promise.all(groups.map((group) => sources.commentary!.load(group, signal)));
    loaded.forEach((piece, i) => commentary.push({ group: groups[i]!, ...piece }));
  }
  const parallels: PacketParallel[] = [];
  if (options.relatedParallels && sources.parallels) {
    for (const source of await sources.parallels(ranges, signal)) {
      parallels.push({ ...source, readings: await readingsOf(source.ranges, related) });
    }
  }
  throwIfAborted(signal);
  return {
    options,
    ranges,
    readings,
    ...(lectionary ? { lectionary } : {}),
    units,
    connections,
    parallels,
    studies: found.studies,
    commentary,
    matchingNotes: found.notes,
  };
}

export function isBuildCancellation(error: unknown): boolean {
  return isCancellation(error) || (error instanceof CodedError && error.code === 'cancelled');
}
