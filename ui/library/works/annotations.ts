/**
 * The reference-annotation release: `runtime.json` (read once, against the digest the build
 * pinned) lists the digest of every other file, and every file is read against its digest.
 */
import { unavailableData } from '../../foundations/dataErrors';
import { parseAnchor, type Range } from '../../foundations/references';
import { VerifiedLoader, type BytesFetch } from '../../foundations/verifiedLoad';
import { referenceRelease, type ReferenceRelease } from './libraryReleases';
import { libraryMessages as m } from './messages';

export interface AnnotationBlock {
  readonly paragraph: number;
  readonly kind: 'para' | 'heading' | 'run-in' | 'outline' | 'signature' | 'translation';
  readonly heading?: string;
  readonly headingEnd?: number;
  readonly level?: number;
  readonly byline?: string | null;
}

export interface AnnotationCitation {
  readonly paragraph: number;
  readonly start: number;
  readonly end: number;
  readonly text: string;
  readonly sourceRef: string;
  readonly ref: Range | null;
}

export interface SeeReference {
  readonly paragraph: number;
  readonly start: number;
  readonly end: number;
  readonly text: string;
  readonly work: string;
  readonly id: string;
}

export interface RelatedEntry {
  readonly work: string;
  readonly id: string;
  readonly label: string;
  readonly kind: string;
}

export interface Annotations {
  readonly schemaVersion: 1;
  readonly releaseId: string;
  readonly sourceSha256: string;
  readonly blocks: readonly AnnotationBlock[];
  readonly citations: readonly AnnotationCitation[];
  readonly see: readonly SeeReference[];
  readonly related: readonly RelatedEntry[];
  readonly joins: readonly number[];
}

export interface AnnotationStore {
  /** Whether the release lists the path (a chapter without a background file has none). */
  has(path: string, signal?: AbortSignal): Promise<boolean>;
  readFile(path: string, signal?: AbortSignal): Promise<unknown>;
  readAnnotations(path: string, sourceSha256: string, signal?: AbortSignal): Promise<Annotations>;
  readAbbreviations(signal?: AbortSignal): Promise<Readonly<Record<string, string>>>;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function checkRuntime(value: unknown): Readonly<Record<string, string>> {
  if (!isRecord(value) || value.schemaVersion !== 1 || !isRecord(value.files)) throw new Error('runtime shape');
  return value.files as Record<string, string>;
}

function isRef(value: unknown): value is Range | null {
  if (value === null) return true;
  if (!isRecord(value) || typeof value.start !== 'string' || typeof value.end !== 'string') return false;
  try {
    parseAnchor(value.start);
    parseAnchor(value.end);
    return true;
  } catch {
    return false;
  }
}

function checkAnnotations(value: unknown, sourceSha256: string, releaseId: string): Annotations {
  if (!isRecord(value) || value.schemaVersion !== 1 || value.releaseId !== releaseId || value.sourceSha256 !== sourceSha256) {
    throw unavailableData(m.annotationsOtherText);
  }
  const lists = ['blocks', 'citations'] as const;
  if (lists.some((key) => !Array.isArray(value[key]))) throw new Error('annotation shape');
  const citations = value.citations as unknown[];
  if (!citations.every((c) => isRecord(c) && typeof c.paragraph === 'number' && typeof c.start === 'number' && typeof c.end === 'number' && typeof c.text === 'string' && isRef(c.ref))) {
    throw new Error('citation shape');
  }
  return {
    schemaVersion: 1,
    releaseId,
    sourceSha256,
    blocks: value.blocks as AnnotationBlock[],
    citations: citations as AnnotationCitation[],
    see: Array.isArray(value.see) ? (value.see as SeeReference[]) : [],
    related: Array.isArray(value.related) ? (value.related as RelatedEntry[]) : [],
    joins: Array.isArray(value.joins) ? (value.joins as number[]) : [],
  };
}

export function createAnnotationStore(release: ReferenceRelease | undefined, fetchBytes?: BytesFetch): AnnotationStore {
  const loader = new VerifiedLoader(fetchBytes ? { fetchBytes } : {});
  const errors = {
    unreadable: () => unavailableData(m.annotationsUnreadable),
    mismatch: () => unavailableData(m.annotationsMismatch),
  };

  // One read for the program's life; the verified loader forgets a failed one, so the next use retries.
  const runtime = (signal?: AbortSignal): Promise<Readonly<Record<string, string>>> => {
    if (!release) return Promise.reject(unavailableData(m.annotationUnavailable));
    return loader.load({
      path: `${release.basePath}/runtime.json`,
      digest: release.runtimeSha256,
      releaseId: release.releaseId,
      check: checkRuntime,
      ...errors,
      ...(signal ? { signal } : {}),
    });
  };

  const readFile = async (path: string, signal?: AbortSignal): Promise<unknown> => {
    const files = await runtime(signal);
    const digest = Object.hasOwn(files, path) ? files[path] : undefined;
    if (!digest || !release) throw unavailableData(m.annotationUnavailable);
    return loader.load({ path: `${release.basePath}/${path}`, digest, ...errors, ...(signal ? { signal } : {}) });
  };

  return {
    async has(path, signal) {
      return Object.hasOwn(await runtime(signal), path);
    },
    readFile,
    async readAnnotations(path, sourceSha256, signal) {
      const value = await readFile(path, signal);
      try {
        return checkAnnotations(value, sourceSha256, release!.releaseId);
      } catch (error) {
        if (error instanceof Error && error.message === m.annotationsOtherText) throw error;
        throw unavailableData(m.annotationsOtherText);
      }
    },
    async readAbbreviations(signal) {
      const value = await readFile('abbreviations.json', signal);
      return isRecord(value) ? (value as Record<string, string>) : {};
    },
  };
}

let shared: AnnotationStore | undefined;

/** The document's store over the pinned release. */
export function annotationStore(): AnnotationStore {
  shared ??= createAnnotationStore(referenceRelease);
  return shared;
}
