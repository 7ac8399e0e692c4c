/**
 * The publisher's word studies: the study list read from the two releases' indexes and each
 * study's article file. A release the tree does not hold is simply not installed — no study of it
 * is listed and nothing claims one exists; a release that is installed but unreadable sets the
 * collections-unavailable flag so study links fall back to the website.
 */
import { pinnedRelease } from '../foundations/releases';
import type { PinnedRelease } from '../foundations/pinsFile';
import { VerifiedLoader } from '../foundations/verifiedLoad';

export type StudyLanguage = 'greek' | 'hebrew';

export interface StudyRelease {
  readonly language: StudyLanguage;
  readonly releaseId: string;
  readonly base: string;
  readonly articleCount: number;
}

/** The releases this program is built for. */
export const STUDY_RELEASES: readonly StudyRelease[] = [
  { language: 'greek', releaseId: 'kp-studies-2026-11-07-v9', base: '/kp/kp-studies-2026-11-07-v9', articleCount: 320 },
  { language: 'hebrew', releaseId: 'hebrew-studies-2026-11-07-v5', base: '/kp/hebrew-studies-2026-11-07-v5', articleCount: 250 },
];

export interface StudyEntry {
  readonly language: StudyLanguage;
  /** The release the study belongs to. */
  readonly collection: string;
  readonly slug: string;
  readonly title: string;
  readonly subtitle: string;
  readonly author: string;
  readonly url: string;
  readonly headword: string;
  readonly contentSha256: string;
  readonly snapshotDate: string;
  /** Hebrew studies: the lemma keys and key sequences they are about. */
  readonly keys?: readonly string[];
  readonly phraseKeys?: readonly (readonly string[])[];
}

export interface StudyList {
  readonly entries: readonly StudyEntry[];
  /** The releases the tree holds, by language. */
  readonly installed: Readonly<Record<StudyLanguage, boolean>>;
  /** An installed release could not be read. */
  readonly unavailable: boolean;
  /** Why an installed collection is missing: its index could not be read, or is not the release. */
  readonly failures: Readonly<Partial<Record<StudyLanguage, StudyLoadError['kind']>>>;
}

export interface StudyLoadOptions {
  readonly loader?: VerifiedLoader;
  readonly releases?: readonly StudyRelease[];
  /** The tree's pinned release of that id (defaults to this build's pins). */
  readonly pinned?: (releaseId: string) => PinnedRelease | undefined;
}

const SLUG = /^[a-z0-9-]+$/;
const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');

class StudyDataError extends Error {}

/** Why an article could not be shown: its file is missing or unreadable, or it is not the listed study. */
export class StudyLoadError extends Error {
  constructor(readonly kind: 'unreadable' | 'mismatch') {
    super(kind);
  }
}

function keyList(value: unknown): readonly string[] | undefined {
  return Array.isArray(value) && value.every((key) => typeof key === 'string') ? (value as string[]) : undefined;
}

function readEntry(release: StudyRelease, raw: unknown): StudyEntry {
  if (!isObject(raw) || typeof raw.slug !== 'string' || !SLUG.test(raw.slug)) throw new StudyDataError();
  const url = text(raw.url);
  try {
    if (new URL(url).protocol !== 'https:') throw new StudyDataError();
  } catch {
    throw new StudyDataError();
  }
  if (typeof raw.contentSha256 !== 'string') throw new StudyDataError();
  const entry: StudyEntry = {
    language: release.language,
    collection: release.releaseId,
    slug: raw.slug,
    title: text(raw.title),
    subtitle: text(raw.subtitle),
    author: text(raw.author),
    url,
    headword: text(raw.headword),
    contentSha256: raw.contentSha256,
    snapshotDate: text(raw.snapshotDate),
  };
  if (release.language === 'greek') return entry;
  const keys = keyList(raw.keys);
  if (!keys || keys.length === 0) throw new StudyDataError();
  const phrases = raw.phraseKeys === undefined ? undefined : (raw.phraseKeys as unknown[]).map(keyList);
  if (phrases?.some((phrase) => !phrase)) throw new StudyDataError();
  return { ...entry, keys, ...(phrases ? { phraseKeys: phrases as string[][] } : {}) };
}

function readIndex(release: StudyRelease, count: number, value: unknown): StudyEntry[] {
  if (!isObject(value) || value.schemaVersion !== 2 || !Array.isArray(value.articles)) throw new StudyDataError();
  if (value.articles.length !== count) throw new StudyDataError();
  const entries = value.articles.map((raw) => readEntry(release, raw));
  if (new Set(entries.map((entry) => entry.slug)).size !== entries.length) throw new StudyDataError();
  return entries;
}

const defaultLoader = new VerifiedLoader();

/** The study list of every installed release; read once when the interface starts. */
export async function loadStudyList(options: StudyLoadOptions = {}): Promise<StudyList> {
  const loader = options.loader ?? defaultLoader;
  const releases = options.releases ?? STUDY_RELEASES;
  const pinned = options.pinned ?? pinnedRelease;
  const installed = { greek: false, hebrew: false };
  const failures: Partial<Record<StudyLanguage, StudyLoadError['kind']>> = {};
  const lists = await Promise.all(
    releases.map(async (release) => {
      const pin = pinned(release.releaseId);
      if (!pin) return [];
      installed[release.language] = true;
      const digest = pin.digests?.['index.json'];
      try {
        return await loader.load({
          path: `${release.base}/index.json`,
          releaseId: release.releaseId,
          ...(digest ? { digest } : {}),
          // The build pins the release's article count; the published figure stands in for a pin without one.
          check: (value) => readIndex(release, pin.inventory?.articles ?? release.articleCount, value),
          unreadable: () => new StudyLoadError('unreadable'),
          invalid: () => new StudyLoadError('mismatch'),
        });
      } catch (error) {
        failures[release.language] = error instanceof StudyLoadError ? error.kind : 'unreadable';
        return [];
      }
    }),
  );
  return { entries: lists.flat(), installed, unavailable: Object.keys(failures).length > 0, failures };
}

let sharedList: Promise<StudyList> | undefined;

/** This build's study list, read once for the program's life. */
export function sharedStudyList(): Promise<StudyList> {
  sharedList ??= loadStudyList();
  return sharedList;
}

/** The study of the list at exactly this address. */
export function findStudy(list: StudyList, address: string): StudyEntry | undefined {
  return list.entries.find((entry) => entry.url === address);
}

/** The host name of the author's website, as the "Read on …" link names it. */
export function websiteHost(entry: StudyEntry): string {
  return new URL(entry.url).host;
}

// Markdown already read stays for the program's life, keyed by study address.
const articleMemory = new Map<string, string>();

/**
 * The article body of a listed study, from its release's article file; rejects (with no message of
 * its own — the reader shows its alert) when the file is missing or does not match the entry.
 */
export async function loadStudyMarkdown(
  entry: StudyEntry,
  options: { readonly loader?: VerifiedLoader; readonly signal?: AbortSignal; readonly releases?: readonly StudyRelease[] } = {},
): Promise<string> {
  const known = articleMemory.get(entry.url);
  if (known !== undefined) return known;
  const release = (options.releases ?? STUDY_RELEASES).find((candidate) => candidate.releaseId === entry.collection);
  if (!release) throw new StudyLoadError('unreadable');
  const markdown = await (options.loader ?? defaultLoader).load({
    path: `${release.base}/articles/${encodeURIComponent(entry.slug)}.json`,
    releaseId: entry.collection,
    check: (value) => {
      const article = isObject(value) ? value.article : undefined;
      if (!isObject(value) || value.schemaVersion !== 2 || !isObject(article)) throw new StudyDataError();
      if (article.slug !== entry.slug || article.contentSha256 !== entry.contentSha256) throw new StudyDataError();
      if (typeof article.markdown !== 'string') throw new StudyDataError();
      return article.markdown;
    },
    unreadable: () => new StudyLoadError('unreadable'),
    invalid: () => new StudyLoadError('mismatch'),
    ...(options.signal ? { signal: options.signal } : {}),
  });
  articleMemory.set(entry.url, markdown);
  return markdown;
}

/** Forgets the remembered articles (tests). */
export function clearStudyMemory(): void {
  articleMemory.clear();
}
